// End to end in phone mode, the skill slot pads: Whirl dragged away from its slot pad is aimed
// and cast while the finger holds it (the server sees the cast) and stopped by the lift; then
// with the skill list open for the empty third slot, the first slot is held and carried onto
// the second, and the two pads' pictures change places. The pictures stay as
// touch-skills-1.png (the aim while dragging), -2.png (before the carry) and -3.png (after).
#include <gtest/gtest.h>

#include <algorithm>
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
#include "vocab/touch/layout.hpp"
#include "vocab/hud/display.hpp"
#include "vorn/files.hpp"
#include "vorn/texture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace lt = logged::touch;

const fs::path BUILD = support::binary_dir();
constexpr std::uint16_t WHIRL = 8;  // a sweep in the sample's skill book

struct Px {
    int r, g, b;
};
Px at(const vorn::Texture& t, glm::vec2 p) {
    const std::uint8_t* q = &t.rgba[(std::size_t(p.y) * t.width + std::size_t(p.x)) * 4];
    return {q[0], q[1], q[2]};
}

// Ayla's stored bar: 1, 3 and Whirl on the desktop bar, 3 and Whirl on the first two touch
// slots (bar slots 5 and 6), the third empty; main skill 1.
std::vector<std::uint8_t> stored_bar() {
    return testserver::SkillBars::make({1, 3, WHIRL, 0xFFFF, 0xFFFF, 3, WHIRL, 0xFFFF, 0xFFFF}, 1);
}

std::string xy(glm::vec2 p) { return fmt::format("{:.0f},{:.0f}", p.x, p.y); }

TEST(TouchSkillPadsClient, ADraggedSlotSkillIsCastAndACarriedSlotSwapsWithAnother) {
    support::TempDir dir{"vorn-touch-skills"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world;
    world.walk_every = 600s;
    ASSERT_TRUE(world.bars->store("Ayla", stored_bar()));
    // The hero learns Whirl besides the world's three skills.
    const testserver::Known known[] = {{0, 1}, {1, 3}, {2, 17}, {3, WHIRL}};
    world.script.push_back({500ms, testserver::skill_list_frame(known)});
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);

    // An 800 x 400 window, a phone-sized touch screen once the first tap has landed.
    engine::window::Window win;
    win.resolution = engine::window::WindowResolution::logical(800, 400);
    hud::Display d;
    d.touch_build = d.touch = true;
    const glm::vec2 slot0 = touch::spot_in({touch::Pad::Kind::Slot, 0}, win, d);
    const glm::vec2 slot1 = touch::spot_in({touch::Pad::Kind::Slot, 1}, win, d);
    const glm::vec2 slot2 = touch::spot_in({touch::Pad::Kind::Slot, 2}, win, d);
    const std::string input =
        "6 ptap 400,150; "
        // Whirl from slot pad 1, dragged left and down and held there over the first shot.
        "8 ptouch " + xy(slot1) + "; 8.1 pdrag " + xy(slot1 + glm::vec2{-30, 10}) + "; 8.2 pdrag " +
        xy(slot1 + glm::vec2{-90, 40}) + "; 9.6 lift; "
        // The empty third slot opens the skill list for it.
        "11 ptap " + xy(slot2) + "; "
        // Slot 0 held, then carried onto slot 1.
        "12.5 ptouch " + xy(slot0) + "; 13.2 pdrag " + xy((slot0 + slot1) / 2.0f) + "; 13.3 pdrag " + xy(slot1) +
        "; 13.5 lift";
    for (int i = 1; i <= 3; ++i) fs::remove(BUILD / ("touch-skills-" + std::to_string(i) + ".png"));
    const support::Ran r = sample::phone_run(dir.path(), *server, "touch-skills", input, {"9", 3, "3"});
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string_view out = r.output;

    EXPECT_TRUE(support::logged_in(out, lt::AIM_STARTS)) << out;
    EXPECT_TRUE(support::logged_in(out, lt::AIM_STOPPED)) << out;
    const bool cast = std::ranges::any_of(server->received(), [](const testserver::Bytes& f) {
        return f.size() >= 7 && f[0] == 0xC3 && (f[2] == 0x19 || f[2] == 0x1E) && (f[3] << 8 | f[4]) == WHIRL;
    });
    EXPECT_TRUE(cast) << "the server sees Whirl cast\n" << out;

    EXPECT_TRUE(support::logged_in(out, lt::CARRY_LET_GO, "Slot(0)", "Swap(0, 1)")) << out;

    const auto read = [](const fs::path& p) {
        auto bytes = vorn::read(p);
        return bytes ? vorn::decode_picture(*bytes) : std::nullopt;
    };
    const std::optional<vorn::Texture> aimed = read(BUILD / "touch-skills-1.png");
    const std::optional<vorn::Texture> before = read(BUILD / "touch-skills-2.png");
    const std::optional<vorn::Texture> after = read(BUILD / "touch-skills-3.png");
    ASSERT_TRUE(aimed && before && after);
    // While the finger holds the drag, Whirl's sweep lies on the ground down and left of the
    // hero, the way it was dragged: its bright outline, gone once the finger is lifted.
    const auto outline = [](const vorn::Texture& t) {
        int n = 0;
        for (int x = 180; x < 400; ++x)
            for (int y = 180; y < 300; ++y) {
                const Px p = at(t, glm::vec2(x, y));
                n += p.r > 230 && p.g > 200 && p.b < 170;
            }
        return n;
    };
    EXPECT_GT(outline(*aimed), 200);
    EXPECT_LT(outline(*before), 20);

    // The pads' pictures change places. Whirl's round picture has a row of dots reaching right
    // of its centre, skill 3's only left of it: the near-white pixels of that band tell them
    // apart (the scripted cursor stands below the last finger, outside the band).
    const auto dots = [](const vorn::Texture& t, glm::vec2 c) {
        int n = 0;
        for (int dx = 3; dx <= 16; ++dx)
            for (int dy = -3; dy <= 1; ++dy) {
                const Px p = at(t, c + glm::vec2(dx, dy));
                n += std::min({p.r, p.g, p.b}) > 170;
            }
        return n;
    };
    EXPECT_GT(dots(*before, slot1), dots(*before, slot0) + 4) << "Whirl on slot pad 1 before the carry";
    EXPECT_GT(dots(*after, slot0), dots(*after, slot1) + 4) << "Whirl on slot pad 0 after it";
}

}  // namespace

