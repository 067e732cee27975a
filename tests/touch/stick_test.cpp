// The move stick's knob and the aim wheel's animation: held to the ring, the wheel's modes,
// restarts on a new key, the spring-back and the Target drag's fixed dead zone.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "touch/stick.hpp"

namespace {

using namespace touch;
using Kind = Pad::Kind;

// The limit is on the drag's length, not on each axis: at scale 1 a drag of 100 is cut to 46 and
// one of 30 passes unchanged. (-60, 80) is also 100 long and comes back 69 long, 46 x 1.5.
TEST(Stick, TheKnobStaysOnTheRingsEdge) {
    EXPECT_EQ(knob_offset({100, 0}, 1), glm::vec2(46, 0));
    EXPECT_EQ(knob_offset({30, 0}, 1), glm::vec2(30, 0));
    EXPECT_NEAR(glm::length(knob_offset({-60, 80}, 1.5f)), 69, 1e-4) << "46s at s = 1.5";
}

// The drag runs from target_start to target_at, while the wheel is centred on the pad passed in.
// Measured from that pad, the first position would already be about 14 px out and would open the
// wheel.
TEST(AimMode, ATargetDragOpensPast10PixelsAroundThePadNotTheFinger) {
    Fingers f;
    const aim_touch::Aiming none;
    f.target_finger = 7;
    f.target_start = {500, 300};
    f.target_at = {510, 300};
    EXPECT_FALSE(aim_mode(f, none, {520, 310})) << "10 px is not enough";
    f.target_at = {511, 300};
    const auto m = aim_mode(f, none, {520, 310});
    ASSERT_TRUE(m);
    EXPECT_EQ(m->centre, glm::vec2(520, 310));
    EXPECT_EQ(m->reach, 58);
    EXPECT_EQ(m->key, AimKey(Kind::Target, 0));
}

// Without an aim_slot the key falls to the Attack pad; with one set it names that slot.
TEST(AimMode, AMovedSkillAimBelongsToItsPad) {
    Fingers f;
    aim_touch::Aiming a;
    a.shape.kind = aim_touch::Shape::Sweep;
    a.pad_at = {600, 250};
    a.at = {640, 250};
    EXPECT_FALSE(aim_mode(f, a, {})) << "not moved yet";
    a.moved = true;
    EXPECT_EQ(aim_mode(f, a, {})->key, AimKey(Kind::Attack, 0));
    f.aim_slot = 2;
    const auto m = aim_mode(f, a, {});
    EXPECT_EQ(m->key, AimKey(Kind::Slot, 2));
    EXPECT_EQ(m->centre, glm::vec2(600, 250)) << "the pad's centre, not where the finger came down";
}

// The tests put the target 100 px to either side of this centre, farther than the knob may travel.
AimMode slot(std::uint32_t i, glm::vec2 target) {
    AimMode m;
    m.key = {Kind::Slot, i};
    m.centre = {400, 200};
    m.target = target;
    return m;
}

// Progress grows by the frame time over 0.12 s, so a single 0.04 s step gives a third. The knob
// stops 92 - 18 = 74 px from the centre.
TEST(AimWheel, ANewKeyRestartsTheOpeningFromTheCentre) {
    AimDrawn mem;
    aim_step(mem, slot(0, {500, 200}), 0.04f, 0, 1, false);
    aim_step(mem, slot(0, {500, 200}), 0.04f, 0.04f, 1, false);
    const float opened = mem.progress;
    EXPECT_GT(mem.knob.x, 450);
    aim_step(mem, slot(0, {300, 200}), 0.04f, 0.08f, 1, false);
    EXPECT_GT(mem.progress, opened) << "the same key goes on, wherever the finger goes";
    const auto parts = aim_step(mem, slot(1, {500, 200}), 0.04f, 0.12f, 1, false);
    EXPECT_NEAR(mem.progress, 0.04f / 0.12f, 1e-5) << "slot 1 opens afresh";
    EXPECT_LT(parts[3].at.x, 470) << "its knob starts from the centre";
    EXPECT_LE(glm::distance(mem.knob, glm::vec2(400, 200)), 92 - 18 + 1e-3);
}

// Ten steps make 0.4 s, well past the opening. The spring runs on the clock argument: begun at
// 1.0, it is halfway at 1.11 and would end at 1.22, so the return at 1.15 falls inside it.
TEST(AimWheel, ClosingSpringsBackAndAReturnWithinItOpensAfresh) {
    AimDrawn mem;
    for (int i = 0; i < 10; ++i) aim_step(mem, slot(0, {500, 200}), 0.04f, 0.04f * float(i), 1, false);
    const glm::vec2 knob = mem.knob;
    auto p = aim_step(mem, std::nullopt, 0.04f, 1.0f, 1, false);
    EXPECT_TRUE(p[0].shown);
    EXPECT_EQ(p[3].at, knob) << "the spring starts where the knob was";
    EXPECT_FLOAT_EQ(p[3].colour.a, 1);
    p = aim_step(mem, std::nullopt, 0.04f, 1.11f, 1, false);
    EXPECT_LT(p[3].at.x, knob.x);
    p = aim_step(mem, slot(0, {500, 200}), 0.04f, 1.15f, 1, false);
    EXPECT_NEAR(mem.progress, 0.04f / 0.12f, 1e-5) << "the same pad again restarts the opening";
    EXPECT_FALSE(mem.closing);
    // This closing counts from its own first step, at 1.2.
    aim_step(mem, std::nullopt, 0.04f, 1.2f, 1, false);
    p = aim_step(mem, std::nullopt, 0.04f, 1.2f + 0.23f, 1, false);
    EXPECT_FALSE(p[0].shown || p[3].shown) << "closed after 0.22 s";
    EXPECT_FALSE(mem.drawn);
}

// A diameter of 20 is the 10 px a Target drag must pass, and that distance does not scale. The
// halo does: 44 at scale 1, 70.4 at 1.6.
TEST(AimWheel, TheTargetDragsDeadZoneIs20PixelsAtEveryScale) {
    for (const float s : {0.85f, 1.0f, 1.6f}) {
        AimDrawn mem;
        AimMode m;
        m.key = {Kind::Target, 0};
        m.reach = 58;
        const auto p = aim_step(mem, m, 0.04f, 0, s, false);
        EXPECT_FLOAT_EQ(p[2].diameter, 20);
        EXPECT_FLOAT_EQ(p[1].diameter, s * 2 * (19 + 3)) << "the halo round the Target pad";
    }
}

}  // namespace
