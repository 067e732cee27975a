// dev::DevPlugin: every developer system with its schedule and order, the scripted pointer,
// and the manual time step. The client adds it last of its own plug-ins.
#include "dev/plugin.hpp"

#include <chrono>
#include <cmath>

#include "dev/joints.hpp"
#include "dev/offscreen.hpp"
#include "dev/projectiles.hpp"
#include "dev/script.hpp"
#include "dev/steps.hpp"
#include "dev/systems.hpp"
#include "dev/viewer.hpp"
#include "effects/engine/clear.hpp"
#include "effects/engine/joints/joints.hpp"
#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "touch/menu.hpp"
#include "ui/ui.hpp"
#include "vocab/online/online.hpp"
#include "vocab/windows/sets.hpp"

namespace dev {

namespace {
void time_step(engine::app::App& app);
}  // namespace

void DevPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    using engine::ecs::systems;
    app.add_message<online::NetEvent>();
    app.add_message<world::ShowMap>();
    app.add_message<chat::Said>();
    app.add_systems(Startup, systems(view, view_figures, view_item));
    app.add_systems(Update, turn_item);
    app.add_systems(Update, systems(item_fx).after(turn_item));
    app.add_systems(Update, systems(view_alone).run_if(view_figures_on));
    // The whole-world systems of these switches would hold up every frame's schedule: they
    // run only in runs that ask for them (switches are read once, at start).
    if (env::present("VORN_OFFSCREEN")) {
        app.add_systems(PostStartup, offscreen);
        // The fake cursor's hover must be in place before the windows decide whether the
        // pointer is over them, or a scripted click on a window also reaches the world.
        app.add_systems(PreUpdate,
                        systems(offscreen_focus).after(sets::UiFocus).before(ui::Grant).before(windows::sets::Pointer));
        app.add_systems(PostUpdate, systems(offscreen_cameras).before(sets::CameraUpdate));
        app.add_systems(Last, shot_cursor);
    }
    app.add_systems(Update, systems(arrow_shot, flight_shots));
    app.add_systems(Update, systems(screenshot_and_quit, bot, say, fps, open_windows, talk, moves, show_map, glide, send));
    app.add_systems(Update, systems(points).run_if(in_state(login::Screen::Playing)));
    app.add_systems(Startup, unreadable_switches);
    app.add_systems(Update, systems(buy, hold, cast_summon));
    app.add_systems(Update, systems(pose).after(player::control));
    if (env::present("VORN_JOINTS"))
        app.add_systems(Update, systems(sample_joints)
                                    .before(&effects::joint_ticks)
                                    .run_if(in_state(login::Screen::Playing)));
    if (env::present("VORN_FX_MODEL"))
        app.add_systems(Update, systems(effect_models)
                                    .after(&effects::clear_map)
                                    .run_if(in_state(login::Screen::Playing)));
    if (env::present("VORN_CHURN")) app.add_systems(Last, churn);
    if (env::present("VORN_UI_CENSUS")) app.add_systems(Last, ui_census);
    app.add_systems(PreUpdate, type_keys);
    app.add_systems(PreUpdate, systems(fake).after(online::sets::Pump));
    if (!app.world().has_resource<FakeCursor>()) app.init_resource<FakeCursor>();
    if (!app.world().has_resource<Strike>()) app.init_resource<Strike>();
    app.add_systems(First, input);
    // After the hover trace, which reads the scripted pointer before the real one comes back.
    app.add_systems(PostUpdate, systems(real_cursor).after(&ui::hover_trace));
    time_step(app);
}

namespace {

// VORN_TIME_STEP in milliseconds: every frame advances the clock by exactly that much. A
// value that is not a usable duration (not above 0, or over a minute) is refused.
void time_step(engine::app::App& app) {
    auto v = var("VORN_TIME_STEP");
    if (!v) return;
    auto ms = decimal(*v);
    if (!ms) return;
    if (!(*ms > 0) || *ms > 60'000) {
        engine::log::warn("dev: VORN_TIME_STEP {} ms is not a usable step; the clock follows real time", *v);
        return;
    }
    const auto step = std::chrono::duration_cast<engine::time::Duration>(std::chrono::duration<double, std::milli>(*ms));
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(step));
}

}  // namespace

}  // namespace dev
