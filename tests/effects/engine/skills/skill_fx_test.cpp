// The skills' own cast effects through effects::spawn on a flat map without model files: what
// each skill makes (its effects by kind, ribbons, particles, sounds), the casts that need a
// target, the monster casters that change or silence a skill, and the earthshake at the map's
// edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <glm/geometric.hpp>

#include "combat/arrow.hpp"
#include "effects/engine/joints/joints.hpp"
#include "effects/engine/skills/skill_fx.hpp"
#include "effects/engine/spawn.hpp"
#include "monsters/rules.hpp"
#include "support/digest/digest.hpp"
#include "tests/effects/fixture.hpp"

namespace {

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

constexpr glm::vec3 CASTER{1000, 1000, 0};
constexpr glm::vec3 TARGET{1000, 1300, 0};  // due +y of the caster

// A monster number of the Dizizi family whose member is `member`.
std::uint16_t dizizi_of(std::uint8_t member) {
    // Looks the number up through the rule itself instead of repeating it here. When none matches,
    // the failure is recorded and 0 returned, since a gtest ASSERT cannot be used in a function
    // that returns a value.
    for (std::uint16_t n = 144; n <= 335; ++n)
        if (monsters::dizizi(n) == member) return n;
    ADD_FAILURE() << "no Dizizi member " << int(member);
    return 0;
}

struct Skills : fx_test::FxApp {
    std::vector<audio::SfxAt> heard;

