// The game windows on the sample world, the built client driven by scripted clicks and keys:
// a window opened during a trade stands where it hides neither the trade nor the bag, and
// windows stack in the order they were opened. Logs and pictures stay in the build folder as
// windows-play-<test>.log and .png.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/cards_world.hpp"
#include "support/server/sample_options.hpp"
#include "support/server/world.hpp"
#include "vorn/files.hpp"
#include "vorn/texture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path BUILD = support::binary_dir();

bool logged(const std::string& out, const std::string& pattern) {
    std::istringstream in(out);
    const std::regex re(pattern);
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, re)) return true;
    return false;
}

std::string test_name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// Pixels of the screenshot inside the box (screen pixels, 1024 x 768) that `hit` takes.
template <class F>
std::size_t pixels(const fs::path& png, int x0, int y0, int x1, int y1, F hit) {
    const auto bytes = vorn::read(png);
    if (!bytes) return 0;
    const auto pic = vorn::decode_picture(*bytes);
    if (!pic) return 0;
    std::size_t n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, int(pic->height)); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, int(pic->width)); ++x) {
            const std::uint8_t* px = &pic->rgba[(std::size_t(y) * pic->width + std::size_t(x)) * 4];
            n += hit(px[0], px[1], px[2]);
        }
    return n;
}

support::Ran play(const std::string& name, testserver::WorldOptions world, const std::string& input, std::string_view shot_at) {
    support::TempDir dir("vorn-windows-play");
    EXPECT_TRUE(sample::write(dir / "sample"));
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), std::move(world));
    if (!server) return {};
    for (const char* n : {"-1.png", "-2.png"}) fs::remove(BUILD / (name + n));
    return support::run_logged({(BUILD / "vorn-client").string()},
                               sample::client_env(dir.path(), *server,
                                                  {{"VORN_CHAR", "Ayla"},
                                                   {"VORN_FPS_CAP", "25"},
                                                   {"VORN_INPUT", input},
                                                   {"VORN_SHOT", (BUILD / (name + ".png")).string()},
                                                   {"VORN_SHOT_AT", std::string(shot_at)},
                                                   {"VORN_SHOTS", "2"},
                                                   {"VORN_SHOT_GAP", "1.5"}}),
                               BUILD / (name + ".log"), 240s);
}

TEST(WindowsPlay, TheFriendWindowOpenedDuringATradeLeavesTheAcceptButtonFree) {
    testserver::WorldOptions world = testserver::sample_options(true, false);
    world.trade_after = 2s;
    world.script.push_back({1s, testserver::level_up_frame(testserver::DUEL_LEVEL)});  // friends come at level 6
    const std::string name = "windows-play-" + test_name();
    // OK on the trade request, the bar's F button for the friend window, then a click on the hero's accept.
    const support::Ran r = play(name, world, "7 click 262,182; 9 click 592,449; 10 move 422,404; 11.5 click 422,404", "10.5");
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(logged(r.output, R"(audio: windows \{.*"friends")")) << "F opened the friend window\n" << r.output;
    // Before the click: the hero's accept button (dark red, screen 646-704 x 624-670) shows.
    const std::size_t red = pixels(BUILD / (name + "-1.png"), 646, 624, 704, 670,
                                   [](int r, int g, int b) { return r > g + 40 && r > b + 40; });
    EXPECT_GT(red, 58u * 46u / 2) << "the accept button is not hidden by the friend window";
    EXPECT_TRUE(logged(r.output, "trade: accept true")) << "the click reached the trade's accept button\n" << r.output;
}

}  // namespace
