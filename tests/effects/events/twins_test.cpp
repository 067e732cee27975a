// The twin bosses: their tables, the effect mode, the waves (which must end in every mode), the
// bursts' counts against the particle cap, the hit-frame rule, and twins_fx on a flat map with
// twins 760 and 761 in view: arrival, death, vanishing near the hero and spells on their victims.
#include <gtest/gtest.h>

#include <memory>

#include <fmt/format.h>

#include "effects/events/twins.hpp"
#include "engine/base/env.hpp"
#include "engine/render/components.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"
#include "vocab/actors/actor.hpp"

namespace {

using namespace logged::effects;
using namespace effects;
using fx_test::Entity;
using fx_test::Transform;
using support::any_text;
namespace tw = effects::twins;

TEST(TwinTables, ProfilesAndHitFramesAsWritten) {
    // Nine rows are the two profiles and the seven actions from 3 to 9, each action with the hit
    // frames of both twins. A deliberate change to either table needs a new digest.
    support::TableDigest d;
    for (const tw::Profile& p : tw::PROFILES)
        d.row(p.bone_a, p.bone_b, p.bone_c, p.bone_d, p.bones_e[0], p.bones_e[1], p.bones_e[2], p.colour_a.r,
              p.colour_a.g, p.colour_a.b, p.colour_b.r, p.colour_b.g, p.colour_b.b, int(p.mark), p.ornate);
    for (std::uint64_t action = 3; action <= 9; ++action)
        d.row(action, tw::hit_frame(tw::RED, action), tw::hit_frame(tw::VIOLET, action));
    EXPECT_EQ(d.rows(), 9u);
    EXPECT_TRUE(d.check("5583344ae0adacb1"));
}

TEST(TwinMode, TheVariableMapsToAModeAndCycleTurnsEveryEightSeconds) {
    struct Case {
        std::optional<std::string_view> text;
        float at;
        std::uint8_t mode;
    };
    // Only the exact text 0 turns the effects off and only lower-case cycle turns the modes; other
    // text, and no variable at all, means mode 1. The cycle takes whole eights of seconds modulo
    // three: 7.99 is still mode 0, 8 is 1, 16 is 2, and 24 is back at 0.
    for (const Case& c : {Case{std::nullopt, 0, 1}, Case{"0", 0, 0}, Case{"1", 0, 1}, Case{"2", 0, 1}, Case{"x", 0, 1},
                          Case{"00", 0, 1}, Case{"", 0, 1}, Case{"cycle", 0, 0}, Case{"cycle", 7.99f, 0},
                          Case{"cycle", 8, 1}, Case{"cycle", 16, 2}, Case{"cycle", 24, 0}, Case{"Cycle", 16, 1}})
        EXPECT_EQ(tw::mode_at(tw::setting_of(c.text), c.at), c.mode) << c.text.value_or("(unset)") << " at " << c.at;
}

TEST(TwinWaves, AWaveEndsAtItsLifeInEveryModeAndLifeZeroIsNeverDrawn) {
    struct Case {
        tw::Wave wave;
        bool draw;
        std::size_t sprites;  // over all its ticks
        float last_size;
        std::uint32_t ticks_alive;
    };
    // The cases cover a life of one tick, a usual life, sizes below 1 that must be raised to 1, a
    // life of zero, and a wave that is not drawn but must age all the same.
    for (const Case& c : {Case{{{0, 0, 0}, {1, 1, 1}, 80, 1100, 1, 0}, true, 1, 1100, 1},
                          Case{{{0, 0, 0}, {1, 1, 1}, 80, 1100, 24, 0}, true, 24, 1100, 24},
                          Case{{{0, 0, 0}, {1, 1, 1}, 0.2f, 0.5f, 3, 0}, true, 3, 1, 3},
                          Case{{{0, 0, 0}, {1, 1, 1}, 80, 1100, 0, 0}, true, 0, 0, 1},
                          Case{{{0, 0, 0}, {1, 1, 1}, 80, 1100, 24, 0}, false, 0, 0, 24}}) {
        Scene scene;
        std::vector<tw::Wave> list{c.wave};
        std::uint32_t ticks = 0;
        // The limit turns a wave that never ends into a failed check instead of a hung test. The
        // longest life here is 24, well below it.
        while (!list.empty() && ticks < 100) {
            tw::waves(scene, list, c.draw);
            ++ticks;
        }
        EXPECT_TRUE(list.empty()) << "life " << c.wave.life;
        EXPECT_EQ(ticks, c.ticks_alive) << "life " << c.wave.life;
        ASSERT_EQ(scene.marks.size(), c.sprites) << "life " << c.wave.life;
        // With no sprites the list is empty, and back() on an empty vector is undefined, so these
        // cases stop here.
        if (c.sprites == 0) continue;
        EXPECT_FLOAT_EQ(scene.marks.back().size, c.last_size);
        // On its last tick a wave has reached its full size and its colour has faded to black.
        EXPECT_EQ(scene.marks.back().colour, glm::vec3(0.0f));
        // The finite check matters for short lives, where a division by the life or by one less
        // than it could give an infinity or a NaN.
        for (const GroundMark& m : scene.marks) EXPECT_TRUE(std::isfinite(m.size) && m.size >= 1);
    }
}

TEST(TwinWaves, SizeEasesOutWhileTheColourFadesInStep) {
    Scene scene;
    std::vector<tw::Wave> list{{{5, 6, 7}, {1, 0.5f, 0}, 100, 500, 4, 0}};
    tw::waves(scene, list, true);
    // o = 3/4: 100 + 400 (1 - 9/16) = 275.
    ASSERT_EQ(scene.marks.size(), 1u);
    // The colour is scaled by the same o, so 1 and 0.5 become 0.75 and 0.375. The size uses o
    // squared, which is why it is already 275 of the way to 500 when the colour has lost only a
    // quarter.
    EXPECT_FLOAT_EQ(scene.marks[0].size, 275);
    EXPECT_EQ(scene.marks[0].colour, glm::vec3(0.75f, 0.375f, 0));
    EXPECT_EQ(scene.marks[0].centre, glm::vec3(5, 6, 7));
    EXPECT_EQ(list.size(), 1u);
}

TEST(TwinBursts, CountsAndTheCapDropOnlyParticles) {
    struct Case {
        bool big;
        std::size_t filler, particles, joints;
    };
    // A death: 26 clouds, 26 puffs, a ghost, a ring and 10 lingering clouds.
    for (const Case& c : {Case{true, 0, 64, 6}, Case{false, 0, 30, 3}, Case{true, 2990, 10, 6}, Case{true, 3000, 0, 6}}) {
        // The filler brings the scene close to the cap of 3000 particles: over 2990 a death adds
        // only 10 of its 64, and over 3000 none. Joints and the light are not held back by that
        // cap and come in full.
        Scene scene;
        Particle still;
        still.texture = "Effect/filler.OZJ";
        scene.particles.assign(c.filler, still);
        Roll roll;
        tw::burst(scene, roll, {100, 200, 0}, tw::profile_of(tw::RED), c.big);
        EXPECT_EQ(scene.particles.size() - c.filler, c.particles) << (c.big ? "death" : "vanish") << " over " << c.filler;
        EXPECT_EQ(scene.joints.size(), c.joints);
        EXPECT_EQ(scene.lights.size(), 1u);
    }
}

TEST(TwinStrikes, TheHitFrameStrikesOnceWhenCrossedOrReached) {
    struct Case {
        float prev, frame;
        bool strikes;
    };
    const float hit = tw::hit_frame(tw::RED, 8);  // 5.2
    // The rule is previous < hit <= current. Reaching the hit frame counts, starting from it does
    // not, so two frames in a row cannot both strike. A previous frame of -1 lies before every
    // hit, and a jump from 1 to 12 still strikes.
    for (const Case& c : {Case{4, hit, true}, Case{4, hit - 0.001f, false}, Case{hit - 0.001f, 6, true},
                          Case{hit, 7, false}, Case{-1, 9, true}, Case{1, 12, true}})
        EXPECT_EQ(tw::crossed(c.prev, hit, c.frame), c.strikes) << c.prev << " to " << c.frame;
    // Action 2 lies below the range in the digest and still gets a hit frame, so having one does
    // not tell whether an action strikes. That is for strikes() to say, and it refuses 7.
    EXPECT_FLOAT_EQ(tw::hit_frame(tw::VIOLET, 2), 5.0f);
    EXPECT_FALSE(tw::strikes(7));
}

// Twins on the flat map of the effect fixture, with a model of ten actions and no bones.
struct Twins : fx_test::FxApp {
    // Ten actions make the indices up to 9 valid, and the twelve keys are what the taunt's speed
    // is worked out from.
    std::shared_ptr<vorn::Bmd> model = [] {
        auto m = std::make_shared<vorn::Bmd>();
        m->actions.assign(10, vorn::Action{12, false});
        return m;
    }();

