// The buff auras: the damage bones and the monster look kinds; on the hero, the stun spiral
// once per stun, the white and green rings by buff (and by the enhanced option), the white ring
// that small skeletons do not get, the hand glow, the skulls, the nova's charge, and frames
// without a tick.
#include <gtest/gtest.h>

#include <memory>

#include "effects/looks/looks.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"
#include "vocab/menu/menu.hpp"
#include "vorn/bmd.hpp"

namespace tf = test_formats;

namespace {

using namespace logged::effects;

using namespace effects;
using fx_test::Entity;

// Each of the two bones brings itself and the bones 6 and 7 below it, and each candidate is tested
// alone. With 40 bones 42 is dropped, yet 36 and 35 stay. The inputs are signed, so 3 - 6 gives -3
// and can be rejected instead of wrapping to a huge index.
TEST(DamageBones, CandidatesWithinTheSkeleton) {
    struct Case {
        std::int64_t a, b;
        std::size_t bones;
        std::vector<std::size_t> want;
    };
    const Case cases[] = {
        {33, 42, 43, {33, 27, 26, 42, 36, 35}},
        {33, 42, 40, {33, 27, 26, 36, 35}},
        {3, 42, 43, {3, 42, 36, 35}},  // 3 - 6 and 3 - 7 fall below zero
        {33, 42, 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(damage_bones(c.a, c.b, c.bones), c.want) << c.a << "," << c.b << "," << c.bones;
}

TEST(LookKind, AsTheActorsResolveIt) {
    EXPECT_EQ(look_kind(721, 1), 19);
    EXPECT_EQ(look_kind(722, 1), 23);
    EXPECT_EQ(look_kind(723, 1), 20);
    EXPECT_EQ(look_kind(5, 1), 5);
    // Searches for the smallest value whose 16-bit product with 0x9E37 has its top bit set. Zero
    // gives 0 and keeps kind 163; 1 gives 0x9E37, which has the bit, so the loop ends there and
    // the kind becomes 1163.
    std::uint16_t alternate = 0;
    while (!(std::uint16_t(alternate * 0x9E37u) & 0x8000)) ++alternate;
    EXPECT_EQ(look_kind(163, alternate), 1163);
    EXPECT_EQ(look_kind(163, 0), 163);
}

struct Auras : fx_test::FxApp {
    support::LogCapture log;

    void SetUp() override {
        FxApp::SetUp();
        hero_bones(48);
        frames(1);  // the first frame has no time, so no tick
    }
    // Gives the hero a flat skeleton of n bones and the action to play. A later call in a test
    // replaces the one from SetUp. A failed ASSERT in here leaves only this helper, not the test
    // that called it.
    void hero_bones(std::int16_t n, std::size_t action = 1) {
        tf::Model m = tf::tiny_model();
        m.bones.assign(std::size_t(n), m.bones[0]);
        for (std::size_t b = 1; b < m.bones.size(); ++b) m.bones[b].parent = 0;
        auto bmd = vorn::Bmd::parse(tf::bmd10(m));
        ASSERT_TRUE(bmd);
        assets::Animated a;
        a.model = std::make_shared<const vorn::Bmd>(std::move(*bmd));
        a.action = action;
        app.world().insert(hero, std::move(a));
    }
    // Replaces the hero's whole buff list, so a buff left out of the new list has ended.
    void set(std::vector<std::uint8_t> list) { buffs().lists[HERO] = std::move(list); }
    void enhanced(bool on) {
        menu::Menu m;
        m.enhanced_effects = on;
        app.insert_resource(std::move(m));
    }
    // A wisp is white when its buff list is exactly {4}; passing false counts the wisps with any
    // other list, which these tests take as the green ring.
    std::size_t wisps(bool white) {
        std::size_t n = 0;
        for (const Joint& j : scene().joints)
            if (const auto* w = std::get_if<jk::Wisp>(&j.kind))
                n += (w->buffs.size() == 1 && w->buffs[0] == 4) == white;
        return n;
    }
    std::size_t count(std::string_view texture) {
        return std::size_t(std::ranges::count_if(scene().particles, [&](const Particle& p) { return p.texture == texture; }));
    }
};

TEST_F(Auras, OneSpiralPerStun) {
    set({61});
    frames(3);
    EXPECT_EQ(std::ranges::count_if(scene().joints, [](const Joint& j) { return std::holds_alternative<jk::Spiral>(j.kind); }), 3);
    EXPECT_EQ(log.count(STUNNED), 1);
    set({});
    // The frame with an empty list is needed: the looks must see the stun gone before the same
    // buff counts as a new one.
    frames(1);
    set({61});
    frames(1);
    EXPECT_EQ(log.count(STUNNED), 2);
}

TEST_F(Auras, WhiteAndGreenRingsEndByTheirOwnBuffs) {
    enhanced(false);
    set({4, 2});
    frames(1);
    EXPECT_EQ(wisps(true), 5u);
    EXPECT_EQ(wisps(false), 5u);
    EXPECT_EQ(log.count(GREEN_RING, 512, "[4, 2]", false), 1);
    frames(1);
    EXPECT_EQ(wisps(false), 5u) << "no new rings while they live";
    set({4});
    // Buff 2 has ended while 4 goes on, so within these frames the green wisps must die and the
    // five white ones stay.
    frames(3);
    EXPECT_EQ(wisps(false), 0u);
    EXPECT_EQ(wisps(true), 5u);
}

TEST_F(Auras, TheEnhancedGreenRingLeavesOutBuffOneButTheHandsStillGlow) {
    enhanced(true);
    set({1});
    frames(1);
    EXPECT_EQ(wisps(false), 0u);
    EXPECT_EQ(count("Effect/Shiny02.OZJ"), 6u) << "bones 33, 27, 26, 42, 36, 35";
    EXPECT_EQ(log.count(DAMAGE_GLOW, 512, "a player", "[33, 27, 26, 42, 36, 35]"), 1);
    // Two things change here: the option goes off and buff 3 takes the place of buff 1. The green
    // ring then appears with its five wisps.
    enhanced(false);
    set({3});
    frames(1);
    EXPECT_EQ(wisps(false), 5u);
}

TEST_F(Auras, AnNpcsHandsGlowAtACharactersBonesNotAtItsMonsterLooks) {
    struct Case {
        std::uint16_t id;
        bool fighter;
        bool as_player;
    } cases[] = {{300, false, true}, {301, true, false}};
    // The Actors resource must exist before the loop enters each actor in by_id under the id that
    // also keys its buff list.
    app.init_resource<actors::Actors>();
    for (const Case& c : cases) {
        actors::Actor a;
        a.id = c.id;
        a.kind = 2;  // an NPC carries a monster number as well
        a.fighter = c.fighter;
        // A copy of the hero's Animated gives both NPCs his 48 bones, so they differ only in id
        // and in the fighter flag.
        assets::Animated an = app.world().get<assets::Animated>(hero);
        const Entity e = app.world().spawn(engine::render::Transform::from_translation(fx_test::HERO_AT + glm::vec3(300, 0, 0)),
                                           std::move(a), std::move(an), engine::ecs::ChildOf{root});
        app.world().resource_mut<actors::Actors>()->by_id[c.id] = e;
        buffs().lists[c.id] = {1};
    }
    frames(1);
    for (const Case& c : cases) {
        EXPECT_EQ(log.count(DAMAGE_GLOW, c.id), 1) << c.id;
        EXPECT_EQ(log.count(DAMAGE_GLOW, c.id, "a player"), c.as_player ? 1 : 0) << c.id;
    }
}

// Buff 4 gives five white wisps on the 48 bones from SetUp, as an earlier test shows, so their
// absence here is due to the 40 bones.
TEST_F(Auras, SmallSkeletonsGetNoWhiteRing) {
    hero_bones(40);
    set({4});
    frames(1);
    EXPECT_EQ(wisps(true), 0u);
    EXPECT_EQ(log.count(GREEN_RING), 0);
}

TEST_F(Auras, SkullsCircleTheHead) {
    set({58});
    frames(1);
    ASSERT_EQ(count("Skill/Skull.OZJ"), 3u);
    for (const Particle& p : scene().particles) {
        if (p.texture != "Skill/Skull.OZJ") continue;
        // The radius is taken from the origin and not from HERO_AT, so the sprite positions are
        // read as offsets. The small margins allow for float rounding at both ends of the range.
        const float r = std::hypot(p.pos.x, p.pos.y);
        EXPECT_GE(r, 30 - 1e-3);
        EXPECT_LE(r, 70 + 1e-3);
        EXPECT_FLOAT_EQ(p.pos.z, 200);
    }
}

TEST_F(Auras, TheNovaChargeGrowsWithItsStage) {
    hero_bones(48, 72);
    buffs().stages[HERO] = 2;
    frames(1);
    // The rise of 2.5 picks the charge's flares out of the particles, 60 in total at this stage.
    const auto rising = std::ranges::count_if(scene().particles, [](const Particle& p) { return p.rise == 2.5f; });
    EXPECT_EQ(rising, 20 * 3) << "stage 2: three flares on each of twenty bones";
    EXPECT_EQ(std::ranges::count_if(scene().joints, [](const Joint& j) { return std::holds_alternative<jk::Steer>(j.kind); }), 3);
}

TEST_F(Auras, AFrameWithoutATickChangesNothing) {
    set({61, 4});
    // Ten milliseconds are too short for a tick. The assertion on the clock guards the checks
    // after it, since a tick would start both the stun spiral and the white ring.
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(10)));
    app.update();
    ASSERT_EQ(clock().ticks, 0u);
    EXPECT_TRUE(scene().joints.empty());
    EXPECT_EQ(log.count(STUNNED), 0);
}

}  // namespace
