// What the update panel says in each phase, the message box's geometry, and what each button
// does to the record: Later, Play anyway, Retry (waiting, faked), and the links Download opens.
#include "update/panel.hpp"
#include "update/receive.hpp"

#include "engine/base/env.hpp"
#include "i18n/i18n.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "tests/update/logged.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

using update::Btn;
using update::Phase;
using update::Updater;

// Each case builds a fresh Updater, lets arrange bring it into one state, then compares the whole
// box: head, lines in order, buttons in order. A refused copy never gets a way to go on with the
// old version: Later and Anyway go missing from its cases, and a line about the server joins the
// offer and the failure.
TEST(Panel, HeadLinesAndButtonsByPhase) {
    struct Case {
        const char* what;
        const char* platform;
        bool self_update;
        // Runs after construction, because only the platform and the self-update choice go through
        // the constructor; refused, fetching, speed, installed and the phase are set on the
        // finished record.
        std::function<void(Updater&)> arrange;
        std::string head;
        std::vector<std::string> lines;
        std::vector<Btn> buttons;
    };
    const Case cases[] = {
        {"refused, updates itself", "linux", true, [](Updater& u) { u.refused = true; },
         "This Kessa Zuvivaz is older than the server", {"Update it now."}, {Btn::Update}},
        // Mended: a copy that cannot update itself is offered the download, not an empty box.
        {"refused, no self-update", "linux", false, [](Updater& u) { u.refused = true; },
         "This Kessa Zuvivaz is older than the server", {"Download the new one."}, {Btn::Download}},
        {"offer on android", "android", false, [](Updater& u) { u.phase.value = Phase::Offer{42, 2}; },
         "A new Kessa Zuvivaz is out", {"42 MB to download"}, {Btn::Download, Btn::Later}},
        {"refused offer on android", "android", false,
         [](Updater& u) {
             u.refused = true;
             // A size of 0 MB means it is not known, so the line leaves it out; the android case
             // with 42 shows "42 MB to download" instead.
             u.phase.value = Phase::Offer{0, 2};
         },
         "A new Kessa Zuvivaz is out", {"Download it and install it over this one.", "The server needs the new version."}, {Btn::Download}},
        {"offer on windows", "windows", false, [](Updater& u) { u.phase.value = Phase::Offer{7, 2}; },
         "A new Kessa Zuvivaz is out", {"7 MB to download; unzip it beside this one."}, {Btn::Download, Btn::Later}},
        {"offer to update", "linux", true, [](Updater& u) { u.phase.value = Phase::Offer{0, 2}; },
         "A new Kessa Zuvivaz is out", {"It downloads now, then the game starts again."}, {Btn::Update, Btn::Later}},
        {"offer on ios", "ios", false, [](Updater& u) { u.phase.value = Phase::Offer{0, 2}; },
         "A new Kessa Zuvivaz is out", {"Update it in TestFlight, then start the game again."}, {Btn::TestFlight, Btn::Later}},
        {"offer on the web", "web", false, [](Updater& u) { u.phase.value = Phase::Offer{0, 2}; },
         "A new Kessa Zuvivaz is out", {"Reload the page to play it."}, {Btn::Reload, Btn::Later}},
        {"failed", "linux", true, [](Updater& u) { u.phase.value = Phase::Failed{"bad path"}; },
         "Couldn't update Kessa Zuvivaz", {"bad path"}, {Btn::Retry, Btn::Anyway}},
        {"failed and refused", "linux", true,
         [](Updater& u) {
             u.refused = true;
             // The line break in the reason comes out as a space, so one failure stays one line.
             u.phase.value = Phase::Failed{"bad\npath"};
         },
         "Couldn't update Kessa Zuvivaz", {"bad path", "The server needs the new version."}, {Btn::Retry}},
        {"downloading", "linux", true,
         [](Updater& u) {
             // With fetching set the head names both builds; the later downloads leave it unset
             // and get the plain "Downloading the update". The case sets only 1901, the 1897 comes
             // from outside it.
             u.fetching = 1901;
             // A megabyte is a million bytes here: 1'500'000 shows as 1.5. With no speed and no
             // limit given, no time follows the sizes.
             u.phase.value = Phase::Downloading{1'500'000, 3'000'000, 1, 2};
         },
         "Downloading update: build 1897 to 1901", {"1.5 / 3.0 MB"}, {Btn::Anyway}},
        {"installed", "linux", true,
         [](Updater& u) {
             // installed wins over the download's own head and takes the last button away, though
             // the phase stays Downloading and the bar stays with it.
             u.installed = true;
             u.phase.value = Phase::Downloading{3'000'000, 3'000'000, 2, 2};
         },
         "Kessa Zuvivaz is updated: restarting", {"3.0 / 3.0 MB"}, {}},
        {"nothing known of the download", "linux", true, [](Updater& u) { u.phase.value = Phase::Downloading{0, 0, 0, 0}; },
         "Downloading the update", {"0.0 / 0.0 MB"}, {Btn::Anyway}},
        // The time left: the speed's while the limit allows it, else the most the limit leaves.
        {"a trickle its limit ends", "linux", true,
         [](Updater& u) {
             // 1'500'000 bytes left at 300 a second would take 5000 s, past the 3780 s the limit
             // leaves, so the line shows the limit, 3780 / 60 = 63 min, and no speed.
             u.speed = 300;
             u.phase.value = Phase::Downloading{1'500'000, 3'000'000, 1, 2, 3780};
         },
         "Downloading the update", {"1.5 / 3.0 MB \u00B7 at most 63 min left"}, {Btn::Anyway}},
        {"a quick download well inside its limit", "linux", true,
         [](Updater& u) {
             // 1'500'000 bytes left at 150'000 a second take 10 s, far below 3780, so the speed's
             // own estimate is shown, in seconds.
             u.speed = 150'000;
             u.phase.value = Phase::Downloading{1'500'000, 3'000'000, 1, 2, 3780};
         },
         "Downloading the update", {"1.5 / 3.0 MB \u00B7 150 KB/s \u00B7 10 s"}, {Btn::Anyway}},
        {"a speed that ends exactly at the limit", "linux", true,
         [](Updater& u) {
             // 1'500'000 / 2000 = 750 s, just what the limit leaves. Equal still counts as inside
             // it, so the estimate stands: 12.5 minutes, shown as 13.
             u.speed = 2000;
             u.phase.value = Phase::Downloading{1'500'000, 3'000'000, 1, 2, 750};
         },
         "Downloading the update", {"1.5 / 3.0 MB \u00B7 2 KB/s \u00B7 13 min"}, {Btn::Anyway}},
        {"a speed a second past the limit", "linux", true,
         [](Updater& u) {
             // The same 750 s against a limit of 749: now the limit's time is shown, 12.48 minutes
             // as 12. The speed stays on the line, unlike in the 300 bytes a second case.
             u.speed = 2000;
             u.phase.value = Phase::Downloading{1'500'000, 3'000'000, 1, 2, 749};
         },
         "Downloading the update", {"1.5 / 3.0 MB \u00B7 2 KB/s \u00B7 at most 12 min left"}, {Btn::Anyway}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Updater u{c.platform, c.self_update};
        c.arrange(u);
        const update::Content got = update::panel(u);
        EXPECT_EQ(got.head, c.head);
        EXPECT_EQ(got.lines, c.lines);
        EXPECT_EQ(got.buttons, c.buttons);
        // Progress is there exactly while the phase is Downloading, so the installed case has a
        // bar too and an offer or a failure has none.
        EXPECT_EQ(got.progress.has_value(), std::holds_alternative<Phase::Downloading>(u.phase.value));
    }
}

TEST(Panel, ProgressAndTheFailureTextsCut) {
    Updater u{"linux", true};
    // A total of 0 must not be divided by: the bar is present but empty.
    u.phase.value = Phase::Downloading{0, 0, 0, 0};
    EXPECT_EQ(update::panel(u).progress, 0.0f);  // an empty bar, no speed
    // 1 of 4 bytes is 0.25, which a float holds exactly, so a plain EXPECT_EQ will do.
    u.phase.value = Phase::Downloading{1, 4, 1, 1};
    EXPECT_EQ(update::panel(u).progress, 0.25f);
    // A reason of 100 characters is cut to its first 70, with no dots added.
    u.phase.value = Phase::Failed{std::string(100, 'x')};
    EXPECT_EQ(update::panel(u).lines.at(0), std::string(70, 'x'));
}

TEST(Box, HeightBandsAndButtons) {
    struct Case {
        std::size_t rows;
        float height;
        float buttons_y;
    };
    // One and two rows share the least height, 117; each row after that adds 15, so 5 rows give
    // 117 + 3 * 15 = 162. The buttons start 50 above the bottom edge: 162 - 50 = 112.
    const Case cases[] = {{1, 117, 67}, {2, 117, 67}, {3, 132, 82}, {4, 147, 97}, {5, 162, 112}};
    for (const Case& c : cases) {
        EXPECT_EQ(update::box_height(c.rows), c.height) << c.rows;
        const update::Layout l = update::layout(1.0f, c.height, c.rows, 2);
        // A button is 108 wide and 29 high. Two of them span 6 to 114 and 116 to 224, which leaves
        // 6 on either side of a box 230 wide.
        EXPECT_EQ(l.buttons.at(0), (update::Rect{6, c.buttons_y, 114, c.buttons_y + 29})) << c.rows;
        EXPECT_EQ(l.buttons.at(1).left, 116) << c.rows;
    }
    const update::Layout one = update::layout(1.0f, 117, 2, 1);
    // A single button is centred: (230 - 108) / 2 = 61.
    EXPECT_EQ(one.buttons.at(0).left, 61);
    // At scale 1 the box is centred across 640 pixels and in the 429 above the bar: (640 - 230) /
    // 2 = 205 and (429 - 117) / 2 = 156.
    EXPECT_EQ(one.map({0, 0, 230, 117}), (update::Rect{205, 156, 435, 273}));
    // A box taller than the 429 pixels above the bar is scaled down to fit them.
    const update::Layout tall = update::layout(2.6f, 500, 30, 0);
    // The asked scale of 2.6 would make the box 1300 high, so it gives way to 429 / 500 = 0.858.
    // The box then fills the whole height, which is why y is 0.
    EXPECT_FLOAT_EQ(tall.scale, 429.0f / 500.0f);
    EXPECT_FLOAT_EQ(tall.y, 0.0f);
}

TEST(Box, RowsWrapTheHeadBoldAndTheLinesPlain) {
    const auto rows = update::rows("This Kessa Zuvivaz is older than the server", {"Update it now."});
    // ASSERT and not EXPECT: front() and back() need a row to read, and with a single row both
    // would be the same one.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_TRUE(rows.front().bold);
    EXPECT_FALSE(rows.back().bold);
    EXPECT_EQ(rows.back().text, "Update it now.");
}

TEST(Box, ThePhoneScale) {
    // Off the phone the first argument has no effect.
    EXPECT_EQ(update::panel_scale(1.6f, false), 1.0f);
    // A zero must not be divided by, so it falls back to 1.
    EXPECT_EQ(update::panel_scale(0.0f, true), 1.0f);
    // A button 29 high at 1.2 comes to 34.8, and the panel grows until that reaches 48: a factor
    // of about 1.38. The next two checks are its bounds: 0.1 would ask for 16.6 and is held at
    // 2.6, 3.0 would ask for 0.55 and is raised to 1.
    EXPECT_FLOAT_EQ(update::panel_scale(1.2f, true), 48.0f / 34.8f);
    EXPECT_EQ(update::panel_scale(0.1f, true), 2.6f);
    EXPECT_EQ(update::panel_scale(3.0f, true), 1.0f);
}

// The buttons' actions, with no browser on the PATH: the link each tries is logged.
class Act : public ::testing::Test {
protected:
    support::LogCapture log;
    // Stands before path, whose initializer reads it: members are built in the order they are
    // declared.
    support::TempDir empty{"update-no-browser"};
    env::Scoped path{"PATH", empty.path().string()};
    // Cleared so that a value in the shell running the tests cannot turn Retry into a fake
    // download.
    env::Scoped no_fake{"VORN_FAKE_UPDATE", std::nullopt};
    env::Scoped no_update{"VORN_UPDATE", std::nullopt};
};

TEST_F(Act, LaterPutsOffTheOfferAndPlayAnywayFreesTheForm) {
    Updater u{"linux", true};
    u.phase.value = Phase::Offer{0, 10};
    EXPECT_TRUE(update::held(u));
    update::act(u, Btn::Later);
    // What is kept is the build put off, 10, not a mere yes.
    EXPECT_EQ(u.later, 10u);
    EXPECT_FALSE(update::held(u));
    EXPECT_EQ(u.note, "A new Kessa Zuvivaz is out: restart the game to update.");
    EXPECT_TRUE(log.has(logged::update::PUT_OFF, 10));
    Updater web{"web", false};
    update::act(web, Btn::Later);  // no offer: only the note
    EXPECT_FALSE(web.later);
    EXPECT_EQ(web.note, "A new Kessa Zuvivaz is out: reload the page to update.");

    // The same record, with build 10 still put off: that does not excuse a failure, which holds
    // the login again until Anyway.
    u.phase.value = Phase::Failed{"bad path"};
    EXPECT_TRUE(update::held(u));
    update::act(u, Btn::Anyway);
    EXPECT_FALSE(update::held(u));
    EXPECT_FALSE(update::blocking(&u, login::Screen::Login, update::Clock::now()));
    EXPECT_EQ(u.note, "Playing this version.");
    EXPECT_TRUE(log.has(logged::update::PRESSED, "Anyway"));
}

// Play anyway during a download cancels the job: the login is free at once, and what the
// job still sends before it sees the cancel does not hold it again.
TEST_F(Act, PlayAnywayDuringADownloadCancelsItAndFreesTheLogin) {
    Updater u{"linux", true};
    // No job runs in this test. The flag is set by hand and the messages a job would send go
    // straight into apply.
    u.jobs->updating = true;
    update::apply(u, {update::Msg::Progress{10, 100, 1, 2}}, 0.0);
    ASSERT_TRUE(update::blocking(&u, login::Screen::Login, update::Clock::now()));
    update::act(u, Btn::Anyway);
    EXPECT_TRUE(u.jobs->cancelled);
    EXPECT_FALSE(update::blocking(&u, login::Screen::Login, update::Clock::now()));
    // A late report, 20 of 100, is dropped: without that it would bring the Downloading phase back
    // and hold the login again.
    EXPECT_FALSE(update::apply(u, {update::Msg::Progress{20, 100, 1, 2}}, 0.5));
    EXPECT_TRUE(u.phase.idle());
    EXPECT_FALSE(update::blocking(&u, login::Screen::Login, update::Clock::now()));
    EXPECT_TRUE(log.has(logged::update::CANCELLED_DOWNLOAD));
    // Once the job ends, the next one may run again and report.
    update::apply(u, {update::Msg::Clear{update::Flag::Updating}}, 1.0);
    EXPECT_FALSE(u.jobs->updating);
}

TEST_F(Act, RetryWaitsForARunningJobAndRetriesAFailingFakeWithoutItsFail) {
    Updater u{"linux", true};
    u.phase.value = Phase::Failed{"x"};
    u.jobs->updating = true;
    update::act(u, Btn::Retry);
    EXPECT_TRUE(log.has(logged::update::RETRY_WAITS));
    // The failure stays on show while the old job runs, so the player keeps the Retry button.
    EXPECT_TRUE(std::holds_alternative<Phase::Failed>(u.phase.value));

    // Hides the fixture's cleared value until the test ends. updating is still true here, yet this
    // Retry goes through: a fake does not wait for the running job.
    env::Scoped spec{"VORN_FAKE_UPDATE", "40,4,fail"};
    update::act(u, Btn::Retry);
    EXPECT_TRUE(u.phase.idle());
    EXPECT_EQ(u.note, "Checking for the update...");
    EXPECT_TRUE(log.has(logged::update::FAKE, "40", "4", ""));
    // The switch still says fail; Retry leaves that item out, or the fake would end in the same
    // failure each time.
    EXPECT_FALSE(log.has(logged::update::FAKE, "40", "4", ", failing"));
}

TEST_F(Act, DownloadOpensThePlatformsOwnLink) {
    struct Case {
        const char* platform;
        std::string_view link;
    };
    // Mended: the Windows button opened the Android package.
    const Case cases[] = {{"android", update::ANDROID_LINK}, {"windows", update::WINDOWS_LINK}, {"linux", update::DESKTOP_LINK}};
    for (const Case& c : cases) {
        Updater u{c.platform, false};
        update::act(u, Btn::Download);
        EXPECT_TRUE(log.has(logged::update::NO_BROWSER)) << c.platform;
        // The log is shared by the three cases, so both counts grow together, 1, 2, 3: one try at
        // a browser for each press.
        EXPECT_EQ(log.count(logged::update::NO_BROWSER), log.count(logged::update::PRESSED, "Download"));
        EXPECT_TRUE(log.has(support::Logged{c.link})) << c.platform;
    }
    // Counted over all three platforms: a second hit would mean that another platform's button
    // opened the Android link.
    EXPECT_EQ(log.count(support::Logged{update::ANDROID_LINK}), 1);
}

TEST_F(Act, FakedLinksAreOnlyLogged) {
    Updater u{"windows", false};
    u.fake = true;
    // act follows the button alone: TestFlight and Reload are answered on a windows record too,
    // though the panel offers neither there.
    update::act(u, Btn::Download);
    update::act(u, Btn::TestFlight);
    update::act(u, Btn::Reload);
    EXPECT_TRUE(log.has(logged::update::WOULD_OPEN, "the download page"));
    EXPECT_TRUE(log.has(logged::update::WOULD_OPEN, "itms-beta://"));
    EXPECT_TRUE(log.has(logged::update::WOULD_OPEN, "the page again"));
    EXPECT_FALSE(log.has(logged::update::NO_BROWSER));
}

TEST(Texts, TheScreensTextsAsDesigned) {
    support::TableDigest d;
    for (std::string_view key :
         {"update.checking_for_updates_this_is", "update.up_to_date_a_starting", "update.starting_kessa_vevidaz_a",
          "update.tip_tip", "update.the_server_needs_the_new", "update.this_kessa_vevidaz_is_older",
          "update.restart_it_to_update", "update.download_the_new_one", "update.update_it_in_testflight",
          "update.update_it_now", "update.reload_the_page", "update.downloading_update_build_build_to",
          "update.downloading_the_update", "update.build_b_is_in_restarting", "update.kessa_vevidaz_is_updated_restarting",
          "update.done_total_mb", "update.couldn_t_update_kessa_vevidaz", "update.a_new_kessa_vevidaz_is_5",
          "update.update_it_in_testflight_then", "update.it_downloads_now_then_the", "update.reload_the_page_to_play",
          "update.mb_mb_to_download", "update.download_it_and_install_it", "update.mb_mb_to_download_unzip",
          "update.download_it_and_unzip_it", "update.checking_for_the_update", "update.playing_this_version",
          "update.a_new_kessa_vevidaz_is", "update.a_new_kessa_vevidaz_is_2", "update.a_new_kessa_vevidaz_is_3",
          "update.a_new_kessa_vevidaz_is_4"})
        d.row(key, i18n::tr(key));
    // The count tells a key added or dropped from a text reworded, which changes only the digest
    // below. A wanted change of wording needs a new digest.
    EXPECT_EQ(d.rows(), 31u);
    EXPECT_TRUE(d.check("7427d07b81c8dfe3"));
}

}  // namespace