    // The actor table has to exist before the first update and before twin() writes to it.
    void SetUp() override {
        FxApp::SetUp();
        app.world().insert_resource(actors::Actors{});
        app.update();
    }
    // The id is kept both in the actor and in the lookup table. Spells and targets name a twin by
    // id, so a twin spawned without the table entry could not be found that way.
    Entity twin(std::uint16_t id, std::uint16_t kind, glm::vec3 at, bool dead = false) {
        actors::Actor a;
        a.id = id;
        a.kind = kind;
        a.name = kind == tw::RED ? "Hunger" : "Vigil";
        a.dead = dead;
        assets::Animated anim;
        anim.model = model;
        const Entity e = app.world().spawn(std::move(a), Transform::from_translation(at), std::move(anim),
                                           engine::render::Visibility::Inherited, engine::ecs::ChildOf{root});
        app.world().resource_mut<actors::Actors>()->by_id[id] = e;
        return e;
    }
    // The table entry goes before the entity, so the table never points at an entity that is gone.
    void drop(std::uint16_t id, Entity e) {
        app.world().resource_mut<actors::Actors>()->by_id.erase(id);
        app.world().despawn(e);
    }
};

TEST_F(Twins, ATwinIsSummonedOnceDiesOnceAndOneMetDyingGetsNeither) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    const Entity red = twin(300, tw::RED, fx_test::HERO_AT + glm::vec3(300, 0, 0));
    twin(301, tw::VIOLET, fx_test::HERO_AT + glm::vec3(-300, 0, 0), true);
    // Three frames rather than one show that the summoning is not repeated. The second twin was
    // dead when first seen, so he gets neither an arrival now nor a death later.
    frames(3);
    EXPECT_EQ(log.count(TWIN_SUMMONED, "Hunger", 300, support::any_text, support::any_text, support::any_text), 1);
    EXPECT_EQ(log.count(TWIN_SUMMONED, "Vigil", 301, support::any_text, support::any_text, support::any_text), 0);
    app.world().get_mut<actors::Actor>(red)->dead = true;
    frames(3);
    EXPECT_EQ(log.count(TWIN_DIES, "Hunger", 300), 1);
    EXPECT_EQ(log.count(TWIN_DIES, "Vigil", 301), 0);
    drop(300, red);
    frames(2);
    EXPECT_EQ(log.count(TWIN_GONE, tw::RED, support::any_text, support::any_text, support::any_text), 0)
        << "a dead twin smoked when it died, not again when its body goes";
}

