// The friends plug-in: its resource, the messages it reads and its systems in their order.
#include "friends/plugin.hpp"

#include "engine/app/app.hpp"
#include "friends/systems.hpp"
#include "vocab/login/screen.hpp"

namespace friends {

void FriendsPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    if (!app.world().has_resource<Messenger>()) app.init_resource<Messenger>();
    app.add_message<online::NetEvent>().add_message<social::Social>().add_message<ui::Answer>();
    const auto playing = [] { return in_state(login::Screen::Playing); };
    app.add_systems(Update, chain(packets, social, answers, clicks, friends::build).run_if(playing()));
    app.add_systems(Update, systems(pictures).run_if(playing()));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace friends
