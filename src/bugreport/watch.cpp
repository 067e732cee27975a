// The run marker kept fresh while the run lasts: the heartbeat of every frame, the alive beat,
// the app going to the background and back, the watchdog thread that notices a stalled main
// thread, and the hang and freeze reports.
#include "bugreport/bugreport.hpp"
#include "bugreport/send.hpp"
#include "bugreport/systems.hpp"

#include "engine/app/app.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/window/window.hpp"
#include "vocab/freeze/record.hpp"
#include "vocab/menu/menu.hpp"
#include "vorn/files.hpp"

#include <fmt/core.h>

#include <atomic>
#include <thread>

namespace bugreport {
namespace {

// Shared with the watchdog thread: single words, each written by one side.
std::atomic<std::uint64_t> BEAT{0};
std::atomic<bool> FOCUSED{true};
std::atomic<bool> BACKGROUND{false};
// Beat, in Unix milliseconds, of the hang now noted, or 0 for none. The watchdog sets it, and
// hang_over swaps it back to 0 once frames return.
std::atomic<std::uint64_t> HUNG_AT{0};

constexpr float ALIVE_EVERY = 5.0f;    // seconds between marker writes
constexpr std::uint8_t HANGS_SENT = 3;  // hang reports a run sends at most

// Puts the newline between lines, not after the last: {"a", "b"} gives "a\nb". Empty entries at
// the front add nothing, since the separator waits for the first text.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        if (!out.empty()) out += '\n';
        out += l;
    }
    return out;
}

// The run's start from the marker, or now when there is none to read.
std::uint64_t marker_start() {
    // The marker's first line is the start in seconds. A marker without a newline is parsed whole,
    // and one that doesn't parse falls through to the current time.
    if (auto m = store_get("running.txt"))
        if (auto s = text::parse_uint<std::uint64_t>(std::string_view(*m).substr(0, m->find('\n')))) return *s;
    return vorn::unix_now().secs;
}

// Reads the start back before overwriting the marker, so a change of state keeps the original
// start time.
void mark(std::string_view state) { store_put("running.txt", marker(state, marker_start())); }

std::string report_with(std::string_view title, std::uint64_t now_secs, std::string_view line,
                        const std::vector<std::string>& log) {
    std::string r = fmt::format("# {}, {}\n\n{}\n\n## Machine\n\n- {}\n\n## Log\n\n", title, utc_date(now_secs), line,
                                machine());
    for (const auto& l : log) r += l + "\n";
    return r;
}

}  // namespace

std::uint64_t unix_ms() {
    const auto t = vorn::unix_now();
    // 12 s and 345,678,901 ns give 12345.
    return t.secs * 1000 + t.nanos / 1'000'000;
}

// [SECTION] Pure rules

WatchSettings watch_settings(std::optional<std::string_view> hang_secs) {
    // A number that parses also lets the watchdog act on an unfocused window; anything else leaves
    // the defaults. "3" gives 3000 ms. The widening comes before the multiplication, which could
    // overflow 32 bits.
    if (hang_secs)
        if (auto s = text::parse_uint<std::uint32_t>(*hang_secs)) return {std::uint64_t(*s) * 1000, true};
    return {};
}

std::optional<std::uint64_t> stalled(const WatchSettings& s, const Seen& seen, std::uint64_t now_ms) {
    // No stall is reported before the first frame (beat 0), in the background, without focus
    // unless the settings allow it, or for a beat already noted as hung.
    if (seen.beat == 0 || seen.background || !(seen.focused || s.without_focus) || seen.beat == seen.hung_at)
        return std::nullopt;
    // A wall clock set back would make the unsigned difference wrap to a huge age, so it counts as
    // 0.
    const std::uint64_t age = now_ms > seen.beat ? now_ms - seen.beat : 0;
    // The limit itself still passes: with 3000 ms and a beat at 10000, 13000 is no stall and 13001
    // is one. The beat is returned, not the current time, so the hang is later measured from its
    // last frame.
    if (age <= s.limit_ms) return std::nullopt;
    return seen.beat;
}

std::string hang_report(std::uint64_t now_secs, double secs, const std::vector<std::string>& log) {
    return report_with("Hang", now_secs,
                       fmt::format("The game drew no frame for {:.1f} s while it was in front, then went on.", secs), log);
}

std::string freeze_report_text(std::uint64_t now_secs, std::string_view freeze_line, const std::vector<std::string>& log) {
    return report_with("Freeze", now_secs, freeze_line, log);
}