namespace {

// The desktop bar's second page shows the touch slots' skills (bar slots 5 to 9) with the
// bar's square pictures, though the touch pads' round ones are prepared for them too. The
// picture stays as touch-skills-desk.png.
TEST(TouchSkillPadsClient, TheDesktopBarKeepsItsSquarePicturesForTheTouchSlots) {
    support::TempDir dir{"vorn-touch-skills-desk"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world;
    world.walk_every = 600s;
    // Slots 5, 6 and 7 hold 3, 1 and 17, the first page nothing; the main skill 3 turns the bar
    // to its second page.
    ASSERT_TRUE(world.bars->store("Ayla", testserver::SkillBars::make({0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 3, 1, 17, 0xFFFF}, 3)));
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    fs::remove(BUILD / "touch-skills-desk.png");
    const support::Ran r = sample::run_client(sample::client_env(dir.path(), *server,
                                                                 {{"VORN_SIZE", "800x600"},
                                                                  {"VORN_FPS_CAP", "25"},
                                                                  {"VORN_SHOT", (BUILD / "touch-skills-desk.png").string()},
                                                                  {"VORN_SHOT_AT", "8"},
                                                                  {"VORN_SHOTS", "1"}}),
                                              BUILD / "touch-skills-desk.log");
    ASSERT_EQ(r.code, 0) << r.output;
    auto bytes = vorn::read(BUILD / "touch-skills-desk.png");
    const auto shot = bytes ? vorn::decode_picture(*bytes) : std::nullopt;
    ASSERT_TRUE(shot) << r.output;
    // Skill 3's square picture on the first cell of the second page (virtual x 228 to 248, y
    // 437 to 465, at 1.25 window pixels each) reaches into the cell's corners, where a round
    // picture would leave the bar showing.
    for (const glm::vec2 v : {glm::vec2{229, 438}, glm::vec2{247, 438}, glm::vec2{229, 464}, glm::vec2{247, 464}}) {
        const Px p = at(*shot, v * 1.25f);
        EXPECT_TRUE(p.g > p.r + 15 && p.g > p.b + 15) << v.x << "," << v.y << ": " << p.r << "," << p.g << "," << p.b;
    }
}

}  // namespace
