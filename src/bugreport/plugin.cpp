// bugreport::BugReportPlugin: the unclean-run check at start, the heartbeat, alive beat and
// hang reports that keep the run marker, the clean end, the session record that follows the
// line's events, the crash rehearsal (VORN_CRASH_FAKE) once the hero is in the world, and the
// problem report: its window with the screenshot steps while playing, the outcome lines and
// the second try of reports that did not go.
#include "bugreport/bugreport.hpp"
#include "bugreport/census.hpp"
#include "bugreport/systems.hpp"
#include "bugreport/window.hpp"

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "engine/window/window.hpp"
#include "net/addr.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/login/screen.hpp"
#include "ui/panes.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/chat/chat.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/dev/offscreen.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/player/player.hpp"
#include "vocab/player/rtt.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"
#include "vocab/online/online.hpp"

#include <charconv>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace bugreport {
namespace {

using namespace engine::ecs;

// Passes the line's state on to the session record. An event holds one alternative, so at most one
// of the two checks matches it.
void session(MessageReader<online::NetEvent> events, std::optional<Res<net::World>> world) {
    if (world) set_world((*world)->offset);
    for (const online::NetEvent& e : events.read()) {
        if (std::holds_alternative<net::Event::ServerBack>(e.event)) server_back();
        if (std::holds_alternative<net::Event::EnteredWorld>(e.event)) entered_world();
    }
}

// start is the first frame in the world and is not set again if the player leaves it; fired keeps
// the rehearsal to one go a run.
struct Rehearsal {
    std::optional<std::chrono::steady_clock::time_point> start;
    bool fired = false;
};

// Each kind ends the run by another road. "segv" and "abort" raise signals, and "panic" throws,
// which reaches the terminate hook if nothing catches it. "exit" leaves at once with code 3, with
// no signal, no terminate handler and no destructors. "hang" only blocks the calling thread for 15
// seconds, after which the run goes on.
void fire(std::string_view kind) {
    engine::log::warn("bugreport: VORN_CRASH_FAKE {}", kind);
    if (kind == "segv") std::raise(SIGSEGV);
    else if (kind == "hang") std::this_thread::sleep_for(std::chrono::seconds(15));
    else if (kind == "exit") std::_Exit(3);
    else if (kind == "panic") throw std::runtime_error("VORN_CRASH_FAKE: a panic for the crash scenario");
    else if (kind == "abort") std::abort();
    else engine::log::warn("bugreport: VORN_CRASH_FAKE '{}' unknown (panic, abort, segv, hang, exit)", kind);
}

void fake_crash(std::optional<Res<engine::app::State<login::Screen>>> screen, Local<Rehearsal> r) {
    auto value = env::text("VORN_CRASH_FAKE");
    if (!value || r->fired || !screen || (*screen)->current != login::Screen::Playing) return;
    const auto [kind, delay] = fake_plan(*value);
    const auto now = std::chrono::steady_clock::now();
    if (!r->start) r->start = now;
    if (std::chrono::duration<double>(now - *r->start).count() < delay) return;
    // Set before the call because "hang" and an unknown kind return; otherwise they would fire
    // again on the next frame.
    r->fired = true;
    fire(kind);
}

}  // namespace

std::pair<std::string, double> fake_plan(std::string_view value) {
    auto at = value.find('@');
    if (at == std::string_view::npos) return {std::string(value), 5.0};
    std::string_view secs = value.substr(at + 1);
    double d = 5.0;
    // from_chars stores the number even when text follows it: "exit@2s" leaves 2 in d, so the
    // default has to be put back.
    if (auto [p, ec] = std::from_chars(secs.data(), secs.data() + secs.size(), d); ec != std::errc{} || p != secs.data() + secs.size())
        d = 5.0;
    return {std::string(value.substr(0, at)), d};
}

void BugReportPlugin::build(engine::app::App& app) {
    using namespace engine::app;
    (void)session_record();  // the run's start
    // A resource that is already in the world is kept, so its values survive the plugin being
    // added.
    if (!app.world().has_resource<Report>()) app.init_resource<Report>();
    if (!app.world().has_resource<Pos>()) app.init_resource<Pos>();
    if (!app.world().has_resource<Ending>()) app.insert_resource(Ending{});
    app.add_message<online::NetEvent>();
    app.add_message<engine::app::AppExit>();
    app.add_message<engine::window::AppLifecycle>();
    app.add_message<chat::Said>().add_message<ui::Submit>().add_message<engine::input::KeyboardInput>();
    app.add_systems(Startup, unclean_check, retry_unsent);
    app.add_systems(First, beat);
    // These run on every screen; census and fake_crash check for Playing themselves.
    app.add_systems(Update, census, keep_alive, lifecycle, tell, hang_over, freeze_report, fake_crash, session);
    app.add_systems(Last, clean_exit);
    // The chain fixes the order of the report window's steps within a frame. bugreport::build is
    // written in full because plain build would name this member function.
    app.add_systems(Update, chain(ask, tick, look, collect, bugreport::build, hint, banner, fit, act)
                                .run_if(in_state(login::Screen::Playing)));
    // The chain above stops with the Playing screen, so the reset hangs on leaving it and not on a
    // step of the chain.
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace bugreport
