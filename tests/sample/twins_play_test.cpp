// A player meets the twin bosses on the sample world: the built client, whose player points at
// Rirevo's Hunger and clicks, against the small world where the twins arrive beside the hero,
// attack him, mark him with their spells, take Frenzy, Bulwark and the Undying Pact and fall.
// The client summons them, strikes at the hit frames, casts their spells on the hero, bursts
// the pact and their deaths, and the pictures glow while they fight and go quiet once they
// have gone. The log and the pictures stay in the build folder as twins-play.log and
// twins-play-<n>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/sample_options.hpp"
#include "support/server/twins_world.hpp"
#include "support/server/world.hpp"
#include "tests/effects/logged.hpp"
#include "vorn/files.hpp"
#include "vorn/texture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace logged::effects;
using support::any_text;

const fs::path BUILD = support::binary_dir();
constexpr int SHOTS = 8;

// The violet and orange glow of their rings and flashes: much more red and blue than green.
bool glowing(int r, int g, int b) { return (r > 150 && b > 150 && g < 0.75 * std::min(r, b)) || (r > 200 && g > 120 && b < 90); }

TEST(TwinsPlay, TheHeroMeetsTheTwinsSeesThemArriveStrikeCastAndFall) {
    support::TempDir dir("vorn-twins");
    ASSERT_TRUE(sample::write(dir / "sample"));
    auto accounts = std::make_shared<testserver::Accounts>("Ayla");
    testserver::WorldOptions world = testserver::sample_options(true, false);
    world.twins_every = 1800ms;
    world.enter = {testserver::WORLD_MAP, 145, 127};
    auto server = sample::small_server(accounts, world);
    ASSERT_TRUE(server);
    for (int i = 1; i <= SHOTS; ++i) fs::remove(BUILD / ("twins-play-" + std::to_string(i) + ".png"));
    const support::Ran r = sample::run_client(sample::client_env(dir.path(), *server,
                                                                 {{"VORN_CHAR", "Ayla"},
                                                                  {"VORN_LOG", "debug"},  // the effects' lines checked are debug
                                                                  // what takes real time keeps pace with the client's clock
                                                                  {"VORN_FPS_CAP", "25"},
                                                                  {"VORN_INPUT", "4 over Rirevo's Hunger; 4.1 click"},
                                                                  {"VORN_SHOT", (BUILD / "twins-play.png").string()},
                                                                  {"VORN_SHOT_AT", "6"},
                                                                  {"VORN_SHOTS", std::to_string(SHOTS)},
                                                                  {"VORN_SHOT_GAP", "2.5"}}),
                                              BUILD / "twins-play.log");
    ASSERT_EQ(r.code, 0) << r.output;
    for (std::string_view name : {"Rirevo's Hunger", "Rirevo's Vigil"}) {
        EXPECT_TRUE(support::logged_in(r.output, TWIN_SUMMONED, name, any_text, any_text, any_text, any_text)) << name;
        EXPECT_TRUE(support::logged_in(r.output, TWIN_STRIKES, name, any_text, any_text, any_text, any_text, any_text,
                                       any_text)) << name;
        EXPECT_TRUE(support::logged_in(r.output, TWIN_DIES, name, any_text)) << name;
    }
    EXPECT_TRUE(support::logged_in(r.output, TWIN_CASTS, "Rirevo's Hunger", "Rirevo's Echo", 512)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, TWIN_CASTS, "Rirevo's Vigil", "Undying Pact", 512));
    EXPECT_TRUE(support::logged_in(r.output, TWIN_UNDYING_ON, testserver::TWIN_VIOLET.id));

    std::string counts;
    std::vector<std::size_t> glow;
    for (int i = 1; i <= SHOTS; ++i) {
        const auto bytes = vorn::read(BUILD / ("twins-play-" + std::to_string(i) + ".png"));
        ASSERT_TRUE(bytes) << i;
        const auto pic = vorn::decode_picture(*bytes);
        ASSERT_TRUE(pic) << i;
        std::size_t n = 0;
        for (std::size_t p = 0; p + 3 < pic->rgba.size(); p += 4) n += glowing(pic->rgba[p], pic->rgba[p + 1], pic->rgba[p + 2]);
        glow.push_back(n);
        counts += fmt::format(" {}:{}", i, n);
    }
    // While they fight their bodies, rings and flashes glow; between their fall and their return
    // (the world brings them back 26 s after they came) a picture holds none of it.
    bool went_quiet = false;
    for (std::size_t i = 1, loud = glow[0]; i < glow.size(); loud = std::max(loud, glow[i]), ++i)
        went_quiet |= loud > 2 * glow[i] + 500;
    EXPECT_TRUE(went_quiet) << "a quiet picture after a glowing one;" << counts;
}

}  // namespace
