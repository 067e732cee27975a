// The built client's update screen against the scripted server and the updater's fakes, as a
// player meets it: the checking note while the release server is slow, the offer, the download
// bar and the failure, each looked at in a screenshot; a server that refuses this version holds
// the login behind a panel whose Download opens this platform's page; a failed download waits
// for Play anyway or Retry, after which the player logs in.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "fixture.hpp"
#include "run.hpp"
#include "support/http/test_http.hpp"
#include "support/release/release.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "tests/login/logged.hpp"
#include "tests/update/logged.hpp"
#include "tests/update_ui/logged.hpp"
#include "update/panel.hpp"
#include "vorn/texture.hpp"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using dev_client::ClientRun;
using dev_client::Outcome;

// A window-pixel test over a screenshot.
struct Shot {
    vorn::Texture picture;
    std::array<std::uint8_t, 3> at(int x, int y) const {
        const std::size_t i = (std::size_t(y) * picture.width + std::size_t(x)) * 4;
        return {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]};
    }
    // Pixels in the rectangle for which `is` holds.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(std::array<std::uint8_t, 3>)>& is) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += is(at(x, y));
        return n;
    }
};

bool gold(std::array<std::uint8_t, 3> p) { return p[0] > 190 && p[1] > 150 && p[2] < 150 && p[0] > p[2] + 60; }
bool note_colour(std::array<std::uint8_t, 3> p) { return p[0] > 200 && p[1] > 160 && p[2] > 80 && p[2] < 215 && p[0] > p[2] + 30; }

class UpdateScreenRun : public ClientRun {
protected:
    support::TempDir no_tools{"vorn-no-browser"};

    // The player's run at a clock that keeps to the wall clock, the fakes' time; `input` and
    // `type` play the player.
    Outcome play(std::map<std::string, std::string> vars, std::vector<std::string> quit_marks) {
        vars.merge(std::map<std::string, std::string>{{"VORN_USER", ""},
                                                      {"VORN_PASS", ""},
                                                      {"VORN_TIME_STEP", "40"},
                                                      {"VORN_FPS_CAP", "25"},
                                                      // No browser: a pressed link is only logged.
                                                      {"PATH", no_tools.path().string()}});
        if (!server) patient_server(testserver::dev_entry());
        if (quit_marks.empty()) return client(std::move(vars));
        return client(std::move(vars), dev_client::Quit{std::move(quit_marks)});
    }
    // A screenshot at `at` seconds, read back.
    std::optional<Shot> shoot(std::map<std::string, std::string> vars, std::string_view name, double at, Outcome& r) {
        const fs::path file = root / fmt::format("{}.png", name);
        vars["VORN_SHOT"] = file.string();
        vars["VORN_SHOT_AT"] = fmt::format("{}", at);
        vars["VORN_SHOTS"] = "1";
        r = play(std::move(vars), {});
        if (!fs::exists(file)) return std::nullopt;
        const std::string bytes = support::slurp(file);
        auto t = vorn::decode_picture(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        if (!t) return std::nullopt;
        // Kept beside the build for a look: build/update-screen-NAME.png.
        std::error_code ec;
        fs::copy_file(file, fs::path(support::binary_dir()) / fmt::format("update-screen-{}.png", name),
                      fs::copy_options::overwrite_existing, ec);
        return Shot{std::move(*t)};
    }
    // The game server waits for the typed login as long as a loaded machine may need.
    void patient_server(testserver::Script entry) {
        testserver::Config cfg;
        cfg.entry = std::move(entry);
        cfg.game = testserver::tiny_world("Ayla");
        cfg.game.insert(cfg.game.end(), world.begin(), world.end());
        cfg.step_timeout = 30s;
        cfg.accept_timeout = 30s;
        auto started = testserver::Server::start(std::move(cfg));
        ASSERT_TRUE(started) << started.error();
        server = std::move(*started);
    }
};

// [SECTION] Looked at

TEST_F(UpdateScreenRun, AnOfferShowsItsBoxWithDownloadAndLater) {
    Outcome r;
    const auto shot = shoot({{"VORN_FAKE_NEWER", "android"}}, "offer", 2.5, r);
    ASSERT_TRUE(shot) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update_ui::WINDOW, "A new Kessa Zuvivaz is out", "Download at 265,237.5 and Later at 375,237.5", 1.0))
        << r.output;
    // The gold title row in the box, the box's dark face (its pictures are missing here) and
    // the two button faces.
    EXPECT_GT(shot->count(205, 190, 435, 206, gold), 20);
    const auto face = shot->at(215, 175);
    EXPECT_LT(face[0], 40);
    EXPECT_GT(shot->count(205, 226, 435, 250, [](auto p) { return p[0] > 30 && p[0] < 60 && p[1] > 25 && p[1] < 50; }), 500);
}

TEST_F(UpdateScreenRun, ADownloadShowsTheLoadingBarFilling) {
    Outcome r;
    const auto shot = shoot({{"VORN_FAKE_UPDATE", "40,20"}}, "downloading", 3.0, r);
    ASSERT_TRUE(shot) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update::HOLDING, 40)) << r.output;
    // The bar runs from 9 % to 91 % of the window at 90 % of its height: filled at its start,
    // not yet at its end.
    EXPECT_GT(shot->count(62, 433, 90, 443, gold), 50);
    EXPECT_EQ(shot->count(560, 433, 580, 443, gold), 0);
    // Play anyway above the bar: its label's white letters in the middle.
    EXPECT_GT(shot->count(280, 375, 360, 390, [](auto p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }), 20);
}

