// End to end in phone mode: the built client on the sample folder against the test server's
// small world, driven by scripted fingers. A tap on the ground walks the hero there, a double
// tap on the Hound attacks it, a finger dragged away from its start becomes the move stick and
// walks the hero while it is held, and two fingers drawn together zoom the camera out. The
// pictures are kept as touch-client-*.png in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "logged.hpp"
#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/world.hpp"
#include "tests/player/logged.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace lt = logged::touch;
namespace lp = logged::player;

const fs::path BUILD = support::binary_dir();

// The output from the line after `line` on.
std::string_view after(std::string_view output, std::size_t line) {
    std::size_t at = 0;
    for (std::size_t n = 0; n <= line && at != std::string_view::npos; ++n) {
        at = output.find('\n', at);
        if (at != std::string_view::npos) ++at;
    }
    return at == std::string_view::npos ? std::string_view{} : output.substr(at);
}

TEST(TouchClient, TapWalksDoubleTapAttacksTheStickWalksAndAPinchZoomsOut) {
    support::TempDir dir{"vorn-touch"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world;
    world.walk_every = 600s;  // the Hound stands where it came
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    // An 800 x 400 window: a phone-sized screen once a finger has touched it.
    const std::string input =
        "6 ptap 600,120; "                                           // the tap: walk there
        "10 over Hound; 10.2 tap; 10.4 tap; "                        // the double tap on the Hound
        "14 ptouch 300,300; 14.1 pdrag 330,300; 14.2 pdrag 345,300; 16.5 lift; "  // the stick, held 2 s
        "19 ptouch 250,150; 19.1 ptouch2 560,150; 19.2 pdrag2 520,150; 19.3 pdrag2 480,150; "
        "19.4 pdrag2 450,150; 19.6 lift2; 19.7 lift";                // the pinch, 110 px closer
    const support::Ran r = sample::phone_run(dir.path(), *server, "touch-client", input, {"5", 4, "5"});
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string_view out = r.output;

    // The tap: the finger, then a walk.
    const std::size_t tap = support::logged_line(out, lt::FINGER, 0, 600, 120);
    ASSERT_NE(tap, std::string_view::npos) << out;
    EXPECT_TRUE(support::logged_in(after(out, tap), lp::WALK_TO)) << "the tap walks the hero\n" << out;

    // The double tap: an attack request at the Hound (C1 07 11, its id big-endian).
    const auto& hound = testserver::WORLD_DWELLERS[1];
    const bool attacked = std::ranges::any_of(server->received(), [&](const testserver::Bytes& f) {
        return f.size() >= 5 && f[0] == 0xC1 && f[2] == 0x11 && ((f[3] << 8 | f[4]) & 0x7FFF) == hound.id;
    });
    EXPECT_TRUE(attacked) << "the double tap attacks the Hound\n" << out;

    // The stick: pulled 30 px to the right, then the hero walks while it is held.
    const std::size_t stick = support::logged_line(out, lt::STICK, 30, 0);
    ASSERT_NE(stick, std::string_view::npos) << out;
    EXPECT_TRUE(support::logged_in(after(out, stick), lp::WALK_TO)) << "the stick walks the hero\n" << out;

    // The pinch: after the first 40 px, 13 px a wheel line; the camera starts at the phone's
    // nearest 1100 and three lines take it 120 units out.
    const std::size_t pinch = support::logged_line(out, lt::FINGER, 1, 560, 150);
    ASSERT_NE(pinch, std::string_view::npos) << out;
    EXPECT_TRUE(support::logged_in(after(out, pinch), lp::WHEEL, "-3.00", 1100, 1220)) << "the pinch zooms\n" << out;
}

}  // namespace
