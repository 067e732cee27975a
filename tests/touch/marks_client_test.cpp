// End to end in phone mode, the marks the touch scheme draws: a flick from the Target pad
// locks the Hound and a gold mark lies on the ground under it; a drag from the Ping pad
// carries a pin above the finger; with tap-inspects on, a tap on a potion in the open bag
// brings its two verb pads beside the windows. The pictures stay as touch-marks-*.png and
// touch-verbs.png in the build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "engine/window/window.hpp"
#include "logged.hpp"
#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/world.hpp"
#include "vocab/touch/layout.hpp"
#include "vocab/hud/display.hpp"
#include "vorn/files.hpp"
#include "vorn/texture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace lt = logged::touch;

const fs::path BUILD = support::binary_dir();

std::optional<vorn::Texture> picture(const fs::path& p) {
    auto bytes = vorn::read(p);
    return bytes ? vorn::decode_picture(*bytes) : std::nullopt;
}

// Pixels in the box that `hit` takes, given this shot's and the earlier shot's colours.
template <class F>
int count(const vorn::Texture& now, const vorn::Texture& before, int x0, int y0, int x1, int y1, F hit) {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, int(now.height)); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, int(now.width)); ++x) {
            const std::size_t i = (std::size_t(y) * now.width + std::size_t(x)) * 4;
            n += hit(&now.rgba[i], &before.rgba[i]);
        }
    return n;
}

// Gold that was not there before: warm, bright, and much redder than it was.
bool new_gold(const std::uint8_t* p, const std::uint8_t* was) {
    return p[0] > 150 && p[0] > p[2] + 60 && p[1] > p[2] && p[0] > was[0] + 40;
}

engine::window::Window phone_window() {
    engine::window::Window win;
    win.resolution = engine::window::WindowResolution::logical(800, 400);
    return win;
}

// Line `n` of the output.
std::string line_of(std::string_view out, std::size_t n) {
    std::size_t at = 0;
    for (; n > 0 && at != std::string_view::npos; --n) at = out.find('\n', at) == std::string_view::npos ? std::string_view::npos : out.find('\n', at) + 1;
    if (at == std::string_view::npos) return {};
    return std::string(out.substr(at, out.find('\n', at) - at));
}

std::string point(glm::vec2 p) { return fmt::format("{:.0f},{:.0f}", p.x, p.y); }

TEST(TouchMarksClient, TheLockedHoundIsMarkedOnTheGroundAndAPingDragCarriesAPin) {
    support::TempDir dir{"vorn-touch-marks"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world;
    world.walk_every = 600s;  // the monsters stand where they came
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    // An 800 x 400 window; the first tap (on the hero) makes it a phone-sized touch screen with
    // the Target pad at (764, 197); the Hound stands up the screen from the hero. The shots:
    // 1 before the lock, 2 with the lock, 3 while a finger drags from the Ping pad.
    hud::Display d;
    d.touch_build = d.touch = true;
    const glm::vec2 ping = touch::spot_in({touch::Pad::Kind::Ping}, phone_window(), d);
    const glm::vec2 held = ping + glm::vec2{-200, 130};
    // After the second shot the scripted pointer goes over the Hound, which logs where it stands.
    const std::string input =
        "6 ptap 400,190; "
        "8 ptouch 764,197; 8.1 pdrag 764,185; 8.2 pdrag 764,160; 8.4 lift; "  // the flick up
        "9.6 over Hound; "
        "10.5 ptouch " + point(ping) + "; 10.7 pdrag " + point(ping + glm::vec2{-100, 65}) + "; 10.9 pdrag " +
        point(held) + "; 12.5 lift";
    for (int i = 1; i <= 3; ++i) fs::remove(BUILD / ("touch-marks-" + std::to_string(i) + ".png"));
    const support::Ran r = sample::phone_run(dir.path(), *server, "touch-marks", input, {"7.5", 3, "2"});
    ASSERT_EQ(r.code, 0) << r.output;
    const auto& hound = testserver::WORLD_DWELLERS[1];
    ASSERT_TRUE(support::logged_in(r.output, lt::LOCKED, "monster", hound.id)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lt::PINGED, "ping", "dragged onto the ground")) << r.output;

    const auto before = picture(BUILD / "touch-marks-1.png");
    const auto locked = picture(BUILD / "touch-marks-2.png");
    const auto pinning = picture(BUILD / "touch-marks-3.png");
    ASSERT_TRUE(before && locked && pinning);
    // The mark: new gold on the ground round the Hound's feet (its point 60 units above them).
    const std::size_t over = support::logged_line(r.output, lt::OVER, "Hound", hound.id);
    ASSERT_NE(over, std::string_view::npos) << r.output;
    const std::string line = line_of(r.output, over);
    const std::size_t said = line.find("input: over");
    int hx = 0, hy = 0;
    ASSERT_NE(said, std::string::npos) << line;
    ASSERT_EQ(std::sscanf(line.c_str() + said, "input: over Hound (%*d) at %d,%d px", &hx, &hy), 2) << line;
    const int gold = count(*locked, *before, hx - 45, hy - 30, hx + 45, hy + 50, new_gold);
    EXPECT_GT(gold, 40) << "the lock mark's ring and arrowheads round " << hx << "," << hy;
    // Flickering lamps and sparks add a little gold here and there; the mark packs it densely.
    const int elsewhere = count(*locked, *before, 0, 0, 700, 400, new_gold) - gold;
    EXPECT_GT(gold * (700 * 400 - 90 * 80), 5 * elsewhere * (90 * 80)) << "the gold is under the Hound, not strewn about";
    // The pin: 34 x 34 with its foot 16 px above the finger, in the pin's warm tint.
    const int x0 = int(held.x) - 17, y0 = int(held.y) - 50;
    const auto warm = [](const std::uint8_t* p, const std::uint8_t*) {
        return p[0] > 200 && p[1] > 160 && p[0] > p[2] + 40;
    };
    const int pin = count(*pinning, *before, x0, y0, x0 + 34, y0 + 34, warm);
    const int none = count(*before, *before, x0, y0, x0 + 34, y0 + 34, warm);
    EXPECT_GT(pin, 20) << "the pin above the finger";
    EXPECT_GT(pin, 4 * none + 10) << "warmer than the ground there was";
}

