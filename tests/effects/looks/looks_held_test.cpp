// The held-weapon tips: the tip tables as written, the sword tip colours by level, the
// heliacal blade's white tip and warm ground light, the back bone that only the Rirevo staff
// ignores, hidden weapons that still light the ground, a fade that hides everything, held
// bones beyond the weapon's skeleton, the enhanced crossbow points, the re-binding of still
// free sprites, and the system's ticks in a frame.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "effects/looks/looks.hpp"
#include "support/digest/digest.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"
#include "vorn/bmd.hpp"

namespace tf = test_formats;

namespace {

using namespace logged::effects;

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

// Folds the fields of each row of each staff tip table into one digest, so an edit to any number,
// bone, texture or offset in the tables makes the check fail. A deliberate edit has to bring the
// new row count and digest here with it.
TEST(TipTables, AsWritten) {
    support::TableDigest d;
    for (const TipTable* t : staff_tips::all())
        for (const TipSprite& r : t->rows)
            d.row(t->name, r.anchor, r.held_bone, r.texture, std::array{r.offset.x, r.offset.y, r.offset.z}, r.size,
                  std::array{r.colour.r, r.colour.g, r.colour.b}, r.chance, r.pulse_size, r.pulse_colour, r.spin);
    // Tells a lost or added row apart from a changed value, which leaves the count alone and shows
    // up in the digest only.
    EXPECT_EQ(d.rows(), 55u);
    EXPECT_TRUE(d.check("441d42deeb45243a"));
}

TEST(TipTables, SwordColourByLevel) {
    // The levels sit on the edges of the colour bands: 2 is the last grey one, 3 to 4 are red, 5
    // to 6 blue, and from 7 up to 15 the colour stays orange.
    const std::pair<std::uint8_t, glm::vec3> cases[] = {
        {0, {0.3f, 0.3f, 0.3f}}, {2, {0.3f, 0.3f, 0.3f}}, {3, {0.5f, 0.3f, 0.3f}}, {4, {0.5f, 0.3f, 0.3f}},
        {5, {0.3f, 0.3f, 0.5f}}, {6, {0.3f, 0.3f, 0.5f}}, {7, {0.5f, 0.4f, 0.3f}}, {15, {0.5f, 0.4f, 0.3f}},
    };
    // The cast matters for the failure text: a uint8_t would be printed as a character, not as a
    // number.
    for (const auto& [level, c] : cases) EXPECT_EQ(sword_tip_colour(level), c) << int(level);
}

// Gives a flat skeleton of identical bones, written to bytes and read back through the real
// parser. Only the number of bones matters to the tests; a failed parse comes back as null.
std::shared_ptr<const vorn::Bmd> skeleton(std::int16_t bones) {
    tf::Model m = tf::tiny_model();
    m.bones.assign(std::size_t(bones), m.bones[0]);
    for (std::size_t b = 1; b < m.bones.size(); ++b) m.bones[b].parent = 0;
    auto bmd = vorn::Bmd::parse(tf::bmd10(m));
    return bmd ? std::make_shared<const vorn::Bmd>(std::move(*bmd)) : nullptr;
}

// Calls held_tick directly on a bare Scene with no app around it, so nothing ages or removes
// sprites between two ticks. They pile up, and a test that counts a second weapon clears them
// first.
struct Tips : ::testing::Test {
    Scene scene;
    Roll roll;
    HeldLocals locals;
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    assets::Animated bearer;
    Transform at = Transform::from_translation({500, 600, 0});
    Entity parent{1, 0};

