// End to end: the built client on the sample folder against the small world's fortress event,
// the hero an elf entering map 34. The client asks the state; the battle is readied and fought
// (walk map at war, the statue's shield, a hiding dark elf and his skills, ballista shots). The
// player clicks Wolf Altar 1, answers the contract question with Enter and kneels there; the
// contract is made and the battle is won, with the hero's rank and the hero list. The pictures
// are kept as voveved-client-*.png in the build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "logged.hpp"
#include "tests/voveved_hud/logged.hpp"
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
using Bytes = testserver::Bytes;
namespace lv = logged::voveved;

const fs::path BUILD = support::binary_dir();

std::size_t count(const testserver::Server& server, const Bytes& frame) {
    return std::size_t(std::ranges::count(server.received(), frame));
}

TEST(VovevedClient, TheHeroMakesAnAltarContractAndTheFortressIsWon) {
    support::TempDir dir{"vorn-voveved"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world;
    world.fortress = true;
    world.enter = testserver::Spot{testserver::FORTRESS_MAP, testserver::FORTRESS_X, testserver::FORTRESS_Y};
    world.walk_every = 600s;
    // The end stays: the hero list opens once the banner slid out, 17.3 s of the client's
    // clock, which a loaded machine draws in far more wall time; the server's peace after 25 s
    // of its own came first there and the list was never shown.
    world.fortress_peace = 0ms;
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    const testserver::Dweller& altar = testserver::FORTRESS_NPCS[1];
    // The altar once the hero is in (a loaded machine takes its time to log in); Enter answers
    // its question with yes.
    const std::string input = "24 over Wolf Altar 1; 24.5 click; 34 key Enter";
    // The run ends once the hero list opened, the last thing it waits for.
    const auto listed = [](const std::string& out) {
        return support::logged_in(out, logged::voveved_hud::HEROES_BOX, support::any_text);
    };
    const support::Ran r = sample::run_client(sample::client_env(dir.path(), *server,
                                                                 {{"VORN_FPS_CAP", "25"},
                                                                  {"VORN_CHAR", "Elfa"},
                                                                  {"VORN_CLASS", "8"},
                                                                  {"VORN_INPUT", input},
                                                                  {"VORN_SHOT", (BUILD / "voveved-client.png").string()},
                                                                  {"VORN_SHOT_AT", "20.5"},
                                                                  {"VORN_SHOTS", "8"},
                                                                  {"VORN_SHOT_GAP", "6.5"}}),
                                              BUILD / "voveved-client.log", listed);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::ASKING)) << r.output;
    EXPECT_EQ(count(*server, {0xC1, 0x04, 0xBD, 0x00}), 1u) << "asked once";
    EXPECT_TRUE(support::logged_in(r.output, lv::STATE, 2, 4)) << "the battle\n" << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::WALK, "Terrain35_WAR.att", 2, support::any_text, support::any_text)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::BARRIER, "up", support::any_text)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::HIDDEN, "Dark Elf", testserver::FORTRESS_NPCS[6].id, "hidden")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::HIDDEN, "Dark Elf", testserver::FORTRESS_NPCS[6].id, "back")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::SKILL, testserver::FORTRESS_NPCS[6].id, "Some(340)", testserver::FORTRESS_ELF_SKILL,
                                   testserver::WORLD_HERO_ID, 4))
        << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::AT_ALTAR, 1, 0, 2)) << "the hero reached the altar\n" << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::REQUEST, altar.id)) << r.output;
    EXPECT_EQ(count(*server, {0xC1, 0x06, 0xBD, 0x03, std::uint8_t(altar.id >> 8), std::uint8_t(altar.id)}), 1u);
    EXPECT_TRUE(support::logged_in(r.output, lv::CONTRACT_ANSWER, altar.id, "made", 1)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::BATTLE, "won")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::RANK, "S", testserver::FORTRESS_EXP)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lv::HEROES, "[(\"Elfa\", 9100), (\"Rosk\", 7400), (\"Veyla\", 3300)]")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::voveved_hud::HEROES_BOX, 3)) << r.output;
}

}  // namespace
