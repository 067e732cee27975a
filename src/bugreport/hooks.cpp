// Crash hooks: fatal signals are noted in "crashsig.txt" by the platform's async-signal-safe
// handler; an uncaught exception writes a report with the recent log into the user folder, then the
// normal termination goes on (and its SIGABRT is noted too).
#include "bugreport/bugreport.hpp"

#include "engine/base/env.hpp"
#include "engine/platform/signals.hpp"
#include "vorn/files.hpp"

#include <fmt/core.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <mutex>
#include <optional>

namespace bugreport {
namespace {

std::once_flag started;
std::chrono::steady_clock::time_point START;
std::atomic<bool> START_SET{false};

std::terminate_handler PREVIOUS_TERMINATE = nullptr;
std::atomic<bool> PANICKED{false};

std::filesystem::path store() {
    if (auto s = env::raw("VORN_STORE")) return *s;
    return vorn::user_dir();
}

std::string utc_date(std::time_t t) {
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} UTC", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::string what_happened() {
    auto e = std::current_exception();
    if (!e) return "terminate called without an active exception";
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return fmt::format("uncaught exception: {}", x.what());
    } catch (...) {
        return "uncaught exception of unknown type";
    }
}

// Records the report for the next start; the report folder's sender picks it up later.
void on_terminate() {
    if (!PANICKED.exchange(true)) {
        auto now = vorn::unix_now();
        std::string report = fmt::format("# The game stopped, {}\n\n{}\n\n## Log\n\n",
                                         utc_date(static_cast<std::time_t>(now.secs)), what_happened());
        // The ring's lock may be held by the thread that failed; then the report goes without it.
        for (auto& l : try_recent().value_or(std::vector<std::string>{})) report += l + "\n";
        auto dir = store() / "reports";
        (void)vorn::write_file(dir / fmt::format("panic-{}.txt", now.secs), report);
        std::error_code ec;
        std::filesystem::remove(store() / "running.txt", ec);
    }
    if (PREVIOUS_TERMINATE) PREVIOUS_TERMINATE();
    std::abort();
}

void install_signals() {
    if (auto ok = engine::platform::install_crash_signals(store() / "crashsig.txt"); !ok)
        engine::log::warn("bugreport: fatal signals are not noted: {}", ok.error());
}

}  // namespace

bool quiet() {
    bool scripted = env::present("VORN_OFFSCREEN") || env::present("VORN_USER");
    return scripted && !env::present("VORN_CENSUS") && !env::present("VORN_TELEMETRY");
}

std::uint64_t uptime() {
    if (!START_SET.load()) return 0;
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - START).count());
}

void hook() {
    std::call_once(started, [] {
        START = std::chrono::steady_clock::now();
        START_SET.store(true);
    });
    if (env::present("VORN_OFFSCREEN") && !env::present("VORN_TELEMETRY")) return;
    // Installed once, so the saved previous actions stay those from before the client.
    static std::once_flag signals_once;
    if (!quiet()) std::call_once(signals_once, install_signals);
    static std::once_flag terminate_once;
    std::call_once(terminate_once, [] { PREVIOUS_TERMINATE = std::set_terminate(on_terminate); });
}

}  // namespace bugreport