TEST_F(Twins, AVanishingTwinSmokesOnlyWithinAThousandOfTheHero) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    // The limit is strict: 999 from the hero smokes and exactly 1000 does not.
    const Entity near = twin(310, tw::RED, fx_test::HERO_AT + glm::vec3(999, 0, 0));
    const Entity far = twin(311, tw::VIOLET, fx_test::HERO_AT + glm::vec3(0, 1000, 0));
    // The twins have to be seen alive before they go, since a vanishing is noticed by the absence
    // of one known from an earlier frame.
    frames(2);
    drop(310, near);
    drop(311, far);
    frames(2);
    EXPECT_EQ(log.count(TWIN_GONE, 760, support::any_text, support::any_text, support::any_text), 1);
    EXPECT_EQ(log.count(TWIN_GONE, 761, support::any_text, support::any_text, support::any_text), 0);
}

TEST_F(Twins, MarksOfBothTwinsInOneFrameCastTwoSpellsWithinReach) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    // The reach is strict too: 1599 casts, 1600 does not. Both marks are added before the same
    // frame, so each spell must find its own twin.
    twin(320, tw::RED, fx_test::HERO_AT + glm::vec3(1599, 0, 0));
    twin(321, tw::VIOLET, fx_test::HERO_AT + glm::vec3(0, 1600, 0));
    frames(1);
    buffs().add(HERO, tw::RED_SPELL);
    buffs().add(HERO, tw::VIOLET_SPELL);
    frames(1);
    EXPECT_EQ(log.count(TWIN_CASTS, "Hunger", "Rirevo's Echo", 512), 1);
    EXPECT_EQ(log.count(TWIN_CASTS, "Vigil", "Undying Pact", 512), 0);
    frames(30);  // past the spell's second: it expired
    EXPECT_EQ(log.count(TWIN_CASTS, "Vigil", "Undying Pact", 512), 0);
}

TEST_F(Twins, UndyingOnTheHeroBurstsOnceUntilItIsRegained) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    frames(1);
    buffs().add(HERO, tw::UNDYING);
    frames(3);
    EXPECT_EQ(log.count(TWIN_UNDYING_ON, 512), 1);
    EXPECT_EQ(scene().joints.size() >= 17u, true);  // pillar, eight rays, eight spirits
    buffs().remove(HERO, tw::UNDYING);
    // The frame between losing and regaining the buff is needed for its absence to be seen;
    // removed and added again within one frame, it would look as if it had never left.
    frames(1);
    buffs().add(HERO, tw::UNDYING);
    frames(1);
    EXPECT_EQ(log.count(TWIN_UNDYING_ON, 512), 2);
    buffs().add(777, tw::UNDYING);  // no such object in view
    frames(1);
    EXPECT_EQ(log.count(TWIN_UNDYING_ON, 777), 0);
}

