// Crash hooks: fatal signals are noted in "crashsig.txt" by the platform's async-signal-safe
// handler; an uncaught exception (the client's panic) is posted at once with the recent log,
// then the normal termination goes on (and its SIGABRT is noted too). Also the crash head line
// and the crash rehearsal.
#include "bugreport/bugreport.hpp"
#include "bugreport/send.hpp"

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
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
std::once_flag PANIC_REPORT;

bool is_control(char32_t c) { return c <= 0x1f || (c >= 0x7f && c <= 0x9f); }

// The value without control characters, cut to 80 characters.
std::string clean(std::string_view v) {
    std::string out;
    const std::string s = text::lossy(v);
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size() && chars < 80;) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        char32_t c = lead;
        if (n == 2) c = (char32_t(lead & 0x1f) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3f);
        if (!is_control(c)) {
            out.append(s, i, n);
            ++chars;
        }
        i += n;
    }
    return out;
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

// Posted at once from the failing thread, once per process; a second thread that fails
// meanwhile waits here and reports nothing.
void panic_report_once() {
    std::call_once(PANIC_REPORT, [] {
        // The ring's lock may be held by the thread that failed; then the report goes without it.
        const auto log = try_recent().value_or(std::vector<std::string>{});
        const std::string report = panic_report(vorn::unix_now().secs, what_happened(), log);
        if (SEND.load()) {
            const std::string head = crash_head("panic", run_pairs(), {{"uptime", std::to_string(uptime())}});
            if (post_crash(head, report) == Posted::failed) keep_pending(head, report);
        } else {
            std::fputs("bugreport: the panic not reported: Send anonymous usage stats is off\n", stderr);
        }
        // A quiet run's panic leaves a normal run's marker alone.
        if (!quiet() && own_marker()) store_del("running.txt");
    });
}

void on_terminate() {
    panic_report_once();
    if (PREVIOUS_TERMINATE) PREVIOUS_TERMINATE();
    std::abort();
}

void install_signals() {
    // The handler cannot make the folder, so it is there before the first crash.
    std::error_code ec;
    if (!store_dir().empty()) std::filesystem::create_directories(store_dir(), ec);
    if (auto ok = engine::platform::install_crash_signals(store_dir() / "crashsig.txt"); !ok)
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

std::string utc_date(std::uint64_t unix_secs) {
    const auto t = static_cast<std::time_t>(unix_secs);
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} UTC", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::string crash_head(std::string_view kind, const Pairs& first, const Pairs& second) {
    std::string head = fmt::format("crash\tkind={}", kind);
    for (const Pairs* list : {&first, &second})
        for (const auto& [k, v] : *list)
            if (!v.empty()) head += fmt::format("\t{}={}", k, clean(v));
    return head;
}

std::string panic_report(std::uint64_t unix_secs, std::string_view what, const std::vector<std::string>& log) {
    std::string r = fmt::format("# The game stopped, {}\n\n{}\n\n## Machine\n\n- {}\n\n## Log\n\n",
                                utc_date(unix_secs), what, machine());
    for (const auto& l : log) r += l + "\n";
    return r;
}

}  // namespace bugreport
