// The spawning routines, the spells counted on their way, the warm-up of skill files and the
// developer's effect runs: their tables, their parsing and their main paths.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "effects/dev/dev_fx.hpp"
#include "effects/dev/fx_samples.hpp"
#include "effects/engine/fx.hpp"
#include "effects/engine/inbound.hpp"
#include "effects/engine/queue.hpp"
#include "effects/engine/routines.hpp"
#include "effects/engine/shapes.hpp"
#include "effects/engine/warm.hpp"
#include "engine/base/env.hpp"
#include "support/digest/digest.hpp"
#include "tests/effects/fixture.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"

namespace {

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

// Each table is fed row by row to a digest and compared with a stored figure, so a changed path,
// skill or sound fails here. A deliberate edit of a table needs a new figure.
TEST(RoutineTables, TheWarmUpAndCastSoundTablesKeepTheirRows) {
    support::TableDigest warm, sounds;
    for (const WarmRow& r : WARM_UP)
        warm.row(r.also ? std::to_string(r.skill) + " and " + std::to_string(*r.also) : std::to_string(r.skill), r.paths);
    for (const CastSound& r : CAST_SOUNDS) {
        // The two markers are replaced by words before they enter the digest, so it depends on
        // which rows carry a marker and not on the value chosen for it.
        const std::string_view name =
            r.sound == WEAPON_SOUND ? "the hero's weapon sound (below)" : r.sound == NO_SOUND ? "none" : r.sound;
        sounds.row(name, r.skills);
    }
    EXPECT_EQ(warm.rows(), 13u);
    EXPECT_TRUE(warm.check("7cb7ff8c59d82a98"));
    EXPECT_EQ(sounds.rows(), 32u);
    EXPECT_TRUE(sounds.check("0c5684fd81cd6922"));
    EXPECT_EQ(cast_sound(99), "Sound/sMagic.wav") << "every other number";
    EXPECT_EQ(cast_sound(40), NO_SOUND);
    EXPECT_EQ(cast_sound(52), WEAPON_SOUND);
}

TEST(WarmUp, EachListedSkillIsReadAheadUntilAllItsFilesAreReady) {
    std::vector<std::string> asked;
    bool ready = false;
    // Records each path and gives the same answer for all of them. With `ready` false, six calls
    // for skill 2 show that the list goes on past a file that is not ready.
    const auto preload = [&](std::string_view p) {
        asked.emplace_back(p);
        return ready;
    };
    Warmed warmed;
    const std::uint16_t two_six[] = {2, 6};
    warm_list(two_six, warmed, preload);
    EXPECT_EQ(asked.size(), 6u) << "six for skill 2, none for 6";
    EXPECT_FALSE(warmed.skills.contains(2)) << "not all ready: tried again at the next change";
    asked.clear();
    const std::uint16_t shared[] = {13, 14};
    warm_list(shared, warmed, preload);
    // Five paths for each of the two skills: what is warmed is remembered by skill number, so the
    // shared files are asked for twice, 2 x 5 = 10.
    EXPECT_EQ(asked.size(), 10u) << "13 and 14 share one list, each warmed on its own";
    asked.clear();
    ready = true;
    const std::uint16_t nine[] = {9};
    warm_list(nine, warmed, preload);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(warmed.skills.contains(9));
    warm_list(nine, warmed, preload);
    EXPECT_EQ(asked.size(), 2u) << "a warmed skill is never read again";
}

TEST(DevFx, TheListAndThePauseParse) {
    EXPECT_EQ(fx_list("3,x,17"), (std::vector<std::uint16_t>{3, 17}));
    // Pieces are cut at the commas and keep their order; spaces round a number are dropped. 65536
    // is one past the 16-bit range, and it, the empty piece and -1 are left out without spoiling 5
    // and 40.
    EXPECT_EQ(fx_list(" 5 ,65536,,-1,40"), (std::vector<std::uint16_t>{5, 40})) << "only 16-bit numbers";
    EXPECT_TRUE(fx_list("").empty());
    struct Row {
        std::optional<std::string_view> text;
        float every;
    };
    // Unset, unreadable, negative and infinite texts fall back on 2 seconds. "inf" has its own row
    // because it can parse as a number, yet gives no usable pause.
    const Row rows[] = {{std::nullopt, 2.0f}, {"0.5", 0.5f}, {"abc", 2.0f}, {"-3", 2.0f}, {"inf", 2.0f}, {"3", 3.0f}};
    for (const Row& r : rows) EXPECT_EQ(fx_every(r.text), r.every) << r.text.value_or("unset");
}

TEST(DevFx, TheWeaponSoundNeverPicksAtRandom) {
    net::WornSet sword{};
    sword[0] = net::Worn{};
    sword[0]->group = 0;
    sword[0]->index = 1;
    EXPECT_EQ(weapon_sound(sword), "Sound/eSwingWeapon1.wav");
    EXPECT_EQ(weapon_sound(net::WornSet{}), std::nullopt);
}

// The aim is the caster's position plus 300 along the horizontal part of its facing, which is the
// rotation applied to (0, -1, 0). Turned to +x, 100 + 300 gives x = 400 while y stays 200.
TEST(Practice, AimsThreeHundredAheadOrTowardMinusYWhenFacingUp) {
    Transform facing_x = Transform::from_translation({100, 200, 30});
    facing_x.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));  // (0, -1, 0) becomes (1, 0, 0)
    const glm::vec3 a = practice_aim(facing_x);
    EXPECT_NEAR(a.x, 400, 1e-3f);
    EXPECT_NEAR(a.y, 200, 1e-3f);
    EXPECT_EQ(a.z, 30) << "keeps the caster's height";
    // This rotation leaves the facing without a horizontal part, so there is no direction to
    // normalise. The aim falls back on -y: 200 - 300 gives y = -100.
    Transform up = Transform::from_translation({100, 200, 30});
    up.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));  // (0, -1, 0) becomes (0, 0, -1)
    EXPECT_EQ(practice_aim(up), glm::vec3(100, -100, 30));
}

