// Starting a built program for an end-to-end run: the environment of child_environment(), in
// a process group of its own (so it can be stopped whole), its output and errors to one log
// file and nothing on its input; and running one to its end or a time limit. Used by the
// sample runs, the features' runs of the client and the client bench.
//
// Every file a run writes is its own: the log (and the screenshots VORN_SHOT names) are
// claimed for as long as the program lives, and a second program started on a claimed path is
// refused with the path named, never let to truncate what the first still writes. The program
// dies with the test program that started it, so no client of a run cut short by a crash or a
// time limit writes on into the files of the next run.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "support/sandbox/environment.hpp"
#include "support/sandbox/output.hpp"
#include "support/sandbox/slack.hpp"

namespace support {

namespace internal {

// A claim on `path`, held while the returned descriptor (locked, close-on-exec) stays open in
// some process: the file itself, opened for writing and emptied once claimed, or with
// `lock_only` a lock file of its own in the temporary folder (for the pictures, which the
// program writes afresh). -(error number) when it cannot be had; EBUSY: another run holds it.
inline int claim(const std::filesystem::path& path, bool lock_only) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    std::filesystem::path file = full;
    if (lock_only) {
        const std::filesystem::path dir = std::filesystem::temp_directory_path(ec) / ("vorn-claims-" + std::to_string(::getuid()));
        std::filesystem::create_directories(dir, ec);
        file = dir / (std::to_string(std::hash<std::string>{}(full.string())) + ".lock");
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return -errno;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return -err;
    }
    if (!lock_only && ::ftruncate(fd, 0) != 0) {
        const int err = errno;
        ::close(fd);
        return -err;
    }
    return fd;
}

// Says on the test's own output that it runs a program end to end: scripts/test.sh runs such
// a test again alone when it failed under the whole suite's load. Unbuffered, so that a test
// stopped at its time limit still shows it.
inline void say_end_to_end(const std::string& what) { std::fprintf(stderr, "end-to-end: %s\n", what.c_str()); }

}  // namespace internal

// The process id, or -(error number) when it cannot be started (EBUSY: the log or the
// pictures are another run's, which is said on the test's output). In `env` an empty value
// removes a name.
inline pid_t spawn_logged(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                          const std::filesystem::path& log) {
    std::vector<std::string> kvs = child_environment(env);
    std::vector<char*> envp, args;
    for (auto& s : kvs) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argv_copy = argv;
    for (auto& s : argv_copy) args.push_back(s.data());
    args.push_back(nullptr);
    if (args[0] == nullptr) return -EINVAL;

    std::vector<std::pair<std::filesystem::path, bool>> paths{{log, false}};
    if (const auto shot = env.find("VORN_SHOT"); shot != env.end() && !shot->second.empty()) paths.emplace_back(shot->second, true);
    std::vector<int> held;
    const auto release = [&] {
        for (int fd : held) ::close(fd);
    };
    for (const auto& [path, lock_only] : paths) {
        const int fd = internal::claim(path, lock_only);
        if (fd < 0) {
            release();
            if (fd == -EBUSY) internal::say_end_to_end(path.string() + " is written by another run still going: not started");
            return fd;
        }
        held.push_back(fd);
    }
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    int failed[2] = {-1, -1};  // the child writes why its exec failed; the exec closes it
    if (in < 0 || ::pipe2(failed, O_CLOEXEC) != 0) {
        const int err = errno;
        if (in >= 0) ::close(in);
        release();
        return -err;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls until the exec: the parent has threads.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        ::setpgid(0, 0);
        ::dup2(in, 0);
        ::dup2(held[0], 1);
        ::dup2(held[0], 2);
        for (std::size_t i = 1; i < held.size(); ++i) ::fcntl(held[i], F_SETFD, 0);  // the claims last as long as the program
        ::execve(args[0], args.data(), envp.data());
        const int err = errno;
        (void)!::write(failed[1], &err, sizeof err);
        ::_exit(127);
    }
    const int fork_err = errno;
    ::close(in);
    ::close(failed[1]);
    release();
    if (pid < 0) {
        ::close(failed[0]);
        return -fork_err;
    }
    int exec_err = 0;
    ssize_t got = 0;
    do got = ::read(failed[0], &exec_err, sizeof exec_err);
    while (got < 0 && errno == EINTR);
    ::close(failed[0]);
    if (got == ssize_t(sizeof exec_err)) {
        ::waitpid(pid, nullptr, 0);
        return -exec_err;
    }
    internal::say_end_to_end(argv[0] + " started, its log in " + log.string());
    return pid;
}

