// The guild plug-in: its resources and systems in their schedules and order.
#include "guild/plugin.hpp"

#include "engine/app/app.hpp"
#include "guild/systems.hpp"
#include "vocab/login/screen.hpp"

namespace guild {

namespace {

template <class R>
void init_once(engine::app::App& app) {
    if (!app.world().has_resource<R>()) app.init_resource<R>();
}

}  // namespace

void GuildPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    init_once<Guild>(app);
    init_once<Maker>(app);
    init_once<FocusNext>(app);
    // Registered by their own modules too; here so that the guild stands in any app.
    app.add_message<online::NetEvent>().add_message<world::MapSwitched>().add_message<social::Social>();
    app.add_message<ui::Answer>().add_message<ui::Submit>().add_message<ui::ScrollTo>();
    app.add_systems(Startup, blank);
    const auto playing = [] { return in_state(login::Screen::Playing); };
    app.add_systems(Update, chain(on_server, social, answers, keys, demo_maker, master_closes, editor, buttons, submit, wheel,
                                  focus_next, draw, swatches)
                                .run_if(playing()));
    app.add_systems(Update, systems(war_targets, body_marks).run_if(playing()));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace guild