TEST_F(Twins, WithoutATargetTheStrikeLandsAheadAndATargetFarAwayIsIgnored) {
    struct Case {
        std::optional<glm::vec3> target_at;  // the hero as the twin's target, relative to the twin
        glm::vec3 lands;                     // relative to the twin, on the ground
    };
    // Without a target the strike lands 160 ahead along -y. A target 400 away is struck where it
    // stands; one 900 away is ignored and the strike falls back to 160 ahead.
    for (const Case& c : {Case{std::nullopt, {0, -160, 0}}, Case{glm::vec3(400, 0, 0), {400, 0, 0}},
                          Case{glm::vec3(0, 900, 0), {0, -160, 0}}}) {
        support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
        support::LogCapture log;
        // The twin is placed around the hero, who does not move. In the first case he is about 424
        // away but no event names him, and the strike still lands ahead.
        const glm::vec3 at = fx_test::HERO_AT - c.target_at.value_or(glm::vec3(300, 300, 0));
        const Entity red = twin(330, tw::RED, at);
        frames(1);
        if (c.target_at) event(net::Event::Action{effects::HERO, 330});
        {
            auto a = app.world().get_mut<assets::Animated>(red);
            a->action = 3;
            a->frame = 4.4f;
            // Speed 0 keeps the animation from moving by itself, so the only step over the hit
            // frame is the one from 4.4 to 4.6 set by hand.
            a->speed = 0;
        }
        // This frame makes 4.4 the remembered frame, against which 4.6 then counts as crossing.
        frames(1);
        app.world().get_mut<assets::Animated>(red)->frame = 4.6f;
        frames(1);
        const glm::vec3 p = at + c.lands;
        EXPECT_EQ(log.count(TWIN_STRIKES, "Hunger", 330, 3, "", fmt::format("{:.0f}", p.x), fmt::format("{:.0f}", p.y), 0), 1)
            << (c.target_at ? "a target" : "no target");
        // The next case uses the same id, so the twin is removed and a frame run for its state to
        // be forgotten.
        drop(330, red);
        frames(1);
    }
}

TEST_F(Twins, BulwarkMakesOnlyTheVioletTwinTaunt) {
    const Entity red = twin(340, tw::RED, fx_test::HERO_AT + glm::vec3(200, 0, 0));
    const Entity violet = twin(341, tw::VIOLET, fx_test::HERO_AT + glm::vec3(-200, 0, 0));
    frames(1);
    buffs().add(340, tw::BULWARK);
    buffs().add(341, tw::BULWARK);
    frames(1);
    EXPECT_NE(app.world().get<assets::Animated>(red).action, 8u);
    const assets::Animated& v = app.world().get<assets::Animated>(violet);
    EXPECT_EQ(v.action, 8u);
    EXPECT_NEAR(v.speed, 12 / 1.8f, 1e-4f);  // twelve frames over 1.8 s
}

// With VORN_TWINS_FX=0 (read on the first run, in SetUp).
struct TwinsOff : Twins {
    // The test framework builds the fixture, members included, before it calls SetUp, so the
    // variable is in place for that first run.
    env::Scoped off{"VORN_TWINS_FX", "0"};
};

TEST_F(TwinsOff, TwinsStillHoverAndThePactPlaysButNothingStrikesOrGlows) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    const Entity red = twin(360, tw::RED, fx_test::HERO_AT + glm::vec3(300, 0, 0));
    frames(1);
    {
        auto a = app.world().get_mut<assets::Animated>(red);
        a->action = 3;
        a->frame = 4.4f;
        a->speed = 0;
    }
    frames(1);
    // The same step over the hit frame makes a strike in the target test above; here it must stay
    // silent, while the pact gained in the same frame still bursts.
    app.world().get_mut<assets::Animated>(red)->frame = 4.6f;
    buffs().add(HERO, tw::UNDYING);
    frames(1);
    EXPECT_EQ(log.count(TWIN_STRIKES, "Hunger", 360, 3, "", any_text, any_text, any_text), 0);
    EXPECT_EQ(log.count(TWIN_UNDYING_ON, 512), 1);
    // The hover is written to the base matrix of the animation, so anything but the identity shows
    // that it ran.
    EXPECT_NE(app.world().get<assets::Animated>(red).base, glm::mat4(1.0f)) << "it hovers";
    EXPECT_TRUE(scene().marks.empty()) << "no rings, no waves drawn";
}

}  // namespace
