// End to end: the built client on the sample folder against the small world's fortress with an
// opening, the hero an elf on map 34. A long opening: after 5 s of state 2 the opening scene
// takes the camera over the field, stages its monsters and sends them away, and hands the camera
// back. A short one (too short for the scene): the battle is readied (the mission notices and the
// panel), fought (the countdown, Vidazoz's and the Darez's strikes) and won by itself: the banner
// slides over the rank board and the hero list opens. The pictures are kept as
// voveved-opening-*.png and voveved-hud-*.png in the build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <fmt/format.h>

#include "logged.hpp"
#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/fortress_world.hpp"
#include "support/server/world.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace lv = logged::voveved_hud;

const fs::path BUILD = support::binary_dir();

// The client against a fortress opening `opening` long, screenshots `shots` from 24 s on, till
// `reached` holds.
support::Ran fortress(const support::TempDir& dir, std::chrono::milliseconds opening, std::string_view name, int shots,
                      const sample::Reached& reached) {
    testserver::WorldOptions world;
    world.fortress = true;
    world.fortress_opening = opening;
    world.enter = testserver::Spot{testserver::FORTRESS_MAP, testserver::FORTRESS_X, testserver::FORTRESS_Y};
    world.walk_every = 600s;
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    if (!server) return {};
    return sample::run_client(sample::client_env(dir.path(), *server,
                                                 {{"VORN_FPS_CAP", "25"},
                                                  {"VORN_CHAR", "Elfa"},
                                                  {"VORN_CLASS", "8"},
                                                  {"VORN_SHOT", (BUILD / fmt::format("{}.png", name)).string()},
                                                  {"VORN_SHOT_AT", "24"},
                                                  {"VORN_SHOTS", std::to_string(shots)},
                                                  {"VORN_SHOT_GAP", "8"}}),
                              BUILD / fmt::format("{}.log", name), reached);
}

TEST(VovevedHudClient, TheOpeningScenePlaysAndHandsBackToPlay) {
    support::TempDir dir{"vorn-voveved-opening"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    const support::Ran r =
        fortress(dir, 600s, "voveved-opening", 9, [](const std::string& log) { return support::logged_in(log, lv::INTRO_DONE); });
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::STATE, 0, 2)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::INTRO_STARTS)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::INTRO_STEP, 2, "Some(Summon(113, 238, 340, true))")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::INTRO_STEP, 62, "Some(Summon(110, 77, 340, false))")) << "the first clear\n"
                                                                                                       << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::INTRO_DONE)) << "the scene hands back to play\n" << r.output;
    EXPECT_FALSE(support::logged_in(r.output, lv::INTRO_ENDS, support::any_text)) << "it ran to its end\n" << r.output;
    EXPECT_FALSE(support::logged_in(r.output, lv::PANEL, "shown")) << "no panel before the battle is readied";
}

TEST(VovevedHudClient, ThePanelCountsDownAndTheBannerAndHeroListShow) {
    support::TempDir dir{"vorn-voveved-hud"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    const support::Ran r =
        fortress(dir, 1s, "voveved-hud", 8, [](const std::string& log) { return support::logged_in(log, lv::HEROES_BOX, 3); });
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_FALSE(support::logged_in(r.output, lv::INTRO_STARTS)) << "state 2 ended within the scene's 5 s wait";
    EXPECT_TRUE(support::logged_in(r.output, lv::NOTICE_PAGE, support::any_text)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::PANEL, "shown")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::STRIKE, 341, testserver::FORTRESS_DAREZ.id, support::any_text)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::STRIKE, 349, testserver::FORTRESS_VIDAZOZ.id, support::any_text)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::BANNER, "success")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::PANEL, "gone")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::HEROES_BOX, 3)) << "once the banner slid out\n" << r.output;
}

}  // namespace
