// The town of the sample world as a player meets it, the built client driven by scripted keys
// and clicks: back home by the Move list the town's people are there again; a click on a
// figure talks to that figure, not to its neighbour; and the first screen shows the hero, no
// figure standing between him and the camera. Logs and pictures stay in the build folder as
// town-play-<test>.log and .png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/play_kit.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/sample_options.hpp"
#include "support/server/world.hpp"
#include "tests/actors/logged.hpp"
#include "tests/player/logged.hpp"
#include "tests/world/logged.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using sample::test_name;

const fs::path BUILD = support::binary_dir();

// The whole sample world without its message boxes, which would take the clicks.
testserver::WorldOptions town() {
    testserver::WorldOptions world = testserver::sample_options(false, false);
    world.invite_after = world.friend_request_after = world.trade_after = 0ms;
    world.invite_on_duel_end = false;
    return world;
}

std::size_t count_of(std::string_view log, std::string_view text) {
    std::size_t n = 0;
    for (std::size_t at = log.find(text); at != std::string_view::npos; at = log.find(text, at + 1)) ++n;
    return n;
}

// Ayla's run on a fresh sample against `world`, driven by `input`, with `shots` pictures; it
// ends as soon as `done` holds for its log and the pictures are written (the last picture
// ends it at the latest).
support::Ran play(const std::string& name, testserver::WorldOptions world, const std::string& input, const sample::Shots& shots,
                  const std::function<bool(std::string_view)>& done) {
    support::TempDir dir("vorn-" + name);
    EXPECT_TRUE(sample::write(dir / "sample"));
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), std::move(world));
    if (!server) return {};
    auto env = sample::scripted(name, input, shots);
    env["VORN_CHAR"] = "Ayla";
    env["VORN_LOG"] = "debug";  // the walks' lines are debug
    const std::size_t pictures = std::size_t(shots.count);
    return sample::run_client(sample::client_env(dir.path(), *server, std::move(env)), BUILD / (name + ".log"),
                              [&](const std::string& log) { return count_of(log, "dev: screenshot written") >= pictures && done(log); });
}

// What the log holds after its first line that holds `line` with `values`; empty when none does.
template <class... V>
std::string_view after(std::string_view log, const support::Logged& line, const V&... values) {
    const std::size_t n = support::logged_line(log, line, values...);
    if (n == std::string_view::npos) return {};
    std::size_t at = 0;
    for (std::size_t i = 0; i <= n; ++i) {
        at = log.find('\n', at);
        if (at == std::string_view::npos) return {};
        ++at;
    }
    return log.substr(at);
}

// To Noria and home again by the Move list (M, then a click on its row): back in Dodiduze the
// Hound walks its square again and no server report speaks of anyone the client lost.
TEST(TownPlay, HomeByTheMoveListTheTownsPeopleAreThereAgain) {
    const std::string name = "town-play-" + test_name();
    const testserver::Dweller& hound = testserver::WORLD_DWELLERS[1];
    const auto home = [](std::string_view log) { return after(after(log, logged::world::LOADING, "Noria"), logged::world::LOADING, "Dodiduze"); };
    const auto back = [&](std::string_view log) {
        return support::logged_in(home(log), logged::actors::WALKS, hound.id, hound.number);
    };
    // Noria is the Move list's third row, Dodiduze its second.
    const support::Ran r = play(name, town(), "5 key M; 5.5 click 100,73; 10 key M; 10.5 click 100,59", {"15", 1, "1"}, back);
    ASSERT_FALSE(home(r.output).empty()) << "the hero went to Noria and came home\n" << r.output;
    EXPECT_TRUE(back(r.output)) << "the Hound in view and walking again\n" << r.output;
    EXPECT_FALSE(support::logged_in(home(r.output), logged::actors::UNKNOWN)) << r.output;
}

// From the start tile a click on the middle of Baz's figure, where the guild master beside him
// stands a tile nearer the camera, talks to Baz: his name is the one the hover shows.
TEST(TownPlay, AClickOnBazTalksToBazNotToTheGuildMasterBesideHim) {
    const std::string name = "town-play-" + test_name();
    const std::string baz = std::to_string(testserver::WORLD_KEEPER.id);
    const auto talked = [](std::string_view log) { return log.find("npc: talking to ") != std::string_view::npos; };
    const support::Ran r = play(name, town(), "3 move 320.6,112.5; 3.5 click", {"3.3", 1, "1"}, talked);
    EXPECT_TRUE(support::logged_in(r.output, logged::actors::TAG_HOVERED, "shown", baz)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::player::CLICK, support::any_text, support::any_text, support::any_text,
                                   "Some(" + baz + ")", "true"))
        << r.output;
    EXPECT_TRUE(r.output.find("npc: talking to Baz The Vault Keeper") != std::string::npos) << r.output;
    EXPECT_TRUE(r.output.find("npc: talking to Guild Master") == std::string::npos) << r.output;
}

// The first screen at the start tile shows the hero in his blue plate where he stands, in the
// middle of the view, and a click on him takes nobody: no figure stands on the camera's side of
// him (the Death Beam Knight, a tall pale glow, once stood on the tile in front of him), and
// none behind him is taken through him.
TEST(TownPlay, TheFirstScreenShowsTheHero) {
    const std::string name = "town-play-" + test_name();
    // Everyone in his place, but nothing cast on the hero or round him that would cover him in
    // the picture: the knight is there, his first attack a minute away.
    testserver::WorldOptions world = town();
    world.script.clear();  // its level-up
    world.cast_every = world.looks_every = world.rirevo_every = world.twins_every = world.buffs_after = world.poison_every = 0ms;
    world.monster_attack_every = 60s;
    // The hero's chest: his feet stand at (512, 384) of the 1024 x 768 picture, his head at 262.
    const auto clicked = [](std::string_view log) { return support::logged_in(log, logged::player::CLICK); };
    const support::Ran r = play(name, world, "2.5 move 320,190; 3.5 click", {"3", 1, "1"}, clicked);
    EXPECT_TRUE(support::logged_in(r.output, logged::player::CLICK, support::any_text, support::any_text, support::any_text,
                                   "None", "false"))
        << "a click on the hero takes no figure\n" << r.output;
    const auto hero_blue = [](int red, int green, int blue) { return blue > red + 60 && blue > green + 20; };
    const std::size_t blue = sample::pixels(BUILD / (name + ".png"), 480, 255, 545, 320, hero_blue);
    EXPECT_GT(blue, 65u * 65 / 4) << "a quarter of his head and shoulders is his blue";
}

}  // namespace
