// Log hooks: lines reach every hook, and a removed hook is never called again, even while
// other threads keep logging (its owner may be gone right after removal). Control characters
// from outside text reach no sink: one call is one line.
#include "engine/log/log.hpp"
#include "engine/log/sites.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/alloc/counting_new.hpp"

namespace elog = engine::log;

TEST(LogHooks, RemovedHookNeverRunsWhileOthersLog) {
    std::atomic<bool> stop{false};
    std::thread chatter([&] {
        while (!stop) elog::debug("test: chatter {}", 1);
    });
    const auto old = elog::level();
    elog::set_level(elog::Level::debug);
    for (int i = 0; i < 300; ++i) {
        auto lines = std::make_unique<std::vector<std::string>>();
        int id = elog::add_hook([p = lines.get()](elog::Level, std::string_view l) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));  // widen the window
            p->emplace_back(l);
        });
        std::this_thread::sleep_for(std::chrono::microseconds(20));
        elog::remove_hook(id);
        lines.reset();  // a hook still running now would write into freed memory
    }
    stop = true;
    chatter.join();
    elog::set_level(old);
}

TEST(LogHooks, HookMayLogAndRemoveItself) {
    int calls = 0;
    int id = 0;
    id = elog::add_hook([&](elog::Level, std::string_view l) {
        if (l.starts_with("test: inner")) return;
        ++calls;
        elog::warn("test: inner line");
        elog::remove_hook(id);
    });
    elog::warn("test: outer line");
    elog::warn("test: after removal");
    EXPECT_EQ(calls, 1);
}

