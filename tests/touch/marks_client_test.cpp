// End to end in phone mode, the marks the touch scheme draws: a flick from the Target pad
// locks the Hound and a gold mark lies on the ground under it; a drag from the Ping pad
// carries a pin above the finger; with tap-inspects on, a tap on a potion in the open bag
// brings its two verb pads beside the windows. The pictures stay as touch-marks-*.png and
// touch-verbs-1.png in the build folder.
#include <gtest/gtest.h>

#include <chrono>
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
#include "touch/layout.hpp"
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
    const glm::vec2 held = ping + glm::vec2{-160, -90};
    const std::string input =
        "6 ptap 400,190; "
        "8 ptouch 764,197; 8.1 pdrag 764,185; 8.2 pdrag 764,160; 8.4 lift; "  // the flick up
        "10.5 ptouch " + point(ping) + "; 10.7 pdrag " + point(ping + glm::vec2{-80, -45}) + "; 10.9 pdrag " +
        point(held) + "; 12.5 lift";
    for (int i = 1; i <= 3; ++i) fs::remove(BUILD / ("touch-marks-" + std::to_string(i) + ".png"));
    const support::Ran r = support::run_logged({(BUILD / "vorn-client").string()},
                                               sample::client_env(dir.path(), *server,
                                                                  {{"VORN_PHONE", "1"},
                                                                   {"VORN_SIZE", "800x400"},
                                                                   {"VORN_FPS_CAP", "25"},
                                                                   {"VORN_INPUT", input},
                                                                   {"VORN_SHOT", (BUILD / "touch-marks.png").string()},
                                                                   {"VORN_SHOT_AT", "7.5"},
                                                                   {"VORN_SHOTS", "3"},
                                                                   {"VORN_SHOT_GAP", "2"}}),
                                               BUILD / "touch-marks.log", 240s);
    ASSERT_EQ(r.code, 0) << r.output;
    const auto& hound = testserver::WORLD_DWELLERS[1];
    ASSERT_TRUE(support::logged_in(r.output, lt::LOCKED, "monster", hound.id)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lt::PINGED, "ping", "dragged onto the ground")) << r.output;

    const auto before = picture(BUILD / "touch-marks-1.png");
    const auto locked = picture(BUILD / "touch-marks-2.png");
    const auto pinning = picture(BUILD / "touch-marks-3.png");
    ASSERT_TRUE(before && locked && pinning);
    // The mark: new gold on the ground left of the pad column (the Target pad's own lock
    // tint stands right of x 700).
    const int gold = count(*locked, *before, 0, 0, 700, 400, new_gold);
    EXPECT_GT(gold, 60) << "the lock mark's ring and arrowheads";
    EXPECT_LT(gold, 6000) << "a mark, not a gold screen";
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

}  // namespace
