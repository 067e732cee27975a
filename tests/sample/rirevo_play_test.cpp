// A player meets Rirevo on the sample world: the built client, whose player clicks on him once,
// against the small world where he attacks the hero every two seconds. His attacks show their
// phoenixes, dragon heads and water jets, and when the hero's blows have brought him down he
// bursts, breaks apart into the sea and his ghost rises. The log and the pictures stay in the build
// folder as rirevo-play.log and rirevo-play-<n>.png.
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
#include "support/sandbox/slack.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/rirevo_world.hpp"
#include "support/server/sample_options.hpp"
#include "support/server/world.hpp"
#include "tests/effects/logged.hpp"
#include "vorn/files.hpp"
#include "vorn/texture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace logged::effects;

const fs::path BUILD = support::binary_dir();

constexpr int SHOTS = 16;

bool bright(int r, int g, int b) { return r > 235 && g > 225 && b > 180; }
bool black(int r, int g, int b) { return r < 16 && g < 16 && b < 16; }

template <class F>
std::size_t count(const vorn::Texture& t, F is) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 3 < t.rgba.size(); i += 4) n += is(int(t.rgba[i]), int(t.rgba[i + 1]), int(t.rgba[i + 2]));
    return n;
}

std::optional<vorn::Texture> picture(const fs::path& path) {
    auto bytes = vorn::read(path);
    if (!bytes) return std::nullopt;
    return vorn::decode_picture(*bytes);
}

TEST(RirevoPlay, TheHeroMeetsRirevoSeesHisAttacksAndFightsHimDownIntoTheSea) {
    support::TempDir dir("vorn-rirevo");
    ASSERT_TRUE(sample::write(dir / "sample"));
    auto accounts = std::make_shared<testserver::Accounts>("Ayla");
    testserver::WorldOptions world = testserver::sample_options(true, false);
    world.rirevo_every = 2s;
    auto server = sample::small_server(accounts, world);
    ASSERT_TRUE(server);
    for (int i = 1; i <= SHOTS; ++i) fs::remove(BUILD / ("rirevo-play-" + std::to_string(i) + ".png"));
    const support::Ran r =
        sample::run_client(sample::client_env(dir.path(), *server,
                                              {{"VORN_CHAR", "Ayla"},
                                               {"VORN_LOG", "debug"},  // the effects' lines checked are debug
                                               // Clicked again later: on a loaded machine the first click may land
                                               // as he steps aside, and the hero would never fight him.
                                               {"VORN_INPUT",
                                                "7 over Illusion of Rirevo; 7.1 click; 11 over Illusion of Rirevo; "
                                                "11.1 click; 15 over Illusion of Rirevo; 15.1 click"},
                                               {"VORN_SHOT", (BUILD / "rirevo-play.png").string()},
                                               {"VORN_SHOT_AT", "8"},
                                               {"VORN_SHOTS", std::to_string(SHOTS)},
                                               {"VORN_SHOT_GAP", "1.5"}}),
                           BUILD / "rirevo-play.log");
    ASSERT_EQ(r.code, 0) << r.output;
    const std::size_t hits = std::ranges::count_if(server->received(), [](const testserver::Bytes& f) {
        return f.size() >= 5 && f[2] == 0x11 && (((f[3] << 8) | f[4]) & 0x7FFF) == testserver::RIREVO_BOSS.id;
    });
    EXPECT_GE(hits, 6u) << "the hero's own blows bring him down";
    EXPECT_TRUE(support::logged_in(r.output, RIREVO_PHOENIXES, 275, support::any_text, support::any_text)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, RIREVO_HEADS, 275, support::any_text, support::any_text));
    EXPECT_TRUE(support::logged_in(r.output, RIREVO_JETS, 275, support::any_text));
    EXPECT_TRUE(support::logged_in(r.output, RIREVO_DRAGONS, support::any_text));
    EXPECT_TRUE(support::logged_in(r.output, RIREVO_STAFF_GONE));
    EXPECT_TRUE(support::logged_in(r.output, RIREVO_BURSTS, support::any_text));
    EXPECT_TRUE(support::logged_in(r.output, RIREVO_BREAKS, support::any_text));
    EXPECT_TRUE(support::logged_in(r.output, RIREVO_PART_LANDS, support::any_text, support::any_text, support::any_text,
                                   support::any_text));
    EXPECT_TRUE(support::logged_in(r.output, RIREVO_GHOST_DARK, 1));
    EXPECT_TRUE(support::logged_in(r.output, RIREVO_GHOST_GOES, support::any_text, support::any_text, support::any_text));

    // The pictures: his attacks light the scene up around him; once he broke apart his ghost
    // stands there as a black silhouette, which nothing else in the sample is.
    std::vector<std::pair<std::size_t, std::size_t>> seen;  // (bright, black) per picture
    std::string counts;
    for (int i = 1; i <= SHOTS; ++i) {
        const auto pic = picture(BUILD / ("rirevo-play-" + std::to_string(i) + ".png"));
        ASSERT_TRUE(pic) << i;
        seen.emplace_back(count(*pic, bright), count(*pic, black));
        counts += fmt::format(" {}:{}/{}", i, seen.back().first, seen.back().second);
    }
    const auto ghost = std::ranges::find_if(seen, [](const auto& s) { return s.second > 3000; });
    ASSERT_NE(ghost, seen.end()) << "his ghost in some picture;" << counts;
    EXPECT_LT(seen.front().second, 300u) << "no ghost before he dies;" << counts;
    // The sample's yellow figures are bright too: his effects at least double the quietest picture.
    const std::size_t quietest = std::ranges::min(seen, {}, &std::pair<std::size_t, std::size_t>::first).first;
    EXPECT_TRUE(std::any_of(seen.begin(), ghost, [&](const auto& s) { return s.first > 2 * quietest; }))
        << "his attacks glow before he dies;" << counts;
}

}  // namespace