    // The cast that the tests start from and change field by field. Target point and target entity
    // are separate fields, and clearing one leaves the other; `look` and `monster` stay at their
    // defaults.
    Cast plain(std::uint16_t skill) {
        Cast c;
        c.skill = skill;
        c.caster = hero;
        c.caster_at = Transform::from_translation(CASTER);
        c.target = TARGET;
        c.target_entity = root;
        return c;
    }
    // Spawns `c` once, after the clock emptied this tick's records, and keeps its sounds.
    void cast(const Cast& c, std::function<void(Fxs&)> before = {}) {
        // Particles and ribbons are emptied here, but effects are entities and stay: a test that
        // counts them over several casts has to call `clear<Fx>()` before each.
        scene().particles.clear();
        scene().joints.clear();
        auto done = std::make_shared<bool>(false);
        auto run = [c, before, done](Fxs fxs, engine::ecs::ResMut<Roll> roll, Sounds sounds) {
            if (*done) return;
            *done = true;
            if (before) before(fxs);
            spawn(fxs, *roll, c, sounds);
        };
        app.add_systems(engine::app::Update, engine::ecs::systems(run).after(&effects::joint_ticks));
        app.update();
        heard.clear();
        for (const auto& m : app.world().resource<engine::ecs::Messages<audio::SfxAt>>().newer()) heard.push_back(m.value);
        scene().booms.clear();  // the inferno's explosions would sound in the next case's frame
    }
    std::vector<Fx> fxs() {
        std::vector<Fx> out;
        for (const Fx& fx : app.world().query<const Fx>()) out.push_back(fx);
        return out;
    }
    std::map<int, std::size_t> kinds_made() {
        std::map<int, std::size_t> out;
        for (const Fx& fx : fxs()) ++out[fx.number()];
        return out;
    }
    std::vector<Joint>& joints() { return scene().joints; }
    template <class C>
    void clear() {
        // Entities are collected first and removed afterwards, since despawning while the query is
        // being walked would change the storage under it.
        std::vector<Entity> gone;
        for (const Entity e : app.world().query<Entity, engine::ecs::With<C>>()) gone.push_back(e);
        for (const Entity e : gone) app.world().despawn(e);
    }
};

TEST_F(Skills, EachSkillMakesItsEffects) {
    struct Case {
        std::uint16_t skill;
        std::map<int, std::size_t> kinds;
        // Sounds are those the spawn itself writes: skill 17 shows 0 although the developer run
        // hears a cast sound for it. In skill 14's row, `8 * 21` is eight explosions of 21
        // particles each, beside eight pairs of stones of kind 2.
        std::size_t joints, particles, sounds;
    } cases[] = {
        {1, {{11, 1}}, 0, 10, 0},
        {2, {{13, 1}}, 0, 0, 0},
        {4, {{1, 1}}, 0, 0, 0},
        {5, {{10, 1}}, 0, 0, 0},
        {7, {{3, 1}, {4, 5}}, 0, 0, 0},
        {8, {{5, 1}}, 0, 0, 0},
        {9, {{60, 4}}, 8, 0, 0},
        {10, {{6, 1}, {7, 1}}, 0, 0, 0},
        {11, {{12, 1}}, 0, 0, 0},
        {12, {{32, 1}}, 0, 20, 0},
        {13, {{38, 2}}, 2, 0, 0},
        {14, {{8, 1}, {2, 16}}, 0, 8 * 21, 0},
        {17, {{0, 1}}, 0, 0, 0},
        {26, {{9, 1}}, 0, 0, 0},
        {33, {{9, 1}}, 0, 0, 0},
        {37, {{9, 1}}, 0, 0, 0},
        {38, {{39, 2}}, 2, 0, 0},
        {39, {{40, 10}}, 0, 0, 0},
        {40, {{42, 1}}, 0, 0, 1},
        {41, {{26, 5}}, 0, 0, 0},
        {42, {{27, 1}}, 0, 0, 0},
        {43, {{29, 1}}, 0, 0, 0},
        {47, {{64, 1}}, 0, 0, 0},
        {48, {{31, 2}}, 72, 0, 0},
        {49, {{57, 1}}, 40, 0, 0},
        {50, {}, 0, 0, 0},
        {52, {{69, 1}}, 4, 0, 2},
        {55, {{68, 1}}, 1, 0, 1},
        {56, {{66, 5}}, 0, 0, 0},
        {60, {{43, 1}, {44, 2}}, 4, 0, 1},
        {61, {{45, 3}, {53, 2}}, 0, 0, 1},
        {62, {{71, 18}, {72, 3}, {27, 1}}, 0, 0, 0},
        {63, {{74, 1}, {76, 1}}, 0, 0, 0},
        {64, {{53, 2}}, 0, 0, 0},
        {65, {}, 5, 0, 0},
        {66, {{43, 1}, {44, 2}}, 4, 0, 1},
        {77, {{70, 5}}, 0, 0, 0},
        {78, {{46, 6}}, 3, 3, 0},
    };
    for (const Case& c : cases) {
        clear<Fx>();
        cast(plain(c.skill));
        EXPECT_EQ(kinds_made(), c.kinds) << "skill " << c.skill;
        EXPECT_EQ(joints().size(), c.joints) << "skill " << c.skill;
        EXPECT_EQ(scene().particles.size(), c.particles) << "skill " << c.skill;
        EXPECT_EQ(heard.size(), c.sounds) << "skill " << c.skill;
    }
}

TEST(SkillTables, TheTransribedTablesKeepTheirRows) {
    support::TableDigest arrows, quiet;
    // Covers just the fields passed to the row. A field added to ArrowModel has to be added here
    // too, or a change in it goes unnoticed.
    for (const internal::ArrowModel& a : internal::INFINITY_ARROWS)
        arrows.row(a.file, a.life, a.byte, std::array{a.light.x, a.light.y, a.light.z});
    for (std::uint16_t m : internal::QUIET_BALLS) quiet.row(m);
    EXPECT_EQ(arrows.rows(), 4u);
    EXPECT_TRUE(arrows.check("735198cd6973ac2c"));
    EXPECT_EQ(quiet.rows(), 29u);
    EXPECT_TRUE(quiet.check("f2cffc024dac66a2"));
}

// The casts that draw at random, each from the generator's first state: every effect, ribbon
// and particle they lay, in tenths of a unit (directions in thousandths). The figures were
// worked out once from the cast rules with the same generator, so a draw made out of turn, a
// slipped constant or a lost record changes the digest.
TEST_F(Skills, TheRandomCastsLayTheirRecordsInTheirDrawingOrder) {
    const auto tenths = [](glm::vec3 v, float k = 10) {
        return std::array{std::lround(v.x * k), std::lround(v.y * k), std::lround(v.z * k)};
    };
    support::TableDigest fx_rows, joint_rows, particle_rows;
    // The order of this list is part of the digests. The row totals below agree with the table of
    // effects above: the 56 effects are 1 + 1 + 6 + 2 + 0 + 2 + 10 + 2 + 1 + 3 + 22 + 0 + 6, the
    // 128 ribbons 2 + 2 + 72 + 40 + 4 + 5 + 3, and the 34 particles 10 + 21 + 3, where the 21 are
    // skill 22's burst.
    for (std::uint16_t skill : {1, 2, 7, 13, 22, 38, 39, 48, 49, 60, 62, 65, 78}) {
        clear<Fx>();
        // Put back to the first state for each skill, so one skill's figures do not depend on how
        // many draws the skills before it made. The write bypasses change detection, so the reset
        // does not mark the generator as changed.
        app.world().resource_mut<Roll>().bypass_change_detection().seed = Roll::SEED;
        cast(plain(skill));
        std::vector<std::string> rows;  // the effects' order in the world is not theirs
        for (auto [e, fx] : app.world().query<Entity, const Fx>()) {
            const auto* fall = app.world().try_get<Fall>(e);
            // Rounded to whole numbers after scaling, 12.34 becoming 123, so that tiny
            // floating-point differences rarely reach the digest. An effect without a Fall gets
            // three zeros, which keeps the rows in one shape.
            rows.push_back(fmt::format("{}|{}|{}|{}|{}|{}|{}|{}", skill, fx.number(), fx.life, tenths(fx.pos),
                                       tenths(fx.dir, 1000), tenths(fx.vel), std::lround(fx.speed * 10),
                                       fall ? tenths(fall->v) : std::array<long, 3>{}));
        }
        std::ranges::sort(rows);
        for (const std::string& r : rows) fx_rows.row(r);
        // Ribbons and particles are not sorted: their order in the scene is the order they were
        // laid in, and the digest checks it.
        for (const Joint& j : joints())
            joint_rows.row(skill, j.kind.index(), j.texture, j.max_points, std::lround(j.width * 10), tenths(j.colour, 100),
                           j.life, tenths(j.head), tenths(j.dir, 1000), std::lround(j.speed * 10));
        for (const Particle& p : scene().particles)
            particle_rows.row(skill, p.texture, p.life, tenths(p.pos), tenths(p.vel), std::lround(p.rise * 10),
                              std::lround(p.size * 1000), std::lround(p.angle * 10), tenths(p.colour, 100));
    }
    EXPECT_EQ(fx_rows.rows(), 56u);
    EXPECT_TRUE(fx_rows.check("c9754aec7f2c8027"));
    EXPECT_EQ(joint_rows.rows(), 128u);
    EXPECT_TRUE(joint_rows.check("9d27bd75141eebe6"));
    EXPECT_EQ(particle_rows.rows(), 34u);
    EXPECT_TRUE(particle_rows.check("0152b96d852d7b3e"));
}

TEST_F(Skills, SkillsThatNeedATargetMakeNothingWithoutIt) {
    // The target entity is still set, so these skills need the point itself and not just the
    // entity. Skill 22 makes no effects even with a target, so for it the particle check is the
    // one that counts.
    for (std::uint16_t skill : {1, 2, 7, 22}) {  // 22: the weapon skills' burst at the target
        Cast c = plain(skill);
        c.target.reset();
        cast(c);
        EXPECT_TRUE(fxs().empty()) << "skill " << skill;
        EXPECT_TRUE(scene().particles.empty()) << "skill " << skill;
    }
}

TEST_F(Skills, AreaSkillsUseTheGroundSpotAndRingsFallBackOnTheCaster) {
    Cast flame = plain(5);
    flame.spot = glm::vec3(2000, 2000, 0);
    cast(flame);
    ASSERT_EQ(fxs().size(), 1u);
    EXPECT_EQ(fxs()[0].pos, glm::vec3(2000, 2000, 0)) << "the spot, though a target exists";

    clear<Fx>();
    Cast ring = plain(26);
    // Only the point is cleared. The ring's place falls back on the caster, while the entity it
    // follows is taken from `target_entity` and kept.
    ring.target.reset();
    cast(ring);
    ASSERT_EQ(fxs().size(), 1u);
    EXPECT_EQ(fxs()[0].pos, CASTER);
    EXPECT_EQ(fxs()[0].target, root) << "still following the target entity";
}

TEST_F(Skills, MonsterCastersChangeOrSilenceTheirSkills) {
    struct Case {
        // Read each case against the table of plain casts above: there 17 makes one effect of kind
        // 0, 11 one of kind 12, 55 one of kind 68 with a ribbon, and 62 also one of kind 27.
        // Monster 1 leaves skill 17 as it is.
        std::uint16_t skill, monster;
        std::map<int, std::size_t> kinds;
        std::size_t joints;
    } cases[] = {
        {17, 20, {}, 0},                          // listed: no energy ball
        {17, 19, {{33, 1}}, 0},                   // a snowball
        {17, dizizi_of(7), {}, 0},
        {17, 1, {{0, 1}}, 0},
        {11, 25, {{12, 3}}, 0},                   // three waves
        {55, dizizi_of(7), {}, 0},                // no sweep
        {62, 704, {{71, 18}, {72, 3}}, 0},        // the yeti: no closing strike
        {1, 1, {{11, 1}}, 0},                     // smoke and cloud, no model
    };
    for (const Case& c : cases) {
        clear<Fx>();
        Cast m = plain(c.skill);
        m.monster = c.monster;
        cast(m);
        EXPECT_EQ(kinds_made(), c.kinds) << "skill " << c.skill << " by monster " << c.monster;
        EXPECT_EQ(joints().size(), c.joints) << "skill " << c.skill << " by monster " << c.monster;
    }
}

TEST_F(Skills, TheWavesAndTheTwisterGoTheirOwnWays) {
    Cast waves = plain(11);
    waves.monster = 25;
    cast(waves);
    std::vector<float> headings;
    for (const Fx& fx : fxs()) headings.push_back(std::atan2(fx.dir.y, fx.dir.x) * 57.29578f);
    // The world's order need not be the order of spawning, so the headings are sorted before they
    // are compared: 90 toward the target, and 10 degrees to either side.
    std::ranges::sort(headings);
    ASSERT_EQ(headings.size(), 3u);
    EXPECT_NEAR(headings[0], 80, 1e-3);
    EXPECT_NEAR(headings[1], 90, 1e-3) << "the middle one at the target";
    EXPECT_NEAR(headings[2], 100, 1e-3);

    clear<Fx>();
    Cast twister = plain(8);
    twister.caster_at.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));  // faces +x
    cast(twister);
    ASSERT_EQ(fxs().size(), 1u);
    EXPECT_NEAR(glm::length(fxs()[0].dir - glm::vec3(1, 0, 0)), 0, 1e-5) << "along the facing, not at the target";
}

