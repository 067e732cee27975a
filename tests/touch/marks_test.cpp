// The touch scheme's marks as pure functions: where the item verb pads stand, what a carried
// skill and a ping drag show, and the target-lock mark's motion, size, pulse and shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/window/window.hpp"
#include "support/digest/digest.hpp"
#include "touch/carried.hpp"
#include "touch/choice.hpp"
#include "touch/lock.hpp"
#include "vocab/hud/screen.hpp"

namespace {

using namespace touch;

// Checks the touch marks one function at a time, with plain structs going in and plain values
// coming out, so no app has to run. The larger tests walk a table of cases: each row fills a
// Pointed, Fingers or LockMemory, calls one function and compares the result, and a failure prints
// the row's text or input. Time is passed in as a number, which makes the lock mark's motion
// repeatable. Optional results are compared for presence with ASSERT first, because their values
// are dereferenced right after. This helper supplies the logical window size that the verb pads
// are placed from.
engine::window::Window window(float w, float h) {
    engine::window::Window win;
    win.resolution = engine::window::WindowResolution::logical(w, h);
    return win;
}

// [SECTION] Item verb pads

TEST(ChoicePads, WhereThePadsStand) {
    // The edge is in virtual units while first and second are in window pixels. A row that expects
    // a first pad must also set left, and one that expects a second must set right, because the
    // checks below dereference the verb.
    struct Case {
        const char* what;
        float w, h;
        std::optional<std::string> left, right;
        float edge;
        std::optional<glm::vec2> first, second;
    };
    // In the wide window the pads stand in the middle of the strip, 912 + 112 / 2 = 968, and the
    // 450 edge plays no part. At 4:3 the edge decides: 450 * 1.6 - 34 = 686, and with nothing
    // docked 640 * 1.6 - 34 = 990. The upper heights fit 0.2 * window height + 26, so 768 gives
    // 179.6, and the lower pad stands 62 px further down.
    const Case cases[] = {
        // 1024 x 600: the virtual screen (scale 1.25) ends at 912, leaving a strip of 112 px.
        {"wide, both verbs", 1024, 600, "Move", "Use", 450, glm::vec2{968, 146}, glm::vec2{968, 208}},
        // 4:3, no free strip: 34 px left of the docked windows at virtual 450 (scale 1.6).
        {"4:3, both verbs", 1024, 768, "Move", "Use", 450, glm::vec2{686, 179.6f}, glm::vec2{686, 241.6f}},
        {"4:3, nothing docked", 1024, 768, "Move", std::nullopt, 640, glm::vec2{990, 179.6f}, std::nullopt},
        {"only a right-click verb keeps the lower place", 1024, 768, std::nullopt, "Sell", 450, std::nullopt,
         glm::vec2{686, 241.6f}},
        {"no verbs", 1024, 768, std::nullopt, std::nullopt, 450, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const engine::window::Window win = window(c.w, c.h);
        const windows::Pointed p{c.left, c.right, c.edge};
        const ChoicePair pair = choice_pair(win, hud::Display{}, &p);
        ASSERT_EQ(pair[0].has_value(), c.first.has_value()) << c.what;
        ASSERT_EQ(pair[1].has_value(), c.second.has_value()) << c.what;
        if (c.first) {
            EXPECT_EQ(pair[0]->verb, *c.left) << c.what;
            EXPECT_NEAR(pair[0]->at.x, c.first->x, 0.01f) << c.what;
            EXPECT_NEAR(pair[0]->at.y, c.first->y, 0.01f) << c.what;
        }
        if (c.second) {
            EXPECT_EQ(pair[1]->verb, *c.right) << c.what;
            EXPECT_NEAR(pair[1]->at.x, c.second->x, 0.01f) << c.what;
            EXPECT_NEAR(pair[1]->at.y, c.second->y, 0.01f) << c.what;
        }
    }
}

TEST(ChoicePads, OffMeansNoPadsAndTheSameItemTheSamePair) {
    const engine::window::Window win = window(1024, 768);
    // A null pointer is the off case. It gives the same empty pair as a Pointed that has neither
    // verb.
    const ChoicePair none = choice_pair(win, hud::Display{}, nullptr);
    EXPECT_FALSE(none[0] || none[1]);
    const windows::Pointed a{"Move", "Use", 450}, b{"Move", "Drop", 450};
    EXPECT_EQ(choice_pair(win, hud::Display{}, &a), choice_pair(win, hud::Display{}, &a));
    // The two items differ in their second verb alone, so the pads stand in the same places and
    // the comparison has to take in the verb text.
    EXPECT_NE(choice_pair(win, hud::Display{}, &a), choice_pair(win, hud::Display{}, &b)) << "another verb, another pair";
}

// [SECTION] Carried skill and ping drag

TEST(CarriedPicture, WhatTheCarryingFingerShows) {
    // This icon is 60 wide and 84 tall. Its middle square is centred on y = 126, so the expected
    // rectangle runs from 96 to 156 and keeps the full width.
    const skills::SlotIcon square{{}, {{120, 84}, {180, 168}}, false};
    const skills::SlotIcon round{{}, {{320, 160}, {480, 320}}, true};
    skills::SlotIcons icons;
    // The fourth entry holds a picture on purpose: slot 3 must show nothing because of its number,
    // not because its entry is empty.
    icons.icons = {square, round, std::nullopt, square};
    struct Case {
        const char* what;
        std::uint32_t slot;
        // Three states matter here: NONE when nothing is carried, 0 while the finger holds still,
        // 1 once it has moved. Only the last shows a picture.
        std::uint8_t moved;
        std::optional<engine::ui::Rect> rect;
    };
    const Case cases[] = {
        {"a square icon shows its middle 60 x 60", 0, 1, engine::ui::Rect{{120, 96}, {180, 156}}},
        {"a round picture shows its whole cell", 1, 1, engine::ui::Rect{{320, 160}, {480, 320}}},
        {"held without moving", 0, 0, std::nullopt},
        {"nothing carried", 0, NONE, std::nullopt},
        {"an empty slot", 2, 1, std::nullopt},
        {"past the three slots (the current skill's picture is not a slot)", 3, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        Fingers f;
        f.carry = {c.slot};
        f.carry_moved = c.moved;
        const auto got = carried_picture(f, icons);
        ASSERT_EQ(got.has_value(), c.rect.has_value()) << c.what;
        if (got) {
            EXPECT_EQ(got->rect, *c.rect) << c.what;
        }
    }
}

TEST(PingDrag, ThePinShowsPastTenPixels) {
    struct Case {
        bool finger;
        glm::vec2 at;
        bool shown;
    };
    // The limit is strict: an offset of exactly 10 px, sideways or upwards, shows nothing, while
    // 10.5 px does. The last row is far past the limit but has no ping finger, so distance alone
    // is not enough.
    const Case cases[] = {
        {true, {110, 100}, false}, {true, {110.5f, 100}, true}, {true, {100, 90}, false}, {false, {200, 200}, false}};
    for (const Case& c : cases) {
        Fingers f;
        if (c.finger) f.ping_finger = 3;
        f.ping_start = {100, 100};
        f.ping_at = c.at;
        EXPECT_EQ(ping_dragged(f), c.shown) << c.at.x << "," << c.at.y;
    }
}

// [SECTION] Target-lock mark

TEST(LockMark, PartDigest) {
    support::TableDigest d;
    // The part, weight and lift of each row feed the digest, so an intended change to the table
    // needs a new expected value below.
    for (const LockPartRow& r : LOCK_PARTS) d.row(int(r.part), r.weight, r.lift);
    EXPECT_EQ(d.rows(), 3u);
    EXPECT_TRUE(d.check("45e967ec82b6c280"));
}

TEST(LockMark, TheDragOutranksTheLock) {
    struct Case {
        const char* what;
        bool finger;
        std::optional<std::uint16_t> flick;
        // The tag comes first, then the actor's id. Tag 0 means no lock whatever the id says,
        // which is why the last row keeps a 9 that must be ignored.
        Tagged lock;
        std::optional<std::uint16_t> id;
        bool pointing;
    };
    const Case cases[] = {
        {"pointing while dragging", true, 7, {1, 9}, 7, true},
        {"a drag pointing at nobody falls back on the lock", true, std::nullopt, {1, 9}, 9, false},
        {"a flick left over from a lifted finger counts for nothing", false, 7, {1, 9}, 9, false},
        {"no lock", false, std::nullopt, {0, 9}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        Fingers f;
        if (c.finger) f.target_finger = 1;
        f.flick = c.flick;
        f.lock = c.lock;
        const auto m = marked(f);
        ASSERT_EQ(m.has_value(), c.id.has_value()) << c.what;
        if (m) {
            EXPECT_EQ(m->id, *c.id) << c.what;
            EXPECT_EQ(m->pointing, c.pointing) << c.what;
        }
    }
}

TEST(LockMark, ItPopsInAtOnePointSevenAndShrinksWithinAFifthOfASecond) {
    // The radius falls from 60 * 1.7 = 102 to 60 along a cubic ease. Halfway through the 0.2 s,
    // the remaining part is 0.5 cubed, so 60 + 42 * 0.125 = 65.25. A negative age counts as 0.
    const std::pair<float, float> cases[] = {
        {0, 102.0f}, {0.1f, 65.25f}, {0.2f, 60.0f}, {3, 60.0f}, {-1, 102.0f},  // a clock behind the mark time
    };
    // The mark time is 10 rather than 0, so the result has to depend on the difference of the two
    // times.
    for (const auto& [age, r] : cases) EXPECT_NEAR(lock_radius(10 + age, 10), r, 0.01f) << age;
}

TEST(LockMark, ItBreathesBetweenSevenAndTenTenthsAndHoldsStillWhilePointing) {
    const float pi = std::numbers::pi_v<float>;
    // The expected values fit 0.85 + 0.15 * sin(3.5 t): pi / 7 puts the sine at its top, 3 pi / 7
    // at its bottom.
    EXPECT_NEAR(lock_pulse(false, pi / 7), 1.0f, 1e-5f);
    EXPECT_NEAR(lock_pulse(false, 3 * pi / 7), 0.7f, 1e-5f);
    // One breath lasts about 1.8 s, so four seconds of samples cover two full ones.
    for (float t = 0; t < 4; t += 0.05f) {
        EXPECT_GE(lock_pulse(false, t), 0.7f - 1e-5f);
        EXPECT_LE(lock_pulse(false, t), 1.0f + 1e-5f);
        EXPECT_EQ(lock_pulse(true, t), 0.65f);
    }
}

TEST(LockMark, MotionTable) {
    // The glide covers a share of the remaining distance that depends on the time step: 1 -
    // exp(-0.88) is about 0.585, so 500 units away the mark moves about 293 in this step.
    const float dt = 0.04f, glide = 1 - std::exp(-22 * dt);
    struct Case {
        const char* what;
        LockMemory before;
        std::optional<Found> found;
        LockMemory after;
    };
    // The last number of a LockMemory is the fade, kept within 0 and 1. One step adds 0.04 / 0.12,
    // about 0.333, or takes away 0.04 / 0.15, about 0.267, so 0.1 ends at 0 rather than below. The
    // third number is when the pop began, and it changes only when the actor does.
    const Case cases[] = {
        {"a faint mark jumps to its actor and the pop starts", {std::nullopt, {0, 0}, 0, 0.04f}, Found{5, {500, 0}},
         {5, {500, 0}, 2, 0.04f + dt / 0.12f}},
        {"a present mark glides", {5, {0, 0}, 1, 0.5f}, Found{5, {500, 0}}, {5, {500 * glide, 0}, 1, 0.5f + dt / 0.12f}},
        {"another actor restarts the pop, not the fade", {5, {0, 0}, 1, 1}, Found{6, {500, 0}}, {6, {500 * glide, 0}, 2, 1}},
        {"fading out where it stood", {5, {30, 40}, 1, 0.5f}, std::nullopt, {5, {30, 40}, 1, 0.5f - dt / 0.15f}},
        {"gone, the actor is forgotten", {5, {30, 40}, 1, 0.1f}, std::nullopt, {std::nullopt, {30, 40}, 1, 0}},
    };
    for (const Case& c : cases) {
        LockMemory m = c.before;
        // The final argument is the current time; it shows up in the third number when a pop
        // starts.
        lock_step(m, c.found, dt, 2);
        EXPECT_EQ(m.actor, c.after.actor) << c.what;
        EXPECT_NEAR(m.at.x, c.after.at.x, 0.01f) << c.what;
        EXPECT_NEAR(m.at.y, c.after.at.y, 0.01f) << c.what;
        EXPECT_FLOAT_EQ(m.since, c.after.since) << c.what;
        EXPECT_NEAR(m.v, c.after.v, 1e-5f) << c.what;
    }
}

TEST(LockMark, ThePartsLieOnTheTerrainRoundTheActor) {
    // A tilted ground gives each vertex its own height, so a mark laid flat at the centre's height
    // would fail: x = 1067 needs 106.7 plus the lift, the centre 100.
    const aim_touch::Height slope = [](float x, float) { return 0.1f * x; };
    const glm::vec2 c{1000, 2000};
    const auto parts = lock_geometry(c, 60, 0, slope);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        ASSERT_FALSE(parts[i].indices.empty()) << i;
        for (const auto& p : parts[i].positions) EXPECT_NEAR(p[2], 0.1f * p[0] + LOCK_PARTS[i].lift, 0.01f) << i;
    }
    // The ring's points stand 60 +/- 1.2 from the centre.
    for (const auto& p : parts[1].positions) {
        // The distance is taken in the ground plane, so the slope does not stretch it. The bounds
        // leave 0.1 around the ring's 58.8 and 61.2.
        const float d = glm::distance(glm::vec2{p[0], p[1]}, c);
        EXPECT_GT(d, 58.7f);
        EXPECT_LT(d, 61.3f);
    }
    // Four arrowheads, the first pointing in along +x at clock 0: tip at R + 7, base at R + 27, 20 wide.
    ASSERT_EQ(parts[2].indices.size(), 12u);
    const auto& p = parts[2].positions;
    EXPECT_NEAR(p[0][0], c.x + 67, 0.01f);
    EXPECT_NEAR(p[0][1], c.y, 0.01f);
    EXPECT_NEAR(p[1][0], c.x + 87, 0.01f);
    // The absolute value leaves open which base corner comes first.
    EXPECT_NEAR(std::abs(p[1][1] - p[2][1]), 20, 0.01f);
    // They turn at 0.6 rad/s.
    const auto turned = lock_geometry(c, 60, 1, slope);
    // After one second the tip has turned 0.6 rad towards +y and lies about 55.3 along x and 37.8
    // along y from the centre.
    EXPECT_NEAR(turned[2].positions[0][0], c.x + 67 * std::cos(0.6f), 0.01f);
    EXPECT_NEAR(turned[2].positions[0][1], c.y + 67 * std::sin(0.6f), 0.01f);
}

}  // namespace
