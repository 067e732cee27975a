// The touch pad layout: the radius table, the layout scale, the pad centres on a desktop-sized
// and a phone-sized screen, in the upright phone layout and beside a split column, and the two
// hit tests.
#include <gtest/gtest.h>

#include "engine/window/window.hpp"
#include "support/digest/digest.hpp"
#include "vocab/touch/layout.hpp"

namespace {

using namespace touch;
using Kind = Pad::Kind;

// With no offset the base line sits at y 415, so a Transform with -150 in its last field, as used
// further down, puts it at 265.
constexpr hud::Transform BAR{1, 0, 0};  // the bar's first row at y 429

// The defaults are the base case: at height 402 the layout scale is exactly 1, so expected centres
// read as plain pixels. A test overrides just the argument it is about.
glm::vec2 at(Pad p, const hud::Display& d = {}, float w = 800, float h = 402, safe::Insets in = {},
             hud::Transform bar = BAR) {
    return spot(p, in, bar, w, h, d);
}

void near(glm::vec2 got, glm::vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}

// Each row holds a kind's number and its radius for both values of the flag. The row count is
// checked apart from the digest, so a dropped kind can be told from a changed radius.
TEST(PadLayout, RadiusTableDigest) {
    support::TableDigest d;
    for (Kind k : {Kind::Attack, Kind::Skill, Kind::Slot, Kind::Target, Kind::Pick, Kind::Ping, Kind::Names, Kind::Potion})
        d.row(int(k), Pad::radius(k, false), Pad::radius(k, true));
    EXPECT_EQ(d.rows(), 8u);
    EXPECT_TRUE(d.check("7f775696de493e29"));
}

// The scale is height / 402, held between 0.85 and 1.6: 300 would give 0.75 and 800 would give
// 1.99. A height of 460 is the first that no longer counts as small.
TEST(PadLayout, TheScaleFollowsTheGameHeightWithinItsBounds) {
    EXPECT_FLOAT_EQ(layout_scale(402), 1.0f);
    EXPECT_FLOAT_EQ(layout_scale(300), 0.85f);
    EXPECT_FLOAT_EQ(layout_scale(800), 1.6f);
    EXPECT_TRUE(small_screen(459));
    EXPECT_FALSE(small_screen(460));
}

// The flags build up on one Display. The tablet case keeps upright set and takes 400 x 0.75 = 300,
// which a 250 px window then cuts to 250.
TEST(PadLayout, TheGameHeightOfTheUprightLayout) {
    hud::Display d;
    EXPECT_FLOAT_EQ(game_height(400, 900, d), 900);
    d.upright = true;
    EXPECT_FLOAT_EQ(game_height(400, 900, d), 225) << "round(400 x 0.5625)";
    d.upright_tablet = true;
    EXPECT_FLOAT_EQ(game_height(400, 900, d), 300);
    EXPECT_FLOAT_EQ(game_height(400, 250, d), 250) << "never taller than the window";
}

// Attack is 80 left of the right line and 70 above the base line. Slots 0 to 2 lie on an arc about
// 95 px from its centre, and slot 5 shares the place of slot 2.
TEST(PadLayout, CentresAtScaleOne) {
    // Right line 786, base line 415.
    struct Case {
        Pad pad;
        glm::vec2 want;
    };
    const Case cases[] = {
        {{Kind::Attack}, {706, 345}},       {{Kind::Skill}, {620, 345}},
        {{Kind::Slot, 0}, {628.1f, 290.5f}}, {{Kind::Slot, 1}, {669.6f, 257.1f}},
        {{Kind::Slot, 2}, {722.5f, 251.3f}}, {{Kind::Slot, 5}, {722.5f, 251.3f}},
        {{Kind::Target}, {764, 289}},       {{Kind::Pick}, {645, 394}},
        {{Kind::Potion, 0}, {88, 393}},     {{Kind::Potion, 1}, {140, 393}},
        {{Kind::Ping}, {764, 84}},          {{Kind::Names}, {764, 130}},  // the column is clear
    };
    for (const Case& c : cases) near(at(c.pad), c.want, "pad");
}

TEST(PadLayout, PingAndNamesTakeTheRowWhenTheColumnCrowdsTheTargetPad) {
    const hud::Transform raised{1, 0, -150};  // base line 265, Target at y 139
    near(at({Kind::Ping}, {}, 800, 402, {}, raised), {714, 34}, "ping");
    near(at({Kind::Names}, {}, 800, 402, {}, raised), {668, 34}, "names: 10 unscaled px beside it");
}

// Ping's y here is 30 + 54 x weight: 84 at full weight, 57 at half. At height 500 the screen is
// not small, so the slide is ignored.
TEST(PadLayout, TheBarWeightFollowsTheSlideOnlyOnASmallTouchScreen) {
    hud::Display d;
    d.touch = true;
    d.bar_slid = 0.5f;  // eased: 0.5
    near(at({Kind::Ping}, d), {764, 57}, "small touch screen");
    near(at({Kind::Ping}, d, 800, 500), {764, 12 * 500 / 402.f + 18 * 500 / 402.f + 10 * 500 / 402.f + 44}, "desktop size");
    d.touch = false;
    near(at({Kind::Ping}, d), {764, 84}, "no touch seen");
}

TEST(PadLayout, TheUprightPhoneLayoutEnlargesTheSmallPadsAndDropsTheOffsets) {
    hud::Display d;
    d.upright = true;
    near(at({Kind::Ping}, d), {764, 12 + 22.5f}, "the column starts at T + 12s + 22.5s");
    near(at({Kind::Potion, 0}, d), {14 + 27.5f, 415 - 27.5f}, "no 8s + 44 offset");
    near(at({Kind::Pick}, d), {646, 401}, "the upright Pick place");
}

TEST(PadLayout, ASplitColumnMovesTheRightHandPadsButNotThePotions) {
    const safe::Insets split{0, 0, 100, 0};
    for (Pad p : PADS) {
        const glm::vec2 plain = at(p), moved = at(p, {}, 800, 402, split);
        const float want = p.kind == Kind::Potion ? 0 : 100;
        EXPECT_FLOAT_EQ(plain.x - moved.x, want) << int(p.kind);
        EXPECT_FLOAT_EQ(plain.y, moved.y) << int(p.kind);
    }
}

TEST(PadLayout, HitTestsTheRimAndTheLowerSlotFirst) {
    engine::window::Window w;
    w.resolution = engine::window::WindowResolution::logical(800, 402);
    hud::Display d;
    const glm::vec2 attack = spot_in({Kind::Attack}, w, d);
    EXPECT_FALSE(main_under(w, d, attack)) << "no touch screen, no pad";
    EXPECT_FALSE(slot_under(w, d, spot_in({Kind::Slot, 0}, w, d)));
    d.touch = true;
    // The centres are asked for again because spot_in reads the Display, which has just changed.
    const glm::vec2 attack_now = spot_in({Kind::Attack}, w, d);
    EXPECT_TRUE(main_under(w, d, attack_now + glm::vec2(48, 0))) << "44s + 4 is on the pad";
    EXPECT_FALSE(main_under(w, d, attack_now + glm::vec2(48.1f, 0)));
    const glm::vec2 s0 = spot_in({Kind::Slot, 0}, w, d), s1 = spot_in({Kind::Slot, 1}, w, d);
    // The slots are about 53 px apart, so the midpoint is about 27 px from both and the lower
    // index wins.
    EXPECT_EQ(slot_under(w, d, (s0 + s1) / 2.0f), 0u) << "both circles hold the midpoint";
    EXPECT_EQ(slot_under(w, d, s1 + glm::vec2(0, -20)), 1u);
    EXPECT_EQ(slot_under(w, d, {5, 5}), std::nullopt);
}

}  // namespace