TEST_F(Skills, RirevosHungerSendsRedNarrowSpirits) {
    Cast c = plain(9);
    c.monster = 760;
    cast(c);
    std::size_t wide = 0, red = 0;
    for (const Joint& j : joints()) {
        if (j.width == 80 && j.colour == glm::vec3(1)) ++wide;
        if (j.width == 34 && j.colour == glm::vec3(1, 0.12f, 0.05f)) ++red;
    }
    EXPECT_EQ(wide, 4u);
    EXPECT_EQ(red, 4u);
    for (const Fx& fx : fxs()) {
        // The model's key carries the id of the ribbon it is steered by, so the lookup proves both
        // that this ribbon exists and that it is one of the four wide ones, not a narrow red one.
        const auto id = std::uint32_t(std::get<kinds::SteeredModel>(fx.kind).key);
        const auto j = std::ranges::find(joints(), id, &Joint::id);
        ASSERT_NE(j, joints().end());
        EXPECT_EQ(j->width, 80) << "each laser rides a wide spirit";
    }
}

TEST_F(Skills, TheTwistingSlashReachesFartherWithAGroupThreeWeapon) {
    struct Case {
        std::optional<net::Worn> right;
        float reach;
    } cases[] = {{net::Worn{.index = 5, .group = 3}, 180}, {net::Worn{.index = 5, .group = 0}, 150}, {std::nullopt, 150}};
    for (const Case& c : cases) {
        clear<Fx>();
        Cast s = plain(41);
        // `look` is an optional set of optional slots: the set has to exist before slot 0, the
        // right hand, can be filled. An empty slot counts as no weapon and gives the common reach
        // of 150.
        s.look = net::WornSet{};
        (*s.look)[0] = c.right;
        cast(s);
        std::vector<std::int32_t> lives;
        for (const Fx& fx : fxs()) {
            EXPECT_EQ(std::get<kinds::TwistingSlash>(fx.kind).radius, c.reach);
            EXPECT_NEAR(std::get<kinds::TwistingSlash>(fx.kind).angle, 90, 1e-3) << "the heading of the target";
            lives.push_back(fx.life);
        }
        std::ranges::sort(lives);
        // Five slashes whose lives differ by one tick, so they end one after another.
        EXPECT_EQ(lives, (std::vector<std::int32_t>{25, 26, 27, 28, 29}));
    }
}

