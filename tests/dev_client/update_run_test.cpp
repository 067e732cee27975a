// The built client installed as a release folder of the test's own (the program linked in),
// with the web front's release folder holding a newer release signed by ssh-keygen: the login
// form takes no login while the release downloads and is put in place; a release signed by
// another key leaves the install as it was, with one message, and the player logs in.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "fixture.hpp"
#include "run.hpp"
#include "support/http/test_http.hpp"
#include "support/release/release.hpp"
#include "support/server/release_front.hpp"
#include "tests/login/logged.hpp"
#include "tests/update/logged.hpp"
#include "tests/vorn/logged.hpp"
#include "update/fetch.hpp"
#include "update/job.hpp"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using dev_client::ClientRun;
using dev_client::Outcome;

class UpdateRun : public ClientRun {
protected:
    support::ReleaseKey key, other;
    fs::path installed = root / "opt" / "vorn-client";
    fs::path served = root / "front";
    std::unique_ptr<testhttp::Server> front;
    const std::string stub = support::slurp(UPDATE_STUB);
    std::chrono::seconds part_delay = 5s;  // how long each part takes to come
    std::string trickled;                  // a part ("<sha256>.gz") that trickles at 300 bytes a second instead

    void SetUp() override {
        ClientRun::SetUp();
        fs::create_directories(installed / "bin");
        fs::create_directories(installed / "share/vorn-client/Data");
        std::error_code ec;
        fs::create_hard_link(exe, installed / "bin/vorn-client", ec);
        if (ec) fs::copy_file(exe, installed / "bin/vorn-client");
        std::ofstream(installed / "share/vorn-client/manifest.txt") << "release 7\n";
        program = installed / "bin/vorn-client";
        auto serve = testserver::release_routes(served).at(0).handler;
        // The parts come slowly, as over a real line: the download outlasts the typed login.
        auto started = testhttp::Server::start([this, serve, delay = part_delay](const testhttp::Request& r) {
            testhttp::Reply reply = r.path.starts_with(testserver::RELEASES) ? serve(r) : testhttp::Reply{404, ""};
            if (r.method != "GET" || r.path.find("/files/") == std::string::npos) return reply;
            if (trickled.empty()) reply.delay = delay;
            else if (r.path.ends_with(trickled)) reply.trickle = 100ms, reply.piece = 30;
            return reply;
        });
        ASSERT_TRUE(started) << started.error();
        front = std::move(*started);
        // The game server waits for the typed login as long as a loaded machine may need.
        testserver::Config cfg;
        cfg.entry = testserver::dev_entry();
        cfg.game = testserver::tiny_world("Ayla");
        cfg.game.insert(cfg.game.end(), world.begin(), world.end());
        cfg.step_timeout = 30s;
        cfg.accept_timeout = 30s;
        auto game = testserver::Server::start(std::move(cfg));
        ASSERT_TRUE(game) << game.error();
        server = std::move(*game);
        // The install updates itself from the front, as an installed client with update.txt does.
        std::ofstream(installed / "share/vorn-client/update.txt")
            << front->https_base() << testserver::RELEASES << "/\n";
    }
    // Release 8, whose program is `program_bytes` (the stub, unless said), and its readme.
    void publish(const support::ReleaseKey& by, std::optional<std::string> program_bytes = std::nullopt,
                 std::string readme = "release 8\n") {
        support::publish_release(update::root_of(served.string()),
                                 {.release = 8,
                                  .files = {{"bin/vorn-client", program_bytes.value_or(stub)}, {"share/vorn-client/readme.txt", readme}}},
                                 by, 1901);
    }
    // The player picks the server at 2 s, then types the account and password at the login
    // form at about 3 to 5 s, on a clock that keeps to the wall clock.
    // `input`: the player's clicks.
    Outcome play(std::vector<std::string> quit_marks, std::string type = "|~~~~~hero\tsecret|", std::string input = "") {
        return client({{"VORN_USER", ""},
                       {"VORN_PASS", ""},
                       {"VORN_TIME_STEP", "40"},
                       {"VORN_FPS_CAP", "25"},
                       {"VORN_TYPE", std::move(type)},
                       {"VORN_INPUT", std::move(input)},
                       {"VORN_UPDATE_SIGNER", key.public_line()},
                       {"VORN_FRONT_HTTPS", front->https_base()},
                       {"VORN_FRONT_CA", front->ca_file().string()}},
                      dev_client::Quit{std::move(quit_marks)});
    }
};