TEST(TouchMarksClient, WithTapInspectsATapOnABagItemBringsItsTwoVerbPads) {
    support::TempDir dir{"vorn-touch-verbs"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), testserver::WorldOptions{});
    ASSERT_TRUE(server);
    // The bag opens at start (on a phone the character and the bag fill the right of the
    // screen); the first tap lands on open ground, the second on the first bag cell, which
    // holds the large healing potions.
    const std::string input = "6 ptap 200,190; 8 ptap 545,50";
    fs::remove(BUILD / "touch-verbs.png");
    const support::Ran r = sample::run_client(sample::client_env(dir.path(), *server,
                                                                 {{"VORN_PHONE", "1"},
                                                                  {"VORN_SIZE", "800x400"},
                                                                  {"VORN_FPS_CAP", "25"},
                                                                  {"VORN_OPEN", "inv"},
                                                                  {"VORN_TAP_INSPECTS", "1"},
                                                                  {"VORN_INPUT", input},
                                                                  {"VORN_SHOT", (BUILD / "touch-verbs.png").string()},
                                                                  {"VORN_SHOT_AT", "9.5"},
                                                                  {"VORN_SHOTS", "1"}}),
                                              BUILD / "touch-verbs.log");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lt::INSPECTS)) << r.output;
    EXPECT_FALSE(support::logged_in(r.output, lt::VERB_PAD)) << "nothing tapped the pads";
    const auto shot = picture(BUILD / "touch-verbs.png");
    ASSERT_TRUE(shot);
    // The virtual screen ends at x 650 here, leaving a strip of 150 px: both pads stand in its
    // middle, x 725, the first at 400 x 0.2 + 26 and the second 62 px lower, each a dark face
    // with a gold rim about 25 px out.
    for (const int y : {106, 168}) {
        int rim = 0;
        for (int k = 0; k < 72; ++k) {
            const double a = k * std::numbers::pi / 36;
            const int x = int(std::lround(725 + 25 * std::cos(a))), yy = int(std::lround(y + 25 * std::sin(a)));
            const std::uint8_t* p = &shot->rgba[(std::size_t(yy) * shot->width + std::size_t(x)) * 4];
            rim += p[0] > 150 && p[0] > p[2] + 60;
        }
        EXPECT_GT(rim, 50) << "the gold rim of the pad at y " << y;
    }
}

}  // namespace