    // 48 bones give the indices 0 to 47, which covers both the hand bone 33 and the back bone 47,
    // the last one there is.
    void SetUp() override { bearer.model = skeleton(48); }
    Held held(std::uint8_t group, std::uint16_t index, std::size_t bone = 33, std::uint8_t level = 0,
              std::size_t weapon_bones = 40) {
        Held h;
        h.group = group, h.index = index, h.bone = bone, h.level = level;
        h.rest.assign(weapon_bones, glm::mat4(1.0f));
        return h;
    }
    // Scene, roll and locals belong to the fixture and go into each call, so a second tick carries
    // on from the state the first one left.
    void tick(const Held& h, float fade = 1, bool hidden = false, bool enhanced = false) {
        HeldTick t{scene, roll, locals, 4000, enhanced};
        held_tick(t, parent, h, at, bearer, fade, hidden);
    }
    std::size_t count(std::string_view texture) const {
        return std::size_t(std::ranges::count_if(scene.particles, [&](const Particle& p) { return p.texture == texture; }));
    }
};

TEST_F(Tips, TheHeliacalBladeShowsAWhiteTipAndAWarmGroundLight) {
    tick(held(0, 12, 33, 9));
    ASSERT_EQ(scene.particles.size(), 1u);
    const Particle& p = scene.particles[0];
    EXPECT_FLOAT_EQ(p.size, 1.4f);
    // The flicker makes the brightness itself unpredictable, so the test compares two channels
    // with each other: they can be equal only if the base colour has as much red as blue.
    EXPECT_EQ(p.colour.r, p.colour.b) << "white times the flicker";
    ASSERT_TRUE(p.anchor);
    EXPECT_EQ(std::get<Anchor::Bone>(p.anchor->to).bone, 33u);
    EXPECT_EQ(std::get<Anchor::Bone>(p.anchor->to).local, glm::vec3(0, -160, 0));
    ASSERT_EQ(scene.lights.size(), 1u);
    EXPECT_EQ(scene.lights[0].colour, glm::vec3(0.8f, 0.64f, 0.4f));
    EXPECT_EQ(scene.lights[0].range, 3.0f);
    // A second tick shows that the log line comes once and not per tick. The zero for the sword
    // tip line shows that this blade's own tip replaces the ordinary one and isn't added to it.
    tick(held(0, 12, 33, 9));
    EXPECT_EQ(log.count(HELIACAL, 33), 1);
    EXPECT_EQ(log.count(SWORD_TIP), 0);
}

TEST_F(Tips, TheBackBoneStopsEveryTableButTheRirevoStaffs) {
    tick(held(5, 11, 47));
    EXPECT_EQ(scene.particles.size(), 9u);
    // Without this the nine sprites of the first staff would still be in the scene and the two
    // checks for emptiness below would fail.
    scene.particles.clear();
    tick(held(5, 4, 47));
    EXPECT_TRUE(scene.particles.empty());
    tick(held(0, 7, 47));
    EXPECT_TRUE(scene.particles.empty()) << "nor a sword's tip";
}

TEST_F(Tips, HiddenWeaponsInTheHandStillLightTheGround) {
    tick(held(5, 10, 33), 1, true);
    EXPECT_TRUE(scene.particles.empty());
    EXPECT_EQ(scene.lights.size(), 1u);
    // The same weapon, still flagged hidden, but on bone 47: now its sprites appear. No clearing
    // is needed before it, since the first tick left no particle.
    tick(held(5, 10, 47), 1, true);
    EXPECT_FALSE(scene.particles.empty()) << "only the hand bone is hidden";
}

TEST_F(Tips, AFadeBelowOneHundredthDrawsNothing) {
    // 0.005 is under the limit of 0.01. Unlike the hidden flag, which spares the ground light, the
    // fade stops the light as well.
    tick(held(0, 12), 0.005f);
    EXPECT_TRUE(scene.particles.empty());
    EXPECT_TRUE(scene.lights.empty());
}

TEST_F(Tips, RowsOnHeldBonesBeyondTheWeaponAreSkipped) {
    // 31 weapon bones have the indices 0 to 30, so 27, 28, 29 and 30 are found and 31 to 37 are
    // not. Rows are dropped one at a time; a missing bone doesn't cancel the rest of the table.
    tick(held(5, 7, 33, 0, 31));  // CLS: held bones 27 to 37
    EXPECT_EQ(scene.particles.size(), 4u) << "bones 27 to 30";
    scene.particles.clear();
    // Five bones end at index 4, which leaves the points on 2, 3 and 4.
    tick(held(0, 19, 33, 0, 5));  // the divine sword's points on bones 2 to 8
    EXPECT_EQ(count("Effect/flare01.OZJ"), 3u);
}

TEST_F(Tips, TheDivineCrossbowsPointsNeedTheEnhancedOption) {
    tick(held(4, 18));
    EXPECT_TRUE(scene.particles.empty());
    EXPECT_EQ(scene.lights.size(), 1u);
    tick(held(4, 18), 1, false, true);
    EXPECT_EQ(count("Effect/flare01.OZJ"), 4u);
    EXPECT_EQ(log.count(DIVINE_WEAPON, 4, 18), 1) << "once per run";
}

TEST_F(Tips, ABoneBeyondTheBearersSkeletonGivesTheGroundLightOnly) {
    // The bearer's last bone is 47, so bone 60 has no matrix to hang a tip on. The ground light
    // doesn't depend on that bone and is still added.
    tick(held(0, 12, 60));
    EXPECT_TRUE(scene.particles.empty());
    EXPECT_EQ(scene.lights.size(), 1u);
}

// One sprite for each condition: only a sprite at or after the entry's start index, without
// velocity and with a short life is tied to the bone. The other three must stay free.
TEST(Rebind, StillFreeSpritesFollowTheBone) {
    Scene scene;
    scene.particles.push_back(sprite("Effect/flare01.OZJ", {1, 2, 3}, 1));  // before the weapon's entry
    const std::size_t from = scene.particles.size();
    scene.particles.push_back(sprite("Effect/flare01.OZJ", {10, 0, 0}, 1));
    Particle moving = sprite("Effect/Spark02.OZJ", {10, 0, 0}, 1);
    moving.vel = {1, 0, 0};
    scene.particles.push_back(moving);
    Particle long_lived = sprite("Effect/Spark02.OZJ", {10, 0, 0}, 1);
    long_lived.life = 5;
    scene.particles.push_back(long_lived);
    const Entity parent{3, 0};
    // The matrix takes scene positions into the bone's space: (10, 0, 0) moved by (-10, 0, 0)
    // gives (0, 0, 0), which is what both the local offset and the position must hold afterwards.
    const HeldLocals::Rebind entry{parent, from, 33, glm::translate(glm::mat4(1.0f), glm::vec3(-10, 0, 0))};
    rebind(scene, std::span(&entry, 1));
    EXPECT_FALSE(scene.particles[0].anchor);
    ASSERT_TRUE(scene.particles[1].anchor);
    EXPECT_EQ(std::get<Anchor::Bone>(scene.particles[1].anchor->to).local, glm::vec3(0.0f));
    EXPECT_EQ(scene.particles[1].pos, glm::vec3(0.0f));
    EXPECT_FALSE(scene.particles[2].anchor);
    EXPECT_FALSE(scene.particles[3].anchor);
}

struct HeldApp : fx_test::FxApp {
    void SetUp() override {
        FxApp::SetUp();
        frames(1);  // the first frame has no time, so no tick
    }
};

TEST_F(HeldApp, AFrameOfThreeTicksDrawsThreeGenerations) {
    assets::Animated a;
    a.model = skeleton(48);
    app.world().insert(hero, std::move(a));
    Held h;
    h.group = 5, h.index = 4, h.bone = 33;
    // The weapon is a child of the hero, and its bone 33 is looked up in the hero's skeleton, so
    // the Animated has to be on the hero before the update.
    app.world().spawn(std::move(h), engine::ecs::ChildOf{hero});
    // A tick is 40 ms long, so 120 ms make exactly three, with no time left over for the next
    // frame.
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(120)));
    app.update();
    ASSERT_EQ(clock().ticks, 3u);
    EXPECT_EQ(scene().particles.size(), 3u) << "the Gorgon's one row, three times";
    // 10 ms don't reach the next tick. Ageing goes by ticks too, so the three sprites are neither
    // joined by new ones nor removed.
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(10)));
    app.update();
    EXPECT_EQ(clock().ticks, 0u);
    EXPECT_EQ(scene().particles.size(), 3u) << "nothing new without a tick";
}

}  // namespace
