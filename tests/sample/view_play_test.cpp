// The busy start of the sample world pictured every tenth of a second, as a player watches it:
// Rosk's aqua beam crosses the view beside the hero as a line of light, never as a band across
// the middle of the view, and the shadow by the start sparkles on its bones without leaving
// black blobs. Logs and pictures stay in the build folder as view-play-<test>.log and
// view-play-<test>-<n>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/play_kit.hpp"
#include "support/server/sample_options.hpp"
#include "support/server/world.hpp"
#include "vorn/files.hpp"
#include "vorn/texture.hpp"

namespace {

namespace fs = std::filesystem;
using sample::test_name;

const fs::path BUILD = support::binary_dir();

bool near_white(const std::uint8_t* p) { return p[0] >= 235 && p[1] >= 235 && p[2] >= 235; }
bool near_black(const std::uint8_t* p) { return p[0] <= 22 && p[1] <= 22 && p[2] <= 22; }

std::optional<vorn::Texture> picture(const std::string& name, int n) {
    const auto bytes = vorn::read(BUILD / fmt::format("{}-{}.png", name, n));
    if (!bytes) return std::nullopt;
    return vorn::decode_picture(*bytes);
}

// The rows of the world's view (below the top tenth, above the bottom bar at 429 of 480) in
// which a run of pixels that `hit` takes spans more than a quarter of the width.
template <class F>
int band_rows(const vorn::Texture& t, F hit) {
    const auto y0 = t.height / 10, y1 = t.height * 429 / 480;
    int rows = 0;
    for (std::uint32_t y = y0; y < y1; ++y) {
        std::uint32_t run = 0, longest = 0;
        for (std::uint32_t x = 0; x < t.width; ++x) {
            run = hit(&t.rgba[(std::size_t(y) * t.width + x) * 4]) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        rows += longest > t.width / 4;
    }
    return rows;
}

// Pixels of the world's view that `hit` takes.
template <class F>
std::size_t view_pixels(const vorn::Texture& t, F hit) {
    std::size_t n = 0;
    for (std::uint32_t y = t.height / 10; y < t.height * 429 / 480; ++y)
        for (std::uint32_t x = 0; x < t.width; ++x) n += hit(&t.rgba[(std::size_t(y) * t.width + x) * 4]);
    return n;
}

// For each log line that holds `text`, how many pictures were written before it.
std::vector<int> shots_before(const std::string& out, const std::string& text) {
    std::istringstream in(out);
    std::vector<int> found;
    int shots = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find(text) != std::string::npos) found.push_back(shots);
        shots += line.find("dev: screenshot written") != std::string::npos;
    }
    return found;
}

// Standing at the start, Rosk casts his skills in turn beside the hero; his aqua beam (12) runs
// a thousand units past the hero for 20 ticks. No picture while it lives holds a band of near-
// white or near-black rows across the view that the pictures before and after it do not hold.
TEST(ViewPlay, TheAquaBeamCrossesTheViewAsALineNotABand) {
    const std::string name = "view-play-" + test_name();
    constexpr int SHOTS = 40, AFTER = 12;  // the beam is gone 8 pictures after it came
    // The world casts by the client's clock (timeline.hpp): his beam, the sixth cast, comes
    // about 16.5 s in, and four seconds of pictures from 14.5 s hold it with room on both sides.
    const support::Ran r = sample::play_input(name, testserver::sample_options(false, false), "", {"14.5", SHOTS, "0.1"},
                                              {{"VORN_LOG", "debug"}});  // the beam's line is debug
    ASSERT_EQ(r.code, 0) << r.output;
    // A beam with pictures on both sides.
    const auto borns = shots_before(r.output, fmt::format("effects: {}'s 12 born", testserver::WORLD_PLAYER_ID));
    const auto before = std::ranges::find_if(borns, [](int n) { return n >= 1 && n + AFTER <= SHOTS; });
    ASSERT_NE(before, borns.end()) << "the beam came while the pictures were taken";
    const auto first = picture(name, *before), last = picture(name, *before + AFTER);
    ASSERT_TRUE(first && last);
    for (const auto& [what, hit] : {std::pair{"near-white", &near_white}, std::pair{"near-black", &near_black}}) {
        const int usual = std::max(band_rows(*first, hit), band_rows(*last, hit));
        for (int n = *before + 1; n < *before + AFTER; ++n) {
            const auto pic = picture(name, n);
            ASSERT_TRUE(pic) << n;
            EXPECT_LE(band_rows(*pic, hit), usual + 8) << "picture " << n << ": a " << what << " band across the view";
        }
    }
}

// A click walks the hero three tiles east, where the shadow stands in the middle of the view:
// its bones sparkle white, and nothing of the view is a black blob.
TEST(ViewPlay, TheShadowsBonesSparkleWithoutBlackBlobs) {
    const std::string name = "view-play-" + test_name();
    constexpr int SHOTS = 4;
    const support::Ran r =
        sample::play_input(name, testserver::sample_options(false, false), "3 click 356,400", {"6", SHOTS, "0.5"});
    ASSERT_EQ(r.code, 0) << r.output;
    for (int n = 1; n <= SHOTS; ++n) {
        const auto pic = picture(name, n);
        ASSERT_TRUE(pic) << n;
        EXPECT_LT(view_pixels(*pic, &near_black), 150u) << "picture " << n << ": black blobs in the view";
    }
}

// The developer switch that says where named players stand: Rosk stands beside the hero at the
// start, so he is on the screen, not behind the camera (it took his map position for the
// camera's space once and put everyone behind it).
TEST(ViewPlay, TheScreenReportFindsRoskBesideTheHero) {
    const std::string name = "view-play-" + test_name();
    const support::Ran r = sample::play_input(name, testserver::sample_options(false, false), "", {"5", 1, "0.5"},
                                              {{"VORN_SCREEN_OF", "Rosk"}});
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("player_info: \"Rosk\" on screen at"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("player_info: \"Rosk\" not on screen"), std::string::npos) << r.output;
}

}  // namespace
