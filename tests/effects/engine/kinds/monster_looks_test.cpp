// The monster attack looks (kind 34) run by the tick driver one tick a frame on flat ground: the
// class table, the cast that counts, the looks by class and tick, the Dizizi and Rirevo looks
// of the Dizizi maps, and the Rirevo skull (kind 85) they send.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "assets/animated.hpp"
#include "combat/arrow.hpp"
#include "effects/engine/fx.hpp"
#include "effects/engine/kinds/monster_looks.hpp"
#include "support/digest/digest.hpp"
#include "support/formats/skeleton.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"
#include "vocab/actors/actor.hpp"

namespace {

using namespace logged::effects;

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

// Checks which look a monster's attack shows and on which ticks. Two tests call the class table
// and the cast rule directly; the others spawn a look owned by a monster and aimed at the hero,
// then run up to its 14 ticks and count the effects, arrows, particles, joints and log lines that
// come out. The look depends on its owner's facing, action and skeleton, on the cast noted in the
// scene and on the map number, so these are set before the ticks that read them. Rows sharing one
// app run extra ticks in between so that old pieces end.
TEST(MonsterClassTable, EveryRowAsWritten) {
    support::TableDigest d;
    for (const internal::ClassRow& r : internal::class_rows())
        d.row(internal::stage_name(r.stage), r.classes, r.age, internal::needs_name(r.needs), internal::look_name(r.look));
    EXPECT_EQ(d.rows(), 28u);
    // Any change to a row's content changes the digest, so an intended edit of the table means
    // renewing this string, and the row count too if rows come or go.
    EXPECT_TRUE(d.check("2b103c5172a3343a"));
}

TEST(MonsterLooks, ACastCountsUntilTwoTicksBeforeTheAttackBegan) {
    struct Case {
        std::uint32_t stamp, now;
        std::int32_t age;
        bool counts;
    };
    // The attack began at now - age, and a cast counts from two ticks before that: 100 - 1 = 99,
    // so 97 counts and 96 does not. The last case crosses the wrap of the counter: 2 - 1 - 2 is
    // 4294967295 in 32 bits, and must still count.
    for (const Case& c : {Case{97, 100, 1, true}, Case{96, 100, 1, false}, Case{96, 105, 6, false},
                          Case{97, 113, 14, true}, Case{4294967295u, 2, 1, true}})
        EXPECT_EQ(internal::recent_cast(c.stamp, c.now, c.age), c.counts) << c.stamp << " at " << c.now;
}

struct AttackLooks : fx_test::FxApp {
    void SetUp() override {
        FxApp::SetUp();
        app.update();
    }
    // A monster of `monster` with a pose, facing +x, and its attack look aimed at the hero.
    Entity attack(std::uint16_t monster, std::optional<std::uint16_t> skill = std::nullopt) {
        actors::Actor a;
        a.id = 300;
        Transform t = Transform::from_translation(AT);
        t.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));  // (0, -1, 0) onto (1, 0, 0)
        owner = app.world().spawn(std::move(a), t, assets::Animated{});
        // The cast is stamped with the current tick, inside the window that counts. Without a
        // skill nothing is noted for this owner.
        if (skill) scene().casts[owner] = {*skill, scene().tick};
        // A life of 14 means that 14 updates run the look from its first tick to its last.
        Fx fx{kinds::MonsterAttackLook{monster, hero, 0}, owner, std::nullopt, 14};
        fx.pos = AT;
        // The direction differs on purpose from the owner's facing of +x, so a test can tell when
        // the look has taken its owner's.
        fx.dir = {0, -1, 0};
        return app.world().spawn(std::move(fx), Transform::from_translation(AT));
    }
    void map(std::uint16_t number) { app.world().resource_mut<world::Map>()->number = number; }
    template <class K>
    int count() {
        int n = 0;
        for (const Fx& f : app.world().query<const Fx>()) n += std::holds_alternative<K>(f.kind);
        return n;
    }
    int sprites(std::string_view texture) {
        return int(std::ranges::count_if(scene().particles, [&](const Particle& p) { return p.texture == texture; }));
    }
    int arrows() {
        int n = 0;
        // Only arrows of the latest owner count, so those shot by an earlier row's monster do not
        // disturb the number.
        for (const combat::Arrow& a : app.world().query<const combat::Arrow>()) n += a.shooter == owner;
        return n;
    }
    static constexpr glm::vec3 AT{1000, 1000, 0};
    // Replaced by each call of attack(); a test that needs an earlier monster has to keep its
    // entity itself.
    Entity owner;
};

