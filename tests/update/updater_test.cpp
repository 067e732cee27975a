// The updater's record: the offer rule, the login hold on each screen and phase, the 15 s
// limit of a wait, the button table, and the messages folded into the record.
#include "update/receive.hpp"
#include "update/updater.hpp"

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/app/state.hpp"
#include "engine/base/env.hpp"
#include "engine/ecs/ecs.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "vocab/online/online.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/update/logged.hpp"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using update::Phase;
using update::Updater;

// The digest covers button, key, label and name of each row in table order, so rewording or
// reordering a row fails here until the expected digest is renewed along with it.
TEST(Buttons, TableAsDesigned) {
    support::TableDigest d;
    for (const update::BtnRow& r : update::BUTTONS) d.row(static_cast<int>(r.btn), r.key, r.label, r.name);
    EXPECT_EQ(d.rows(), 7u);
    EXPECT_TRUE(d.check("cf6b7f882cc340a2"));
    EXPECT_EQ(update::label(update::Btn::Anyway), "Play anyway");  // the English table has every key
    EXPECT_EQ(update::label(update::Btn::TestFlight), "Open TestFlight");
}

TEST(Buttons, TheOffersButtonByPlatform) {
    struct Case {
        const char* platform;
        bool self_update;
        std::optional<update::Btn> btn;
    };
    // Android offers a download even where the client can update itself. On Windows and Linux the
    // flag decides: without it Windows falls back to the download, and Linux has no button to
    // offer.
    const Case cases[] = {
        {"android", true, update::Btn::Download}, {"windows", true, update::Btn::Update},
        {"windows", false, update::Btn::Download}, {"ios", false, update::Btn::TestFlight},
        {"web", false, update::Btn::Reload},       {"linux", true, update::Btn::Update},
        {"linux", false, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(update::offer_button(c.platform, c.self_update), c.btn) << c.platform << c.self_update;
}

TEST(Offer, OnlyANewerBuildThatIsNotPutOffOrBusy) {
    struct Case {
        const char* what;
        std::function<void(Updater&)> arrange;
        std::uint64_t build;
        bool taken;
    };
    // "later" holds the build that was put off: with 10, an offer of build 10 is dropped and one
    // of 11 is taken. An installed update, a running download and a failure are not overwritten by
    // an offer. An offer already there gives way to a higher build, not to the same one.
    const Case cases[] = {
        {"idle", [](Updater&) {}, 10, true},
        {"put off to this build", [](Updater& u) { u.later = 10; }, 10, false},
        {"put off to an older build", [](Updater& u) { u.later = 10; }, 11, true},
        {"installed", [](Updater& u) { u.installed = true; }, 11, false},
        {"downloading", [](Updater& u) { u.phase.value = Phase::Downloading{1, 2, 1, 1}; }, 11, false},
        {"failed", [](Updater& u) { u.phase.value = Phase::Failed{"x"}; }, 11, false},
        {"an offer as new", [](Updater& u) { u.phase.value = Phase::Offer{5, 11}; }, 11, false},
        {"an older offer", [](Updater& u) { u.phase.value = Phase::Offer{5, 10}; }, 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Updater u{"linux", true};
        c.arrange(u);
        // The arguments are build and megabytes, the reverse of the fields in Phase::Offer, where
        // the size comes first.
        u.offer(c.build, 42);
        const auto* o = std::get_if<Phase::Offer>(&u.phase.value);
        // The size tells the new offer from the arranged one. In "an offer as new" the phase
        // already holds build 11, but with 5 MB, so comparing the build alone would wrongly count
        // it as taken.
        EXPECT_EQ(o && o->build == c.build && o->mb == 42, c.taken);
    }
}

TEST(Offer, TheLogNamesTheButtonAndWhetherLaterIsThere) {
    support::LogCapture log;
    Updater u{"linux", true};
    u.offer(1901, 12);
    EXPECT_EQ(log.count(logged::update::OFFERED, "a newer build", 1901, ", 12 MB", "Update", " or Later"), 1);
    Updater refused{"android", false};
    refused.refused = true;
    // A size of 0 is left out of the log line. With "refused" set there is no Later, as the server
    // would turn this version away anyway.
    refused.offer(7, 0);
    EXPECT_EQ(log.count(logged::update::OFFERED, "a newer APK", 7, "", "Download", " (no Later: the server refuses this version)"), 1);
    // Without self-update on Linux there is no button, yet the offer is still recorded and can be
    // put off.
    Updater none{"linux", false};
    none.offer(3, 0);
    EXPECT_EQ(log.count(logged::update::OFFERED, "a newer build", 3, "", "no button", " or Later"), 1);
}

TEST(Blocking, HeldByPhaseOnlyOnTheLoginScreen) {
    // No job is started in this table, so the time decides nothing and any moment will do.
    const auto now = update::Clock::now();
    struct Case {
        const char* what;
        std::function<void(Updater&)> arrange;
        bool held;
    };
    // Refused, installed, downloading and failed hold by themselves. Play anyway lifts a failure,
    // and Later lifts an offer if it reaches the offered build: 9 covers build 9, 8 does not.
    const Case cases[] = {
        {"idle", [](Updater&) {}, false},
        {"refused", [](Updater& u) { u.refused = true; }, true},
        {"installed", [](Updater& u) { u.installed = true; }, true},
        {"downloading", [](Updater& u) { u.phase.value = Phase::Downloading{}; }, true},
        {"failed", [](Updater& u) { u.phase.value = Phase::Failed{"x"}; }, true},
        {"failed, played anyway", [](Updater& u) { u.phase.value = Phase::Failed{"x"}, u.anyway = true; }, false},
        {"offered", [](Updater& u) { u.phase.value = Phase::Offer{0, 9}; }, true},
        {"offered, put off", [](Updater& u) { u.phase.value = Phase::Offer{0, 9}, u.later = 9; }, false},
        {"offered, an older one put off", [](Updater& u) { u.phase.value = Phase::Offer{0, 9}, u.later = 8; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Updater u{"linux", true};
        c.arrange(u);
        // held() looks at the record alone and knows no screen; blocking() adds the screen, so the
        // same record holds on Login and lets Select and Playing go on.
        EXPECT_EQ(update::held(u), c.held);
        EXPECT_EQ(update::blocking(&u, login::Screen::Login, now), c.held);
        EXPECT_FALSE(update::blocking(&u, login::Screen::Select, now));
        EXPECT_FALSE(update::blocking(&u, login::Screen::Playing, now));
    }
    // Without an updater there is nothing to wait for.
    EXPECT_FALSE(update::blocking(nullptr, login::Screen::Login, now));
}

// A job that has not reported anything holds a waiting login for at most 15 s from its start.
TEST(Blocking, AWaitingLoginWaitsAtMostFifteenSeconds) {
    Updater u{"linux", true};
    const auto start = update::Clock::now();
    u.jobs->updating = true;
    u.jobs->started(start);
    // The limit itself is already outside: 14.9 s still holds, exactly 15 s does not.
    EXPECT_TRUE(update::holding(u, start + 14900ms));
    EXPECT_FALSE(update::holding(u, start + 15s));
    // holding() is true at this moment, but it blocks nobody until a login is really waiting,
    // which "waits" records.
    EXPECT_FALSE(update::blocking(&u, login::Screen::Login, start + 1s));  // nobody waits
    u.waits = true;
    EXPECT_TRUE(update::blocking(&u, login::Screen::Login, start + 1s));
    EXPECT_FALSE(update::blocking(&u, login::Screen::Login, start + 16s));
    // The offer ends the idle phase and so the wait. It is put off in the next step, so that the
    // offer does not hold the login in its place.
    u.phase.value = Phase::Offer{0, 2};
    u.later = 2;  // the job reported (an offer, put off): no more waiting for it
    EXPECT_FALSE(update::holding(u, start + 1s));
    u.jobs->updating = false;
    // The put-off offer is still in the phase. It ended the wait for an updating job but does not
    // end the one for a re-check.
    u.jobs->telling = true;  // a developer re-check holds the same way
    EXPECT_TRUE(update::holding(u, start + 1s));
    EXPECT_EQ(u.jobs->check_from(), start);
    // A second start moves asked_at() but leaves check_from() at the first.
    u.jobs->started(start + 5s);
    EXPECT_EQ(u.jobs->check_from(), start);  // set once
    EXPECT_EQ(u.jobs->asked_at(), start + 5s);
}

TEST(Receive, MessagesFoldIntoTheRecord) {
    support::LogCapture log;
    Updater u{"linux", true};
    u.jobs->updating = true;
    // The last argument is the time in seconds. It is passed in, so the speed below can be worked
    // out without a clock.
    EXPECT_TRUE(update::apply(u, {update::Msg::Fetching{1900}}, 0.0));
    EXPECT_EQ(u.fetching, 1900u);
    // The fields are bytes done, bytes in all, then the part and the number of parts. The first
    // progress sets the base for the speed, 0 bytes at 1.0 s, and logs the size once: 2,500,000
    // bytes show as 3.
    EXPECT_TRUE(update::apply(u, {update::Msg::Progress{0, 2'500'000, 0, 2}}, 1.0));
    EXPECT_EQ(log.count(logged::update::HOLDING, 3), 1);
    // Samples 0.3 s apart leave the speed; at 0.5 s the first replaces it, later ones mix.
    update::apply(u, {update::Msg::Progress{100, 2'500'000, 1, 2}}, 1.3);
    EXPECT_EQ(u.speed, 0.0);
    // Half a second after the base the rate is 1000 bytes / 0.5 s = 2000. The sample at 1.3 s did
    // not move the base; measured from there, the rate would be 900 / 0.2 = 4500.
    update::apply(u, {update::Msg::Progress{1000, 2'500'000, 1, 2}}, 1.5);
    EXPECT_DOUBLE_EQ(u.speed, 2000.0);
    // The count fell from 1000 to 500, which is taken as a rate of 0, not a negative one. The mix
    // keeps seven tenths of the old speed: 0.7 x 2000 + 0.3 x 0 = 1400.
    update::apply(u, {update::Msg::Progress{500, 2'500'000, 1, 2}}, 2.0);  // less done: rate 0
    EXPECT_DOUBLE_EQ(u.speed, 1400.0);
    // The phase takes the latest numbers as they come, also when they fall.
    EXPECT_EQ(std::get<Phase::Downloading>(u.phase.value), (Phase::Downloading{500, 2'500'000, 1, 2}));
    EXPECT_TRUE(update::apply(u, {update::Msg::Installed{}}, 3.0));
    EXPECT_TRUE(u.installed);
    // Clear lowers the job's flag and answers false, unlike the messages above.
    EXPECT_FALSE(update::apply(u, {update::Msg::Clear{update::Flag::Updating}}, 3.0));
    EXPECT_FALSE(u.jobs->updating);
    // Takes back the ability the record was created with, so later offers choose their button
    // without self-update.
    update::apply(u, {update::Msg::NoSelf{}}, 3.0);
    EXPECT_FALSE(u.self_update);
}

// A failure holds the login until Retry or Play anyway; a refusal of this version too.
TEST(Receive, AFailureHoldsTheLoginUntilPlayAnyway) {
    support::LogCapture log;
    Updater u{"linux", true};
    update::apply(u, {update::Msg::Failed{"the manifest's signature is wrong (x)"}}, 0.0);
    EXPECT_EQ(std::get<Phase::Failed>(u.phase.value).text, "the manifest's signature is wrong (x)");
    // No job runs and no login waits here. The failed phase holds by itself, so the 15 s limit
    // does not release it.
    EXPECT_TRUE(update::blocking(&u, login::Screen::Login, update::Clock::now()));
    EXPECT_TRUE(log.has(logged::update::WAITS_FOR_RETRY));
    u.anyway = true;
    EXPECT_FALSE(update::blocking(&u, login::Screen::Login, update::Clock::now()));
}

TEST(Receive, OnlyTheTooOldRefusalHoldsTheLogin) {
    // The refusal is recognised by its text, so the wording sent by the server and the one looked
    // for here have to stay in step.
    EXPECT_TRUE(update::too_old("This Kessa Zuvivaz is older than the server. Restart it to update."));
    EXPECT_FALSE(update::too_old("That account is blocked."));
}

// Mended: an installed update whose new copy cannot start lets the player play on with this one,
// also when the job's last word before the install was its download's progress.
TEST(Blocking, AFailedRestartReleasesTheLogin) {
    // Covers both states an install can leave behind: idle, and a download standing at 100 of 100
    // bytes. The second would hold the login by its phase even with the installed flag out of the
    // way.
    for (const Phase& last : {Phase{}, Phase{Phase::Downloading{100, 100, 2, 2}}}) {
        Updater u{"linux", true};
        u.phase = last;
        u.installed = true;
        EXPECT_TRUE(update::held(u));
        // Outranks both the installed flag and the leftover phase, so the login is free without
        // either being reset.
        u.restart_failed = true;
        // Prints whether the phase was idle, which tells the two rounds apart when one fails.
        EXPECT_FALSE(update::held(u)) << last.idle();
        EXPECT_FALSE(update::blocking(&u, login::Screen::Login, update::Clock::now()));
    }
}

}  // namespace

namespace {

// The updater's frame systems in a headless app, on the login screen.
struct Frames : ::testing::Test {
    engine::App app;
    support::LogCapture log;
    support::TempDir home{"update-frames"};
    env::Scoped h{"HOME", home.path().string()};
    env::Scoped x{"XDG_DATA_HOME", (home.path() / "data").string()};
    env::Scoped o{"VORN_ORIGIN", std::nullopt};

    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.init_state<login::Screen>();
        app.add_message<online::NetEvent>().add_message<engine::app::AppExit>();
        app.insert_resource(Updater{"linux", true});
        // The chain fixes the order within a frame: what receive folds into the record is there
        // when restart looks at it, without waiting for the next frame.
        app.add_systems(engine::app::Update, engine::ecs::chain(update::back_at_login, update::receive, update::restart));
    }
    // Writing through this does not mark the record as changed, so a test can arrange a state
    // without setting off whatever reacts to changes.
    Updater& updater() { return app.world().resource_mut<Updater>().bypass_change_detection(); }
    // The new state is requested and takes effect during the update that follows, so each call
    // also runs one full frame.
    void screen(login::Screen s) {
        app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(s);
        app.update();
    }
};

// Mended: a restart that cannot start the new copy says so once and lets the player play on.
TEST_F(Frames, ARestartThatCannotStartTheNewCopyLetsThePlayerPlayOn) {
    screen(login::Screen::Playing);
    updater().installed = true;
    // The update is in, but the player is in the world: no restart may be tried here.
    app.update();
    EXPECT_FALSE(log.has(logged::update::NO_RESTART, support::any_text));  // only on the login screen
    screen(login::Screen::Login);
    // The screen change already ran a frame on the login screen. Two further frames give a
    // repeated attempt the chance to show up as a second log line.
    app.update();
    app.update();
    EXPECT_EQ(log.count(logged::update::NO_RESTART, support::any_text), 1);
    // This line belongs to a restart that goes ahead, so it must be absent after a failed one.
    EXPECT_FALSE(log.has(logged::update::RESTARTING));
    EXPECT_TRUE(app.world().resource<Updater>().restart_failed);
    EXPECT_FALSE(update::blocking(&app.world().resource<Updater>(), login::Screen::Login, update::Clock::now()));
    EXPECT_EQ(app.world().resource<Updater>().note, "The new version is in: it starts the next time you start the game.");
}

TEST_F(Frames, TheServersTooOldRefusalIsSeenOnce) {
    // Writes one refusal and runs one frame, so each message is handled before the next is sent.
    auto send = [&](std::string text) {
        app.world().resource_mut<engine::ecs::Messages<online::NetEvent>>().bypass_change_detection().write(
            online::NetEvent{net::Event{net::Event::Refused{std::move(text)}}});
        app.update();
    };
    send("That account is blocked.");
    EXPECT_FALSE(app.world().resource<Updater>().refused);
    send("This Kessa Zuvivaz is older than the server. Restart it to update.");
    // The wording differs from the message before it, with the patch numbers in the middle, and
    // must still be recognised. As the refusal is already recorded, it adds no second log line.
    send("This Kessa Zuvivaz is older than the server (it wants patch 3, this is 2). Restart it to update.");
    EXPECT_TRUE(app.world().resource<Updater>().refused);
    EXPECT_EQ(log.count(logged::update::REFUSED), 1);
}

// Counts the frames in which the updater's record was marked as changed.
struct Changes {
    int n = 0;
};

// With no message and no refusal the screen, which rebuilds on every change, stays still.
TEST_F(Frames, NothingHappeningLeavesTheRecordUnmarked) {
    app.init_resource<Changes>();
    // Runs in Last, after the updater's systems in Update, so a mark they set is counted in the
    // same frame.
    app.add_systems(engine::app::Last, [](engine::ecs::Res<Updater> u, engine::ecs::ResMut<Changes> c) {
        if (u.is_changed()) ++c->n;
    });
    app.update();
    app.update();
    // A freshly inserted resource counts as changed at first. The frames before this absorb that,
    // and the count starts again from zero.
    app.world().resource_mut<Changes>()->n = 0;
    app.update();
    app.update();
    EXPECT_EQ(app.world().resource<Changes>().n, 0);
}

}  // namespace
