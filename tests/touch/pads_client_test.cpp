// End to end in phone mode: once a finger has touched the sample world the built client draws
// the eleven pads from its built-in touch pictures, the game data holding none (the slot pads
// with the sample's round skill pictures), and a finger dragged on open ground shows the move stick. The pictures stay as touch-pads-1.png (the pads) and touch-pads-2.png (the
// stick held) in the build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "logged.hpp"
#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/world.hpp"
#include "vorn/files.hpp"
#include "vorn/texture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace lt = logged::touch;

const fs::path BUILD = support::binary_dir();

struct Px {
    int r, g, b;
};
Px at(const vorn::Texture& t, int x, int y) {
    const std::uint8_t* p = &t.rgba[(std::size_t(y) * t.width + std::size_t(x)) * 4];
    return {p[0], p[1], p[2]};
}

TEST(TouchPadsClient, AFingerBringsTheElevenPadsAndADragShowsTheStick) {
    support::TempDir dir{"vorn-touch-pads"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    ASSERT_FALSE(fs::exists(dir / "sample/hd/Touch")) << "the game data has no touch pictures";
    testserver::WorldOptions world;
    world.walk_every = 600s;
    // Ayla's stored skill bar: skills 1, 3 and 17 on the bar, 3 and 17 on the first two touch
    // slots (bar slots 5 and 6), main skill 1.
    ASSERT_TRUE(world.bars->store("Ayla", testserver::SkillBars::make({1, 3, 17, 0xFFFF, 0xFFFF, 3, 17, 0xFFFF, 0xFFFF}, 1)));
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    // An 800 x 400 window: a phone-sized screen (layout scale 400 / 402). The tap lands in the
    // middle of open ground; the drag walks 60 px to the right and is held over the second shot.
    const std::string input = "6 ptap 400,150; 10 ptouch 300,250; 10.1 pdrag 330,250; 10.2 pdrag 380,250; 12.5 lift";
    for (int i = 1; i <= 2; ++i) fs::remove(BUILD / ("touch-pads-" + std::to_string(i) + ".png"));
    const support::Ran r = sample::phone_run(dir.path(), *server, "touch-pads", input, {"8", 2, "3.5"});
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, lt::PICTURES, 47)) << r.output;
    // At s = 400 / 402 on the first frame, before the phone's main bar has risen.
    EXPECT_TRUE(support::logged_in(r.output, lt::LAYOUT, 646, 323, 764, 218, 15, 12)) << r.output;

    const auto read = [](const fs::path& p) {
        auto bytes = vorn::read(p);
        return bytes ? vorn::decode_picture(*bytes) : std::nullopt;
    };
    const std::optional<vorn::Texture> pads = read(BUILD / "touch-pads-1.png");
    const std::optional<vorn::Texture> stick = read(BUILD / "touch-pads-2.png");
    ASSERT_TRUE(pads && stick);
    // The Pick pad at (646, 302), radius 22 under the risen bar: a near-black face round the
    // hand, with a gold rim.
    const Px face = at(*pads, 646 + 15, 302);
    const Px beside = at(*pads, 600, 302);
    EXPECT_LT(2 * (face.r + face.g + face.b), beside.r + beside.g + beside.b)
        << "the face darkens the ground: " << face.r << "," << face.g << "," << face.b;
    const Px rim = at(*pads, 646 + 20, 302);
    EXPECT_GT(rim.r, rim.b + 60) << "a gold rim: " << rim.r << "," << rim.g << "," << rim.b;
    // Slot pad 0 at (629, 199) shows skill 3 from the sample's round sheet: a green disc.
    const Px round = at(*pads, 637, 207);
    EXPECT_GT(round.g, round.r + 30) << "round skill 3: " << round.r << "," << round.g << "," << round.b;
    EXPECT_TRUE(support::logged_in(r.output, lt::ROUND_SHEET)) << r.output;
    // The stick: the knob sits on the finger 60 px right of where it came down (within the
    // ring's 46 px: held at its edge), a dark disc with a gold border.
    const Px knob = at(*stick, 300 + 46, 250);
    const Px ground = at(*pads, 300 + 46, 250);
    EXPECT_LT(knob.r + knob.g + knob.b, ground.r + ground.g + ground.b) << "the knob darkens the ground under it";
}

}  // namespace
