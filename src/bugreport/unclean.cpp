// The unclean-run check at start (the last run's marker, saved log and signal note turned into
// one report), the crash posts kept until the front takes them, and the clean ends that
// remove this run's marker.
#include "bugreport/bugreport.hpp"
#include "bugreport/send.hpp"
#include "bugreport/systems.hpp"

#include "engine/app/app.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "vorn/files.hpp"
#include "web/web.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <thread>

namespace bugreport {
namespace {

std::atomic<bool> OWN_MARKER{false};

constexpr std::array<std::string_view, 9> PAIR_KEYS = {"build", "version", "platform", "os", "model",
                                                       "gpu",   "map",     "server",   "install"};

struct SignalName {
    std::int32_t number;
    std::string_view name;
};
// The note holds this platform's numbers (SIGBUS is 7 here, 10 elsewhere).
constexpr std::array<SignalName, 5> SIGNAL_NAMES = {{
    {SIGILL, "SIGILL"}, {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"}, {SIGBUS, "SIGBUS"}, {SIGSEGV, "SIGSEGV"},
}};

constexpr std::string_view PENDING_DIR = "crashes";

std::vector<std::string_view> marker_lines(std::string_view marker) {
    std::vector<std::string_view> lines = text::split(marker, '\n');
    for (auto& l : lines)
        if (l.ends_with('\r')) l.remove_suffix(1);
    return lines;
}

void start_watchdog() { std::thread(watchdog).detach(); }

}  // namespace

bool own_marker() { return OWN_MARKER.load(); }

// [SECTION] Reading the last run

OldRun read_marker(std::string_view marker) {
    const auto lines = marker_lines(marker);
    OldRun r;
    if (!lines.empty()) r.start = text::parse_uint<std::uint64_t>(lines[0]).value_or(0);
    if (lines.size() >= 2) r.state = std::string(lines[1]);
    if (lines.size() >= 3) r.machine = std::string(lines[2]);
    if (lines.size() >= 4) {
        for (std::string_view field : text::split(lines[3], '\t')) {
            if (field == "send=0" || field == "send=1") r.send = field == "send=1";
            const auto eq = field.find('=');
            const std::string_view key = field.substr(0, eq);
            if (eq == std::string_view::npos || std::ranges::find(PAIR_KEYS, key) == PAIR_KEYS.end()) continue;
            r.pairs.emplace_back(std::string(key), std::string(field.substr(eq + 1)));
        }
    }
    if (lines.size() >= 5 && lines[4].starts_with("alive=")) {
        const auto alive = text::parse_uint<std::uint64_t>(lines[4].substr(6));
        if (alive && *alive >= r.start) r.uptime = *alive - r.start;
    }
    return r;
}

std::optional<std::int32_t> read_signal(std::string_view note) { return text::parse_int<std::int32_t>(text::trim(note)); }

std::string signal_name(std::int32_t sig) {
    for (const auto& s : SIGNAL_NAMES)
        if (s.number == sig) return std::string(s.name);
    return fmt::format("signal {}", sig);
}

std::string_view unclean_kind(const OldRun& old, std::optional<std::int32_t> sig) {
    if (sig) return "signal";
    return old.state == "hung" ? "hang" : "unclean";
}

std::string_view explanation(std::string_view state) {
    if (state == "background")
        return "It was in the background: the system most likely ended it (memory) or the player closed it from the "
               "app switcher.";
    if (state == "hung")
        return "It had drawn no frame for a while (a hang): the system or the player ended it before it came back.";
    return "It was running: a crash the game could not report (a lost graphics device, a native signal, the system or "
           "the player ending it).";
}

std::string unclean_head(const OldRun& old, std::optional<std::int32_t> sig) {
    Pairs extra{{"state", old.state}, {"uptime", std::to_string(old.uptime)}};
    if (sig) extra.emplace_back("sig", signal_name(*sig));
    return crash_head(unclean_kind(old, sig), old.pairs, extra);
}

std::string unclean_report(std::uint64_t now_secs, const OldRun& old, std::string_view runlog) {
    return fmt::format(
        "# Unclean exit, {}\n\nThe run that started {} did not end by itself. {}\n\n## Machine\n\n- {}\n\n## Log\n\n{}\n",
        utc_date(now_secs), utc_date(old.start), explanation(old.state), old.machine.value_or("unknown machine"),
        runlog);
}

// [SECTION] Crash posts kept for later

std::vector<std::string> pending() {
    std::vector<std::pair<std::uint64_t, std::string>> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(store_dir() / PENDING_DIR, ec)) {
        const std::string file = entry.path().filename().string();
        if (!file.ends_with(".txt")) continue;
        if (auto n = text::parse_uint<std::uint64_t>(std::string_view(file).substr(0, file.size() - 4)))
            found.emplace_back(*n, fmt::format("{}/{}", PENDING_DIR, file));
    }
    std::ranges::sort(found);
    std::vector<std::string> names;
    for (auto& [n, name] : found) names.push_back(std::move(name));
    return names;
}

std::string keep_pending(std::string_view head, std::string_view text) {
    std::error_code ec;
    std::filesystem::create_directories(store_dir() / PENDING_DIR, ec);
    std::uint64_t n = unix_ms();
    while (std::filesystem::exists(store_dir() / PENDING_DIR / fmt::format("{}.txt", n), ec)) ++n;
    const std::string name = fmt::format("{}/{}.txt", PENDING_DIR, n);
    store_put(name, fmt::format("{}\n\n{}", head, text));
    auto all = pending();
    for (std::size_t i = 0; i + PENDING_MAX < all.size(); ++i) {
        engine::log::info("bugreport: {} dropped: {} crash posts wait already", all[i], PENDING_MAX);
        store_del(all[i]);
    }
    return name;
}

void deliver(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const auto body = store_get(name);
        const std::size_t cut = body ? body->find("\n\n") : std::string::npos;
        if (cut == std::string::npos) {
            engine::log::warn("bugreport: {} dropped: not a crash post", name);
            store_del(name);
            continue;
        }
        switch (post_crash(std::string_view(*body).substr(0, cut), std::string_view(*body).substr(cut + 2))) {
            case Posted::sent: store_del(name); break;
            case Posted::refused:
                engine::log::warn("bugreport: {} dropped: the front refused it", name);
                store_del(name);
                break;
            case Posted::failed: engine::log::info("bugreport: {} kept for the next start", name); break;
        }
    }
}

