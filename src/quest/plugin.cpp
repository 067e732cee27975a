// The quest plug-in: its state, its Update chain while playing, the digit keys and the reset.
#include "quest/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/app/labels.hpp"
#include "engine/app/state.hpp"
#include "engine/input/mouse.hpp"
#include "quest/systems.hpp"
#include "vocab/login/screen.hpp"

namespace quest {

void QuestPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    // A resource already in the world is kept with its contents; only a missing one is created.
    if (!app.world().has_resource<Quests>()) app.init_resource<Quests>();
    if (!app.world().has_resource<windows::Open>()) app.init_resource<windows::Open>();
    if (!app.world().has_resource<ui::Panes>()) app.init_resource<ui::Panes>();
    app.add_message<online::NetEvent>();
    app.add_message<engine::input::MouseWheel>();
    // The order matters: packets and closes settle the talk before draw paints it, so a server
    // frame shows in the same update.
    app.add_systems(Update, chain(packets, closes, turn, draw, proceed, key, follow, tabs, scroll, window)
                                .after(online::sets::Pump)
                                .run_if(in_state(login::Screen::Playing)));
    // Runs once the input is read, ahead of the Update chain, so turn finds the digit in the same
    // frame.
    app.add_systems(PreUpdate, systems(quest_key).after(sets::InputRead).run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace quest
