// Runs the built client the way a player would start it, without game data.
#include "fixture.hpp"

#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "support/sandbox/output.hpp"
#include "tests/startup/logged.hpp"
#include "support/paths/paths.hpp"

namespace {

using Clean = startup_test::Clean;

struct Outcome {
    int exit_code = -1;
    support::Output output;  // standard error and standard output together
};

// Starts `exe` with the current environment (the fixture has set it up) and waits.
Outcome run(const std::filesystem::path& exe) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    Outcome r;
    std::array<char, 4096> buf;
    for (ssize_t n; (n = ::read(fds[0], buf.data(), buf.size())) > 0;) r.output.append(buf.data(), static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

TEST_F(Clean, MissingGameDataStopsTheClientAtStart) {
    const std::filesystem::path exe = std::filesystem::path(support::binary_dir()) / "vorn-client";
    ASSERT_TRUE(std::filesystem::exists(exe)) << "build the vorn-client target first";
    const auto nowhere = root / "no-data-here";
    set("VORN_DATA", nowhere.string());
    set("VORN_OFFSCREEN", "1");
    Outcome r = run(exe);
    EXPECT_NE(r.exit_code, 0);
    EXPECT_TRUE(support::logged_in(r.output, logged::startup::DATA_NOT_FOUND, nowhere.string()))
        << r.output;
}

}  // namespace