TEST_F(AttackLooks, TheAttackTakesItsOwnersFacingAndAttackAction) {
    const Entity e = attack(0);
    app.world().get_mut<assets::Animated>(owner)->action = 4;
    app.update();
    const Fx& fx = app.world().get<Fx>(e);
    EXPECT_NEAR(fx.dir.x, 1, 1e-5f);
    EXPECT_NEAR(fx.dir.y, 0, 1e-5f);
    EXPECT_EQ(std::get<kinds::MonsterAttackLook>(fx.kind).action, 4u);
    app.world().get_mut<assets::Animated>(owner)->action = 1;
    app.update();
    // An action other than 3 or 4 leaves the stored one alone; it does not reset it.
    EXPECT_EQ(std::get<kinds::MonsterAttackLook>(app.world().get<Fx>(e).kind).action, 4u) << "only 3 and 4 are taken";
}

TEST_F(AttackLooks, BombArrowsOnTheFirstTickOnly) {
    struct Case {
        std::uint16_t monster;
        std::optional<std::uint16_t> skill;
        int arrows;
    };
    // Class 151 appears twice to show that its arrow goes away when the cast is skill 24. The
    // count is taken after all 14 ticks, so a second shot on a later tick would show.
    for (const Case& c : {Case{57, {}, 3}, Case{54, {}, 1}, Case{151, {}, 1}, Case{151, 24, 0}, Case{58, {}, 0}}) {
        (void)attack(c.monster, c.skill);
        for (int i = 0; i < 14; ++i) app.update();
        EXPECT_EQ(arrows(), c.arrows) << "class " << c.monster;
    }
}

TEST_F(AttackLooks, ThreeBombArrowsFanOutTwentyDegreesEachWay) {
    (void)attack(57);
    app.update();
    app.update();
    std::vector<float> xs;
    // With the monster facing +x, the y part of a direction is the sine of its angle to the side:
    // about -0.342, 0 and 0.342. They are sorted because the query's order is not part of the
    // check.
    for (const combat::Arrow& a : app.world().query<const combat::Arrow>()) xs.push_back(a.dir.y);
    std::ranges::sort(xs);
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[0], -std::sin(glm::radians(20.0f)), 1e-4f);  // the monster faces +x
    EXPECT_NEAR(xs[1], 0, 1e-4f);
    EXPECT_NEAR(xs[2], std::sin(glm::radians(20.0f)), 1e-4f);
}

TEST_F(AttackLooks, HellfireClassesDropAMeteorEveryTickAndTheirCirclesOnce) {
    for (std::uint16_t monster : {38, 67}) {
        (void)attack(monster, 50);
        // A meteor lives for several ticks, so entities are gathered in a set; 14 different ones
        // mean a new one each tick.
        std::set<Entity> meteors;
        for (int i = 0; i < 14; ++i) {
            app.update();
            for (auto [e, fx] : app.world().query<Entity, const Fx>())
                if (std::holds_alternative<kinds::Meteor>(fx.kind)) meteors.insert(e);
        }
        EXPECT_EQ(meteors.size(), 14u) << "class " << monster;
        // The two circles are counted after the last tick, so laying them on every tick would give
        // far more than 2.
        EXPECT_EQ(count<kinds::FlameCircle>() + count<kinds::FireCircle>(), 2);
        // Lets the meteors and circles end, or the second class would count those of the first.
        for (int i = 0; i < 60; ++i) app.update();
    }
}

TEST_F(AttackLooks, WithoutTheSpecialSkillNoMeteor) {
    (void)attack(38, 17);
    for (int i = 0; i < 3; ++i) app.update();
    EXPECT_EQ(count<kinds::Meteor>(), 0);
    EXPECT_EQ(count<kinds::FlameCircle>(), 0);
}

TEST_F(AttackLooks, Class45DripsEveryTickOnEveryMap) {
    for (std::uint16_t number : {0, 36}) {
        map(number);
        scene().particles.clear();
        (void)attack(45);
        for (int i = 1; i <= 3; ++i) {
            app.update();
            // The particles add up while none has ended yet: four a tick gives 4, 8 and 12.
            EXPECT_EQ(sprites("Object8/drop01.OZJ"), 4 * i) << "map " << number;
            EXPECT_EQ(sprites("Effect/blood.OZT"), 4 * i);
        }
        for (int i = 0; i < 40; ++i) app.update();
    }
}