TEST(LogVisible, ControlCharactersBecomeEscapes) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view in;
        std::string_view out;
    };
    const Case cases[] = {
        {"net: plain line", "net: plain line"},
        {"a\nb", "a\\nb"},
        {"a\r\nb\tc", "a\\r\\nb\\tc"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"nul\0end"sv, "nul\\x00end"},
        {"del\x7f", "del\\x7f"},
        {"J\u00fcrgen \u65e5\u672c \U0001F642", "J\u00fcrgen \u65e5\u672c \U0001F642"},  // UTF-8 text stays
        {"csi\xc2\x9b" "2J nel\xc2\x85", "csi\\u009b2J nel\\u0085"},               // C1 controls
        {"ls\xe2\x80\xa8ps\xe2\x80\xa9", "ls\\u2028ps\\u2029"},                     // line separators
        {"raw\x9b" "2J\xff", "raw\\x9b2J\\xff"},                                    // not UTF-8
        {"cut\xe6\x97", "cut\\xe6\\x97"},
        {"overlong\xc0\x8a", "overlong\\xc0\\x8a"},
        {"surrogate\xed\xa0\x80", "surrogate\\xed\\xa0\\x80"},
        {"too high\xf4\x90\x80\x80", "too high\\xf4\\x90\\x80\\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(elog::visible(c.in), c.out) << c.in;
}

// A player name or notice carrying a newline and terminal codes cannot forge a second line:
// the terminal and every hook get one escaped line.
TEST(LogVisible, ForgedLineReachesEverySinkAsOneLine) {
    const std::string name = "Eve\n12:00:00.000 error net: forged\x1b[2J";
    std::vector<std::string> hooked;
    int id = elog::add_hook([&](elog::Level, std::string_view l) { hooked.emplace_back(l); });
    testing::internal::CaptureStderr();
    elog::warn("test: player {} joined", name);
    const std::string terminal = testing::internal::GetCapturedStderr();
    elog::remove_hook(id);

    const std::string want = "test: player Eve\\n12:00:00.000 error net: forged\\x1b[2J joined";
    ASSERT_EQ(hooked.size(), 1u);
    EXPECT_EQ(hooked[0], want);
    EXPECT_EQ(std::count(terminal.begin(), terminal.end(), '\n'), 1) << terminal;
    EXPECT_EQ(terminal.find('\x1b'), std::string::npos) << terminal;
    EXPECT_TRUE(terminal.ends_with(want + "\n")) << terminal;
}

// A peer that makes one call site log a line per frame or packet: the site writes its first
// SITE_LINES lines of a second, the rest of that second become one summary with their count,
// written with the next line after the second is over; another site is not held back.
TEST(LogRepeats, OneSitesFloodIsGatheredIntoASummaryASecond) {
    std::vector<std::string> hooked;
    int id = elog::add_hook([&](elog::Level, std::string_view l) { hooked.emplace_back(l); });
    const auto flood = [](int i) { elog::warn("test: ware slot {} lies outside the store", i); };
    for (int i = 0; i < 500; ++i) flood(i);
    elog::warn("test: another site");
    const std::size_t in_second = hooked.size();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    flood(500);
    elog::remove_hook(id);

    EXPECT_EQ(in_second, elog::SITE_LINES + 1) << "the flood's first lines and the other site's";
    EXPECT_EQ(hooked[elog::SITE_LINES], "test: another site");
    ASSERT_EQ(hooked.size(), in_second + 2);
    EXPECT_EQ(hooked[in_second], fmt::format("log: {} more lines like \"test: ware slot {{}} lies outside the store\" in the last "
                                             "second",
                                             500 - elog::SITE_LINES));
    EXPECT_EQ(hooked.back(), "test: ware slot 500 lies outside the store") << "a new second writes again";
}

// Test programs restart the sites before each test: the held lines' summary is written at
// once and the site writes again within the same second.
TEST(LogRepeats, ARestartWritesTheSummaryAndLetsTheSiteWriteAgain) {
    std::vector<std::string> hooked;
    int id = elog::add_hook([&](elog::Level, std::string_view l) { hooked.emplace_back(l); });
    const auto flood = [](int i) { elog::warn("test: restarted slot {}", i); };
    for (int i = 0; i < 30; ++i) flood(i);
    elog::restart_sites();
    flood(30);
    elog::remove_hook(id);
    ASSERT_EQ(hooked.size(), elog::SITE_LINES + 2);
    EXPECT_EQ(hooked[elog::SITE_LINES], fmt::format("log: {} more lines like \"test: restarted slot {{}}\" in the last second",
                                                    30 - elog::SITE_LINES));
    EXPECT_EQ(hooked.back(), "test: restarted slot 30");
}

// A line of outside text of any length: at most MAX_LINE bytes reach a sink, cut on a character
// boundary, with the length it had.
TEST(LogRepeats, AHugeLineIsCutWithItsLength) {
    std::vector<std::string> hooked;
    int id = elog::add_hook([&](elog::Level, std::string_view l) { hooked.emplace_back(l); });
    std::string body;
    for (int i = 0; i < 3000; ++i) body += "\xC3\xA9";  // the cut at 4096 falls inside a character
    elog::warn("test: body {}", body);
    elog::remove_hook(id);
    ASSERT_EQ(hooked.size(), 1u);
    const std::string tail = " ... (6011 bytes in all)";
    ASSERT_TRUE(hooked[0].ends_with(tail)) << hooked[0].substr(4000);
    const std::string kept = hooked[0].substr(0, hooked[0].size() - tail.size());
    EXPECT_EQ(kept.size(), elog::MAX_LINE - 1);
    EXPECT_EQ(kept, "test: body " + body.substr(0, elog::MAX_LINE - 12));
}

// The first line of a call site, as a steady frame may log it, finds the room the log made at
// start for its sites.
TEST(LogRepeats, TheFirstLineOfASiteAllocatesNothing) {
    elog::warn("test: a site before the count");
    const std::uint64_t made = support::allocations_during([] {
        elog::warn("test: the first line of its site {}", 1);
        elog::info("test: the first line of another site {}", 2);
    });
    EXPECT_EQ(made, 0u);
}
