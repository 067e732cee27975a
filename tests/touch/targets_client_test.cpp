// End to end in phone mode, the pads: a flick from the Target pad toward the Hound locks it,
// the Attack pad then swings at the Hound although the Bull Fighter stands nearer, a tap on
// the Ping pad pings the hero's own tile and a drag from it pings the ground where it ends. The pictures are kept as touch-targets-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include <fmt/format.h>

#include "logged.hpp"
#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/world.hpp"
#include "vocab/touch/layout.hpp"
#include "touch_hud/tab.hpp"
#include "vocab/hud/screen.hpp"
#include "engine/window/window.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace lt = logged::touch;

const fs::path BUILD = support::binary_dir();

TEST(TouchTargetsClient, AFlickLocksTheHoundTheAttackPadKeepsToItAndThePingPadPings) {
    support::TempDir dir{"vorn-touch-targets"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world;
    world.walk_every = 600s;  // the monsters stand where they came
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    // An 800 x 400 window. The first tap (on the hero, who stays) makes it a phone-sized touch
    // screen; the pads then stand at Target (764, 197) and Attack (706, 253). Seen from the
    // hero the Hound stands up the screen and the Bull Fighter, nearer, down and right. The
    // Attack pad is touched by its virtual point (711, 322), so the scripted cursor leaves the
    // cursor to the touch system. A tap on the bar's tab slides the bar away first: the
    // Ping pad then steps down under the Esc key, which comes in with the slide.
    engine::window::Window win;
    win.resolution = engine::window::WindowResolution::logical(800, 400);
    hud::Display d;
    d.touch_build = d.touch = true;
    const glm::vec2 tab_at = touch_hud::tab_centre(win, d);
    const std::string tab = fmt::format("{:.0f},{:.0f}", tab_at.x, tab_at.y);
    d.bar_slid = 1;
    const glm::vec2 ping = touch::spot_in({touch::Pad::Kind::Ping}, win, d);
    const std::string at = fmt::format("{:.0f},{:.0f}", ping.x, ping.y);
    const std::string input =
        "6 ptap 400,190; "
        "8 ptouch 764,197; 8.1 pdrag 764,185; 8.2 pdrag 764,160; 8.4 lift; "  // the flick up
        "10 touch 711,322; 11 lift; "                                          // the Attack pad
        "11.5 ptap " + tab + "; "                                              // the bar away
        "13 ptap " + at + "; "                                                 // the Ping pad
        "15 ptouch " + at + "; 15.1 pdrag 700,120; 15.2 pdrag 600,200; 15.4 lift";  // a ping dragged away
    const support::Ran r = sample::phone_run(dir.path(), *server, "touch-targets", input, {"16", 1});
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string_view out = r.output;
    const auto& bull = testserver::WORLD_DWELLERS[0];
    const auto& hound = testserver::WORLD_DWELLERS[1];

    const std::size_t locked = support::logged_line(out, lt::LOCKED, "monster", hound.id);
    ASSERT_NE(locked, std::string_view::npos) << "the flick locks the Hound\n" << out;
    const std::size_t swing = support::logged_line(out, lt::SWING, "attack", "swing", fmt::format("Some({})", hound.id));
    ASSERT_NE(swing, std::string_view::npos) << "the lock, not the nearer Bull Fighter, is the pad's foe\n" << out;
    EXPECT_GT(swing, locked);
    EXPECT_FALSE(support::logged_in(out, lt::SWING, "attack", "swing", fmt::format("Some({})", bull.id)));
    const bool attacked = std::ranges::any_of(server->received(), [&](const testserver::Bytes& f) {
        return f.size() >= 5 && f[0] == 0xC1 && f[2] == 0x11 && ((f[3] << 8 | f[4]) & 0x7FFF) == hound.id;
    });
    EXPECT_TRUE(attacked) << "the hero attacks the Hound\n" << out;

    EXPECT_TRUE(support::logged_in(out, lt::BAR, "down")) << out;
    EXPECT_TRUE(support::logged_in(out, lt::PINGED, "ping", "at the hero")) << out;
    EXPECT_TRUE(support::logged_in(out, lt::PING_PLACED, "[ping:")) << "the pings take the ping\n" << out;
    EXPECT_TRUE(support::logged_in(out, lt::PINGED, "ping", "dragged onto the ground")) << out;
    EXPECT_EQ(support::logged_line(out, lt::PING_NOTHING), std::string_view::npos) << out;
}

}  // namespace