struct Ran {
    int code = -1;  // the exit code; -1 when it had to be stopped
    Output output;
};

namespace internal {

// The log file as it stands.
inline std::string read_log(const std::filesystem::path& log) {
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Waits up to `limit` for `pid` to end; its exit code, or none when it still runs.
inline std::optional<int> wait_end(pid_t pid, std::chrono::milliseconds limit) {
    using namespace std::chrono_literals;
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (std::chrono::steady_clock::now() > end) return std::nullopt;
        std::this_thread::sleep_for(50ms);
    }
}

inline void stop_group(pid_t pid) {
    kill(-pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace internal

namespace internal {

// Starts `argv` as spawn_logged does; none, with the reason in `out`, when it could not start.
inline std::optional<pid_t> start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                                  const std::filesystem::path& log, Ran& out) {
    const pid_t pid = spawn_logged(argv, env, log);
    if (pid >= 0) return pid;
    out.output = "spawn failed: " + std::string(pid == -EBUSY ? "its log or pictures are written by another run still going"
                                                               : strerror(-pid));
    return std::nullopt;
}

}  // namespace internal

// Runs `argv` as spawn_logged starts it and waits for its end; after `limit` (stretched by
// the build's slack) its whole process group is stopped. The output is the log file's.
inline Ran run_logged(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                      const std::filesystem::path& log, std::chrono::seconds limit) {
    using namespace std::chrono_literals;
    Ran out;
    const std::optional<pid_t> started = internal::start(argv, env, log, out);
    if (!started) return out;
    const pid_t pid = *started;
    if (const std::optional<int> code = internal::wait_end(pid, slack(limit))) {
        out.code = *code;
    } else {
        kill(-pid, SIGTERM);
        std::this_thread::sleep_for(2s);
        internal::stop_group(pid);
    }
    out.output = internal::read_log(log);
    return out;
}

// As run_logged, but the program is asked to end (SIGTERM, which the client takes as its
// window closed) as soon as `reached` holds for its log so far: a run that waits for the
// state it checks ends when that state comes, however slowly a loaded machine draws its
// frames, instead of at a fixed point of the program's own clock. The code is the program's
// own after that ending; `limit` still bounds the whole run. `stop` is the signal that asks
// (SIGKILL plays a program killed mid-run).
inline Ran run_until(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                     const std::filesystem::path& log, std::chrono::seconds limit,
                     const std::function<bool(const std::string&)>& reached, int stop = SIGTERM) {
    using namespace std::chrono_literals;
    Ran out;
    const std::optional<pid_t> started = internal::start(argv, env, log, out);
    if (!started) return out;
    const pid_t pid = *started;
    const auto end = std::chrono::steady_clock::now() + slack(limit);
    for (;;) {
        if (const std::optional<int> code = internal::wait_end(pid, 500ms)) {
            out.code = *code;
            break;
        }
        const bool over = std::chrono::steady_clock::now() > end;
        if (over || reached(internal::read_log(log))) {
            kill(-pid, over ? SIGTERM : stop);
            // The window's close logs out and saves; a client that takes longer is stopped.
            const std::optional<int> code = internal::wait_end(pid, slack(30s));
            if (!code) internal::stop_group(pid);
            if (code && !over) out.code = *code;
            break;
        }
    }
    out.output = internal::read_log(log);
    return out;
}

}  // namespace support
