// The orbit camera's bounds, wheel and far plane, the stance after a frame, and idle turning
// toward the pointer after 1.6 s.
#include <gtest/gtest.h>

#include <numbers>

#include "engine/base/env.hpp"
#include "hero_app.hpp"
#include "player/actions.hpp"
#include "player/control.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/player/logged.hpp"

namespace {

using namespace logged::player;

using namespace hero_test;
using player::CamBounds;

// Each row gives the nearest and farthest camera distance for one input, with fields left out
// keeping their defaults. A zoom of 2000 lies above the usual upper bound of 1800, so both bounds
// become 2000, while 900 only lowers the near one. With wheel_zoom off the bounds meet and leave
// the wheel no room.
TEST(CamBounds, ByScreenMapZoomAndOption) {
    const struct {
        player::BoundsInput in;
        CamBounds want;
    } rows[] = {
        {{}, {1300, 1800}},
        {{.touch = true, .width = 844, .height = 390}, {1100, 1300}},
        {{.touch = true, .width = 1024, .height = 768}, {1300, 1800}},
        {{.map = 6}, {1300, 2200}},
        {{.zoom = 2000.0f}, {2000, 2000}},
        {{.zoom = 900.0f}, {900, 1800}},
        {{.wheel_zoom = false}, {1300, 1300}},
    };
    for (const auto& r : rows) EXPECT_EQ(player::cam_bounds(r.in), r.want) << r.in.map << " " << r.in.height;
}

// One wheel line is worth 40 units and a negative count moves the camera away: 1300 + 5 * 40 =
// 1500, then 1500 + 13 * 40 = 2020 is cut to 1800. The calls share d and mem, so their order
// matters.
TEST(CamBounds, WheelAndFarPlane) {
    player::ControlMemory mem;
    float d = 1300;
    player::wheel(mem, d, {1300, 1800}, -5, std::nullopt);
    EXPECT_EQ(d, 1500) << "five lines backward";
    player::wheel(mem, d, {1300, 1800}, -13, std::nullopt);
    EXPECT_EQ(d, 1800) << "clamped at the upper bound";
    support::LogCapture log;
    // A reason in the last argument blocks the zoom, and mem keeps it so that a repeat is not
    // logged again. The first call without a reason zooms at once: 1800 - 3 * 40 = 1680.
    player::wheel(mem, d, {1300, 1800}, 3, std::string("over a window"));
    player::wheel(mem, d, {1300, 1800}, 3, std::string("over a window"));
    EXPECT_EQ(d, 1800);
    EXPECT_EQ(log.count(NO_ZOOM, "over a window"), 1) << "once per reason";
    player::wheel(mem, d, {1300, 1800}, 3, std::nullopt);
    EXPECT_TRUE(log.has(ZOOMS_AGAIN));
    EXPECT_EQ(d, 1680);
    // 4277.78 is 3500 * 2200 / 1800. The same sum for 1300 would give about 2528, but the far
    // plane does not come nearer than 3500 there.
    EXPECT_NEAR(player::far_plane(2200), 4277.78f, 0.01f);
    EXPECT_EQ(player::far_plane(1300), 3500);
}

TEST(CamBounds, RiderFloats) {
    net::WornSet horn{};
    horn[player::PET] = net::Worn{3, 13};
    // With the pet worn, a first argument of 10 lifts the rider by 90 and 0 still lifts him by 30.
    // The flag in the last argument, or an empty pet slot, brings the float down to 0.
    EXPECT_EQ(player::rider_float(10, horn, false), 90);
    EXPECT_EQ(player::rider_float(0, horn, false), 30);
    EXPECT_EQ(player::rider_float(10, horn, true), 0);
    EXPECT_EQ(player::rider_float(10, {}, false), 0);
}

class Camera : public HeroApp {};

TEST_F(Camera, FollowsTheHeroAndZoomsByTheWheel) {
    frames(1);
    const auto& orbit = app.world().get<player::OrbitCam>(cam);
    EXPECT_EQ(orbit.distance, 1300);
    // Pixel scrolling counts one unit per pixel, unlike the 40 per line, so 1300 becomes 1420. The
    // frame before this message is needed for the camera to have its starting distance.
    app.world().write_message(engine::input::MouseWheel{engine::input::MouseScrollUnit::Pixel, 0, -120, {}});
    frames(1);
    EXPECT_EQ(app.world().get<player::OrbitCam>(cam).distance, 1420) << "-120 pixels move the camera 120 out";
    const auto& t = app.world().get<engine::render::Transform>(cam);
    EXPECT_EQ(t, player::cam_at(at(), orbit.yaw, 1420));
    const float c = std::cos(orbit.yaw), s = std::sin(orbit.yaw);
    EXPECT_NEAR(t.translation.x, 1050 + c * 1420, 0.01f);
    EXPECT_NEAR(t.translation.y, 1050 + s * 1420, 0.01f);
    EXPECT_NEAR(t.translation.z, 1420 - 150, 0.01f);
}

TEST_F(Camera, MapSixLetsTheWheelOutAndPushesTheFarPlane) {
    map().number = 6;
    frames(1);
    // 40 lines would reach 1300 + 1600 = 2900, so the result of 2200 shows the wider bound of map
    // 6 at work.
    app.world().write_message(engine::input::MouseWheel{engine::input::MouseScrollUnit::Line, 0, -40, {}});
    frames(1);
    EXPECT_EQ(app.world().get<player::OrbitCam>(cam).distance, 2200);
    const auto& proj = app.world().get<engine::render::Projection>(cam);
    EXPECT_NEAR(std::get<engine::render::Perspective>(proj.kind).far, 4277.78f, 0.01f);
}

TEST_F(Camera, OneShotActionGivesWayToTheStance) {
    assets::Animated a;
    auto bmd = std::make_shared<vorn::Bmd>();
    bmd->actions.resize(50, vorn::Action{5, false});
    a.model = bmd;
    a.action = 40;
    a.looping = false;
    // Frame 4 is the end of an action made with 5, and looping is off, so the one-shot is over and
    // the next frame may replace it. The 50 actions keep index 40 within the model.
    a.frame = 4.0f;
    app.world().insert(hero, std::move(a));
    frames(1);
    const auto& now = app.world().get<assets::Animated>(hero);
    EXPECT_TRUE(now.looping);
    EXPECT_NE(now.action, 40u);
}

TEST(IdleTurn, AfterThePointerStaysOnePointSixSeconds) {
    player::Player p;
    glm::quat rot = glm::angleAxis(std::numbers::pi_v<float> / 2 + 0.0f, glm::vec3(0, 0, 1));  // facing +x
    ASSERT_EQ(player::facing(rot), 3);
    const glm::vec3 behind{-200, 0, 300};
    std::optional<player::IdleTurn> turned;
    int frames = 0;
    // The counter also rises for the call that turns him: the first call only stores the pointer's
    // sector, and the next 16 add 0.1 s each to reach 1.6 s. The turn is written straight into
    // rot.
    for (; frames < 100 && !turned; ++frames) turned = player::idle_turn(p, rot, behind, false, 0.1f);
    ASSERT_TRUE(turned);
    EXPECT_EQ(frames, 17) << "one frame to take the sector, then 1.6 s";
    EXPECT_EQ(turned->dir, 7);
    EXPECT_EQ(turned->from, 3);
    // Sectors 3 and 7 lie half a turn apart, where either direction is equally short, so the sign
    // is left open.
    EXPECT_NEAR(std::abs(turned->degrees), 180.0f, 0.01f);
    EXPECT_EQ(player::facing(rot), 7);
    for (int i = 0; i < 40; ++i) EXPECT_FALSE(player::idle_turn(p, rot, behind, false, 0.1f)) << "turns once";
    EXPECT_FALSE(player::idle_turn(p, rot, glm::vec3{0, 200, 0}, false, 0.1f));
    EXPECT_EQ(p.idle_for, 0.0f) << "a new sector restarts the clock";
    EXPECT_FALSE(player::idle_turn(p, rot, glm::vec3{0, 10, 0}, false, 0.1f));
    EXPECT_FALSE(p.idle_dir) << "a pointer within 16 of the hero stops it";
    EXPECT_EQ(player::gesture_packet(7, player::IDLE_TURN_CODE), (Bytes{0xC1, 0x05, 0x18, 7, 0x7A}));
}

// The hero's point on the virtual screen is (320, 180), so a pointer at (420, 180) gives 100 to
// the right and nothing ahead. The z of the result carries the pointer's v, not a height.
TEST(IdleTurn, PointerWayFromTheVirtualScreen) {
    // A camera looking along +y (its right is +x): above the hero's point lies ahead.
    const glm::quat look_y = glm::angleAxis(std::numbers::pi_v<float> / 2, glm::vec3(1, 0, 0));
    const glm::vec3 ahead = player::way_of({320, 80}, look_y);
    EXPECT_NEAR(ahead.x, 0, 1e-3f);
    EXPECT_GT(ahead.y, 0);
    EXPECT_EQ(ahead.z, 80);
    const glm::vec3 right = player::way_of({420, 180}, look_y);
    EXPECT_NEAR(right.x, 100, 1e-3f);
    EXPECT_NEAR(right.y, 0, 1e-3f);
    EXPECT_EQ(player::way_of({320, 600}, look_y).z, 480) << "v is capped at the screen's bottom";
}

}  // namespace
