// fan::FanPlugin: the messages and the two resources; in phone mode (VORN_PHONE present) the
// touch HUD's pictures at start-up when nobody made them, the eight systems chained in Update
// while playing, and the reset on leaving play.
#include "fan/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/base/env.hpp"
#include "fan/systems.hpp"
#include "vocab/login/screen.hpp"

namespace fan {

void FanPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    using engine::ecs::chain;
    app.add_message<Do>().add_message<Held>().add_message<Lifted>().add_message<Press>();
    app.init_resource<Fan>().init_resource<Face>();
    if (!env::present("VORN_PHONE")) return;
    app.add_message<engine::input::KeyboardInput>().add_message<chat::SayTo>().add_message<social::Social>();
    app.add_message<cmdwin::Arm>();
    app.add_systems(Startup, make_icons);
    app.add_systems(Update, chain(dev, control, apply, tick, fan::build, place, animate, track)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace fan