// Frames without an effect tick, so the queued casts wait where they are.
struct Spells : fx_test::FxApp {
    void SetUp() override {
        FxApp::SetUp();
        app.update();
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(1)));
    }
    Entity actor(glm::vec3 at, std::uint16_t id) {
        actors::Actor a;
        a.id = id;
        return app.world().spawn(std::move(a), Transform::from_translation(at));
    }
    Entity spell(FxKind kind, Entity target, float speed = 0) {
        Fx fx{std::move(kind), target, std::nullopt, 100};
        fx.speed = speed;
        return app.world().spawn(std::move(fx), Transform{});
    }
    const Inbound& inbound() { return app.world().resource<Inbound>(); }
};

// Counts are kept by the actor's id, 300 here, and not by its entity. Four things are aimed at the
// monster, three effects and one queued cast, yet the count is 3: not every kind of effect is
// counted.
TEST_F(Spells, FlyingSpellsAndQueuedCastsAreCountedPerTarget) {
    const Entity monster = actor({13000, 12850, 0}, 300);
    spell(kinds::EnergyBolt{}, monster);
    spell(kinds::Snowball{}, monster);
    spell(kinds::Flare{}, monster);
    Pending p;
    p.caster = hero;
    p.target = monster;
    p.skill = 17;
    app.world().spawn(std::move(p));
    app.update();
    EXPECT_EQ(inbound().counts, (std::unordered_map<std::uint16_t, std::uint32_t>{{300, 3}}));
    EXPECT_TRUE(inbound().ours) << "the hero's cast at a monster";
}

TEST_F(Spells, AnUnchangedFrameLeavesTheCountsUnmarked) {
    struct Seen {
        int changes = 0;
    };
    app.insert_resource(Seen{});
    // Being changed means having been written, whether or not the value differs. A system that
    // stored equal counts every frame would add one per update here, giving 3 after the last
    // update instead of 1.
    app.add_systems(engine::app::Last, [](engine::ecs::Res<Inbound> in, engine::ecs::ResMut<Seen> seen) {
        if (in.is_changed()) ++seen->changes;
    });
    spell(kinds::EnergyBolt{}, actor({13000, 12850, 0}, 300));
    app.update();
    const int first = app.world().resource<Seen>().changes;
    EXPECT_EQ(first, 1) << "the bolt on its way is written once";
    app.update();
    app.update();
    EXPECT_EQ(app.world().resource<Seen>().changes, first) << "the same counts are not written again";
}

