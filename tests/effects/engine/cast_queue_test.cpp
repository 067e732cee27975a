// The cast queue: its tables, the raw skill report, look keys; then the queue in the effect
// chain: casts waiting on their casters (echoes folded or released, skill 150, area casts,
// Rirevo's refusal), blood on hits, the combo burst, fireworks and the teleport fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "effects/looks/bursts.hpp"
#include "effects/engine/cast_ticks.hpp"
#include "effects/engine/queue.hpp"
#include "effects/engine/shapes.hpp"
#include "support/digest/digest.hpp"
#include "tests/effects/fixture.hpp"
#include "vocab/actors/actor.hpp"

namespace {

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

// Every cell goes into a digest in table order, so a changed value or two swapped rows fail the
// check, while the row count tells a lost or added row from an altered one. A deliberate change to
// a table needs a new digest here.
TEST(CastTables, TheTransribedTablesKeepTheirRows) {
    support::TableDigest swing, bones, ribbons, plasma;
    for (std::uint16_t k : SWINGERS) swing.row(k);
    for (const HandBones& r : HAND_BONES) bones.row(r.key, r.a, r.b);
    // Indexed by the numeric value of Ribbon, so the names must stand in the enum's order; a value
    // above 5 would read past the array.
    constexpr std::string_view NAMES[] = {"W1", "W2", "R1", "R2", "L", "M"};
    const auto list = [](glm::vec3 v) { return std::array<float, 3>{v.x, v.y, v.z}; };
    for (const RibbonRow& r : RIBBONS) {
        // A row without a glow hands on an empty optional, which keeps it apart from a row whose
        // glow is black.
        std::optional<std::array<float, 3>> glow;
        if (r.glow) glow = list(*r.glow);
        ribbons.row(NAMES[std::size_t(r.ribbon)], r.texture, r.jitter, r.turn, glow, r.width, list(r.colour), r.z,
                    r.speed, r.scroll);
    }
    for (std::size_t i = 0; i < std::size(PLASMA_COLOURS); ++i)
        plasma.row(i, PLASMA_COLOURS[i].x, PLASMA_COLOURS[i].y, PLASMA_COLOURS[i].z);
    EXPECT_EQ(swing.rows(), 96u);
    EXPECT_TRUE(swing.check("276d270cda5c2b00"));
    EXPECT_EQ(bones.rows(), 26u);
    EXPECT_TRUE(bones.check("0d926fa5d8d33fef"));
    EXPECT_EQ(ribbons.rows(), 6u);
    EXPECT_TRUE(ribbons.check("a2a412cfdfeb4b99"));
    EXPECT_EQ(plasma.rows(), 8u);
    EXPECT_TRUE(plasma.check("872e1920a4f50d98"));
    // Key 1 has no row of its own and gets the default pair, first bone 33 and second bone 42.
    EXPECT_EQ(hand_bones(1), (std::array<std::uint32_t, 2>{33, 42})) << "every other key";
    EXPECT_TRUE(std::ranges::is_sorted(SWINGERS)) << "looked up by binary search";
}

// For odd kinds from 163 to 173 the id is multiplied by -25033 and cut to 16 bits; if bit 15 is
// set, 1000 is added to the kind. Id 0 gives a product of 0 and so keeps the kind. Id 1 would set
// the bit for 164 as well, but an even kind is left as it is.
TEST(CastRules, LookKeys) {
    struct Case {
        std::uint16_t kind, id, key;
    } cases[] = {
        {163, 1, 1163},  // 1 x -25033 is 0x9E37 as 16 bits: bit 15 set
        {173, 2, 173},   // 0x3C6E: clear
        {173, 0, 173},
        {164, 1, 164},   // only the odd kinds 163 to 173
        {721, 5, 19}, {722, 5, 23}, {723, 5, 20}, {35, 1, 35},
    };
    for (const Case& c : cases) EXPECT_EQ(look_key(c.kind, c.id), c.key) << c.kind << " of " << c.id;
}

TEST(CastRules, TheRawSkillReport) {
    using B = std::vector<std::uint8_t>;
    // All three numbers are high byte first: the skill at 3, the caster at 5 and the target at 7,
    // which makes nine bytes the shortest frame. Bit 15 is treated differently in the two ids: the
    // caster loses it and is still reported, while a target that has it voids the report.
    struct Case {
        B frame;
        std::optional<SkillEcho> want;
    } cases[] = {
        {{0xC3, 9, 0x19, 0x00, 0x03, 0x82, 0x00, 0x01, 0x01}, SkillEcho{3, 0x0200, 0x0101}},  // caster bit 15 cleared
        {{0xC3, 9, 0x19, 0x00, 0x03, 0x02, 0x00, 0x81, 0x01}, std::nullopt},                   // target bit 15: ignored
        {{0xC3, 8, 0x19, 0x00, 0x03, 0x02, 0x00, 0x01}, std::nullopt},                         // too short
        {{0xC1, 9, 0x19, 0x00, 0x03, 0x02, 0x00, 0x01, 0x01}, std::nullopt},                   // another head
    };
    for (const Case& c : cases) EXPECT_EQ(skill_echo(c.frame), c.want);
}

struct Queue : fx_test::FxApp {
    void SetUp() override {
        FxApp::SetUp();
        // The resource has to be there before actor() is called, because actor() writes to it.
        app.init_resource<actors::Actors>();
        app.update();
    }
    // Spawns the body and also enters it in by_id. Both are needed: events name objects by id, and
    // an id without an entry counts as out of view. Going round change detection keeps this write
    // from marking the resource as changed.
    Entity actor(std::uint16_t id, std::optional<std::uint16_t> kind, glm::vec3 at, std::uint32_t class_ = 0) {
        actors::Actor a;
        a.id = id;
        a.kind = kind;
        a.class_ = class_;
        const Entity e = app.world().spawn(std::move(a), Transform::from_translation(at), assets::Animated{},
                                           engine::ecs::ChildOf{root});
        app.world().resource_mut<actors::Actors>().bypass_change_detection().by_id[id] = e;
        return e;
    }
    // Returns copies, so what a test holds stays valid when a later update releases the casts. The
    // order is that of the query and should not be relied on.
    std::vector<Pending> pending() {
        std::vector<Pending> out;
        for (const Pending& p : app.world().query<const Pending>()) out.push_back(p);
        return out;
    }
    std::size_t fxs_of(std::uint8_t kind) {
        std::size_t n = 0;
        for (const Fx& fx : app.world().query<const Fx>()) n += fx.number() == kind;
        return n;
    }
    std::size_t particles(std::string_view texture) {
        return std::size_t(std::ranges::count(scene().particles, texture, &Particle::texture));
    }
};

// SkillUsed carries skill, caster and target. The second report comes while the cast is younger
// than three ticks and is taken for the same cast; the extra frame ages it past that, so the third
// report counts as a new cast and lets the old one go.
TEST_F(Queue, EchoesWithinThreeTicksFoldAndALaterOneReleasesTheFirst) {
    const Entity caster = actor(7, 0, {13000, 12850, 0});
    actor(8, 1, {13100, 12850, 0});
    event(net::Event::SkillUsed{3, 7, 8});
    app.update();
    ASSERT_EQ(pending().size(), 1u);
    EXPECT_EQ(pending()[0].caster, caster);
    event(net::Event::SkillUsed{3, 7, 8});
    app.update();
    EXPECT_EQ(pending().size(), 1u) << "folded into the waiting cast";
    frames(1);
    event(net::Event::SkillUsed{3, 7, 8});
    app.update();
    // The first cast was released by the echo; the new one waits.
    const auto left = pending();
    ASSERT_EQ(left.size(), 1u);
    // One cast is left either way; its low age shows that it is the new one, since the first is
    // past three ticks by now.
    EXPECT_LT(left[0].age, 3u);
}

// Three casts are queued in all and one is released. The second echo must not fold into the one
// queued a moment before it, so two stay.
TEST_F(Queue, ASecondEchoOfACastAlreadyMarkedForReleaseIsQueuedNotFolded) {
    actor(7, 0, {13000, 12850, 0});
    actor(8, 1, {13100, 12850, 0});
    event(net::Event::SkillUsed{3, 7, 8});
    app.update();
    // Ages the cast beyond the three ticks in which an echo would fold.
    frames(3);
    // Both echoes find the aged cast; the second meets it already marked and still queues its own.
    event(net::Event::SkillUsed{3, 7, 8});
    event(net::Event::SkillUsed{3, 7, 8});
    app.update();
    const auto left = pending();
    ASSERT_EQ(left.size(), 2u);
    for (const Pending& p : left) EXPECT_LT(p.age, 3u);
}

TEST_F(Queue, Skill150QueuesAs50AndAreaCastsKeepTheirTile) {
    actor(7, 0, {13000, 12850, 0});
    // 999 has no actor. As a target it is dropped and the cast still queues; as a caster, two
    // lines on, it stops the cast altogether, since a cast waits on its caster's body.
    event(net::Event::SkillUsed{150, 7, 999});
    event(net::Event::AreaSkill{9, 7, 130, 126});
    event(net::Event::SkillUsed{3, 999, 7});  // a caster not in view queues nothing
    app.update();
    auto got = pending();
    ASSERT_EQ(got.size(), 2u);
    // Sorted by skill because the query promises no order; afterwards 9 comes before 50.
    std::ranges::sort(got, {}, &Pending::skill);
    EXPECT_EQ(got[0].skill, 9);
    EXPECT_FALSE(got[0].target);
    EXPECT_EQ(got[0].tile, (std::array<std::uint32_t, 2>{130, 126}));
    EXPECT_EQ(got[1].skill, 50);
    EXPECT_FALSE(got[1].target) << "a target out of view";
    EXPECT_EQ(scene().casts.begin()->second.skill, 50) << "remembered as 50 too";
}

TEST_F(Queue, RirevoRefusesAReportedCastOnlyAfterItsRawFrame) {
    actor(7, 0, {13000, 12850, 0});
    actor(9, 161, {13100, 12850, 0});  // an Illusion of Rirevo
    // Skill 3 from caster 0x0007 at target 0x0009, the same cast that SkillUsed reports next. The
    // raw frame must come first for the refusal to apply.
    const std::vector<std::uint8_t> raw{0xC3, 9, 0x19, 0x00, 0x03, 0x00, 0x07, 0x00, 0x09};
    event(net::Event::Raw{raw});
    event(net::Event::SkillUsed{3, 7, 9});
    app.update();
    EXPECT_TRUE(pending().empty()) << "refused by its magic immunity";
    // The same report without its raw frame: the refusal has not outlasted the cast it was made
    // for.
    event(net::Event::SkillUsed{3, 7, 9});
    app.update();
    EXPECT_EQ(pending().size(), 1u) << "no raw frame: queued like any other";
}

// Hit names the victim and the damage but no attacker, so the direction comes from an earlier
// Action. Without one the blood falls back to (0, -1).
TEST_F(Queue, BloodFliesFromTheRememberedAttackerAndNotForZeroDamage) {
    actor(7, 0, {12850, 12650, 0});  // south of the hero (y smaller)
    actor(8, 1, {13000, 13000, 0});
    event(net::Event::Hit{8, 0});
    app.update();
    EXPECT_EQ(particles("Effect/blood.OZT"), 0u) << "no damage, no blood";

    event(net::Event::Hit{8, 20});
    app.update();
    ASSERT_EQ(particles("Effect/blood.OZT"), 10u);
    for (const Particle& p : scene().particles) {
        EXPECT_NEAR(p.vel.x, 0, 1e-4) << "no attacker: toward (0, -1)";
        EXPECT_LT(p.vel.y, 0);
        EXPECT_EQ(p.blend, Blend::Cutout);
    }
    // Drops the ten particles of the first hit, which fly south and would spoil both the count and
    // the direction test below.
    scene().particles.clear();
    // Action names the target first and the attacker second. It has to precede the Hit, which has
    // only the remembered attacker to go by.
    event(net::Event::Action{512, 7});  // 7 attacks the hero
    event(net::Event::Hit{std::nullopt, 20});
    app.update();
    ASSERT_EQ(particles("Effect/blood.OZT"), 10u);
    for (const Particle& p : scene().particles) {
        EXPECT_NEAR(p.vel.x, 0, 1e-4);
        EXPECT_GT(p.vel.y, 0) << "away from the attacker, north";
    }
}

// Skill 59 never waits: its effects appear in the same update and no Pending is made. Target 8 has
// no actor here, and the burst does not need one.
TEST_F(Queue, ComboBurstsInsteadOfQueueing) {
    actor(7, 0, {13000, 12850, 0}, 1);
    event(net::Event::SkillUsed{59, 7, 8});
    app.update();
    EXPECT_TRUE(pending().empty());
    EXPECT_EQ(fxs_of(58), 1u);
    std::size_t heads = 0;
    for (const Joint& j : scene().joints) heads += std::holds_alternative<jk::Straight>(j.kind) && j.head_glow;
    EXPECT_EQ(heads, 60u);
}

TEST_F(Queue, FireworksAndSummonCirclesFromRawFrames) {
    using B = std::vector<std::uint8_t>;
    // The tile stands in the last two bytes. Its centre is where the effect goes: 130 x 100 + 50 =
    // 13050 and 126 x 100 + 50 = 12650.
    event(net::Event::Raw{B{0xC1, 7, 0xF3, 0x40, 0x3B, 130, 126}});
    event(net::Event::Raw{B{0xC1, 6, 0xF3, 0x40, 0x00, 130}});  // short: nothing
    // The top bit of the byte at 5 marks a fresh summon. The next frame differs from this one in
    // that bit alone and adds no circle.
    event(net::Event::Raw{B{0xC2, 0, 11, 0x1F, 1, 0x80, 0, 0, 0, 131, 127}});
    event(net::Event::Raw{B{0xC2, 0, 11, 0x1F, 1, 0x00, 0, 0, 0, 131, 127}});  // not fresh
    app.update();
    ASSERT_EQ(fxs_of(49), 1u);
    for (const Fx& fx : app.world().query<const Fx>())
        if (fx.number() == 49) { EXPECT_EQ(fx.pos, glm::vec3(13050, 12650, 0)); }
    EXPECT_EQ(fxs_of(56), 1u);
    EXPECT_EQ(particles("Effect/lightning2.OZJ"), 1u);
}

TEST_F(Queue, ATeleportFadesItsCasterOutAndBackIn) {
    const Entity caster = actor(7, 0, {13000, 12850, 0}, 1);
    event(net::Event::SkillUsed{6, 7, 7});
    app.update();
    EXPECT_EQ(fxs_of(20), 1u);
    // An ASSERT, because the lines after it dereference the pointer.
    ASSERT_NE(app.world().try_get<assets::Fade>(caster), nullptr);
    EXPECT_EQ(app.world().try_get<assets::Fade>(caster)->target, 0.0f);
    EXPECT_EQ(app.world().try_get<assets::Fade>(caster)->rate, 1.25f);
    // Once the time is up the Vanish component must be gone and the fade turned back to 1; the
    // Fade component itself stays on the caster.
    frames(int(VANISHED_FOR));
    EXPECT_EQ(app.world().try_get<Vanish>(caster), nullptr);
    EXPECT_EQ(app.world().try_get<assets::Fade>(caster)->target, 1.0f) << "never left invisible";
}

TEST_F(Queue, TheSoulBarrierShowsOnlyToAnAttackerFacingItsTarget) {
    buffs().add(HERO, 4);
    const Entity attacker = actor(7, 0, {12850, 12650, 0});  // south of the hero
    // Unturned, a body faces (0, -1), away from the hero for this attacker. Five degrees off the
    // line still shows the capsule and twenty does not, so the limit lies between them.
    struct Case {
        float yaw;  // degrees; 180 turns (0, -1) to (0, 1), toward the hero
        bool shows;
    } cases[] = {{180, true}, {185, true}, {200, false}, {0, false}};
    for (const Case& c : cases) {
        app.world().get_mut<Transform>(attacker)->rotation = glm::angleAxis(glm::radians(c.yaw), glm::vec3(0, 0, 1));
        // Counted as a difference, since the capsule of an earlier case may still be alive.
        const std::size_t before = fxs_of(55);
        event(net::Event::Action{512, 7});
        event(net::Event::Hit{std::nullopt, 0});  // no damage, still a capsule
        app.update();
        EXPECT_EQ(fxs_of(55) - before, c.shows ? 1u : 0u) << "facing " << c.yaw;
    }
}

// Kind 35 is on the swing list. Its actions fall on updates 1, 3, 5 and so on to 25, with those of
// 8 in between. A swing at 1 blocks the next 13 ticks, so the second comes at 15 at the latest,
// and a third would need more than the 26 updates run here.
TEST_F(Queue, AMonsterSwingsAtMostOnceIn13Ticks) {
    actor(7, 35, {13000, 12850, 0});
    actor(8, 1, {13100, 12850, 0});  // not on the swing list
    // A swing lives for several updates and is met again in each; a set of entities counts it
    // once.
    std::set<Entity> swings;
    const auto swing = [&](std::uint16_t id) {
        event(net::Event::Action{512, id});
        app.update();
        for (auto [e, fx] : app.world().query<Entity, const Fx>())
            if (fx.number() == 34) swings.insert(e);
    };
    for (int i = 0; i < 13; ++i) {
        swing(7);
        swing(8);
    }
    EXPECT_EQ(swings.size(), 2u) << "once, and again 13 ticks on";
}

}  // namespace