TEST_F(AttackLooks, Class49DrawsItsSparkLineEveryFifthTick) {
    (void)attack(49);
    std::vector<int> lines;
    int before = 0;
    for (int age = 1; age <= 12; ++age) {
        app.update();
        const int now = sprites("Effect/Spark03.OZJ");
        // Sparks of an earlier line may still be there, so a new line is seen as a rise over the
        // tick before, not as a count above zero.
        if (now > before) lines.push_back(age);
        before = now;
    }
    EXPECT_EQ(lines, (std::vector<int>{1, 6, 11}));
}

TEST_F(AttackLooks, AClassWithoutALookShowsNothing) {
    (void)attack(2, 50);
    for (int i = 0; i < 14; ++i) app.update();
    int left = 0;
    // Even the look's own entity must be gone: its 14 ticks are over and it has left no other
    // effect behind.
    for (const Fx& f : app.world().query<const Fx>()) left += f.life >= 0;
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(scene().particles.empty());
}

TEST_F(AttackLooks, TheZeruzWizardLogsItsClassWithoutTheThousand) {
    support::LogCapture log;
    (void)attack(1165, 17);
    for (int i = 0; i < 14; ++i) {
        // The attack action comes only at the seventh tick and then stays for the remaining eight,
        // yet the line must be logged once. The class in it is 1165 - 1000 = 165.
        if (i == 6) app.world().get_mut<assets::Animated>(owner)->action = 4;
        app.update();
    }
    EXPECT_EQ(log.count(WIZARD_CASTS, 165), 1);
}

TEST_F(AttackLooks, ADiziziOfLevelSevenStrikesAndBurnsOnlyOnTheDiziziMaps) {
    struct Case {
        std::uint16_t map;
        int strikes, flares;
    };
    for (const Case& c : {Case{36, 1, 1}, Case{24, 1, 1}, Case{30, 0, 0}}) {
        map(c.map);
        (void)attack(161);
        int strikes = 0, flares = 0;
        for (int i = 0; i < 14; ++i) {
            app.update();
            // The highest count over the look is kept, so a strike that ends before the last tick
            // is still seen, and two at once would fail.
            strikes = std::max(strikes, count<kinds::FuryStrike>());
            flares = std::max(flares, count<kinds::Flare>());
        }
        EXPECT_EQ(strikes, c.strikes) << "map " << c.map;
        EXPECT_EQ(flares, c.flares) << "map " << c.map;
        for (int i = 0; i < 40; ++i) app.update();
    }
}

// The dark phoenix's lightning leaves bone 16 of the first model that hangs on it, posed with
// its action; without one, 150 above it, even when its own skeleton has that bone.
TEST_F(AttackLooks, TheDarkPhoenixsLightningLeavesBoneSixteenOfItsFirstPart) {
    struct Case {
        const char* what;
        bool part;
        glm::vec3 start;
    };
    for (const Case& c : {Case{"a part", true, AT + glm::vec3(0, 16, 40)}, Case{"no part", false, AT + glm::vec3(0, 0, 150)}}) {
        // Joints of the row before would otherwise be counted among the four bolts.
        scene().joints.clear();
        (void)attack(77, 3);
        assets::Animated& body = *app.world().get_mut<assets::Animated>(owner);
        // The body's bones lie at height 500 and the part's at 40, so a bolt that used the body's
        // skeleton would start far from either expected point.
        body.model = test_formats::bone_row(20, 500);
        if (c.part) {
            assets::Part p;
            p.own_skeleton = true;
            p.model = test_formats::bone_row(20, 40);
            body.parts.push_back({std::move(p), {}});
        }
        for (int i = 0; i < 8; ++i) app.update();
        int bolts = 0;
        for (const Joint& j : scene().joints) {
            // The width of 80 picks out the bolts measured here from other joints with the same
            // texture.
            if (j.texture != "Effect/JointThunder01.OZJ" || j.width != 80) continue;
            ++bolts;
            EXPECT_NEAR(glm::distance(j.head, c.start), 0, 1e-3f) << c.what;
        }
        EXPECT_EQ(bolts, 4) << c.what;
        for (int i = 0; i < 40; ++i) app.update();
    }
}

