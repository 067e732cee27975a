// A player on the sample world sees the map effects that other parts of the client ask for:
// beside the hero Corvan's raven dives at a skeleton and casts its burst at a golem, a medal
// lands and cracks the ground, and both monsters break apart as they fall; on Lost Tower
// (map 4) the burning spots by the start flare up, on Revavo (map 7) the hero breathes bubbles
// beside a pool whose caustics cross-fade, on Dizizi (map 24) the still trees are glazed with
// the sea's caustics and a statue shines with the chrome pass, and on Devias (map 2) grass grows on its patch, the sled dog idles, a
// lantern flickers and the door of a house swings open with its sound as he walks in. The logs and the pictures stay in the build folder as map-fx-play.log,
// map-fx-play-<n>.png, map-fx-flames.log and map-fx-flames-<n>.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/play_kit.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/map_fx_world.hpp"
#include "support/server/sample_options.hpp"
#include "support/server/world.hpp"
#include "tests/effects/logged.hpp"
#include "tests/world/logged.hpp"
#include "vorn/files.hpp"
#include "vorn/texture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace logged::effects;
using support::any_text;

const fs::path BUILD = support::binary_dir();

// Pixels of the warm orange the flames, embers and the raven's glow are drawn in.
std::size_t warm(const fs::path& png) {
    const auto bytes = vorn::read(png);
    if (!bytes) return 0;
    const auto pic = vorn::decode_picture(*bytes);
    if (!pic) return 0;
    std::size_t n = 0;
    for (std::size_t p = 0; p + 3 < pic->rgba.size(); p += 4)
        n += pic->rgba[p] > 200 && pic->rgba[p + 1] > 90 && pic->rgba[p + 1] < 200 && pic->rgba[p + 2] < 110;
    return n;
}

support::Ran play(const std::string& name, testserver::WorldOptions world, int shots, std::string_view at, std::string_view gap,
                  const sample::Reached& reached = {}) {
    return sample::play_sample(name, std::move(world), shots, at, gap, reached);
}

TEST(MapFxPlay, TheRavenStrikesAMedalLandsAndMonstersBreakBesideTheHero) {
    testserver::WorldOptions world = testserver::sample_options(true, false);
    world.map_fx_every = 2s;
    // A round by the client's clock: the dive at 3 s after entering, the burst at 5, the medal
    // at 7, both fall at 9; the run ends once they have.
    constexpr int SHOTS = 22;
    const auto broken = [](const std::string& log) {
        return support::logged_in(log, BREAKS_INTO, testserver::FX_SKELETON_ID, testserver::FX_SKELETON, 11, "Bones", "1.0") &&
               support::logged_in(log, BREAKS_INTO, testserver::FX_GOLEM_ID, testserver::FX_GOLEM, 16, "Stones", "1.0");
    };
    const support::Ran r = play("map-fx-play", world, SHOTS, "0.2", "0.5", broken);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, RAVEN_DIVES, any_text, any_text, any_text)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, RAVEN_BURST, any_text));
    EXPECT_TRUE(support::logged_in(r.output, MEDAL_LANDS, any_text, any_text));
    EXPECT_TRUE(broken(r.output));
    std::size_t most = 0;
    for (int i = 1; i <= SHOTS; ++i) most = std::max(most, warm(BUILD / fmt::format("map-fx-play-{}.png", i)));
    EXPECT_GT(most, 30u) << "the raven's embers glow in some picture";
}

TEST(MapFxPlay, LostTowersBurningSpotsFlareUp) {
    testserver::WorldOptions world = testserver::sample_options(true, false);
    world.enter = {4, 128, 128};
    constexpr int SHOTS = 4;
    const support::Ran r = play("map-fx-flames", world, SHOTS, "4", "1.5");
    ASSERT_EQ(r.code, 0) << r.output;
    std::size_t most = 0;
    for (int i = 1; i <= SHOTS; ++i) most = std::max(most, warm(BUILD / fmt::format("map-fx-flames-{}.png", i)));
    EXPECT_GT(most, 30u) << "a flame burns in some picture";
}

TEST(MapFxPlay, OnRevavoBubblesRiseFromTheHerosHead) {
    testserver::WorldOptions world = testserver::sample_options(true, false);
    world.enter = {7, 128, 128};
    const support::Ran r = play("map-fx-revavo", world, 3, "10.6", "0.3");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, REVAVO_BUBBLES, any_text)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::world::TWIN_OVERLAY)) << "the pool's water overlay";
}

TEST(MapFxPlay, OnDiziziTheStillTreesAreGlazedWithTheSeasCausticsAndTheStatueTakesTheChromePass) {
    testserver::WorldOptions world = testserver::sample_options(true, false);
    world.enter = {24, 128, 128};
    const support::Ran r = play("map-fx-dizizi", world, 1, "4", "0.3");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(sample::logged(r.output, R"(world: Dizizi's sea, [1-9]\d* glazed vertices)")) << r.output;
    EXPECT_TRUE(sample::logged(r.output, R"(world: chrome pass over [1-9]\d* vertices)")) << "the statue's figure";
}

// The small Devias written for map 2 has a roofed floor east of the start with a door on its
// north side, a patch of 5 x 3 cells of its second grass tile (two blocks of blades) and a sled
// dog, whose idle choice takes its other action at the 22nd loop end and leaves it at the 23rd;
// walking in brings the hero within reach of the door.
TEST(MapFxPlay, OnTheSmallDeviasGrassGrowsTheSledDogIdlesAndTheHousesDoorSwingsOpenWithItsSound) {
    const std::string name = "map-fx-" + sample::test_name();
    support::TempDir dir("vorn-" + name);
    ASSERT_TRUE(sample::write(dir / "sample"));
    ASSERT_TRUE(sample::write_map(dir / "sample", 2, 128, 128));
    testserver::WorldOptions world;
    world.enter = {2, 128, 128};
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    const std::string opens = R"(audio: play Sound/aDoor\.wav)";
    const std::string idles = "world: sled dog plays action 1", back = "world: sled dog plays action 0";
    const support::Ran r = sample::run_client(sample::client_env(dir.path(), *server,
                                                                 {{"VORN_CHAR", "Ayla"},
                                                                  {"VORN_LOG", "debug"},
                                                                  {"VORN_FPS_CAP", "25"},
                                                                  {"VORN_BOT", "goto"},
                                                                  {"VORN_GOTO", "133,127"},
                                                                  {"VORN_SHOT", (BUILD / (name + ".png")).string()},
                                                                  {"VORN_SHOT_AT", "20"}}),
                                              BUILD / (name + ".log"), sample::until_logged({opens, idles, back}));
    EXPECT_TRUE(sample::logged(r.output, opens)) << r.output;
    EXPECT_TRUE(sample::logged(r.output, R"(world: 15 grass blades in 2 blocks)")) << r.output;
    // The fire pot's flicker reaches the bench and the pot itself: both stay out of the batches;
    // the lantern's glass is the map's one moving look.
    EXPECT_TRUE(sample::logged(r.output, R"(world: \d+ objects \(\d+ animated, 2 relit\))")) << r.output;
    EXPECT_TRUE(sample::logged(r.output, R"(world: 1 moving looks \(blend lights, texture slides\), kinds \{78\})"))
        << r.output;
    EXPECT_TRUE(sample::logged(r.output, idles)) << r.output;
    EXPECT_TRUE(sample::logged(r.output, back)) << r.output;
}

}  // namespace