TEST_F(Skills, PenetrationShootsAnArrowOnlyFromABow) {
    struct Case {
        std::optional<net::Worn> right, left;
        bool look;
        std::size_t arrows;
    } cases[] = {
        {std::nullopt, std::nullopt, false, 0},
        {net::Worn{.index = 1, .group = 0}, std::nullopt, true, 0},
        {std::nullopt, net::Worn{.index = 1, .group = 4}, true, 1},
        {net::Worn{.index = 1, .group = 4}, std::nullopt, true, 1},
    };
    for (const Case& c : cases) {
        // Arrows are cleared but effects are not, so the loop below may also see the bolts of
        // earlier cases; its check still holds because the casts share one caster position.
        clear<combat::Arrow>();
        Cast p = plain(52);
        if (c.look) {
            p.look = net::WornSet{};
            (*p.look)[0] = c.right;
            (*p.look)[1] = c.left;
        }
        cast(p);
        EXPECT_EQ(app.world().query<const combat::Arrow>().count(), c.arrows);
        EXPECT_EQ(joints().size(), 4u) << "the helix ribbons either way";
        for (const Fx& fx : fxs())
            if (fx.number() == 69) { EXPECT_EQ(fx.vel, CASTER) << "the bolt keeps where it flew from"; }
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_EQ(heard[0].path, "Sound/eBow.wav");
    }
}

