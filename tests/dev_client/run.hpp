// Runs the built client as a child process for the end-to-end tests: its environment, its
// output, how it ended, the most memory it held and, when asked to, a quit signal once its
// output shows a mark (the window turns the signal into a close).
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/sandbox/environment.hpp"
#include "support/sandbox/output.hpp"
#include "support/sandbox/slack.hpp"
#include "support/sandbox/spawn.hpp"

namespace dev_client {

struct Outcome {
    int exit_code = -1;
    bool timed_out = false;
    support::Output output;              // standard output and standard error together
    long max_rss_kib = 0;                // the most resident memory the client held
    std::optional<double> close_secs;    // from the quit signal to the client's end
};

// After the output has shown every one of `marks`, a SIGTERM.
struct Quit {
    std::vector<std::string> marks;
};

namespace internal {

inline bool shows_all(const std::string& output, const Quit& quit) {
    for (const std::string& m : quit.marks)
        if (output.find(m) == std::string::npos) return false;
    return true;
}

}  // namespace internal

// Runs `exe` with the environment of support::child_environment(`vars`);
// kills it after `limit`.
inline Outcome run(const std::filesystem::path& exe, const std::map<std::string, std::string>& vars,
                   std::chrono::milliseconds limit, std::optional<Quit> quit = std::nullopt) {
    using namespace std::chrono_literals;
    std::vector<std::string> env = support::child_environment(vars);
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);

    int fds[2];
    if (::pipe(fds) != 0) return {};
    support::internal::say_end_to_end(exe.string() + " started");
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // a test stopped at its time limit takes its client along
        if (::getppid() != parent) ::_exit(127);
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execve(exe.c_str(), std::array{const_cast<char*>(exe.c_str()), static_cast<char*>(nullptr)}.data(),
                 envp.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    Outcome r;
    const auto end = std::chrono::steady_clock::now() + support::slack(limit);
    std::optional<std::chrono::steady_clock::time_point> quit_at;
    std::array<char, 4096> buf;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left <= 0ms) {
            r.timed_out = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, int(left.count())) <= 0) continue;
        const ssize_t n = ::read(fds[0], buf.data(), buf.size());
        if (n <= 0) break;
        r.output.append(buf.data(), std::size_t(n));
        if (quit && !quit_at && internal::shows_all(r.output, *quit)) {
            quit_at = std::chrono::steady_clock::now();
            ::kill(pid, SIGTERM);
        }
    }
    ::close(fds[0]);
    int status = 0;
    rusage use{};
    ::wait4(pid, &status, 0, &use);
    if (quit_at) r.close_secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - *quit_at).count();
    r.max_rss_kib = use.ru_maxrss;
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

}  // namespace dev_client
