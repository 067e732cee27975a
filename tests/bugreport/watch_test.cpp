// The hang watch's rules: its settings, when a stalled heartbeat counts as a hang, the report
// texts, and the marker following the app to the background and back.
#include "bugreport/bugreport.hpp"
#include "bugreport/systems.hpp"

#include "support/http/test_http.hpp"
#include "support/sandbox/sandbox.hpp"
#include "vocab/freeze/record.hpp"
#include "vocab/menu/menu.hpp"

#include "engine/app/app.hpp"
#include "engine/window/lifecycle.hpp"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Checks the hang watch in two layers. Its decision and text functions are pure, so tables of
// literal inputs and expected answers cover them without any waiting. The two systems, lifecycle
// and freeze_report, run in bare apps that are stepped one update at a time. What they leave
// behind is read back from outside: the marker file in the sandbox's store, and the number of
// posts a local server counted. The freeze count is a global, so the test that raises it also puts
// it back to zero.
TEST(Watchdog, SettingsFromTheSwitch) {
    struct Case {
        std::optional<std::string_view> value;
        std::uint64_t limit;
        bool without_focus;
    };
    // A number is taken as whole seconds, so "3" gives 3000 ms, and setting it also lifts the need
    // for focus. A word or a negative number counts as unset in both fields: 10000 ms and focus
    // required.
    const Case cases[] = {{std::nullopt, 10000, false}, {"3", 3000, true}, {"soon", 10000, false}, {"-2", 10000, false}};
    for (const Case& c : cases) {
        const auto s = bugreport::watch_settings(c.value);
        EXPECT_EQ(s.limit_ms, c.limit) << c.value.value_or("unset");
        EXPECT_EQ(s.without_focus, c.without_focus) << c.value.value_or("unset");
    }
}

TEST(Watchdog, WhenAStallIsAHang) {
    const bugreport::WatchSettings focus_only{}, any{3000, true};
    struct Case {
        const char* what;
        bugreport::WatchSettings s;
        bugreport::Seen seen;
        std::uint64_t now;
        // The expected answer is the time of the beat that stalled, not the length of the stall;
        // the caller can hand it back as the reported beat.
        std::optional<std::uint64_t> hung;
    };
    // Seen holds, in order, the last beat, the beat already reported, in front, and in the
    // background. With the 10000 ms default, 11500 - 1000 = 10500 is over the limit and 11000 -
    // 1000 = 10000 is not, so the limit itself still passes. A beat of 0 means no frame yet. The
    // last row guards the unsigned subtraction: 100 - 5000 would wrap to a huge stall.
    const Case cases[] = {
        {"frames flow", focus_only, {1000, 0, true, false}, 2000, std::nullopt},
        {"10.5 s in front", focus_only, {1000, 0, true, false}, 11500, 1000},
        {"exactly the limit", focus_only, {1000, 0, true, false}, 11000, std::nullopt},
        {"before the first frame", focus_only, {0, 0, true, false}, 99999, std::nullopt},
        {"not in front", focus_only, {1000, 0, false, false}, 20000, std::nullopt},
        {"not in front, switch set", any, {1000, 0, false, false}, 4500, 1000},
        {"in the background", any, {1000, 0, true, true}, 20000, std::nullopt},
        {"that beat was reported", focus_only, {1000, 1000, true, false}, 30000, std::nullopt},
        {"a later stall", focus_only, {5000, 1000, true, false}, 16000, 5000},
        {"clock behind the beat", focus_only, {5000, 0, true, false}, 100, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(bugreport::stalled(c.s, c.seen, c.now), c.hung) << c.what;
}

TEST(Watchdog, HangAndFreezeReports) {
    const std::string hang = bugreport::hang_report(0, 12.34, {"a", "b"});
    // The comparison stops after "commit ", so it holds for a build of any commit. The 12.34 s
    // passed in is shown with one decimal.
    EXPECT_TRUE(hang.starts_with("# Hang, 1970-01-01 00:00:00 UTC\n\nThe game drew no frame for 12.3 s while it was in "
                                 "front, then went on.\n\n## Machine\n\n- vorn-client 1897, commit "))
        << hang;
    EXPECT_TRUE(hang.ends_with("\n\n## Log\n\na\nb\n")) << hang;
    const std::string freeze = bugreport::freeze_report_text(0, "3.0 s: a click at (1.0, 2.0) did nothing", {});
    EXPECT_TRUE(freeze.starts_with("# Freeze, 1970-01-01 00:00:00 UTC\n\n3.0 s: a click at (1.0, 2.0) did nothing\n\n"))
        << freeze;
}

class Lifecycle : public support::Sandbox {
protected:
    Lifecycle() : Sandbox("vorn-lifecycle", {"VORN_OFFSCREEN", "VORN_USER", "VORN_CENSUS", "VORN_TELEMETRY"}) {}
};

TEST_F(Lifecycle, TheMarkerFollowsTheAppToTheBackgroundAndBack) {
    using engine::window::AppLifecycle;
    set("VORN_STORE", root.string());
    put(root / "running.txt", "1700000000\nrunning");
    engine::App app;
    app.add_message<AppLifecycle>();
    app.add_systems(engine::app::Update, bugreport::lifecycle);
    // One event, one update, one fresh read of the file: each expectation sees the effect of a
    // single message.
    auto state_after = [&](AppLifecycle e) {
        app.world().write_message(e);
        app.update();
        return bugreport::read_marker(slurp(root / "running.txt"));
    };
    const auto away = state_after(AppLifecycle::WillSuspend);
    EXPECT_EQ(away.state, "background");
    EXPECT_EQ(away.start, 1700000000u) << "the run keeps its start";
    EXPECT_EQ(state_after(AppLifecycle::Idle).state, "background");
    EXPECT_EQ(state_after(AppLifecycle::WillResume).state, "running");
    set("VORN_USER", "hero");
    put(root / "running.txt", "5\nrunning");
    state_after(AppLifecycle::Suspended);
    EXPECT_EQ(slurp(root / "running.txt"), "5\nrunning") << "a quiet run leaves the marker alone";
}

// The freeze report goes once a run, and only while the player sends usage stats: with the
// option off, an unanswered click posts nothing until it is turned on.
TEST_F(Lifecycle, AFreezeIsReportedOnceAndOnlyWhileSendingIsOn) {
    set("VORN_STORE", root.string());
    std::atomic<int> posts{0};
    auto front = testhttp::Server::start({{"POST", "/crash", [&posts](const testhttp::Request&) {
                                               ++posts;
                                               return testhttp::Reply{200, "c1"};
                                           }}})
                     .value();
    testhttp::OverHttps https(*front);
    engine::App app;
    menu::Menu options;
    options.stats = false;
    app.insert_resource(options);
    app.add_systems(engine::app::Update, bugreport::freeze_report);
    freeze::COUNT = 1;
    app.update();
    app.update();
    // A wrongly sent post would need time to arrive, so checking for zero straight after the
    // update would prove little.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(posts.load(), 0) << "sending is off";
    // The count stays at 1 here: the freeze that happened while sending was off must still go out
    // once it is on.
    app.world().resource_mut<menu::Menu>()->stats = true;
    app.update();
    EXPECT_TRUE(front->wait_requests(1, std::chrono::seconds(10)));
    freeze::COUNT = 2;
    app.update();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(posts.load(), 1) << "one freeze report a run";
    freeze::COUNT = 0;
}

}  // namespace