TEST_F(UpdateScreenRun, AFailureShowsRetryAndPlayAnyway) {
    Outcome r;
    const auto shot = shoot({{"VORN_FAKE_UPDATE", "40,1,fail"}}, "failed", 3.0, r);
    ASSERT_TRUE(shot) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update_ui::WINDOW, "Couldn't update Kessa Zuvivaz",
                                   "Retry at 265,245 and Play anyway at 375,245", 1.0))
        << r.output;
    EXPECT_GT(shot->count(205, 180, 435, 200, gold), 20);
}

TEST_F(UpdateScreenRun, ASlowReleaseServerShowsTheCheckingNote) {
    // The installed release asks a release server that takes its time.
    const fs::path installed = root / "opt" / "vorn-client";
    fs::create_directories(installed / "bin");
    fs::create_directories(installed / "share/vorn-client/Data");
    std::error_code ec;
    fs::create_hard_link(exe, installed / "bin/vorn-client", ec);
    if (ec) fs::copy_file(exe, installed / "bin/vorn-client");
    std::ofstream(installed / "share/vorn-client/manifest.txt") << "release 7\n";
    auto front = testhttp::Server::start([](const testhttp::Request&) { return testhttp::Reply{404, "", 20s}; });
    ASSERT_TRUE(front) << front.error();
    std::ofstream(installed / "share/vorn-client/update.txt") << (*front)->https_base() << "/releases/\n";
    program = installed / "bin/vorn-client";
    Outcome r;
    const auto shot = shoot({{"VORN_FRONT_HTTPS", (*front)->https_base()}, {"VORN_FRONT_CA", (*front)->ca_file().string()}},
                            "checking", 3.0, r);
    ASSERT_TRUE(shot) << r.output;
    EXPECT_FALSE(support::logged_in(r.output, logged::update_ui::FORM, "hidden under")) << r.output;
    // The note under the login form, in its warm colour.
    EXPECT_GT(shot->count(120, 414, 520, 432, note_colour), 20);
}

// [SECTION] Played

// The version refusal: the panel holds the login and its Download opens this client's page.
TEST_F(UpdateScreenRun, AServerRefusingThisVersionHoldsTheLoginBehindTheDownload) {
    patient_server(testserver::old_entry(std::nullopt));
    const Outcome r = play({{"VORN_TYPE", "|"}, {"VORN_INPUT", "4 click 320,245"}},
                           {"update: Download pressed", "update: no browser for"});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update::REFUSED)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update_ui::WINDOW, "This Kessa Zuvivaz is older than the server",
                                   "Download at 320,245", 1.0))
        << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update_ui::FORM, "hidden under")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update::NO_BROWSER, support::any_text));
    EXPECT_NE(r.output.find(update::DESKTOP_LINK), std::string::npos) << r.output;
}

TEST_F(UpdateScreenRun, AFailedDownloadWaitsForPlayAnywayThenThePlayerLogsIn) {
    const Outcome r = play({{"VORN_FAKE_UPDATE", "40,1,fail"},
                            {"VORN_INPUT", "2.5 click 375,245"},
                            {"VORN_TYPE", "~~~~~~~~~~|~~~~~hero\tsecret|"}},
                           {"login: characters: "});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update::WAITS_FOR_RETRY)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update::PRESSED, "Anyway")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update_ui::FORM, "back without")) << r.output;
    EXPECT_LT(support::logged_line(r.output, logged::update::PRESSED, "Anyway"),
              support::logged_line(r.output, logged::login::CHARACTERS, support::any_text));
}

// A download of a minute: Play anyway under its bar lets it go and frees the login at once.
TEST_F(UpdateScreenRun, PlayAnywayDuringADownloadCancelsItAndThePlayerLogsIn) {
    const Outcome r = play({{"VORN_FAKE_UPDATE", "40,60"},
                            {"VORN_INPUT", "2.5 click 320,382"},
                            {"VORN_TYPE", "~~~~~~~~~~|~~~~~hero\tsecret|"}},
                           {"login: characters: "});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update::HOLDING, 40)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update::CANCELLED_DOWNLOAD)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update_ui::FORM, "back without")) << r.output;
    EXPECT_FALSE(support::logged_in(r.output, logged::update::FAKE_DONE)) << r.output;
    EXPECT_LT(support::logged_line(r.output, logged::update::CANCELLED_DOWNLOAD),
              support::logged_line(r.output, logged::login::CHARACTERS, support::any_text));
}

TEST_F(UpdateScreenRun, RetryOfAFailedFakeDownloadsAgainWithoutFailing) {
    const Outcome r = play({{"VORN_FAKE_UPDATE", "10,1,fail"},
                            {"VORN_INPUT", "2.5 click 265,245"},
                            {"VORN_TYPE", "~~~~~~~~~~~~~~~~~~~~|~~~~~hero\tsecret|"}},
                           {"login: characters: "});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update::PRESSED, "Retry")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update::FAKE, "10", "1", "")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update::FAKE_DONE)) << r.output;
}

}  // namespace

namespace {

// The developer watch in play: counted as build 5 with build 7 out, the chat says so once.
TEST_F(UpdateScreenRun, TheWatchTellsThePlayerInTheChat) {
    patient_server(testserver::dev_entry());
    const Outcome r = client({{"VORN_WATCH", "android,5,7"}}, dev_client::Quit{{"update: A new Kessa Zuvivaz is out"}});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update::NOTICE,
                                   "A new Kessa Zuvivaz is out: log out and tap Download at the login."))
        << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update::OFFERED, "a newer APK", 7, "", "Download", " or Later")) << r.output;
}

}  // namespace
