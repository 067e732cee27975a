// Starting a built program for an end-to-end run: the environment of child_environment(), in
// a process group of its own (so it can be stopped whole), its output and errors to one log
// file and nothing on its input; and running one to its end or a time limit. Used by the
// sample runs, the features' runs of the client and the client bench.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/sandbox/environment.hpp"
#include "support/sandbox/output.hpp"
#include "support/sandbox/slack.hpp"

namespace support {

// The process id, or -(error number) when it cannot be started. In `env` an empty value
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

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    pid_t pid = 0;
    const int err = posix_spawn(&pid, args[0], &files, &attr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    return err != 0 ? -err : pid;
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
    out.output = "spawn failed: " + std::string(strerror(-pid));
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
// own after that ending; `limit` still bounds the whole run.
inline Ran run_until(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                     const std::filesystem::path& log, std::chrono::seconds limit,
                     const std::function<bool(const std::string&)>& reached) {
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
            kill(-pid, SIGTERM);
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