// The speed tells the two states apart: at 0 the burst still waits and counts for 301, at 4 it has
// set off and 302 gets no entry, not even a zero. The entry for 512 comes from the cast queued at
// the hero, which is counted but does not set `ours`.
TEST_F(Spells, AFireBurstCountsOnlyBeforeItSetsOff) {
    const Entity a = actor({13000, 12850, 0}, 301), b = actor({13000, 12950, 0}, 302);
    spell(kinds::FireBurst{}, a, 0);
    spell(kinds::FireBurst{}, b, 4);
    Pending self;
    self.caster = hero;
    self.target = hero;
    app.world().spawn(std::move(self));
    app.update();
    EXPECT_EQ(inbound().counts, (std::unordered_map<std::uint16_t, std::uint32_t>{{301, 1}, {512, 1}}));
    EXPECT_FALSE(inbound().ours) << "a cast at the hero himself";
}

TEST(Slash, BodiesTheSweepHasYetToPassAreAhead) {
    struct Row {
        float angle;
        std::int32_t age;
        float dx, dy;
        bool ahead;
    };
    // The sweep advances 18 degrees per tick of age: 18 at age 1, 90 at age 5. The body at -5.7
    // degrees lies at 354.3 when measured the way the sweep turns, so it is still ahead. The last
    // body is about 472 away, past the limit of 150 + 150 = 300.
    const Row rows[] = {
        {0, 1, 100, 60, true},     // at 31 degrees, ahead of the sweep at 18
        {0, 1, 100, 10, false},    // at 5.7 degrees: already swept
        {0, 1, 100, -10, true},    // just behind where it started: the sweep comes round to it
        {0, 5, 100, 50, false},    // the sweep (at 90 degrees) has passed 26.6 degrees
        {0, 1, 400, 250, false},   // ahead, but beyond its radius + 150
    };
    for (const Row& r : rows) EXPECT_EQ(slash_ahead(150, r.angle, r.age, r.dx, r.dy), r.ahead) << r.dx << " " << r.dy;
}

struct Routines : fx_test::FxApp {};

TEST_F(Routines, DebrisTossedUpHasNoSidewaysSpeedButRises) {
    app.update();
    app.add_systems(engine::app::Update, [](Fxs fxs, engine::ecs::ResMut<Roll> roll, engine::ecs::Local<bool> done) {
        if (*done) return;
        *done = true;
        debris_as(fxs, *roll, "Skill/Stone01.bmd", {500, 500, 0}, 1, std::nullopt, 4.0f);
        debris_as(fxs, *roll, "Skill/Stone01.bmd", {500, 500, 0}, 0, std::nullopt, 4.0f);
        (void)meteor_at(fxs, *roll, {1000, 1000, 0});
    });
    app.update();
    int tossed = 0, thrown = 0, meteors = 0;
    for (const Fx& fx : app.world().query<const Fx>()) {
        if (const auto* d = std::get_if<kinds::Debris>(&fx.kind)) {
            EXPECT_GE(fx.life, 32);
            EXPECT_LE(fx.life, 46);
            // For scale 4 the factor is 2, so the lowest speed is 2 x 8 = 16. The rise is held in
            // `speed` and the sideways motion in `vel`, which is why a tossed piece can have a
            // zero `vel` and still move.
            EXPECT_GE(fx.speed, 2 * 8.0f) << "speed grows with the square root of the scale";
            if (d->toss == 1) {
                ++tossed;
                EXPECT_EQ(fx.vel, glm::vec3(0));
            } else {
                ++thrown;
                EXPECT_GT(glm::length(fx.vel), 2 * 6.0f);
            }
        } else if (std::holds_alternative<kinds::Meteor>(fx.kind)) {
            ++meteors;
            EXPECT_EQ(fx.life, 40);
            EXPECT_EQ(fx.pos.z, 400);
            EXPECT_GE(fx.pos.x, 1130);
            EXPECT_LE(fx.pos.x, 1161);
        }
    }
    EXPECT_EQ(tossed + thrown + meteors, 3);
}

