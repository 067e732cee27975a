// The shape routines and the cast spawner through the effect parameter: counts of what each
// makes, the falling star's motion and ribbon, the plasma bolt's lights, the turns; the
// spawner's weapon burst, the skills that make nothing and the particle cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>

#include "effects/engine/joints/joints.hpp"
#include "effects/engine/shapes.hpp"
#include "effects/engine/spawn.hpp"
#include "tests/effects/fixture.hpp"

namespace {

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

// `arc` gives the rotation that carries the rest facing (0, -1, 0) onto a direction. The list
// includes the awkward cases: the exact opposite (0, 1, 0), for which no single axis of rotation
// exists, the rest facing itself, and straight up.
TEST(Turns, ArcAndTurned) {
    const glm::vec3 dirs[] = {{1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0.6f, -0.8f, 0}, {0, 0, 1}};
    for (const glm::vec3& d : dirs) {
        const glm::vec3 got = arc(d) * glm::vec3(0, -1, 0);
        EXPECT_NEAR(glm::length(got - d), 0, 1e-5) << d.x << " " << d.y << " " << d.z;
    }
    // A zero direction gives the identity, written w first, instead of a division by a zero
    // length.
    EXPECT_EQ(arc(glm::vec3(0)), glm::quat(1, 0, 0, 0));
    const glm::vec3 t = turned({1, 0, 5}, 90);
    EXPECT_NEAR(t.x, 0, 1e-6);
    EXPECT_NEAR(t.y, 1, 1e-6) << "x turns toward y";
    EXPECT_EQ(t.z, 5);
}

TEST(Turns, ACastAimsAtItsTargetOrAlongItsFacing) {
    Transform caster = Transform::from_translation({100, 100, 0});
    caster.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));  // faces +x
    // The target differs from the caster only in height, so the horizontal direction has no length
    // and the facing, +x, is taken instead.
    const CastAim same = aim_of(caster, glm::vec3(100, 100, 300));
    EXPECT_NEAR(glm::length(same.dir - glm::vec3(1, 0, 0)), 0, 1e-5) << "the target straight above: the facing";
    const CastAim at = aim_of(caster, glm::vec3(100, 300, 0));
    EXPECT_NEAR(glm::length(at.dir - glm::vec3(0, 1, 0)), 0, 1e-5);
    EXPECT_NEAR(glm::length(at.rotation * glm::vec3(0, -1, 0) - at.dir), 0, 1e-5);
}

struct Shapes : fx_test::FxApp {
    // Runs `f` once with the effect parameter, the random state and the sound writer.
    void once(std::function<void(Fxs&, Roll&, Sounds&)> f) {
        // Each call adds one more system, which stays in the schedule and runs on later updates
        // too. The flag is shared with the stored copy of the system, so after its first run it
        // does nothing, and a test can call `once` repeatedly.
        auto done = std::make_shared<bool>(false);
        auto run = [f, done](Fxs fxs, engine::ecs::ResMut<Roll> roll, Sounds sounds) {
            if (*done) return;
            *done = true;
            f(fxs, *roll, sounds);
        };
        // After the clock has emptied this tick's lights.
        app.add_systems(engine::app::Update, engine::ecs::systems(run).after(&effects::joint_ticks));
        app.update();
    }
    std::vector<Fx> fxs() {
        std::vector<Fx> out;
        for (const Fx& fx : app.world().query<const Fx>()) out.push_back(fx);
        return out;
    }
    std::size_t joints_where(bool (*pick)(const Joint&)) {
        return std::size_t(std::ranges::count_if(scene().joints, pick));
    }
};

TEST_F(Shapes, RisingFlaresMakeFifteenSpiralsOrThirty) {
    for (bool second : {false, true}) {
        // Ribbons are cleared between the passes but effects are not: the ribbon counts are per
        // pass, while the two rings found at the end add up over both.
        scene().joints.clear();
        once([second](Fxs& f, Roll& r, Sounds&) { rising_flares(f, r, {1000, 1000, 0}, second); });
        EXPECT_EQ(joints_where([](const Joint& j) { return std::holds_alternative<jk::Spiral>(j.kind); }),
                  second ? 30u : 15u);
    }
    std::size_t rings = 0;
    for (const Fx& fx : fxs()) rings += fx.number() == 9;
    EXPECT_EQ(rings, 2u);
}

TEST_F(Shapes, StaffsFanOutEighteen20DegreesApart) {
    once([](Fxs& f, Roll&, Sounds&) { staffs(f, {1000, 1000, 0}, {0, -1, 0}); });
    std::vector<float> headings;
    for (const Fx& fx : fxs()) {
        EXPECT_EQ(fx.number(), 35);
        EXPECT_EQ(fx.pos.z, 280);
        // Headings are brought into 0 to 360 so that sorting puts neighbours side by side. The 17
        // gaps checked add up to 340, which leaves 20 for the gap across the wrap.
        headings.push_back(std::fmod(std::atan2(fx.dir.y, fx.dir.x) * 57.29578f + 360.0f, 360.0f));
    }
    ASSERT_EQ(headings.size(), 18u);
    std::ranges::sort(headings);
    for (std::size_t i = 1; i < headings.size(); ++i) EXPECT_NEAR(headings[i] - headings[i - 1], 20, 1e-3);
}

