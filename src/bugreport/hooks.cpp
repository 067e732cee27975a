// Crash hooks: fatal signals are noted in "crashsig.txt" with async-signal-safe calls only;
// an uncaught exception writes a report with the recent log into the user folder, then the
// normal termination goes on (and its SIGABRT is noted too).
#include "bugreport/bugreport.hpp"

#include "engine/base/env.hpp"
#include "vorn/files.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <fmt/core.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>
#include <optional>

namespace bugreport {
namespace {

constexpr std::array<int, 5> FATAL = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

std::once_flag started;
std::chrono::steady_clock::time_point START;
std::atomic<bool> START_SET{false};

// Filled before any handler is installed, so the handler needs no allocation.
char SIG_PATH[4096];
std::atomic<bool> SIG_PATH_SET{false};
struct sigaction OLD[5];

std::terminate_handler PREVIOUS_TERMINATE = nullptr;
std::atomic<bool> PANICKED{false};

std::size_t slot(int sig) {
    for (std::size_t i = 0; i < FATAL.size(); ++i)
        if (FATAL[i] == sig) return i;
    return 0;
}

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
    auto path = (store() / "crashsig.txt").string();
    if (path.find('\0') != std::string::npos || path.size() >= sizeof SIG_PATH) return;
    if (!SIG_PATH_SET.load()) {
        std::memcpy(SIG_PATH, path.c_str(), path.size() + 1);
        SIG_PATH_SET.store(true);
    }
    // An alternate stack lets the handler run after a stack overflow on this thread.
    static std::array<char, 64 * 1024> alt;
    stack_t ss{};
    ss.ss_sp = alt.data();
    ss.ss_size = alt.size();
    ::sigaltstack(&ss, nullptr);
    for (std::size_t i = 0; i < FATAL.size(); ++i) {
        struct sigaction sa {};
        sa.sa_handler = signals::on_signal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_ONSTACK;
        ::sigaction(FATAL[i], &sa, &OLD[i]);
    }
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

void signals::on_signal(int sig) {
    if (SIG_PATH_SET.load()) {
        int fd = ::open(SIG_PATH, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            char digits[16];
            int n = 0;
            unsigned v = sig < 0 ? static_cast<unsigned>(-sig) : static_cast<unsigned>(sig);
            do {
                digits[sizeof digits - 1 - n++] = static_cast<char>('0' + v % 10);
                v /= 10;
            } while (v && n < 15);
            ssize_t w = ::write(fd, digits + sizeof digits - n, static_cast<std::size_t>(n));
            (void)w;
            ::close(fd);
        }
    }
    ::sigaction(sig, &OLD[slot(sig)], nullptr);
    ::raise(sig);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace bugreport
