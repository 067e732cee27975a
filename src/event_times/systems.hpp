// The event-times plug-in's systems in chain order, and the wall clock a test may set.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/time/time.hpp"
#include "event_times/event_times.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/windows/windows.hpp"

namespace event_times {

// Resource, for tests: the wall clock's Unix seconds the timetable reads instead of the system's.
struct WallClock {
    // Empty means the system's clock is read; 0 is a set value and counts as the epoch itself.
    std::optional<std::uint64_t> secs;
};

// Panes, Times and Asking must exist, which the plug-in's build ensures. The optional resources
// may be absent: without keys nothing happens, and without the others their check is skipped or
// zero is used.
void key(std::optional<engine::ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>>> keys,
         std::optional<engine::ecs::Res<hud::Typing>> typing, std::optional<engine::ecs::Res<menu::Menu>> options,
         std::optional<engine::ecs::Res<windows::Open>> open, engine::ecs::ResMut<ui::Panes> panes, engine::ecs::ResMut<Times> times,
         engine::ecs::ResMut<Asking> asking, std::optional<engine::ecs::Res<hud::Stats>> stats,
         std::optional<engine::ecs::Res<windows::Hero>> hero, std::optional<engine::ecs::Res<online::Server>> line, std::optional<engine::ecs::Res<engine::time::Time<>>> clock);
// Changes only entries in state 1, so it has to run after key has marked them.
void replies(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::ResMut<Times> times,
             std::optional<engine::ecs::Res<engine::time::Time<>>> clock);
// Acts on entries asked at least WAIT_SECS ago and leaves answered ones untouched.
void fallback(engine::ecs::ResMut<Times> times, std::optional<engine::ecs::Res<engine::time::Time<>>> clock,
              std::optional<engine::ecs::Res<WallClock>> wall);
// The kept labels belong to this system alone and carry over between frames.
void build(ui::Canvas canvas, engine::ecs::Res<Times> times, engine::ecs::Res<ui::Panes> panes,
           std::optional<engine::ecs::Res<engine::time::Time<>>> clock, engine::ecs::Local<std::optional<std::array<Label, 3>>> kept);
// Derives Asking from the entries, so it belongs after everything that changes them.
void settle(engine::ecs::Res<Times> times, engine::ecs::ResMut<Asking> asking);

}  // namespace event_times