// [SECTION] Frame systems

void beat(engine::ecs::Query<const engine::window::Window> windows) {
    // Relaxed order is enough because the watchdog reads this as a plain time stamp; no other data
    // is published through it.
    BEAT.store(unix_ms(), std::memory_order_relaxed);
    // With no window at all this stays false, which counts as unfocused.
    bool any = false;
    for (const auto& w : windows) any = any || w.focused;
    FOCUSED.store(any, std::memory_order_relaxed);
}

void keep_alive(engine::ecs::Local<Alive> alive) {
    if (quiet()) return;
    // The steady clock keeps the interval right when the system time is changed.
    const auto wall = std::chrono::steady_clock::now();
    if (!alive->since) alive->since = wall;
    const float now = std::chrono::duration<float>(wall - *alive->since).count();
    if (now - alive->last < ALIVE_EVERY) return;
    alive->last = now;
    // The log is written again only when its line count has moved; the marker is written on every
    // beat.
    if (const std::uint64_t n = lines(); n != alive->lines) {
        alive->lines = n;
        store_put("runlog.txt", joined(recent()));
    }
    mark("running");
}

void lifecycle(engine::ecs::MessageReader<engine::window::AppLifecycle> events) {
    using engine::window::AppLifecycle;
    for (AppLifecycle e : events.read()) {
        if (quiet()) continue;
        if (e == AppLifecycle::WillSuspend || e == AppLifecycle::Suspended) {
            // Set before the marker is written, so the watchdog stops counting missing frames as
            // early as possible.
            BACKGROUND.store(true);
            mark("background");
        } else if (e == AppLifecycle::Running || e == AppLifecycle::WillResume) {
            BACKGROUND.store(false);
            mark("running");
        }
    }
}

void hang_over(engine::ecs::Local<std::uint8_t> sent) {
    // Taking and clearing in one atomic step means a noted hang is handled once.
    const std::uint64_t was = HUNG_AT.exchange(0);
    if (was == 0) return;
    const std::uint64_t now = unix_ms();
    // A last beat at 10000 and a return at 14500 give 4.5 s.
    const double secs = double(now > was ? now - was : 0) / 1000.0;
    mark("running");
    engine::log::info("bugreport: the frames came back after {:.1f} s", secs);
    // The marker and the log line above cover every hang; only sending is limited.
    if (*sent >= HANGS_SENT || quiet() || !SEND.load()) return;
    ++*sent;
    send_crash(crash_head("hang", run_pairs(), {{"uptime", std::to_string(uptime())}}),
               hang_report(vorn::unix_now().secs, secs, recent()));
}

void freeze_report(std::optional<engine::ecs::Res<menu::Menu>> menu, engine::ecs::Local<bool> sent) {
    if (*sent || freeze::COUNT.load() == 0 || quiet()) return;
    // The menu's own choice decides when there is a menu, SEND otherwise. A refusal here leaves
    // the sent flag unset, so a later frame can still send the report.
    if (!(menu ? (*menu)->stats : SEND.load())) return;
    *sent = true;
    const auto kept = freeze::recent();
    send_crash(crash_head("freeze", run_pairs(), {{"uptime", std::to_string(uptime())}}),
               freeze_report_text(vorn::unix_now().secs, kept.empty() ? "" : kept.back(), recent()));
}

// [SECTION] Watchdog

void watchdog() {
    // Read once as the thread starts; a later change of the variable has no effect.
    const WatchSettings s = watch_settings(env::text("VORN_HANG_SECS"));
    for (;;) {
        // The check runs about once a second, so a stall can be noticed up to roughly a second
        // after its limit.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const Seen seen{BEAT.load(std::memory_order_relaxed), HUNG_AT.load(), FOCUSED.load(std::memory_order_relaxed),
                        BACKGROUND.load(std::memory_order_relaxed)};
        const auto beat = stalled(s, seen, unix_ms());
        if (!beat) continue;
        // Noting the beat makes stalled() pass over it on the next rounds, so one hang is marked
        // and logged once, however long it lasts.
        HUNG_AT.store(*beat);
        mark("hung");
        // A main thread stalled while it holds the ring must not stall this one too.
        if (auto log = try_recent()) store_put("runlog.txt", joined(*log));
        engine::log::warn("bugreport: no frame for {} s, a hang", s.limit_ms / 1000);
    }
}

}  // namespace bugreport
