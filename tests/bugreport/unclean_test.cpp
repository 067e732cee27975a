// The next start's look at the last run: its marker read back, the report and head line made
// of it, the post (kept when the front cannot take it), and the clean ends.
#include "bugreport/bugreport.hpp"
#include "bugreport/send.hpp"
#include "bugreport/systems.hpp"

#include "logged.hpp"
#include "support/http/test_http.hpp"
#include "support/sandbox/sandbox.hpp"
#include "support/sandbox/wait.hpp"

#include "engine/app/app.hpp"

#include <chrono>
#include <csignal>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A marker is read line by line: start time, state, machine, tab-separated pairs, then the last
// time alive. Whatever is missing or unreadable falls back to start 0, state "running", no pairs,
// uptime 0 and no send answer, so a file cut at any of these points still gives a usable run.
TEST(OldMarker, ReadBackWithDefaults) {
    struct Case {
        const char* what;
        std::string_view marker;
        std::uint64_t start;
        std::string state;
        // Counts only the pairs that are kept. The "whole" row has four fields but expects 2:
        // build and gpu stay, send goes to its own field and the unknown colour is dropped.
        std::size_t pairs;
        // Alive minus start, 142 - 100 = 42 in the first row, and held at 0 when alive is the
        // earlier one (50 against 100), as an unsigned difference would wrap.
        std::uint64_t uptime;
        // Empty means the marker never got as far as the answer, which is kept apart from a
        // recorded no.
        std::optional<bool> send;
    };
    const Case cases[] = {
        {"whole", "100\nhung\nvorn-client\nbuild=1897\tgpu=Apple M2 (Metal)\tsend=1\tcolour=red\nalive=142", 100, "hung",
         2, 42, true},
        {"carriage returns", "100\r\nbackground\r\nm\r\nos=12\tsend=0\r\nalive=101\r\n", 100, "background", 1, 1, false},
        {"one line", "100", 100, "running", 0, 0, std::nullopt},
        {"alive before the start", "100\nrunning\nm\nbuild=1\tsend=1\nalive=50", 100, "running", 1, 0, true},
        {"no number", "soon\nrunning", 0, "running", 0, 0, std::nullopt},
        {"cut in the pairs", "100\nrunning\nm\nbuild=1897\tver", 100, "running", 1, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto old = bugreport::read_marker(c.marker);
        EXPECT_EQ(old.start, c.start);
        EXPECT_EQ(old.state, c.state);
        EXPECT_EQ(old.pairs.size(), c.pairs);
        EXPECT_EQ(old.uptime, c.uptime);
        EXPECT_EQ(old.send, c.send);
    }
}

// A signal decides the kind whatever the state was. Without one, "hung" gives a hang and
// "background" gives unclean. An unknown state such as "odd" is described as running, and a number
// without a name is printed as it is, "signal 99".
TEST(OldMarker, KindSignalAndSentence) {
    struct Case {
        std::string state;
        std::optional<std::int32_t> sig;
        std::string_view kind, sig_name, sentence_start;
    };
    const Case cases[] = {
        {"hung", 11, "signal", "SIGSEGV", "It had drawn no frame"},
        {"hung", std::nullopt, "hang", "", "It had drawn no frame"},
        {"background", std::nullopt, "unclean", "", "It was in the background"},
        {"running", 6, "signal", "SIGABRT", "It was running"},
        // The note holds this platform's numbers, which the names must follow.
        {"running", SIGBUS, "signal", "SIGBUS", "It was running"},
        {"running", SIGFPE, "signal", "SIGFPE", "It was running"},
        {"running", SIGILL, "signal", "SIGILL", "It was running"},
        {"odd", 99, "signal", "signal 99", "It was running"},
    };
    for (const Case& c : cases) {
        bugreport::OldRun old;
        old.state = c.state;
        EXPECT_EQ(bugreport::unclean_kind(old, c.sig), c.kind) << c.state;
        if (c.sig) {
            // Dereferencing an empty optional is undefined, so the rows without a signal skip the
            // name.
            EXPECT_EQ(bugreport::signal_name(*c.sig), c.sig_name);
        }
        // Only the start of each sentence is fixed here; the full text for a hang is checked in
        // HeadAndReport.
        EXPECT_TRUE(bugreport::explanation(c.state).starts_with(c.sentence_start)) << c.state;
    }
    // Space around the number is allowed, but text gives no signal at all rather than signal 0.
    EXPECT_EQ(bugreport::read_signal(" 11\n"), 11);
    EXPECT_EQ(bugreport::read_signal("eleven"), std::nullopt);
}

TEST(OldMarker, HeadAndReport) {
    const auto old = bugreport::read_marker("0\nhung\nvorn-client 1897\nbuild=1897\tgpu=Apple M2 (Metal)\tsend=1\nalive=42");
    // The head keeps the marker's build and gpu and adds kind, state, uptime and signal around
    // them. The send answer stays out of it.
    EXPECT_EQ(bugreport::unclean_head(old, 11),
              "crash\tkind=signal\tbuild=1897\tgpu=Apple M2 (Metal)\tstate=hung\tuptime=42\tsig=SIGSEGV");
    // The first argument is the time of the report: 86400 seconds is one day after the epoch,
    // hence 1970-01-02, while the run's own start of 0 gives 1970-01-01. The log has no final
    // newline and gains one.
    EXPECT_EQ(bugreport::unclean_report(86400, old, "a\nb"),
              "# Unclean exit, 1970-01-02 00:00:00 UTC\n\nThe run that started 1970-01-01 00:00:00 UTC did not end by "
              "itself. It had drawn no frame for a while (a hang): the system or the player ended it before it came "
              "back.\n\n## Machine\n\n- vorn-client 1897\n\n## Log\n\na\nb\n");
    EXPECT_NE(bugreport::unclean_report(0, bugreport::read_marker("5"), "").find("- unknown machine\n"), std::string::npos);
}

// A store folder of its own and a front that takes crash posts (or fails them with `status`).
class Check : public support::Sandbox {
protected:
    Check() : Sandbox("vorn-unclean", {"VORN_OFFSCREEN", "VORN_USER", "VORN_CENSUS", "VORN_TELEMETRY", "VORN_STORE"}) {}
    void SetUp() override {
        Sandbox::SetUp();
        set("VORN_STORE", root.string());
        // The switch is shared by the whole process, so each test turns it on again whatever ran
        // before it.
        bugreport::SEND.store(true);
    }
    void front(std::uint16_t status) {
        // The status is captured by value because the handler is called long after this function
        // has returned.
        srv = testhttp::Server::start({{"POST", "/crash", [status](const testhttp::Request&) {
                                             return testhttp::Reply{status, "c1"};
                                         }}})
                  .value();
        https.emplace(*srv);
    }
    // The posts the front took, waiting a while for the first `n`.
    std::vector<testhttp::Request> posts(std::size_t n) {
        (void)support::eventually([&] { return srv->requests().size() >= n; });
        // Returns what has arrived even when the wait ran out, so callers check the size before
        // they index.
        return srv->requests();
    }
    // The post's thread drops its kept copy once the front's answer came.
    static bool delivered() {
        // Also true when nothing was ever kept, so it only proves delivery after the front has
        // been seen to take the post.
        return support::eventually([] { return bugreport::pending().empty(); });
    }
    // Declared before https, so it is destroyed after it and the server outlives the object built
    // on it.
    std::unique_ptr<testhttp::Server> srv;
    std::optional<testhttp::OverHttps> https;
};

TEST_F(Check, NoMarkerStartsTheRunAndDropsAStaleSignalNote) {
    front(200);
    put(root / "runlog.txt", "old lines");
    put(root / "crashsig.txt", "6");
    support::LogCapture log;
    bugreport::unclean_check();
    const auto lines = bugreport::read_marker(slurp(root / "running.txt"));
    EXPECT_EQ(lines.state, "running");
    EXPECT_TRUE(bugreport::own_marker());
    EXPECT_FALSE(fs::exists(root / "runlog.txt"));
    EXPECT_FALSE(fs::exists(root / "crashsig.txt")) << "a note left without a marker is not the next run's";
    EXPECT_TRUE(log.has(logged::bugreport::STALE_SIGNAL));
    // Nothing can be polled for when no post is expected, so a fixed wait gives an unwanted one
    // time to arrive.
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(srv->requests().empty());
}

TEST_F(Check, AHungRunWithASignalIsPosted) {
    front(200);
    // Alive minus start is 42, the uptime expected in the head below, and send=1 is what lets the
    // report go.
    put(root / "running.txt", "1700000000\nhung\nvorn-client 1897, commit x\nbuild=1897\tsend=1\nalive=1700000042");
    put(root / "runlog.txt", "12:00:00.000 INFO last words");
    put(root / "crashsig.txt", "11");
    support::LogCapture log;
    bugreport::unclean_check();
    EXPECT_TRUE(log.has(logged::bugreport::UNCLEAN, "signal"));
    const auto got = posts(1);
    ASSERT_EQ(got.size(), 1u);
    // The comparison stops before the date, which depends on when the test runs.
    EXPECT_TRUE(got[0].body.starts_with("crash\tkind=signal\tbuild=1897\tstate=hung\tuptime=42\tsig=SIGSEGV\n\n"
                                        "# Unclean exit, "))
        << got[0].body;
    EXPECT_NE(got[0].body.find("## Log\n\n12:00:00.000 INFO last words\n"), std::string::npos) << got[0].body;
    EXPECT_FALSE(fs::exists(root / "crashsig.txt"));
    EXPECT_TRUE(delivered()) << "a delivered post is not kept";
}

TEST_F(Check, OnlyARecordedYesIsSent) {
    struct Case {
        const char* what;
        std::string marker;
        const support::Logged& line;
    };
    const Case cases[] = {
        {"the player said no", "1\nrunning\nm\nbuild=1897\tsend=0\tinstall=x\nalive=2", logged::bugreport::SEND_WAS_OFF},
        {"cut before the pairs", "1\nrunning", logged::bugreport::CUT_SHORT},
        {"cut before the send field", "1\nrunning\nm\nbuild=1897\tinst", logged::bugreport::CUT_SHORT},
    };
    // One front serves all the cases, so the count at the end covers the three of them together.
    front(200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(root / "running.txt", c.marker);
        support::LogCapture log;
        bugreport::unclean_check();
        EXPECT_TRUE(log.has(c.line));
        // The old markers said no or nothing, so a yes here can only come from a marker rewritten
        // with the current switch, which SetUp turned on.
        EXPECT_EQ(bugreport::read_marker(slurp(root / "running.txt")).send, true) << "the new run's marker stands";
    }
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(srv->requests().empty());
}

TEST_F(Check, AFailedPostIsKeptAndSentAtTheNextStart) {
    front(500);
    put(root / "running.txt", "1\nbackground\nm\nbuild=1897\tsend=1\nalive=2");
    {
        support::LogCapture log;
        bugreport::unclean_check();
        ASSERT_EQ(posts(1).size(), 1u);
        // The front records the request before the sender has dealt with the 500, so the kept line
        // has to be waited for as well.
        EXPECT_TRUE(support::eventually([&] { return log.has(logged::bugreport::KEPT, support::any_text); }));
    }
    ASSERT_EQ(bugreport::pending().size(), 1u);
    // Read before the second start, because a delivered post is deleted.
    const std::string kept = slurp(root / bugreport::pending()[0]);
    EXPECT_TRUE(kept.starts_with("crash\tkind=unclean\tbuild=1897\tstate=background")) << kept;

    front(200);
    // The first check left a marker of its own, which would otherwise read as another unclean run
    // and add a second post.
    bugreport::store_del("running.txt");  // the run in between ended cleanly
    bugreport::unclean_check();
    const auto got = posts(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body, kept);
    EXPECT_TRUE(delivered());
}

// Server errors, 429 and 408 may pass with time, so they count as failed and the post is worth
// keeping. A 400 or 413 would meet the same answer again, so it counts as refused.
TEST_F(Check, ABusyOrSlowFrontFailsTheCrashPostSoItIsKeptAndOtherRefusalsDropIt) {
    using bugreport::Posted;
    struct Case {
        std::uint16_t status;
        Posted posted;
    };
    const Case cases[] = {{200, Posted::sent},    {500, Posted::failed},  {503, Posted::failed}, {429, Posted::failed},
                          {408, Posted::failed},  {400, Posted::refused}, {413, Posted::refused}};
    for (const Case& c : cases) {
        // This was built on the previous server, so it goes before that server is replaced.
        https.reset();
        front(c.status);
        EXPECT_EQ(bugreport::post_crash("crash\tkind=hang", "# Hang"), c.posted) << c.status;
    }
}

// Only 404 and 405 say that the path is not there and lead to a second request at /report. Any
// other error, 500 or 400 here, ends with the one request.
TEST_F(Check, AFrontWithoutTheCrashPathTakesTheReportAloneAtReport) {
    struct Case {
        std::uint16_t crash;
        bool to_report;
    };
    const Case cases[] = {{404, true}, {405, true}, {500, false}, {400, false}};
    for (const Case& c : cases) {
        https.reset();
        srv = testhttp::Server::start({{"POST", "/crash", [s = c.crash](const testhttp::Request&) { return testhttp::Reply{s, ""}; }},
                                       {"POST", "/report", [](const testhttp::Request&) { return testhttp::Reply{201, " r1 "}; }}})
                  .value();
        https.emplace(*srv);
        (void)bugreport::post_crash("crash\tkind=hang", "# Hang\n");
        // No waiting is needed, since post_crash returns its outcome only once its requests are
        // answered.
        const auto got = srv->requests();
        ASSERT_EQ(got.size(), c.to_report ? 2u : 1u) << c.crash;
        EXPECT_EQ(got[0].body, "crash\tkind=hang\n\n# Hang\n");
        if (c.to_report) {
            EXPECT_EQ(got[1].path, "/report");
            EXPECT_EQ(got[1].body, "# Hang\n") << "the report goes without its head line";
        }
    }
}

TEST_F(Check, KeptPostsAreBoundedAndGoOnlyWhileSendingIsOn) {
    // Seven are kept in quick succession, so the order must hold even between posts of the same
    // second. With "# Hang 2" as the oldest left, 0 and 1 were pushed out.
    for (int i = 0; i < 7; ++i) bugreport::keep_pending("crash\tkind=hang", "# Hang " + std::to_string(i));
    const auto kept = bugreport::pending();
    ASSERT_EQ(kept.size(), bugreport::PENDING_MAX);
    EXPECT_EQ(slurp(root / kept.front()), "crash\tkind=hang\n\n# Hang 2") << "the oldest go first";
    front(200);
    // With sending off, the check throws the kept posts away instead of holding them for later.
    bugreport::SEND.store(false);
    bugreport::unclean_check();
    bugreport::SEND.store(true);
    // Read without waiting: the discard happens inside the check, not on a posting thread.
    EXPECT_TRUE(bugreport::pending().empty());
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(srv->requests().empty());
}

// VORN_USER makes this a quiet run. The marker here would otherwise be reported and replaced at
// the start, and removed at the exit, so both ends have to leave it alone.
TEST_F(Check, AQuietRunLeavesTheRecordsAlone) {
    set("VORN_USER", "hero");
    const std::string other = "1\nrunning\nm\nbuild=1897\tsend=1\nalive=2";
    put(root / "running.txt", other);
    put(root / "runlog.txt", "theirs");
    engine::App app;
    app.add_message<engine::app::AppExit>();
    app.add_systems(engine::app::Startup, bugreport::unclean_check);
    app.add_systems(engine::app::Last, bugreport::clean_exit);
    // The first update runs the check at Startup; the exit message is written only afterwards, so
    // the clean exit meets it in the second update.
    app.update();
    app.world().write_message(engine::app::AppExit{});
    app.update();
    EXPECT_EQ(slurp(root / "running.txt"), other) << "a normal run's marker outlives a quiet run's exit";
    EXPECT_EQ(slurp(root / "runlog.txt"), "theirs");
}

}  // namespace