// [SECTION] The check at start

void unclean_check() {
    if (quiet()) return;
    // Taken before this start adds its own, so nothing goes twice.
    std::vector<std::string> waiting = pending();
    if (!waiting.empty() && !SEND.load()) {
        engine::log::info("bugreport: {} crash posts dropped: Send anonymous usage stats is off", waiting.size());
        for (const auto& name : waiting) store_del(name);
        waiting.clear();
    }
    if (auto old_text = store_get("running.txt")) {
        const std::string runlog = store_get("runlog.txt").value_or("");
        const auto note = store_get("crashsig.txt");
        store_del("crashsig.txt");
        const OldRun old = read_marker(*old_text);
        const std::optional<std::int32_t> sig = note ? read_signal(*note) : std::nullopt;
        const std::string head = unclean_head(old, sig);
        const auto tab = head.find('\t');
        const std::string_view field =
            tab == std::string::npos ? std::string_view() : std::string_view(head).substr(tab + 1);
        engine::log::info("bugreport: the last run did not end cleanly ({})", field.substr(0, field.find('\t')));
        if (old.send == false) {
            engine::log::info("bugreport: not reported: Send anonymous usage stats was off");
        } else if (!old.send) {
            // Without its send field the player's choice is unknown: not sent.
            engine::log::info("bugreport: not reported: the last run's marker was cut short");
        } else {
            waiting.push_back(keep_pending(head, unclean_report(vorn::unix_now().secs, old, runlog)));
        }
    } else {
        std::error_code ec;
        // A run without a marker was reported already (a panic) or was quiet: its note is stale.
        if (std::filesystem::remove(store_dir() / "crashsig.txt", ec))
            engine::log::info("bugreport: a signal note without a run marker dropped");
    }
    if (!waiting.empty()) web::background("crash", [waiting] { deliver(waiting); });
    store_put("running.txt", marker("running", vorn::unix_now().secs));
    OWN_MARKER.store(true);
    store_del("runlog.txt");
    start_watchdog();
}

// [SECTION] Clean ends

void clean_exit(engine::ecs::MessageReader<engine::app::AppExit> exits) {
    if (exits.empty()) return;
    exits.clear();
    if (quiet() || !own_marker()) return;
    store_del("running.txt");
    store_del("runlog.txt");
}

Ending& Ending::operator=(Ending&& o) noexcept {
    armed = o.armed;
    o.armed = false;
    return *this;
}

Ending::~Ending() {
    if (!armed || quiet() || !own_marker()) return;
    std::error_code ec;
    if (!std::filesystem::exists(store_dir() / "running.txt", ec)) return;
    store_del("running.txt");
    store_del("runlog.txt");
    engine::log::info("bugreport: the world ended (the system's Quit): no unclean exit");
}

}  // namespace bugreport
