// The developer's effect switches in a headless playing app with the effect plug-in:
// VORN_JOINTS lays the listed kinds' samples around the hero, drives the driven one and lays
// each again when it has ended; VORN_FX_MODEL says when its model or item cannot be shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "dev/joints.hpp"
#include "dev/plugin.hpp"
#include "effects/dev/joint_samples.hpp"
#include "effects/headless.hpp"
#include "engine/base/env.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/window/window.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/dev/logged.hpp"
#include "vocab/hud/stats.hpp"
#include "windows/windows.hpp"

namespace {

using namespace logged::dev;

constexpr glm::vec3 HERO{12850, 12850, 0};

// The log capture is a member, so it is already listening when start() adds the plug-in. Tests put
// their switches into vars before calling start().
struct EffectSwitches : ::testing::Test {
    engine::App app;
    std::vector<std::unique_ptr<env::Scoped>> vars;
    support::LogCapture log;

    void start() {
        world::Map map;
        // Flat ground at height 0 in every cell, level with HERO's z.
        map.terrain.height.assign(vorn::CELLS, 0.0f);
        (void)fx_test::stage(app, login::Screen::Playing, std::move(map), HERO, engine::render::Transform{});
        // The app comes from the effects' own stage and not from headless_inputs, so the input
        // messages are registered here by hand.
        app.add_message<engine::input::KeyboardInput>();
        app.add_message<engine::input::MouseButtonInput>();
        app.add_message<engine::input::TouchInput>();
        app.add_message<engine::input::MouseWheel>();
        app.add_message<engine::window::WindowFocused>();
        app.init_resource<windows::Open>();
        app.init_resource<hud::Stats>();
        app.add_plugins(dev::DevPlugin{});
    }
    const effects::Scene& scene() { return app.world().resource<effects::Scene>(); }
    // Kinds are given as variant indices in the order the scene holds its joints, so the tests can
    // check the order as well: 4 is Straight and 5 is Driven.
    std::vector<std::size_t> kinds() {
        std::vector<std::size_t> out;
        for (const effects::Joint& j : scene().joints) out.push_back(j.kind.index());
        return out;
    }
};

TEST(SampleKinds, NamesNumbersAllAndNonsense) {
    EXPECT_EQ(effects::sample_kinds("all").size(), 22u);
    EXPECT_EQ(effects::sample_kinds("").size(), 22u);
    // Names and numbers may be mixed. The result is ascending with each kind once, and 99 is
    // dropped because there are only 22 kinds.
    EXPECT_EQ(effects::sample_kinds("Orbit,0,bolt,Bolt,99,5"), (std::vector<std::size_t>{0, 5, 11}));
    // Two numbers joined by a dash name a held item; a model path or a second part that is no
    // number gives nothing.
    EXPECT_EQ(dev::held_kind("0-17"), (std::pair<std::uint8_t, std::uint16_t>{0, 17}));
    EXPECT_FALSE(dev::held_kind("Skill/Fire01.bmd"));
    EXPECT_FALSE(dev::held_kind("3-x"));
}

TEST_F(EffectSwitches, SampleJointsAroundTheHeroLaidAgainWhenTheyEnd) {
    vars.push_back(std::make_unique<env::Scoped>("VORN_JOINTS", "Straight,Driven"));
    start();
    for (int i = 0; i < 5; ++i) app.update();
    ASSERT_EQ(kinds(), (std::vector<std::size_t>{4, 5}));
    // This reference points into the scene's own list, so it is used only before the next updates,
    // which may add or remove joints.
    const effects::Joint& driven = scene().joints[1];
    EXPECT_LT(glm::distance(glm::vec2(driven.head), glm::vec2(HERO)), 400.0f) << "on the grid around the hero";
    EXPECT_GE(driven.trail.size(), 3u) << "driven every frame";
    // Copied out, because the joint itself is expected to be gone after the next 60 frames.
    const std::uint32_t first = scene().joints[0].id;
    for (int i = 0; i < 60; ++i) app.update();
    // The order has turned round: the first straight joint was removed, and its successor was
    // added behind the driven one, which lived on.
    EXPECT_EQ(kinds(), (std::vector<std::size_t>{5, 4}));
    EXPECT_TRUE(std::ranges::none_of(scene().joints, [&](const effects::Joint& j) { return j.id == first; }))
        << "the straight one ended and a new one was laid";
    // Exactly one, so a new sample does not pile up beside one still running.
    EXPECT_EQ(std::ranges::count_if(scene().joints, [](const effects::Joint& j) { return j.kind.index() == 4; }), 1);
}

TEST_F(EffectSwitches, AnEffectModelThatCannotBeShownIsSaidSo) {
    vars.push_back(std::make_unique<env::Scoped>("VORN_FX_MODEL", "Skill/Absent.bmd"));
    start();
    for (int i = 0; i < 3; ++i) app.update();
    // Three frames but one line: the failure is reported once and not on each frame.
    EXPECT_EQ(log.count(FX_MODEL_UNREAD, "Skill/Absent.bmd"), 1);
}

}  // namespace