TEST_F(UpdateRun, TheLoginIsHeldWhileANewerSignedReleaseDownloadsAndIsPutInPlace) {
    publish(key);
    const Outcome r = play({"update: the new version is in place"});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update::HOLDING, support::any_text)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update::IN_PLACE, 8, installed.string())) << r.output;
    EXPECT_FALSE(support::logged_in(r.output, logged::login::CHARACTERS, support::any_text)) << "the login went through\n" << r.output;
    // Typed from 2 s on, the two parts came after 10 s: the held form never sent the login.
    EXPECT_EQ(support::slurp(installed / "bin/vorn-client"), stub);
    EXPECT_EQ(support::slurp(installed / "share/vorn-client/readme.txt"), "release 8\n");
    EXPECT_EQ(update::release(installed), 8u);
    EXPECT_TRUE(fs::is_directory(installed / "share/vorn-client/Data"));  // the data moved along
    EXPECT_FALSE(fs::exists(update::sibling(installed, "old")));
    EXPECT_GT(fs::file_size(exe), stub.size());  // the build's own program untouched
}

TEST_F(UpdateRun, AReleaseSignedByAnotherKeyLeavesTheClientAsItWasWithOneMessage) {
    publish(other);
    // The failure holds the form until the player chooses Play anyway; then the login goes.
    const Outcome r = play({"login: characters: "}, "~~~~~~~~~~~~~~~~~~~~~~~~~~|~~~~~hero\tsecret|", "5 click 375,245");
    ASSERT_FALSE(r.timed_out) << r.output;
    std::size_t failures = 0;
    for (std::size_t at = r.output.find("update: failed: "); at != std::string::npos; at = r.output.find("update: failed: ", at + 1))
        ++failures;
    EXPECT_EQ(failures, 1u) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update::FAILED, "the manifest's signature is wrong (\"Could not verify signature.\")"))
        << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update::PRESSED, "Anyway")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::login::CHARACTERS, support::any_text)) << r.output;
    EXPECT_EQ(update::release(installed), 7u);
    EXPECT_TRUE(fs::equivalent(installed / "bin/vorn-client", exe) || fs::file_size(installed / "bin/vorn-client") == fs::file_size(exe));
    EXPECT_FALSE(fs::exists(installed / "share/vorn-client/readme.txt"));
    EXPECT_FALSE(fs::exists(update::sibling(installed, "next")));
    EXPECT_FALSE(fs::exists(user_dir() / "release"));
    for (const auto& q : front->requests()) EXPECT_EQ(q.path.find("/files/"), std::string::npos) << q.path;
}

// A release server that trickles the second part at 300 bytes a second: the download screen
// says the most the download may still take, and Play anyway, pressed once the first part
// came, ends the job at once. What it wrote for the release goes with it (the next release's
// folder, the part that was coming); the first part stays checked in the cache; the login goes.
TEST_F(UpdateRun, PlayAnywayAfterTheFirstPartTakesBackWhatTheJobWrote) {
    std::string noise(30'000, '\0');
    std::uint32_t x = 2463534242u;
    for (char& c : noise) x ^= x << 13, x ^= x >> 17, x ^= x << 5, c = static_cast<char>(x);
    trickled = support::sha256_hex(noise) + ".gz";
    publish(key, std::nullopt, noise);
    std::error_code ec;
    const Outcome r = client({{"VORN_USER", ""},
                              {"VORN_PASS", ""},
                              {"VORN_TIME_STEP", "40"},
                              {"VORN_FPS_CAP", "25"},
                              {"VORN_INPUT", "9 click 320,382"},
                              {"VORN_TYPE", std::string(60, '~') + "|~~~~~hero\tsecret|"},
                              {"VORN_UPDATE_SIGNER", key.public_line()},
                              {"VORN_FRONT_HTTPS", front->https_base()},
                              {"VORN_FRONT_CA", front->ca_file().string()}},
                             dev_client::Quit{{"login: characters: "}});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update::CANCELLED_DOWNLOAD)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update::JOB_CANCELLED, update::CANCELLED)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::login::CHARACTERS, support::any_text)) << r.output;
    EXPECT_EQ(update::release(installed), 7u);
    EXPECT_FALSE(fs::exists(update::sibling(installed, "next"))) << "the next release's folder";
    std::vector<std::string> cached;
    for (const auto& e : fs::directory_iterator(user_dir() / "release.parts", ec)) cached.push_back(e.path().filename().string());
    EXPECT_EQ(cached, std::vector<std::string>{support::sha256_hex(stub)}) << "the first part, checked; no part that was coming";
}

// [SECTION] As an installed copy