TEST_F(Skills, TheEarthshakeSkipsStonesOffTheMapOrOnBlockedTiles) {
    Cast c = plain(62);
    c.caster_at = Transform::from_translation({120, 120, 0});
    cast(c, [](Fxs& f) {
        // The effect parameter offers the map read-only, so the test casts that away to set the
        // tile attributes. All tiles are set to 0, so that a missing stone is due to the edge and
        // not to a blocked tile. `at(71)` would throw if no stone were left, so some have to
        // remain.
        auto& attr = const_cast<world::Map&>(f.map).terrain.attr;
        attr.assign(256 * 256, 0);
    });
    const auto edge = kinds_made();
    EXPECT_LT(edge.at(71), 18u) << "stones off the map are skipped";
    EXPECT_EQ(edge.at(72), 3u) << "every ring still spawns";

    clear<Fx>();
    cast(plain(62), [](Fxs& f) {
        auto& attr = const_cast<world::Map&>(f.map).terrain.attr;
        // With each tile at 2 and the caster at a spot where 18 stones otherwise appear, the
        // missing stones come from the tiles. The rings do not depend on them.
        attr.assign(256 * 256, 2);
    });
    const auto blocked = kinds_made();
    EXPECT_FALSE(blocked.contains(71)) << "no stone on a blocked tile";
    EXPECT_EQ(blocked.at(72), 3u);
}

TEST_F(Skills, Skill49SparksAlternateSidesOfTheLineOfFire) {
    cast(plain(49));
    ASSERT_EQ(joints().size(), 40u);
    // Sparks are laid in turn, so the index's parity tells the side: an even one starts 20 to the
    // +x side at height 80, an odd one 30 to the -x side at height 90, which makes 20 of each.
    for (std::size_t i = 0; i < joints().size(); ++i) {
        const Joint& j = joints()[i];
        // The line of fire is +y, so the side offset is -x.
        EXPECT_NEAR(j.head.x - CASTER.x, i % 2 == 0 ? 20 : -30, 1e-3) << i;
        EXPECT_NEAR(j.head.z, i % 2 == 0 ? 80 : 90, 1e-3) << i;
    }
}

TEST_F(Skills, TheDarkBeamsTwistFourAndStartTwoLate) {
    cast(plain(65));
    std::size_t twisted = 0, late = 0;
    for (const Joint& j : joints()) {
        // `std::get` throws on another ribbon kind, so this also proves that the skill's five
        // ribbons are all beams. Four twisted leaves one straight, and two late leaves three with
        // a delay below 2.
        const auto& b = std::get<jk::Beam>(j.kind);
        twisted += b.twist;
        late += b.delay >= 2;
    }
    EXPECT_EQ(twisted, 4u);
    EXPECT_EQ(late, 2u);
}

TEST_F(Skills, TheDarkSpearsWavesGrowToTwiceTheirSizeAndDim) {
    cast(plain(60));
    std::size_t waves = 0;
    for (const Fx& fx : fxs()) {
        // Skill 60 also makes an effect of another kind, for which `get_if` gives a null pointer
        // and the loop passes on. The count of two at the end makes sure that the checks were
        // reached.
        const auto* w = std::get_if<kinds::SpreadingWave>(&fx.kind);
        if (!w) continue;
        ++waves;
        EXPECT_EQ(w->largest, 2.0f);
        // Starting at 1, the light is 1 / 1.5 = 0.67 after one tick and 0.44 after two.
        EXPECT_EQ(w->divisor, 1.5f) << "its light falls by 1.5 a tick";
        EXPECT_EQ(w->brightness, 1.0f);
        EXPECT_EQ(w->growth, 0.01f);
        EXPECT_EQ(w->growth_gain, 0.07f);
    }
    EXPECT_EQ(waves, 2u);
}

}  // namespace
