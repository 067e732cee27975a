// The friends plug-in: its resource, the messages it reads and its systems in their order.
#include "friends/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/app/labels.hpp"
#include "friends/systems.hpp"
#include "vocab/login/screen.hpp"

namespace friends {

void FriendsPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    namespace sets = engine::app::sets;
    // Created just when absent, so a resource put in place before this plug-in is built keeps its
    // contents.
    if (!app.world().has_resource<Messenger>()) app.init_resource<Messenger>();
    if (!app.world().has_resource<phone_app::Asks>()) app.init_resource<phone_app::Asks>();
    app.add_message<online::NetEvent>().add_message<social::Social>().add_message<ui::Answer>();
    app.add_message<ui::Submit>().add_message<wiki::OpenLetter>();
    const auto playing = [] { return in_state(login::Screen::Playing); };
    // The order matters: gate runs before the painter, so a window it refuses is closed before it
    // is painted.
    app.add_systems(Update, chain(packets, room, keys, social, answers, clicks, submits, mouse, gate, friends::build, alert)
                                .run_if(playing()));
    app.add_systems(Update, systems(hooks, pictures, tip).run_if(playing()));
    // Must sit between reading the input and the interface's focus pass: pick swallows the click
    // it uses before a button or another window can react to it.
    app.add_systems(PreUpdate, systems(pick).after(sets::InputRead).before(sets::UiFocus).run_if(playing()));
    app.add_systems(Startup, photo_camera);
    // Not bound to Playing, so it can still switch its camera off after the game screen is left.
    app.add_systems(Update, photo);
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace friends
