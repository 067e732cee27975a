// The fatal-signal note, each case in a forked child so the handlers never reach this process.
#include "engine/platform/signals.hpp"

#include "support/sandbox/temp_dir.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

auto segv_handler() {
    // A null new action makes sigaction only report the current one, so asking changes nothing.
    struct sigaction now {};
    ::sigaction(SIGSEGV, nullptr, &now);
    return now.sa_handler;
}

struct CrashSignals : ::testing::Test {
    support::TempDir tmp{"vorn-signals"};
    // Must stay declared after tmp, as members are initialised in declaration order.
    fs::path note = tmp / "crashsig.txt";

    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }  // the child must share the folder

    // A missing file reads as an empty string, so an absent note fails the comparison.
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(CrashSignals, EachFatalSignalIsNotedAndStillEndsTheProcess) {
    struct Case {
        int sig;
        const char* noted;
    };
    // The note is the bare decimal signal number, without a newline; these are Linux's numbers
    // (SIGBUS is 7 there).
    for (const Case& c : {Case{SIGSEGV, "11"}, Case{SIGBUS, "7"}, Case{SIGILL, "4"}, Case{SIGFPE, "8"}, Case{SIGABRT, "6"}}) {
        SCOPED_TRACE(c.noted);
        // A note left by the previous case must not be taken for this one's.
        fs::remove(note);
        EXPECT_EXIT(
            {
                if (!engine::platform::install_crash_signals(note)) std::_Exit(1);
                ::raise(c.sig);
            },
            ::testing::KilledBySignal(c.sig), "");
        EXPECT_EQ(slurp(note), c.noted);
    }
}

TEST_F(CrashSignals, APathTheHandlerCannotHoldInstallsNothing) {
    // The explicit length 9 keeps the zero byte inside the string; as a C string that path would
    // end at "crash".
    for (const std::string& bad : {std::string(5000, 'a'), std::string("crash\0sig", 9)}) {
        SCOPED_TRACE(bad.size());
        // The child reports through its exit code: 0 only if the install was refused and SIGSEGV's
        // handler is unchanged.
        EXPECT_EXIT(
            {
                auto before = segv_handler();
                bool refused = !engine::platform::install_crash_signals(tmp / bad).has_value();
                std::_Exit(refused && segv_handler() == before ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(CrashSignals, ASecondInstallIsRefusedAndTheFirstNoteStays) {
    fs::path other = tmp / "other.txt";
    // Exit codes 1 and 2 tell a failed first install from an accepted second one; either fails the
    // KilledBySignal check.
    EXPECT_EXIT(
        {
            if (!engine::platform::install_crash_signals(note)) std::_Exit(1);
            if (engine::platform::install_crash_signals(other)) std::_Exit(2);
            ::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_EQ(slurp(note), "11");
    EXPECT_FALSE(fs::exists(other));
}

}  // namespace
