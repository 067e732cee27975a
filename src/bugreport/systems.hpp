// The systems bugreport::BugReportPlugin registers for the run records and the hang watch,
// exposed so that app tests can run them on their own.
#pragma once

#include "engine/app/fwd.hpp"
#include "engine/ecs/fwd.hpp"
#include "engine/window/fwd.hpp"
#include "engine/window/lifecycle.hpp"

#include <chrono>
#include <cstdint>
#include <optional>

namespace menu {
struct Menu;
}

namespace bugreport {

// Resource without data: its drop (the world torn down without an app exit) ends the run
// cleanly. Only the inserted value acts; moved-from copies do nothing.
struct Ending {
    Ending() = default;
    Ending(Ending&& o) noexcept : armed(o.armed) { o.armed = false; }
    Ending& operator=(Ending&& o) noexcept;
    Ending(const Ending&) = delete;
    ~Ending();
    bool armed = true;
};

// Startup: reports the last run if it ended badly, keeps this run's marker, starts the
// watchdog; nothing in quiet runs.
void unclean_check();
// Last: an app exit removes this run's marker and saved log.
void clean_exit(engine::ecs::MessageReader<engine::app::AppExit> exits);

// First: the heartbeat and whether a window has focus.
void beat(engine::ecs::Query<const engine::window::Window> windows);

// Update: every 5 s the marker's alive time, and the recent log when new lines came.
// The wall clock, not the app's clock: a fixed time step must not hold the beat back.
struct Alive {
    std::optional<std::chrono::steady_clock::time_point> since;  // the first run
    float last = 0;           // seconds after `since` of the last write
    std::uint64_t lines = 0;  // the line count saved last
};
void keep_alive(engine::ecs::Local<Alive> alive);
// Update: the app going to the background and back marks the run.
void lifecycle(engine::ecs::MessageReader<engine::window::AppLifecycle> events);
// Update: frames back after a hang: the marker says running again and the hang is reported.
void hang_over(engine::ecs::Local<std::uint8_t> sent);
// Update: the first unanswered click of the run is reported once.
void freeze_report(std::optional<engine::ecs::Res<menu::Menu>> menu, engine::ecs::Local<bool> sent);

// The watchdog thread's body; never returns.
[[noreturn]] void watchdog();

}  // namespace bugreport