TEST_F(Shapes, AFallingStarTrailsItsRibbonAndFallsSlantwise) {
    once([](Fxs& f, Roll& r, Sounds&) { decay_star(f, r, {1, 0.5f, 0}, 1000, 1000); });
    std::size_t found = 0;
    for (auto [fx, fall, trail] : app.world().query<const Fx, const Fall, const Trail>()) {
        ++found;
        EXPECT_EQ(fx.number(), 39);
        EXPECT_EQ(std::get<kinds::DecayStar>(fx.kind).tint, glm::vec3(1, 0.5f, 0));
        EXPECT_GE(fx.pos.z, 500);
        // The signs are turned so that a fall straight down reads as 0; 20 then means a drift
        // toward -y of tan 20, about 0.36, for each unit fallen.
        EXPECT_NEAR(std::atan2(-fall.v.y, -fall.v.z) * 57.29578f, 20, 0.05) << "20 degrees off the vertical";
        // `trail.joint` is a ribbon's id and not its index, so it has to be looked up; the ASSERT
        // stops the test before a missing ribbon is dereferenced.
        const auto j = std::ranges::find(scene().joints, trail.joint, &Joint::id);
        ASSERT_NE(j, scene().joints.end());
        EXPECT_TRUE(std::holds_alternative<jk::Driven>(j->kind));
    }
    EXPECT_EQ(found, 1u);
}

TEST_F(Shapes, APlasmaBoltLightsTheGroundEvery50) {
    once([](Fxs& f, Roll& r, Sounds&) { plasma(f.scene, r, {1000, 1000, -80}, {1000, 1275, 0}, 5, {0, 0, 1}, 80); });
    ASSERT_EQ(scene().joints.size(), 1u);
    const Joint& j = scene().joints[0];
    EXPECT_EQ(j.texture, "Effect/Flashing.OZJ");
    EXPECT_EQ(j.colour, PLASMA_COLOURS[5]);
    // The last argument divides the jitter: 512 / 80 = 6.4. The bolt's target is 80 above the
    // first point passed in, which is why z = -80 becomes 0.
    EXPECT_EQ(std::get<jk::Bolt>(j.kind).jitter, 512.0f / 80);
    EXPECT_EQ(std::get<jk::Bolt>(j.kind).target, glm::vec3(1000, 1000, 0));
    // One light for each whole 50 of length: 275 / 50 = 5.5, so five and no partial one.
    EXPECT_EQ(scene().lights.size(), 5u) << "275 long: five lights";
}

TEST_F(Shapes, TheSpearAndTheInfernoCountTheirPieces) {
    once([](Fxs& f, Roll& r, Sounds& s) {
        spear(f, {1000, 1000, 0}, {1, 0, 0}, s);
        create_inferno(f, r, {3000, 3000, 0});
    });
    EXPECT_EQ(joints_where([](const Joint& j) { return std::holds_alternative<jk::Helix>(j.kind); }), 4u);
    std::size_t spears = 0, stones = 0, thrown = 0;
    for (const Fx& fx : app.world().query<const Fx>()) {
        spears += fx.number() == 36;
        stones += fx.number() == 2;
        // The inferno lays eight pairs, 8 x 2 = 16 stones, and in each pair one has both a
        // sideways motion and a speed, hence 8 thrown.
        thrown += fx.number() == 2 && fx.vel != glm::vec3(0) && fx.speed > 0;
    }
    EXPECT_EQ(spears, 1u);
    EXPECT_EQ(stones, 16u);
    EXPECT_EQ(thrown, 8u) << "the first stone of each pair is not thrown";
    EXPECT_EQ(scene().booms.size(), 8u);
}

TEST_F(Shapes, ABurstFlashesAndThrowsStonesWithoutASound) {
    once([](Fxs& f, Roll& r, Sounds&) { burst(f, r, {2000, 2000, 0}); });
    std::size_t thrown = 0;
    for (const Fx& fx : app.world().query<const Fx>()) thrown += fx.number() == 2 && fx.vel != glm::vec3(0);
    EXPECT_EQ(thrown, 6u);
    EXPECT_EQ(std::ranges::count(scene().particles, "Effect/Explotion01.OZJ", &Particle::texture), 1);
    EXPECT_TRUE(scene().booms.empty()) << "an explosion point would sound";
}

struct Spawning : Shapes {
    std::size_t cast(std::uint16_t skill, std::optional<glm::vec3> target) {
        // Cleared first, so the returned number belongs to this cast alone. Effects are left in
        // the world, which lets the check after the loop cover all seven cases.
        scene().particles.clear();
        once([=](Fxs& f, Roll& r, Sounds& s) {
            Cast c;
            c.skill = skill;
            c.caster_at = Transform::from_translation({1000, 1000, 0});
            c.target = target;
            spawn(f, r, c, s);
        });
        return scene().particles.size();
    }
};

TEST_F(Spawning, OnlyTheWeaponSkillsBurstAtTheirTarget) {
    struct Case {
        std::uint16_t skill;
        bool target;
        std::size_t particles;
    } cases[] = {{22, true, 21}, {22, false, 0}, {19, true, 21}, {0, true, 0}, {51, true, 0}, {79, true, 0}, {24, true, 0}};
    for (const Case& c : cases) {
        const auto target = c.target ? std::optional(glm::vec3(1200, 1000, 0)) : std::nullopt;
        EXPECT_EQ(cast(c.skill, target), c.particles) << "skill " << c.skill;
    }
    EXPECT_TRUE(fxs().empty());
}

TEST_F(Spawning, AnAlmostFullSceneKeepsOnlyTheFirstParticle) {
    once([](Fxs& f, Roll& r, Sounds& s) {
        // Filled in the same run as the cast, so no tick comes between to remove a particle. One
        // place is left: the first particle of the cast takes it and the rest are dropped.
        f.scene.particles.assign(MAX_PARTICLES - 1, Particle{});
        Cast c;
        c.skill = 20;
        c.target = glm::vec3(1200, 1000, 0);
        spawn(f, r, c, s);
    });
    EXPECT_EQ(scene().particles.size(), MAX_PARTICLES);
    EXPECT_EQ(scene().particles.back().texture, "Effect/Spark03.OZJ");
}

}  // namespace