// A lightning that stayed in its start point drew nothing: each path must reach its victim.
TEST_F(AttackLooks, TheDarkPhoenixsLightningRunsToEightyAboveItsVictim) {
    // The hero is moved away from the monster, so a bolt that stays at its start point cannot pass
    // for one that arrives.
    app.world().get_mut<Transform>(hero)->translation = AT + glm::vec3(300, 200, 0);
    (void)attack(77, 3);
    for (int i = 0; i < 9; ++i) app.update();
    const glm::vec3 end = AT + glm::vec3(300, 200, 80);
    int bolts = 0;
    for (const Joint& j : scene().joints) {
        // A bolt without a path has no point to measure and is skipped; the check for at least
        // four below keeps the test from passing on skipped bolts alone.
        if (j.texture != "Effect/JointThunder01.OZJ" || j.width != 80 || j.trail.empty()) continue;
        ++bolts;
        EXPECT_LT(glm::distance(j.trail[0].point, end), 75.0f) << "bolt " << j.id << " ends away from its victim";
    }
    EXPECT_GE(bolts, 4);
}

TEST_F(AttackLooks, RirevoDropsFivePoisonStarsOnEachOfItsLastTwoTicks) {
    map(36);
    (void)attack(275, 1);
    // Twelve ticks bring the look just short of its last two; ticks 13 and 14 then add five stars
    // each.
    for (int i = 0; i < 12; ++i) app.update();
    EXPECT_EQ(count<kinds::DecayStar>(), 0);
    app.update();
    EXPECT_EQ(count<kinds::DecayStar>(), 5);
    app.update();
    EXPECT_EQ(count<kinds::DecayStar>(), 10);
    for (const Fx& fx : app.world().query<const Fx>())
        if (const auto* star = std::get_if<kinds::DecayStar>(&fx.kind)) {
            EXPECT_EQ(star->variant, 1) << "a monster's star lands with less smoke and no stones";
            EXPECT_EQ(star->tint, glm::vec3(0.1f, 1.0f, 0.0f));
        }
}

TEST_F(AttackLooks, RirevoRaisesHisShieldOnTickThirteen) {
    map(36);
    support::LogCapture log;
    // The wards take the scene's requests in the same frame: their "immune to" line shows each.
    for (auto [skill, word] : {std::tuple{201, "magic"}, std::tuple{202, "physical"}}) {
        (void)attack(275, std::uint16_t(skill));
        for (int i = 0; i < 14; ++i) app.update();
        EXPECT_EQ(log.count(RAISES_SHIELD, support::any_text, word), 1);
        // The first line shows that the shield was asked for, this one that the ward took effect.
        EXPECT_EQ(log.count(WARD_ON, support::any_text, word), 1) << skill;
    }
    EXPECT_TRUE(scene().shields.empty());
}

TEST_F(AttackLooks, WithoutItsOwnerRirevoShowsNoSkillAndTheLookStaysWhereItWas) {
    map(36);
    const Entity e = attack(275, 201);
    // The owner goes before the first tick, so the look runs its whole life without one and must
    // still end on time.
    app.world().despawn(owner);
    for (int i = 0; i < 14; ++i) app.update();
    EXPECT_TRUE(scene().shields.empty());
    EXPECT_FALSE(app.world().alive(e));
}

TEST_F(AttackLooks, RirevoSkullsHomeOnTheirTargetAndEndWhenItIsGone) {
    map(36);
    (void)attack(275, 55);
    for (int i = 0; i < 14; ++i) app.update();
    // One tick more than the look's 14, so the skulls of its last tick are counted too.
    app.update();
    std::vector<Entity> skulls;
    for (auto [e, fx] : app.world().query<Entity, const Fx>())
        if (std::holds_alternative<kinds::RirevoEffect>(fx.kind)) skulls.push_back(e);
    ASSERT_EQ(skulls.size(), 6u) << "three skulls on each of ticks 13 and 14";
    const glm::vec3 was = app.world().get<Fx>(skulls[0]).pos;
    app.update();
    const Fx& moved = app.world().get<Fx>(skulls[0]);
    EXPECT_NEAR(glm::length(moved.pos - was), 45, 1e-3f) << "45 a tick along its heading";
    EXPECT_GT(sprites("Effect/Fire01.OZJ"), 0);
    // The monster that sent the skulls is removed while the hero stays, and two ticks later no
    // skull may be left.
    app.world().despawn(owner);
    app.update();
    app.update();
    for (Entity s : skulls) EXPECT_FALSE(app.world().alive(s));
}

}  // namespace
