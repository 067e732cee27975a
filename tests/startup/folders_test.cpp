// The data check at start, the hand-over without a release, and the
// crash hooks and recent-log ring.
#include "bugreport/bugreport.hpp"
#include "startup/startup.hpp"
#include "update/plugin.hpp"

#include "fixture.hpp"

#include <csignal>
#include <thread>

namespace {

using Clean = startup_test::Clean;

// The check returns the message to show, or nullopt when the start may go on. The message names
// the folder it tried and the variable to set.
TEST_F(Clean, MissingDataFolderStopsTheStart) {
    set("VORN_DATA", (root / "nowhere").string());
    EXPECT_EQ(startup::missing_data(), "VORN data not found at " + (root / "nowhere").string() + " (set VORN_DATA)");
    // An empty folder is enough: the check asks for the folder, not for files in it.
    std::filesystem::create_directories(root / "nowhere");
    EXPECT_EQ(startup::missing_data(), std::nullopt);
    set("VORN_DATA", "");  // the working folder
    EXPECT_EQ(startup::missing_data(), std::nullopt);
}

// Reaching the check after the call is half the test: with no release to hand over to, the call
// comes back and this process carries on.
TEST_F(Clean, HandOverReturnsWithoutADownloadedRelease) {
    update::hand_over({});
    EXPECT_FALSE(std::filesystem::exists(user()));  // nothing written
}

// The stamp is the time of day in UTC without a date, each part padded with zeros, so the epoch
// itself prints as 00:00:00.000.
TEST(LogLayer, LineFormat) {
    using namespace std::chrono;
    sys_time<milliseconds> at = sys_days{year{2026} / 1 / 2} + hours{13} + minutes{5} + seconds{7} + milliseconds{42};
    EXPECT_EQ(bugreport::format_line(engine::log::Level::info, "net: hello", at), "13:05:07.042 INFO net: hello");
    EXPECT_EQ(bugreport::format_line(engine::log::Level::warn, "x", system_clock::time_point{}), "00:00:00.000 WARN x");
}

TEST(LogLayer, RingKeepsTheLast300AndCountsAll) {
    auto keep = bugreport::log_layer();
    // The counter runs for the whole process and other tests log too, so only the difference is
    // compared.
    auto before = bugreport::lines();
    for (int i = 1; i <= 301; ++i) keep(engine::log::Level::info, "test: line " + std::to_string(i));
    EXPECT_EQ(bugreport::lines() - before, 301u);
    auto r = bugreport::recent();
    ASSERT_EQ(r.size(), 300u);
    EXPECT_TRUE(r.front().ends_with("INFO test: line 2")) << r.front();
    EXPECT_TRUE(r.back().ends_with("INFO test: line 301")) << r.back();
}

// The ring is fed by the log facade, so a crash report never carries a forged line or
// terminal codes from a server's text.
TEST(LogLayer, RingKeepsLinesFromOutsideAsOneEscapedLine) {
    // Goes through the facade rather than calling the layer directly, as the escaping of arguments
    // is what is tested. The hook comes off again so that later log lines don't reach the ring
    // through it.
    int id = engine::log::add_hook(bugreport::log_layer());
    engine::log::warn("test: notice {}", "hi\n00:00:00.000 ERROR forged\x1b[0m");
    engine::log::remove_hook(id);
    auto r = bugreport::recent();
    ASSERT_FALSE(r.empty());
    EXPECT_TRUE(r.back().ends_with("WARN test: notice hi\\n00:00:00.000 ERROR forged\\x1b[0m")) << r.back();
}

// The match is exact in case and spacing: the two later near misses must not replace the noted
// adapter.
TEST(LogLayer, AdapterDescriptionIsNoted) {
    auto keep = bugreport::log_layer();
    keep(engine::log::Level::info, "AdapterInfo { name: \"llvmpipe\" }");
    keep(engine::log::Level::info, "adapterInfo other");
    keep(engine::log::Level::info, "Adapter Info other");
    EXPECT_EQ(bugreport::gpu_text(), "AdapterInfo { name: \"llvmpipe\" }");
}

// Quiet needs a scripted run with neither census nor telemetry asked for; either one is enough to
// make it report again.
TEST_F(Clean, QuietRuleTable) {
    struct Case { bool scripted, census, telemetry, quiet; };
    const Case cases[] = {
        {false, false, false, false}, {false, true, true, false}, {true, true, false, false},
        {true, false, true, false}, {true, false, false, true},
    };
    for (auto& c : cases) {
        set("VORN_USER", c.scripted ? std::optional<std::string>("") : std::nullopt);
        set("VORN_CENSUS", c.census ? std::optional<std::string>("1") : std::nullopt);
        set("VORN_TELEMETRY", c.telemetry ? std::optional<std::string>("1") : std::nullopt);
        EXPECT_EQ(bugreport::quiet(), c.quiet) << c.scripted << c.census << c.telemetry;
    }
}

TEST_F(Clean, FatalSignalIsNotedForTheNextStart) {
    set("VORN_STORE", root.string());
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must share this test's folder
    EXPECT_EXIT(
        {
            bugreport::hook();
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    // The file holds the signal's number as bare text, 11 for SIGSEGV on Linux, and the process
    // must still die of that signal rather than exit normally.
    EXPECT_EQ(slurp(root / "crashsig.txt"), "11");
}

}  // namespace