// The developer run, from its 12th second on: the hero casts the list in turn at the nearest
// living actor.
struct DevRun : fx_test::FxApp {
    void SetUp() override {
        FxApp::SetUp();
        app.world().insert(hero, assets::Animated{});
        app.update();
    }
    // Frames of at most 200 ms (the engine clamps longer ones), the last one `ms` mod 200.
    void step(int ms) {
        for (; ms > 0; ms -= 200) {
            app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(std::min(ms, 200))));
            app.update();
        }
    }
    float now() { return app.world().resource<engine::time::Time<>>().elapsed_secs(); }
    // Gives recent messages, not the whole history: a cast's sound is gone 1.8 s later. A step
    // that expects a sound therefore has to end at the cast.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& m : app.world().resource<engine::ecs::Messages<audio::SfxAt>>().newer()) out.push_back(m.value.path.str());
        return out;
    }
};

TEST_F(DevRun, CastsTheListInTurnAtTheNearestLivingActor) {
    env::Scoped list("VORN_FX", "17,x,3");
    // Explicitly unset, which gives the default pause of 2 s even where the shell has a value. The
    // fixture has already run a frame by now, so the variables have to be read later than that.
    env::Scoped every("VORN_FX_EVERY", std::nullopt);
    actors::Actor dying;
    dying.dead = true;
    app.world().spawn(dying, Transform::from_translation(fx_test::HERO_AT + glm::vec3(100, 0, 0)));
    actors::Actor alive;
    alive.id = 7;
    const Entity living = app.world().spawn(alive, Transform::from_translation(fx_test::HERO_AT + glm::vec3(0, 500, 0)));
    const auto bolts_at = [&](Entity target) {
        int n = 0;
        for (const Fx& fx : app.world().query<const Fx>()) n += fx.number() == 0 && fx.target == target;
        return n;
    };
    // Starts from the clock's own reading, whatever the set-up frame added, and stops at 11.9 s.
    // The steps then reach 12.1 (first cast), 13.9 (none), 14.1 (second) and 16.1 (third).
    step(int(std::lround((11.9f - now()) * 1000)));
    EXPECT_TRUE(sounds().empty()) << "nothing before 12 s";
    step(200);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Sound/sMagic.wav"}));
    EXPECT_EQ(bolts_at(living), 1) << "a dying actor at 100 is passed over";
    step(1800);
    EXPECT_TRUE(sounds().empty()) << "2 s apart";
    step(200);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Sound/eThunder.wav"})) << "3, the piece x left out";
    step(2000);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Sound/sMagic.wav"})) << "and 17 again";
}

TEST(FxSamples, TheKindListParses) {
    EXPECT_EQ(fx_kinds("all").size(), 86u);
    EXPECT_EQ(fx_kinds("17,51,x,86,17,0"), (std::vector<std::uint8_t>{17, 51, 0})) << "kinds 0 to 85, once each";
    EXPECT_TRUE(fx_kinds("").empty());
}

// The switch is read on the system's first run, so the app is built inside the variable's scope.
struct Samples : fx_test::FxApp {
    // Leaves out the fixture's own set-up, so a test using this struct has to call `build` before
    // it touches the app.
    void SetUp() override {}
};

TEST_F(Samples, EveryListedKindKeepsOneSampleLaidAgainWhenItEnds) {
    env::Scoped kinds("VORN_FX_KINDS", "57,13");
    build(login::Screen::Playing);
    app.update();
    app.update();
    const auto live = [&](std::uint8_t kind) {
        int n = 0;
        for (const Fx& fx : app.world().query<const Fx>()) n += fx.number() == kind;
        return n;
    };
    EXPECT_EQ(live(57), 1);
    EXPECT_EQ(live(13), 1);
    // Runs past the runner's 10 ticks. A count of 1 afterwards rules out both a sample that ended
    // without a successor and one laid on top of a living one.
    for (int i = 0; i < 12; ++i) app.update();
    EXPECT_EQ(live(57), 1) << "the fire runner of 10 ticks was laid again";
}

}  // namespace
