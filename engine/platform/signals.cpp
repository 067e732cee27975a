// POSIX implementation of the fatal-signal note. Everything the handler reads is filled before
// it is installed; the handler itself calls only async-signal-safe functions.
#include "engine/platform/signals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

namespace engine::platform {
namespace {

constexpr std::array<int, 5> FATAL = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Filled before any handler is installed, so the handler needs no allocation.
char NOTE_PATH[4096];
std::atomic<bool> NOTE_PATH_SET{false};
struct sigaction OLD[FATAL.size()];

std::mutex INSTALL_LOCK;
bool INSTALLED = false;  // under INSTALL_LOCK; OLD must keep the actions from before the first install

std::size_t slot(int sig) {
    for (std::size_t i = 0; i < FATAL.size(); ++i)
        if (FATAL[i] == sig) return i;
    return 0;
}

void on_fatal(int sig) {
    if (NOTE_PATH_SET.load()) {
        int fd = ::open(NOTE_PATH, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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

}  // namespace

std::expected<void, std::string> install_crash_signals(const std::filesystem::path& note) {
    const std::string& path = note.native();
    if (path.find('\0') != std::string::npos) return std::unexpected(std::string("the note path holds a NUL"));
    if (path.size() >= sizeof NOTE_PATH)
        return std::unexpected("the note path is too long for the signal handler: " + path);
    std::lock_guard lock(INSTALL_LOCK);
    if (INSTALLED) return std::unexpected(std::string("fatal signals are already noted"));
    INSTALLED = true;
    std::memcpy(NOTE_PATH, path.c_str(), path.size() + 1);
    NOTE_PATH_SET.store(true);
    // An alternate stack lets the handler run after a stack overflow on this thread.
    static std::array<char, 64 * 1024> alt;
    stack_t ss{};
    ss.ss_sp = alt.data();
    ss.ss_size = alt.size();
    ::sigaltstack(&ss, nullptr);
    for (std::size_t i = 0; i < FATAL.size(); ++i) {
        struct sigaction sa {};
        sa.sa_handler = on_fatal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_ONSTACK;
        ::sigaction(FATAL[i], &sa, &OLD[i]);
    }
    return {};
}

void survive_file_size_limit() {
    static std::once_flag once;
    std::call_once(once, [] { ::signal(SIGXFSZ, SIG_IGN); });
}

}  // namespace engine::platform
