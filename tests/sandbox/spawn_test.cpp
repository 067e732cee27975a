// Starting a program for an end-to-end run: the files it writes are its own while it lives (a
// second program on its log or its screenshot path is refused, and the first one's log stays
// whole), the program dies with the process that started it, and a program that is not there
// is an error of the start.
#include "support/sandbox/spawn.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/sandbox/temp_dir.hpp"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Whether `pid` is gone (or only its exit status is left).
bool gone(pid_t pid) {
    if (::kill(pid, 0) != 0) return errno == ESRCH;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string skip, name, state;
    stat >> skip >> name >> state;
    return state == "Z" || state == "X";
}

template <class F>
bool within(std::chrono::milliseconds limit, F done) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

void stop(pid_t pid) {
    ::kill(-pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

const std::vector<std::string> SAYS_THEN_WAITS{"/bin/sh", "-c", "echo first; exec sleep 60"};

TEST(SpawnLogged, ASecondProgramOnALogStillWrittenIsRefusedAndTheLogStaysWhole) {
    support::TempDir dir("vorn-spawn");
    const fs::path log = dir / "run.log";
    const pid_t first = support::spawn_logged(SAYS_THEN_WAITS, {}, log);
    ASSERT_GT(first, 0);
    ASSERT_TRUE(within(10s, [&] { return support::internal::read_log(log) == "first\n"; }));
    EXPECT_EQ(support::spawn_logged(SAYS_THEN_WAITS, {}, log), -EBUSY);
    EXPECT_EQ(support::internal::read_log(log), "first\n") << "not emptied by the refused start";
    stop(first);
    const pid_t again = support::spawn_logged({"/bin/sh", "-c", "echo again"}, {}, log);
    ASSERT_GT(again, 0) << "free once the first is over";
    ::waitpid(again, nullptr, 0);
    EXPECT_EQ(support::internal::read_log(log), "again\n");
}

TEST(SpawnLogged, ASecondProgramOnTheScreenshotsOfALiveOneIsRefused) {
    support::TempDir dir("vorn-spawn");
    const std::map<std::string, std::string> shot{{"VORN_SHOT", (dir / "shot.png").string()}};
    const pid_t first = support::spawn_logged(SAYS_THEN_WAITS, shot, dir / "first.log");
    ASSERT_GT(first, 0);
    EXPECT_EQ(support::spawn_logged(SAYS_THEN_WAITS, shot, dir / "second.log"), -EBUSY);
    const pid_t other = support::spawn_logged(SAYS_THEN_WAITS, {{"VORN_SHOT", (dir / "other.png").string()}}, dir / "third.log");
    EXPECT_GT(other, 0) << "another picture path is free";
    stop(first);
    if (other > 0) stop(other);
}

TEST(SpawnLogged, TheProgramDiesWithTheProcessThatStartedIt) {
    support::TempDir dir("vorn-spawn");
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t starter = ::fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
        // A test program that starts a client and is then cut short.
        const pid_t pid = support::spawn_logged({"/bin/sleep", "60"}, {}, dir / "orphan.log");
        (void)!::write(pipe_fds[1], &pid, sizeof pid);
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    pid_t started = -1;
    ASSERT_EQ(::read(pipe_fds[0], &started, sizeof started), ssize_t(sizeof started));
    ::close(pipe_fds[0]);
    ::waitpid(starter, nullptr, 0);
    ASSERT_GT(started, 0);
    EXPECT_TRUE(within(10s, [&] { return gone(started); })) << "the program outlived the process that started it";
    if (!gone(started)) ::kill(started, SIGKILL);
}

TEST(SpawnLogged, AProgramThatIsNotThereIsAnErrorOfTheStart) {
    support::TempDir dir("vorn-spawn");
    EXPECT_EQ(support::spawn_logged({(dir / "nothing").string()}, {}, dir / "run.log"), -ENOENT);
}

}  // namespace
