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
#include <map>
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

// Runs `argv` as spawn_logged starts it and waits for its end; after `limit` (stretched by
// the build's slack) its whole process group is stopped. The output is the log file's.
inline Ran run_logged(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                      const std::filesystem::path& log, std::chrono::seconds limit) {
    using namespace std::chrono_literals;
    const pid_t pid = spawn_logged(argv, env, log);
    Ran out;
    if (pid < 0) {
        out.output = "spawn failed: " + std::string(strerror(-pid));
        return out;
    }
    const auto end = std::chrono::steady_clock::now() + slack(limit);
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (std::chrono::steady_clock::now() > end) {
            kill(-pid, SIGTERM);
            std::this_thread::sleep_for(2s);
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(50ms);
    }
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    out.output = ss.str();
    return out;
}

}  // namespace support