// An installed copy as a player has it: no data folder named (no VORN_DATA, no
// VORN_BUNDLE_DATA), the game data in the install's own share/vorn-client/Data, the install in
// a folder that stands for /opt, ~/.local/opt or one of the player's choosing.
class InstalledCopy : public UpdateRun {
protected:
    // `place`: the install folder below the test's root, its data the test world's.
    void install_at(const fs::path& place) {
        installed = root / place;
        UpdateRun::SetUp();
        dev_client::write_data(installed / "share/vorn-client/Data");
    }
    void SetUp() override {}  // each test installs where it says
    std::map<std::string, std::string> as_installed(std::map<std::string, std::string> vars) {
        vars.merge(std::map<std::string, std::string>{{"VORN_DATA", ""},
                                                      {"VORN_BUNDLE_DATA", ""},
                                                      {"VORN_TIME_STEP", "40"},
                                                      {"VORN_FPS_CAP", "25"},
                                                      {"VORN_UPDATE_SIGNER", key.public_line()},
                                                      {"VORN_FRONT_HTTPS", front->https_base()},
                                                      {"VORN_FRONT_CA", front->ca_file().string()}});
        return vars;
    }
};

// The job swaps release 8 in while the login is held, then the client restarts from the
// folder it started in: the new release's program runs, wherever the install lies.
TEST_F(InstalledCopy, TheRestartAfterAnInPlaceInstallRunsTheNewReleaseWhereverTheInstallLies) {
    for (const fs::path& place : {fs::path("opt/vorn-client"), fs::path("home/.local/opt/vorn-client"), fs::path("games/mine/vorn-client")}) {
        SCOPED_TRACE(place.string());
        install_at(place);
        publish(key);
        const Outcome r = client(as_installed({{"VORN_USER", ""}, {"VORN_PASS", ""}}), dev_client::Quit{{"stub: release 8 in "}});
        ASSERT_FALSE(r.timed_out) << r.output;
        EXPECT_TRUE(support::logged_in(r.output, logged::update::IN_PLACE, 8, installed.string())) << r.output;
        EXPECT_TRUE(support::logged_in(r.output, logged::update::RESTARTING)) << r.output;
        EXPECT_FALSE(support::logged_in(r.output, logged::update::NO_RESTART, support::any_text)) << r.output;
        EXPECT_NE(r.output.find("stub: release 8 in " + installed.string() + " "), std::string::npos) << r.output;
        TearDown();
        server.reset();
        front.reset();
        fs::remove_all(root / "front");
        fs::remove_all(installed);
    }
}

// The developer auto-login is held like a typed one: the first check finds release 8, which
// downloads and is put in place while no login has left, and the client restarts into it from
// the login screen; the hero never enters release 7's world.
TEST_F(InstalledCopy, TheAutoLoginWaitsForTheUpdateAndTheClientRestartsBeforeTheWorld) {
    install_at("opt/vorn-client");
    publish(key);
    const Outcome r = client(as_installed({{"VORN_USER", "hero"}}), dev_client::Quit{{"stub: release 8 in "}});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::update::RESTARTING)) << r.output;
    EXPECT_FALSE(support::logged_in(r.output, logged::login::CHARACTERS, support::any_text))
        << "the auto-login went out before the update\n" << r.output;
    EXPECT_NE(r.output.find("stub: release 8 in " + installed.string() + " "), std::string::npos) << r.output;
}

// Release 8's program cannot be started, so the player plays on with the running one: after the
// in-place install it still reads the game data from the install, as the map it is sent to
// (map 1, its ground in World2) shows.
TEST_F(InstalledCopy, AfterAnInPlaceInstallTheRunningGameStillReadsTheInstallsData) {
    part_delay = 0s;
    const fs::path data = root / "games/mine/vorn-client/share/vorn-client/Data";
    world = {testserver::silent(8s), testserver::send(testserver::warped({2, 1, 40, 50}, 0)), testserver::serve(dev_client::world_answers)};
    install_at("games/mine/vorn-client");
    publish(key, "#!/nowhere/to/run\n");
    const std::string world2 = fmt::format("vorn: 24-bit height map in {}", (data / "World2").string());
    const Outcome r = client(as_installed({}), dev_client::Quit{{world2}});
    ASSERT_FALSE(r.timed_out) << r.output;
    const std::size_t in_place = support::logged_line(r.output, logged::update::IN_PLACE, 8, installed.string());
    ASSERT_NE(in_place, std::string::npos) << r.output;
    const std::size_t ground = support::logged_line(r.output, logged::vorn::HEIGHT_MAP_24, (data / "World2").string());
    ASSERT_NE(ground, std::string::npos) << r.output;
    EXPECT_LT(in_place, ground) << "map 1 was read after the install\n" << r.output;
    EXPECT_EQ(update::release(installed), 8u);
}

}  // namespace
