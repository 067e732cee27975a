// End to end: the built client on the sample folder against the small world's fortress with its
// opening, the hero an elf on map 34. The event opens in state 2: after 5 s the opening scene
// takes the camera over the field, stages its monsters and sends them away, and hands the camera
// back; then the battle is readied (the mission notices and the panel), fought (the countdown,
// Vidazoz's and the Darez's strikes) and won by itself: the banner slides over the rank board
// and the hero list opens. The pictures are kept as voveved-hud-client-*.png in the build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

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

bool logged_before(std::string_view out, std::string_view a, std::string_view b) {
    const std::size_t i = out.find(a), j = out.find(b);
    return i != std::string_view::npos && j != std::string_view::npos && i < j;
}

TEST(VovevedHudClient, TheOpeningScenePlaysThenThePanelCountsDownAndTheBannerShows) {
    support::TempDir dir{"vorn-voveved-hud"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world;
    world.fortress = true;
    world.fortress_opening = true;
    world.enter = testserver::Spot{testserver::FORTRESS_MAP, testserver::FORTRESS_X, testserver::FORTRESS_Y};
    world.walk_every = 600s;
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    const support::Ran r = support::run_logged({(BUILD / "vorn-client").string()},
                                               sample::client_env(dir.path(), *server,
                                                                  {{"VORN_FPS_CAP", "25"},
                                                                   {"VORN_CHAR", "Elfa"},
                                                                   {"VORN_CLASS", "8"},
                                                                   {"VORN_SHOT", (BUILD / "voveved-hud-client.png").string()},
                                                                   {"VORN_SHOT_AT", "24"},
                                                                   {"VORN_SHOTS", "12"},
                                                                   {"VORN_SHOT_GAP", "8"}}),
                                               BUILD / "voveved-hud-client.log", 280s);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::STATE, 0, 2)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::INTRO_STARTS)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::INTRO_STEP, 2, "Some(Summon(113, 238, 340, true))")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::INTRO_STEP, 62, "Some(Summon(110, 77, 340, false))")) << "the first clear\n"
                                                                                                       << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::INTRO_DONE)) << "the scene hands back to play\n" << r.output;
    EXPECT_FALSE(support::logged_in(r.output, lv::INTRO_ENDS, support::any_text)) << "it ran to its end\n" << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::NOTICE_PAGE, support::any_text)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::PANEL, "shown")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::STRIKE, 341, testserver::FORTRESS_DAREZ.id, support::any_text)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::STRIKE, 349, testserver::FORTRESS_VIDAZOZ.id, support::any_text)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::BANNER, "success")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::PANEL, "gone")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::HEROES_BOX, 3)) << "once the banner slid out\n" << r.output;
    EXPECT_TRUE(logged_before(r.output, "voveved: intro done", "voveved: panel shown")) << r.output;
}

}  // namespace
