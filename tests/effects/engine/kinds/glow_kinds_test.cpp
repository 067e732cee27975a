// The ribbon, ground, bolt and flier kinds, each run by the tick driver one tick a frame on
// flat ground: what they push into the scene tick by tick, what they spawn and when they end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/loader.hpp"
#include "effects/engine/fx.hpp"
#include "effects/engine/kinds/kinds.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"
#include "vocab/actors/actor.hpp"

namespace {

using namespace logged::effects;

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

// The fixture the tests below share. Its helpers read the scene and world of one running app, so
// whatever a test leaves there is still present in its next step. That is why loops clear lists
// and despawn entities themselves between rows.
struct GlowKinds : fx_test::KindsApp {
    // A model whose one plain material shows the light level it is given (white light).
    Entity lit_model() {
        const auto h = app.world().resource_mut<assets::Materials>().bypass_change_detection().add({});
        Still still;
        still.plain_materials = {h};
        return app.world().spawn(FxModel{}, Transform{}, std::move(still));
    }
    // White light lands equally on red, green and blue, so the red channel of the first plain
    // material is enough to read the level.
    float light_of(Entity model) {
        const auto& s = app.world().get<Still>(model);
        return app.world().resource<assets::Materials>().get(s.plain_materials[0]).base_color.r;
    }
    // The id matters only where a test has two bodies to tell apart; the piercing bolt test gives
    // its second one 301.
    Entity actor(glm::vec3 at, std::uint16_t id = 300) {
        actors::Actor a;
        a.id = id;
        return app.world().spawn(std::move(a), Transform::from_translation(at));
    }
    const Fx* fx(Entity e) { return app.world().try_get<Fx>(e); }
    bool alive(Entity e) { return app.world().alive(e); }
    template <class K>
    int joints() {
        // Counts by the alternative the joint's variant holds, over the whole list. Joints left
        // from earlier ticks count too unless the list was emptied first.
        return int(std::ranges::count_if(scene().joints, [](const Joint& j) { return std::holds_alternative<K>(j.kind); }));
    }
    // One frame with the scene's lists emptied before it: what that tick pushed.
    void fresh_tick() {
        // Only particles and joints are emptied here. Lights and ground marks pile up across
        // frames, so tests that count those clear them on their own.
        scene().particles.clear();
        scene().joints.clear();
        app.update();
    }
    // Every effect gone, children too, before the next row.
    void clear_effects() {
        // The entities are gathered first and despawned afterwards, because despawning inside the
        // query loop would change the storage being walked.
        std::vector<Entity> left;
        for (auto [e, f] : app.world().query<Entity, const Fx>()) left.push_back(e);
        for (Entity e : left) app.world().despawn(e);
    }
    // Frames until `e` is gone; the number of ticks it ran.
    int ticks_until_gone(Entity e, int most = 300) {
        // The frame in which `e` disappears is included in the count, so an effect with 4 ticks
        // left gives 4. One that outlives `most` frames gives -1, which no expected count can
        // match.
        for (int n = 1; n <= most; ++n) {
            app.update();
            if (!alive(e)) return n;
        }
        return -1;
    }
};

constexpr glm::vec3 AT{1000, 1000, 0};

// [SECTION] Ribbons, lightning and fireworks

TEST_F(GlowKinds, LancesConvergeOnTheirOwnSpotWithoutATargetAndCallLightningOnTheStruck) {
    const Entity struck = actor({1200, 1000, 0});
    // After the position, spawn takes the target, the model and the direction. Here the target is
    // left empty and `struck` travels inside the kind, so the lances have nothing to aim at and
    // yet know whom to call lightning on.
    const Entity lances = spawn(kinds::ConvergingLances{struck}, 12, AT, std::nullopt, std::nullopt, {1, 0, 0});
    int lance_ticks = 0;
    for (int age = 1; age <= 8; ++age) {
        fresh_tick();
        const int n = joints<jk::Glide>();
        // Three lances a tick at ages 1 to 6 and none at 7 and 8, which gives the six lance ticks
        // checked after the loop.
        EXPECT_EQ(n, age < 7 ? 3 : 0) << "age " << age;
        lance_ticks += n > 0;
        for (const Joint& j : scene().joints)
            if (const auto* g = std::get_if<jk::Glide>(&j.kind)) {
                EXPECT_EQ(g->to, glm::vec3(1300, 1000, 110)) << "300 ahead of its own position, 110 up";
                // The start is scattered by up to 300 around a point 1400 behind the effect, so x
                // lies between -700 and -100. The extra 0.01 leaves room for float rounding.
                EXPECT_NEAR(g->from.x, 1000 - 1400, 300.01f);
            }
        // Helix flares may appear from age 2 on; a flare in the first tick fails here.
        for (const Joint& j : scene().joints) EXPECT_TRUE(age >= 2 || !std::holds_alternative<jk::Helix>(j.kind));
    }
    EXPECT_EQ(lance_ticks, 6);
    const auto bolts = all<kinds::TargetLightning>();
    ASSERT_EQ(bolts.size(), 1u) << "called on its eighth tick";
    EXPECT_EQ(bolts[0]->target, struck);
    // Still the full 35: the lightning spawned during the eighth tick has not yet had a tick of
    // its own.
    EXPECT_EQ(bolts[0]->life, 35);
    // Eight of the twelve lives are used up by the loop, so four remain.
    EXPECT_EQ(ticks_until_gone(lances), 4);
}

TEST_F(GlowKinds, TargetLightningStrikesUntilItsTargetIsGone) {
    const Entity victim = actor({1000, 1000, 0});
    const Entity e = spawn(kinds::TargetLightning{}, 35, AT, victim);
    for (int tick = 1; tick <= 4; ++tick) {
        fresh_tick();
        ASSERT_EQ(joints<jk::Bolt>(), 4) << "tick " << tick;
        // The bolt directions must be unit vectors, since a joint's speed is given apart from its
        // direction.
        for (const Joint& j : scene().joints) EXPECT_NEAR(glm::length(j.dir), 1.0f, 1e-5f);
    }
    // The victim goes between two frames, so the next tick is the first to find its target
    // missing, and it must push no bolt.
    app.world().despawn(victim);
    fresh_tick();
    EXPECT_EQ(joints<jk::Bolt>(), 0);
    app.update();
    EXPECT_FALSE(alive(e)) << "ended in the tick it lost its target";
}

TEST_F(GlowKinds, ASpiritBurstRepeatsItsFirstRingAndEndsAfterItsSecond) {
    struct Row {
        std::uint32_t burst_ticks;
        int joints, ticks;
    };
    // A ring is 36 joints. With 0 burst ticks there is one first ring and one second ring, 72
    // joints in 2 ticks. With 6 there are seven first rings and one second, 8 x 36 = 288 in 8
    // ticks.
    for (const Row r : {Row{0, 72, 2}, Row{6, 288, 8}}) {
        scene().joints.clear();
        const Entity e = spawn(kinds::SpiritBurst{r.burst_ticks}, 45, AT);
        int made = 0, slow = 0;
        // A lambda, so that the loop can hand back its tick number from the middle. The limit of
        // 50 lies above the spawn life of 45.
        const int ticks = [&] {
            for (int n = 1; n <= 50; ++n) {
                // Emptied before each update so that a joint still flying from an earlier tick is
                // not counted twice.
                scene().joints.clear();
                app.update();
                made += joints<jk::Straight>();
                // Speed tells the rings apart: joints of the first ring start at 50, as the table
                // of looks further down checks, while those of the second stay below 30.
                slow += int(std::ranges::count_if(scene().joints, [](const Joint& j) { return j.speed < 30; }));
                // Checked only after the counting, because the second ring is pushed in the very
                // tick in which the burst ends.
                if (!alive(e)) return n;
            }
            return -1;
        }();
        EXPECT_EQ(made, r.joints) << r.burst_ticks;
        EXPECT_EQ(slow, 36) << "one slow second ring";
        EXPECT_EQ(ticks, r.ticks) << r.burst_ticks;
    }
}

TEST_F(GlowKinds, ALauncherSendsFiveRocketsOnItsWrittenAges) {
    const Entity l = spawn(kinds::FireworkLauncher{}, 31, AT);
    std::vector<int> ages;
    for (int age = 1; age <= 31; ++age) {
        // Rockets of earlier ticks are removed before the update, so that any rocket found after
        // it was launched in this tick. Without this a rocket's life of 26 would keep it in the
        // list for many ages.
        std::vector<Entity> rockets;
        for (auto [r, f] : app.world().query<Entity, const Fx>())
            if (std::holds_alternative<kinds::FireworkRocket>(f.kind)) rockets.push_back(r);
        for (Entity r : rockets) app.world().despawn(r);
        app.update();
        const auto made = all<kinds::FireworkRocket>();
        if (!made.empty()) ages.push_back(age);
        for (const Fx* r : made) {
            // A full life shows that the rocket has been spawned but not yet ticked.
            EXPECT_EQ(r->life, 26);
            // The launcher pushes the trail into the scene and stores its id in the rocket. The id
            // is the only link between the two, so it must lead to a Driven joint.
            EXPECT_TRUE(std::ranges::any_of(scene().joints, [&](const Joint& j) {
                return j.id == std::get<kinds::FireworkRocket>(r->kind).joint && std::holds_alternative<jk::Driven>(j.kind);
            })) << "its sparkle trail";
        }
    }
    // The gaps are 7, 7, 8 and 8 ticks, and the last rocket leaves in the launcher's final tick.
    EXPECT_EQ(ages, (std::vector<int>{1, 8, 15, 23, 31}));
    EXPECT_FALSE(alive(l));
}

TEST_F(GlowKinds, ARocketClimbsBurstsAtTenAndFadesOutAtFive) {
    // The trail is built by hand as the launcher would push it, with a life of 2, a width of 1 and
    // 30 points. Left alone for 16 ticks so short a life would run out.
    J trail = make_joint(jk::Driven{}, "Effect/Shiny01.OZJ", AT, {0, 0, 1}, 2, 1, 30);
    const std::uint32_t id = *scene().add_joint(trail);
    const Entity e = spawn(kinds::FireworkRocket{id}, 26, AT, std::nullopt, std::nullopt, {0, 0, 1});
    // Sixteen ticks bring the life from 26 down to 10, the life at which the rocket bursts.
    for (int i = 0; i < 16; ++i) app.update();
    ASSERT_TRUE(alive(e));
    EXPECT_FLOAT_EQ(fx(e)->pos.z, 144) << "16 ticks of 9";
    EXPECT_EQ(all<kinds::FireworkBurst>().size(), 1u) << "burst at life 10";
    const auto it = std::ranges::find(scene().joints, id, &Joint::id);
    ASSERT_NE(it, scene().joints.end()) << "kept alive by the rocket";
    EXPECT_FLOAT_EQ(it->width, 49) << "1 + 16 x 3";
    // The rocket also drags the head of its trail along, so both must be at the same place after
    // the tick.
    EXPECT_EQ(it->head, fx(e)->pos);
    EXPECT_EQ(ticks_until_gone(e), 5) << "ends at life 5, its red below 0.2";

    // A rocket whose red starts at 0.1 is already under the limit of 0.2 and must end in its first
    // tick. The one burst still counted below is that of the first rocket.
    const Entity dim = spawn(kinds::FireworkRocket{0, 1.0f, {0.1f, 1, 1}}, 26, AT);
    app.update();
    EXPECT_FALSE(alive(dim));
    EXPECT_EQ(all<kinds::FireworkBurst>().size(), 1u) << "no second burst";
}

// [SECTION] Glowing models, ground decals and light lanes

TEST_F(GlowKinds, AQuakingCrackShakesOnEveryThirdLifeFromThirtyThreeToEighteen) {
    const Entity e = spawn(kinds::SinkingCrack{0, 1, 3.0f, 0, 0, 10}, 35, AT);
    std::vector<int> shook;
    // A tick takes one life off before the effect acts, so an effect spawned with 35 sees 34 first
    // and 0 last. The other loops over `life` count in the same way.
    for (int life = 34; life >= 0; --life) {
        // 100 serves as a marker. A tick that shakes overwrites it with a small angle below 1,
        // while a tick that doesn't leaves a large value, so the check after the update tells the
        // two apart.
        app.world().resource_mut<Quake>().bypass_change_detection().degrees = 100;
        app.update();
        if (std::abs(app.world().resource<Quake>().degrees) < 1) shook.push_back(life);
    }
    // These are the lives from 33 down to 18 that divide by 3. The table of draws at the end
    // agrees: the quaking crack takes a draw in ticks 2 and 5, at lives 33 and 30.
    EXPECT_EQ(shook, (std::vector<int>{33, 30, 27, 24, 21, 18}));
    EXPECT_FALSE(alive(e));
}

TEST_F(GlowKinds, CracksLightTheirModelRiseOrFadeAndSink) {
    struct Row {
        kinds::SinkingCrack crack;
        std::vector<float> levels;  // lives 39, 38, ...
        int sinks_from;             // the first life at which it sinks
    };
    // The last number of a crack is the life below which it sinks: 10 makes 9 the first sinking
    // life, and 15 makes it 14.
    const Row rows[] = {
        {{0, 0, 3.0f, 0, 0, 10}, {1.0f, 1.0f, 1.0f}, 9},      // 3.9 / 3 = 1.3, shown at most 1
        {{0, 0, 1.0f, 40, 30, 15}, {0.1f, 0.2f, 0.3f}, 14},  // rises from 0.1
    };
    for (const Row& r : rows) {
        const Entity m = lit_model();
        const Entity e = spawn(r.crack, 40, {1000, 1000, 50}, std::nullopt, m);
        // Uses up lives 39, 38 and 37, which is why the next loop starts at 36.
        for (float want : r.levels) {
            app.update();
            EXPECT_NEAR(light_of(m), want, 1e-5f);
        }
        for (int life = 36; life >= r.sinks_from; --life) app.update();
        // The loop stops right after the first sinking tick, so exactly one step of 0.5 may be
        // missing from the starting height of 50. A crack that began one life too early would be
        // at 49.
        EXPECT_FLOAT_EQ(fx(e)->pos.z, 49.5f) << "sank once, at life " << r.sinks_from;
        // The model has to follow the effect down, as it is the model that gets drawn.
        EXPECT_EQ(app.world().get<Transform>(m).translation, fx(e)->pos);
        app.world().despawn(e);
    }
}

TEST_F(GlowKinds, AStoneThrowingCrackGlowsRedToItsEndButThrowsNoStoneBelowFive) {
    // Spawned with life 5, so all five ticks see lives of 4 or less. The glow must show in each of
    // them, the ending one at life 0 included, while no debris may appear.
    const Entity e = spawn(kinds::SinkingCrack{1, 0, 3.0f, 0, 0, 10}, 5, AT);
    for (int life = 4; life >= 0; --life) {
        scene().lights.clear();
        app.update();
        ASSERT_EQ(scene().lights.size(), 1u) << life;
        EXPECT_EQ(scene().lights[0].colour.g, 0);
        EXPECT_GE(scene().lights[0].colour.r, 0.7f);
        EXPECT_EQ(all<kinds::Debris>().size(), 0u);
    }
    EXPECT_FALSE(alive(e));
}

TEST_F(GlowKinds, AGroundGlyphBrightensThenDarkensToBlack) {
    struct Row {
        std::int32_t life;  // at spawn
        float b;
    };
    // The tick sees one life less than the row gives: 39 for the first row, 4 for the second with
    // a brightness of 0.8, and 0 for the last, which is black but still pushes its mark.
    for (const Row r : {Row{40, 0.5f + std::sin(1.05f)}, Row{5, 0.8f}, Row{1, 0.0f}}) {
        scene().marks.clear();
        const Entity e = spawn(kinds::GroundGlyph{0.0f, 30.0f}, r.life, AT);
        app.update();
        ASSERT_EQ(scene().marks.size(), 1u);
        const GroundMark& g = scene().marks[0];
        EXPECT_EQ(g.texture, "Effect/Magic_Ground2.OZJ");
        EXPECT_NEAR(g.colour.r, r.b, 1e-5f) << r.life;
        EXPECT_NEAR(g.colour.g, 0.5f * r.b, 1e-5f);
        // The glyph is spawned with a size of 0, so this checks the lower limit.
        EXPECT_EQ(g.size, 1.0f) << "never below 1";
        // One tick of turning by 30, in the negative direction.
        EXPECT_EQ(g.angle, -30.0f);
        // The row with life 1 has ended by itself in that tick; only a glyph that is still there
        // may be despawned.
        if (alive(e)) app.world().despawn(e);
    }
}

TEST_F(GlowKinds, ALightLaneLaysTwentyLightsAhead) {
    (void)spawn(kinds::LightLane{{0.5f, 0.7f, 1.0f}}, 20, AT, std::nullopt, std::nullopt, {0, 1, 0});
    scene().lights.clear();
    app.update();
    // Twenty lights 50 apart along +y: the first at 1000 + 50 and the last at 1000 + 20 x 50 =
    // 2000, so none lies at the effect's own position.
    ASSERT_EQ(scene().lights.size(), 20u);
    EXPECT_EQ(scene().lights.front().y, 1050);
    EXPECT_EQ(scene().lights.back().y, 2000);
    for (const TerrainLight& l : scene().lights) {
        // The light carries the number of the tick that pushed it, which must be the current one.
        EXPECT_EQ(l.tick, scene().tick);
        EXPECT_EQ(l.range, 2.0f);
        EXPECT_EQ(l.colour, glm::vec3(0.5f, 0.7f, 1.0f));
    }
}

TEST_F(GlowKinds, APiercingFlashSendsFourWavesThatGrowToTheirCap) {
    const Entity flash = spawn(kinds::PiercingFlash{1.0f}, 10, {1000, 1000, 100});
    std::vector<float> scales;
    for (int i = 0; i < 4; ++i) {
        app.update();
        // Age 0 picks the wave spawned in this very tick. Older waves have already grown, so their
        // scale would no longer be the starting one.
        for (const Fx* w : all<kinds::SpreadingWave>())
            if (w->age == 0) scales.push_back(std::get<kinds::SpreadingWave>(w->kind).scale);
    }
    ASSERT_EQ(scales.size(), 4u);
    // The starting scales are 0.45, 0.40, 0.35 and 0.30, so later waves start smaller.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(scales[i], 0.45f - 0.05f * float(i), 1e-6f);
    for (const Fx* w : all<kinds::SpreadingWave>()) EXPECT_EQ(w->pos.z, 50) << "50 under the flash";
    // Four of its ten ticks have run in the loop above, and it lives on for the other six although
    // it sends no more waves.
    EXPECT_EQ(ticks_until_gone(flash), 6);

    // One wave alone: +0.01, +0.02, +0.03 ... and never past 1.5.
    const Entity m = lit_model();
    const Entity w = spawn(kinds::SpreadingWave{.scale = 0.3f, .growth = 0.01f, .growth_gain = 0.01f, .largest = 1.5f,
                                                .brightness = 1.0f, .divisor = 1.5f, .turn = 0.0f},
                           30, AT, std::nullopt, m);
    for (float want : {0.31f, 0.33f, 0.36f, 0.40f}) {
        app.update();
        EXPECT_NEAR(app.world().get<Transform>(m).scale.x, want, 1e-5f);
    }
    // Sixteen ticks in all. The steps up to the fifteenth add 0.01 x (1 + 2 + ... + 15) = 1.2,
    // which brings 0.3 to 1.5. The sixteenth would give 1.66, so this tick is the one that needs
    // the cap.
    for (int i = 0; i < 12; ++i) app.update();
    EXPECT_FLOAT_EQ(app.world().get<Transform>(m).scale.x, 1.5f);
    // The brightness is divided by 1.5 in each of the 16 ticks, starting from 1.
    EXPECT_NEAR(light_of(m), std::pow(1.5f, -16.0f), 1e-6f);
    (void)w;
}

TEST_F(GlowKinds, AWaveTurnsAboutItsOwnUpAxis) {
    // The base tips the model by 90 degrees about x, so that its own up axis and the world's
    // differ. With an upright base a turn about either would look the same.
    const glm::quat base = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    const Entity m = app.world().spawn(FxModel{}, Transform{});
    (void)spawn(kinds::SpreadingWave{.scale = 1, .largest = 1, .turn = 30.0f, .base = base}, 15, AT, std::nullopt, m);
    app.update();
    app.update();
    // Two ticks of 30 degrees. Multiplying on the right of the base applies the turn in the
    // model's own frame.
    const glm::quat want = base * glm::angleAxis(glm::radians(-60.0f), glm::vec3(0, 0, 1));
    // A quaternion and its negative are the same rotation, so the absolute dot product is
    // compared: 1 means equal.
    EXPECT_NEAR(std::abs(glm::dot(app.world().get<Transform>(m).rotation, want)), 1.0f, 1e-5f);
}

TEST_F(GlowKinds, AFadingModelLightsAtItsWrittenLevelsAndEndsOnItsSixthTick) {
    const Entity m = lit_model();
    const Entity e = spawn(kinds::FadingModel{}, 12, AT, std::nullopt, m);
    // From its peak of 1.0 the light falls by 0.3 a tick. After 0.1 the next step would pass below
    // 0, so the effect ends on its sixth tick with half of its 12 lives unused.
    for (float want : {0.7f, 1.0f, 0.7f, 0.4f, 0.1f}) {
        app.update();
        EXPECT_NEAR(light_of(m), want, 1e-5f);
    }
    ASSERT_TRUE(alive(e));
    app.update();
    EXPECT_FALSE(alive(e));
    EXPECT_FALSE(alive(m)) << "its model goes with it";
}

TEST_F(GlowKinds, ALightningDecalFlicksThroughItsPicturesAndFadesOut) {
    const Entity e = spawn(kinds::LightningDecal{{1.0f, 0.6f, 0.4f}, {0.5f, 1.0f, 2.0f}}, 30, AT);
    std::vector<std::string_view> shown;
    // The decal has a life of 30, yet the fade ends it at age 20, so nineteen ticks must each push
    // one mark and the twentieth is run apart below.
    for (int age = 1; age <= 19; ++age) {
        scene().marks.clear();
        app.update();
        ASSERT_EQ(scene().marks.size(), 1u);
        shown.push_back(scene().marks[0].texture);
        if (age == 4) {
            // The fade at age 4 is 1 - 4 / 20.
            const float f = 0.8f;
            // Red, with a rate of 0.5, has lost 0.1 by now. At the same ratio blue, with a rate of
            // 2, loses 0.4, which is all it had.
            EXPECT_NEAR(scene().marks[0].colour.r, (1.0f - 0.1f) * f, 1e-5f);
            EXPECT_NEAR(scene().marks[0].colour.b, 0.0f, 1e-6f) << "a channel never below 0";
        }
    }
    EXPECT_EQ(shown[0], "Effect/eff_lightinga01.OZJ");
    // Index 3 is age 4 and index 4 is age 5, so the picture changes at age 5. Dividing the age by
    // 5 gives the picture: 4 / 5 is 0, 5 / 5 is 1 and 19 / 5 is 3, the fourth one.
    EXPECT_EQ(shown[3], "Effect/eff_lightinga01.OZJ");
    EXPECT_EQ(shown[4], "Effect/eff_lightinga02.OZJ");
    EXPECT_EQ(shown[18], "Effect/eff_lightinga04.OZJ");
    app.update();
    EXPECT_FALSE(alive(e)) << "its fade reaches 0 at age 20";
}

// [SECTION] Lightning, bolts and ribbons

TEST_F(GlowKinds, ALightningCageStrikesOnEvenLivesAndShinesEveryTick) {
    const Entity body = actor({1000, 1000, 0});
    const Entity e = spawn(kinds::LightningCage{}, 20, AT, body);
    int bolts = 0, shines = 0;
    for (int life = 19; life >= 0; --life) {
        fresh_tick();
        const int n = joints<jk::Bolt>();
        // The even lives from 18 down to 0 make ten striking ticks of 3 bolts, 30 in all. The
        // shine comes with 3 sprites in all twenty ticks, which makes 60.
        EXPECT_EQ(n, life % 2 == 0 ? 3 : 0) << life;
        bolts += n;
        shines += sprites("Effect/Shiny02.OZJ");
        for (const Joint& j : scene().joints) {
            ASSERT_TRUE(j.anchor);
            const auto* bone = std::get_if<Anchor::Bone>(&j.anchor->to);
            ASSERT_TRUE(bone);
            EXPECT_EQ(bone->bone, 33u);
            // The head is an offset from the bone and not a place in the world: its length is 120
            // although the body stands at (1000, 1000, 0).
            EXPECT_NEAR(glm::length(j.head), 120, 1e-3f);
        }
    }
    EXPECT_EQ(bolts, 30);
    EXPECT_EQ(shines, 60);
    EXPECT_FALSE(alive(e));

    // The same cage with no target has no bone to hang its bolts and shines on.
    const Entity lone = spawn(kinds::LightningCage{}, 20, AT);
    fresh_tick();
    EXPECT_TRUE(scene().joints.empty() && scene().particles.empty()) << "nothing without its target";
    (void)lone;
}

TEST_F(GlowKinds, ASpearVolleyRaysRibbonsAndSpearsFollowItsAge) {
    const Entity gone = actor({3000, 3000, 0});
    const Entity e = spawn(kinds::SpearVolley{}, 13, AT, gone, std::nullopt, {1, 0, 0});
    // Despawned before the first tick, so the volley holds a target that no longer exists and has
    // to fall back on its own position. The body stood far off at 3000, so an aim at it would
    // show.
    app.world().despawn(gone);
    std::vector<int> rays, ribbons;
    std::vector<std::size_t> spears;
    for (int age = 1; age <= 13; ++age) {
        fresh_tick();
        rays.push_back(joints<jk::Steer>());
        ribbons.push_back(joints<jk::Helix>());
        spears.push_back(all<kinds::VolleySpear>().size());
        for (const Joint& j : scene().joints)
            if (const auto* s = std::get_if<jk::Steer>(&j.kind)) {
                // 50 ahead along its direction and 110 up.
                EXPECT_EQ(s->target, glm::vec3(1050, 1000, 110)) << "aimed from its own position";
            }
    }
    // Three rays a tick up to age 5, joined by two ribbons in the last of those ticks.
    EXPECT_EQ(rays, (std::vector<int>{3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ribbons, (std::vector<int>{0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Index 9 is age 10. Three spears leave at age 10 and three more at age 11, and the first
    // three are still flying, so the count grows to 6.
    EXPECT_EQ(spears[9], 3u);
    EXPECT_EQ(spears[10], 6u);
    EXPECT_FALSE(alive(e));
    for (const Fx* s : all<kinds::VolleySpear>()) EXPECT_EQ(s->dir, glm::vec3(1, 0, 0));
}

TEST_F(GlowKinds, ASparkSphereSparksOrStrikesByItsSubAndLife) {
    struct Row {
        std::uint8_t sub;
        std::int32_t life;  // at spawn; the tick sees one less
        int sparks, bolts;
    };
    const Entity body = actor({1000, 1000, 0});
    // Sub 1 alternates with its life: spawned with 20 it sees 19 and sparks, spawned with 19 it
    // sees 18 and strikes. Sub 0 sparks here at life 9.
    for (const Row r : {Row{0, 10, 3, 0}, Row{1, 20, 3, 0}, Row{1, 19, 0, 3}}) {
        const Entity e = spawn(kinds::SparkSphere{r.sub}, r.life, {5000, 5000, 0}, body);
        fresh_tick();
        EXPECT_EQ(sprites("Effect/Spark03.OZJ"), r.sparks) << int(r.sub) << " " << r.life;
        EXPECT_EQ(joints<jk::Bolt>(), r.bolts);
        EXPECT_EQ(sprites("Effect/Shiny02.OZJ"), 3);
        // The sphere is spawned far from the body to tell the two centres apart: sub 1 sits 120
        // above its target, while sub 0 stays where it was spawned.
        const glm::vec3 centre = r.sub == 1 ? glm::vec3(1000, 1000, 120) : glm::vec3(5000, 5000, 0);
        for (const Particle& p : scene().particles)
            if (p.texture == "Effect/Shiny02.OZJ") {
                EXPECT_EQ(p.pos, centre);
            }
        app.world().despawn(e);
    }
}

TEST_F(GlowKinds, APiercingBoltMarksTheBodiesItPassesButNotThoseByItsStart) {
    support::LogCapture log;
    (void)actor({1210, 1040, 0});       // 70 along from where the third tick starts: passed in the fourth
    (void)actor({1030, 1000, 0}, 301);  // on the path but within 100 of where it flew from
    // Built directly instead of through `spawn`, because `vel` has to be set before the first
    // tick.
    Fx bolt{kinds::PiercingBolt{}, std::nullopt, std::nullopt, 30, 0, {1000, 1000, 0}, {1, 0, 0}};
    // Not a speed here: the bolt covers 70 a tick along its direction whatever this holds. It is
    // set to the spawn position, the point from which the distance of 100 is kept.
    bolt.vel = {1000, 1000, 0};
    const Entity e = app.world().spawn(std::move(bolt), Transform::from_translation({1000, 1000, 0}));
    for (int tick = 1; tick <= 3; ++tick) {
        fresh_tick();
        EXPECT_EQ(joints<jk::Helix>(), 0) << tick;
    }
    fresh_tick();
    EXPECT_EQ(joints<jk::Helix>(), 1);
    EXPECT_EQ(log.count(PENETRATION, 12, 10), 1);
    // Four ticks of 70. The fourth starts at 1210, level with the body that stands 40 to the side.
    EXPECT_FLOAT_EQ(fx(e)->pos.x, 1280);
    // Three more ticks carry the bolt well past both bodies. The count must stay at 1, so the
    // first body isn't marked again and the second isn't marked at all.
    for (int i = 0; i < 3; ++i) fresh_tick();
    EXPECT_EQ(log.count(PENETRATION), 1);
}

TEST_F(GlowKinds, ABlueRainOfTheSummonCircleLightsUpAndRainsOnlyAboveItsGate) {
    const Entity e = spawn(kinds::BlueRain{1}, 20, AT);
    int late_rain = 0;
    std::vector<float> levels;
    for (int life = 19; life >= 0; --life) {
        scene().lights.clear();
        fresh_tick();
        ASSERT_EQ(scene().lights.size(), 1u);
        levels.push_back(scene().lights[0].colour.r);
        // Both forms of rain, the sprites and the joints, must have stopped from life 5 on, while
        // the light is still required in those ticks.
        if (life <= 5) late_rain += sprites("Effect/flareBlue.OZJ") + int(scene().joints.size());
    }
    // The light climbs by 0.1 a tick and reaches 0.5 on the fifth; the largest level of the whole
    // run then shows that it goes no higher.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(levels[i], 0.1f * float(i + 1), 1e-6f);
    EXPECT_NEAR(*std::ranges::max_element(levels), 0.5f, 1e-6f) << "capped at 0.5";
    EXPECT_EQ(late_rain, 0);
    EXPECT_FALSE(alive(e));
}

TEST_F(GlowKinds, ASkyBoltStrikesAtLivesFourAndTwo) {
    const Entity e = spawn(kinds::SkyBolt{}, 10, AT);
    std::vector<int> struck;
    for (int life = 9; life >= 0; --life) {
        // Emptying the joints matters here: a strike lives for 20 ticks, so the one of life 4
        // would otherwise be found again at life 3.
        fresh_tick();
        if (joints<jk::Strike>()) struck.push_back(life);
        for (const Joint& j : scene().joints) {
            EXPECT_NEAR(j.head.z, 800, 1e-3f);
            // The foot of the strike is scattered by up to 32 around the effect.
            EXPECT_NEAR(std::get<jk::Strike>(j.kind).end.x, 1000, 32.01f);
        }
    }
    EXPECT_EQ(struck, (std::vector<int>{4, 2}));
    EXPECT_FALSE(alive(e));
}

// [SECTION] Comet, rings and fliers

TEST_F(GlowKinds, ABlueCometInAFullSceneStillLightsAndMovesItsModel) {
    const Entity m = app.world().spawn(FxModel{}, Transform{});
    (void)spawn(kinds::BlueComet{}, 20, AT, std::nullopt, m, {1, 0, 0});
    // Leaves room for exactly one more particle. The comet's first sprite takes it and the later
    // ones find the list full, which must not keep the comet from its light and its step of 60.
    scene().particles.assign(MAX_PARTICLES - 1, Particle{});
    scene().lights.clear();
    app.update();
    EXPECT_EQ(sprites("Effect/smoke01.OZJ"), 1) << "only the first spray sprite";
    EXPECT_EQ(scene().lights.size(), 1u);
    EXPECT_EQ(app.world().get<Transform>(m).translation, glm::vec3(1060, 1000, 0));
}

TEST_F(GlowKinds, AButterflyKeepsBetweenFiftyAndAHundredAndFiftyAboveTheGround) {
    struct Row {
        float z;
        float low, high;  // where its climb must end up
    };
    // From a climb of -20: raised to 0.8 c + 1, pushed to 0.8 c - 1, or left as it is.
    for (const Row r : {Row{40, -16.2f, -13.8f}, Row{160, -18.2f, -15.8f}, Row{100, -21.5f, -18.5f}}) {
        kinds::GlowButterfly b;
        b.climb = -20;
        const Entity e = spawn(b, 250, {1000, 1000, r.z});
        app.update();
        const float c = std::get<kinds::GlowButterfly>(fx(e)->kind).climb;
        EXPECT_GT(c, r.low) << r.z;
        EXPECT_LT(c, r.high) << r.z;
        app.world().despawn(e);
    }
}

TEST_F(GlowKinds, AButterflyOfAHueAboveTwoGlowsInTheLastRow) {
    kinds::GlowButterfly b;
    // Far above the last valid row, so the hue has to be limited before it is used to pick a
    // colour.
    b.hue = 7;
    (void)spawn(b, 250, AT);
    fresh_tick();
    ASSERT_EQ(sprites("Effect/flare01.OZJ"), 1);
    const glm::vec3 c = scene().particles[0].colour;
    // Ratios are compared instead of the channels themselves, so that the strength of the glow
    // drops out and only the hue is tested.
    EXPECT_NEAR(c.r / c.g, 0.6f / 0.8f, 1e-5f);
    EXPECT_NEAR(c.b / c.g, 0.4f / 0.8f, 1e-5f);
}

TEST_F(GlowKinds, AShockRingShrinksByAHundredATickAndEndsAtSizeOne) {
    const Entity e = spawn(kinds::ShockRing{0, 20.0f}, 30, AT);
    std::vector<float> sizes;
    // The limit of 25 lies below the life of 30, so a ring that is gone by the end was ended by
    // its size and not by its life.
    for (int i = 0; i < 25 && alive(e); ++i) {
        scene().marks.clear();
        app.update();
        for (const GroundMark& g : scene().marks) sizes.push_back(g.size);
    }
    // A size of 20 stands for 2000: the first tick shows 1900 and the nineteenth 100. The
    // twentieth would reach 0, so it shows 1, and the ring still pushes that mark in the tick it
    // ends.
    ASSERT_EQ(sizes.size(), 20u);
    EXPECT_EQ(sizes.front(), 1900);
    EXPECT_EQ(sizes[18], 100);
    EXPECT_EQ(sizes.back(), 1);
    EXPECT_FALSE(alive(e));
}

TEST_F(GlowKinds, PuffLightsPuffByTheirLife) {
    struct Row {
        std::int32_t life;
        int puffs;
    };
    for (const Row r : {Row{40, 4}, Row{36, 3}, Row{32, 0}}) {
        scene().particles.clear();
        const Entity e = spawn(kinds::PuffLight{1}, r.life, AT);
        // Above 0 rules out the -1 of an effect that outlives the 300 frames. The particles are
        // not emptied during the run, so the puffs are counted once the light is gone.
        EXPECT_GT(ticks_until_gone(e), 0);
        EXPECT_EQ(sprites("Effect/smoke01.OZJ"), r.puffs) << r.life;
    }
}

TEST_F(GlowKinds, AWaterSurgeSpeedsUpWhileItsModelSinksToSixty) {
    const Entity m = app.world().spawn(FxModel{}, Transform{});
    const Entity e = spawn(kinds::WaterSurge{}, 20, AT, std::nullopt, m, {1, 0, 0});
    struct Row {
        float x, h, scale;
    };
    // The steps along x are 50, 60, 70, 80 and 90. The model's height falls by 20 a tick from 120
    // and is held at 60, while its scale grows by 0.02 a tick.
    for (const Row r : {Row{1050, 120, 0.42f}, Row{1110, 100, 0.44f}, Row{1180, 80, 0.46f}, Row{1260, 60, 0.48f},
                        Row{1350, 60, 0.5f}}) {
        fresh_tick();
        EXPECT_FLOAT_EQ(fx(e)->pos.x, r.x);
        const Transform& t = app.world().get<Transform>(m);
        EXPECT_FLOAT_EQ(t.translation.z, r.h);
        EXPECT_NEAR(t.scale.x, r.scale, 1e-6f);
        EXPECT_EQ(sprites("Effect/waterFall5.OZJ"), 4);
    }
}

TEST_F(GlowKinds, AFireRingPushesEighteenSpritesAroundItself) {
    for (std::uint8_t sub : {0, 1}) {
        const Entity e = spawn(kinds::FireRing{sub}, 10, AT);
        fresh_tick();
        ASSERT_EQ(scene().particles.size(), 18u);
        const Particle& first = scene().particles[0];
        EXPECT_EQ(first.texture, sub ? "Effect/Fire05.OZJ" : "Effect/Flame01.OZJ");
        EXPECT_NEAR(first.pos.x, 1000, 32.01f);
        // The first sprite sits 250 from the centre along +y, with a scatter of up to 32 on each
        // axis.
        EXPECT_NEAR(first.pos.y, 1250, 32.01f);
        // Only the second form takes its picture from a sheet.
        EXPECT_EQ(first.sheet.has_value(), sub == 1);
        app.world().despawn(e);
    }
}

// [SECTION] Joints

// Every ribbon and bolt these kinds push, with its written texture, trail, width, colour,
// life and speed: the first joint of its style that the kind pushes within a few ticks, taken
// back by the ticks the joint system has already given it.
TEST_F(GlowKinds, EachRibbonAndBoltIsPushedWithItsWrittenLook) {
    // One expected look. A negative width or speed marks a value that is not compared, and so does
    // a trail of 0 on a Straight joint.
    struct Row {
        const char* name;
        FxKind kind;
        std::int32_t life;
        bool targeted;
        std::size_t style;  // index in the joint kinds
        std::string_view texture;
        std::uint64_t trail;
        float width;
        glm::vec3 colour;
        std::int32_t joint_life;
        float speed, accel;
        bool scroll;
    };
    // The index is read from a default-made joint kind, so the table stays right if the order of
    // the variant's alternatives changes.
    const auto style = [](const JointKind& k) { return k.index(); };
    const std::size_t GLIDE = style(jk::Glide{}), HELIX = style(jk::Helix{}), BOLT = style(jk::Bolt{}),
                      STRAIGHT = style(jk::Straight{}), DRIVEN = style(jk::Driven{}), STEER = style(jk::Steer{}),
                      STRIKE = style(jk::Strike{});
    constexpr std::string_view THUNDER = "Effect/JointThunder01.OZJ";
    const Row rows[] = {
        // (the lance narrows as it glides, so its width of 60 is not seen after the tick)
        {"lance", kinds::ConvergingLances{}, 12, false, GLIDE, "Effect/NSkill.OZJ", 5, -1, {1, 0.3f, 0.3f}, 20, 0, 0, false},
        {"lance flare", kinds::ConvergingLances{}, 12, false, HELIX, "Effect/Flare.OZJ", 50, 100, {0.1f, 0.1f, 1}, 6, 0, 0, false},
        {"target bolt", kinds::TargetLightning{}, 35, true, BOLT, THUNDER, 4, 20, {1, 1, 1}, 2, 25, 0, true},
        {"spirit", kinds::SpiritBurst{6}, 45, false, STRAIGHT, "Effect/JointSpirit01.OZJ", 0, 60, {0.3f, 0.3f, 1}, 20, 50, 5, false},
        {"sparkle", kinds::FireworkLauncher{}, 31, false, DRIVEN, "Effect/Shiny01.OZJ", 30, 1, {0.9f, 0.8f, 1}, 2, 0, 0, false},
        {"cage bolt", kinds::LightningCage{}, 20, true, BOLT, THUNDER, 10, 10, {0.5f, 0.5f, 1}, 10, 10, 0, true},
        {"energy ray", kinds::SpearVolley{}, 13, false, STEER, "Effect/JointEnergy01.OZJ", 4, 5, {1, 1, 0.5f}, 12, 0, 2, false},
        {"spiral ribbon", kinds::SpearVolley{}, 13, false, HELIX, "Effect/Flare.OZJ", 200, 50, {1, 1, 1}, 10, 0, 0, false},
        {"sphere bolt", kinds::SparkSphere{1}, 20, true, BOLT, THUNDER, 10, 10, {0.5f, 0.5f, 1}, 10, 10, 0, true},
        {"rain bolt", kinds::BlueRain{0}, 250, false, STRAIGHT, "Effect/flareBlue.OZJ", 10, 20, {0.5f, 0.5f, 1}, 20, -1, 2, false},
        {"sky bolt", kinds::SkyBolt{}, 10, false, STRIKE, THUNDER, 50, -1, {1, 0.5f, 0.2f}, 20, 0, 0, true},
    };
    const Entity target = actor({1000, 1400, 0});
    for (const Row& r : rows) {
        (void)spawn(r.kind, r.life, {1000, 1000, 500}, r.targeted ? std::optional(target) : std::nullopt);
        const Joint* found = nullptr;
        std::int32_t pushed_life = 0;
        // Twelve ticks are enough for the late starters: the sky bolt first strikes on its sixth
        // tick and the spear volley pushes its ribbons on its fifth. The loop stops once a joint
        // is found, before the list is emptied again, so the pointer stays good for the checks
        // below.
        for (int tick = 0; tick < 12 && !found; ++tick) {
            scene().joints.clear();
            const std::uint32_t before = scene().next_joint;
            app.update();
            for (const Joint& j : scene().joints)
                if (j.id > before && j.kind.index() == r.style) {
                    found = &j;
                    // Life falls as age rises, so their sum gives back the life at the push.
                    pushed_life = j.life + std::int32_t(j.age);  // the joint ticks may have aged it already
                    break;
                }
        }
        ASSERT_NE(found, nullptr) << r.name;
        const Joint& j = *found;
        EXPECT_EQ(j.texture, r.texture) << r.name;
        if (r.trail > 0 || r.style != STRAIGHT) {
            EXPECT_EQ(j.max_points, r.trail) << r.name;
        }
        if (r.width >= 0) {
            EXPECT_FLOAT_EQ(j.width, r.width) << r.name;
        }
        EXPECT_EQ(j.colour, r.colour) << r.name;
        EXPECT_EQ(pushed_life, r.joint_life) << r.name;
        if (r.speed >= 0) {
            // Takes the acceleration back out: a spirit at speed 55 with accel 5 and age 1 was
            // pushed at 50.
            EXPECT_FLOAT_EQ(j.speed - j.accel * float(j.age), r.speed) << r.name;
        }
        EXPECT_FLOAT_EQ(j.accel, r.accel) << r.name;
        EXPECT_EQ(j.scroll, r.scroll) << r.name;
        EXPECT_EQ(j.head_texture, "Effect/flare01.OZJ") << r.name;
        clear_effects();
    }
}

// [SECTION] Random draws

// Every kind takes its draws in the written order and number: one too many or too few shifts
// every later effect's numbers. Counted per tick, without the tick's own draw (one for each
// effect, children too), for kinds whose count does not hang on a draw of their own; -1 where
// the tick's bolts draw their own jitter as they move.
TEST_F(GlowKinds, EachKindTakesItsWrittenNumberOfDrawsATick) {
    // One kind and its expected draws. The length of `draws` also sets how many ticks the row
    // runs.
    struct Row {
        const char* name;
        FxKind kind;
        std::int32_t life;
        bool targeted;
        std::vector<int> draws;  // ticks 1, 2, ...; -1 not counted
    };
    const std::vector<int> none(6, 0);
    // Many of these numbers follow from what a tick pushes. A spirit burst takes 2 draws for each
    // of its 36 joints, 72. A fire ring takes 4 for each of its 18 flames, 72, or 6 for each sheet
    // sprite, 108. The spear volley takes 9 at ages 10 and 11, when it throws its spears.
    const Row rows[] = {
        {"twisting slash waiting", kinds::TwistingSlash{2, 0, 150}, 27, true, {0, 0}},
        {"fury strike rising", kinds::FuryStrike{1}, 20, false, {0, 0, 0, 0, 0, 0}},
        {"sinking crack", kinds::SinkingCrack{0, 0, 3.0f, 0, 0, 10}, 40, false, none},
        {"quaking crack", kinds::SinkingCrack{0, 1, 3.0f, 0, 0, 10}, 35, false, {0, 1, 0, 0, 1, 0}},
        {"converging lances", kinds::ConvergingLances{}, 12, false, {9, 10, 10, 10, 10, 10, 1, 1, 0, 0}},
                {"ground glyph", kinds::GroundGlyph{2.5f, 30}, 40, false, none},
        {"light lane", kinds::LightLane{{0.5f, 0.7f, 1.0f}}, 20, false, none},
        {"staff bolt aloft", kinds::StaffBolt{}, 30, false, none},
        {"bouncing fireball aloft", kinds::BouncingFireball{}, 40, false, {2, 2, 2, 2}},
        {"comet aloft", kinds::Comet{}, 30, false, none},
        {"decay star aloft", kinds::DecayStar{{0.1f, 1.0f, 0.0f}, 0}, 40, false, {8, 8, 8}},
        {"ice remnant", kinds::IceRemnant{}, 20, false, none},
        {"spirit burst", kinds::SpiritBurst{2}, 45, false, {72, 72, 72}},
        {"piercing flash", kinds::PiercingFlash{1.0f}, 10, false, none},
        {"fire burst", kinds::FireBurst{10, 2, 80}, 20, false,
         {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 8, 8, 8, 8, 8, 8, 8, 8}},
        {"fading model", kinds::FadingModel{}, 12, false, {0, 0, 0, 0}},
        {"lightning decal", kinds::LightningDecal{{1, 1, 1}, {1, 1, 1}}, 20, false, none},
        {"firework rocket", kinds::FireworkRocket{}, 26, false, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {"firecracker pop", kinds::FirecrackerPop{{1, 1, 1}, 0.5f, 0}, 15, false, none},
        {"lightning cage", kinds::LightningCage{}, 20, true, {6, -1, 6, -1, 6}},
        {"fire runner", kinds::FireRunner{}, 10, false, {5, 5, 5, 5, 5, 5, 5, 5}},
        {"death blasts waiting", kinds::DeathBlasts{}, 26, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"spear volley", kinds::SpearVolley{}, 13, false, {6, 6, 6, 6, 6, 0, 0, 0, 0, 9, 9, 0}},
        {"volley spear", kinds::VolleySpear{}, 20, false, none},
        {"blue comet", kinds::BlueComet{}, 20, false, {27, 27, 27}},
        {"spark sphere", kinds::SparkSphere{0}, 10, false, {15, 15, 15}},
        {"sky bolt", kinds::SkyBolt{}, 10, false, {0, 0, 0, 0, 0, -1, -1, -1, -1}},
        {"puff light", kinds::PuffLight{0}, 40, false, none},
        {"shock ring", kinds::ShockRing{0, 20}, 30, false, none},
        {"water surge", kinds::WaterSurge{}, 20, false, {12, 12, 12}},
        {"fire ring of flames", kinds::FireRing{0}, 10, false, {72, 72}},
        {"fire ring of sheets", kinds::FireRing{1}, 10, false, {108, 108}},
        {"flame jet", kinds::FlameJet{}, 10, false, {1, 1, 1}},
        {"combo flash", kinds::ComboFlash{}, 20, false, none},
        {"lasting glow", kinds::LastingGlow{0}, 250, false, none},
        {"rising spinner", kinds::RisingSpinner{}, 15, false, none},
    };
    const Entity target = actor({1000, 1400, 0});
    for (const Row& r : rows) {
        (void)spawn(r.kind, r.life, {1000, 1000, 500}, r.targeted ? std::optional(target) : std::nullopt);
        for (std::size_t tick = 0; tick < r.draws.size(); ++tick) {
            const std::uint32_t before = app.world().resource<Roll>().seed;
            // Starts below zero by the number of effects alive before the tick, as each of them
            // takes one draw that the table leaves out. A child spawned during the tick is first
            // counted in the next one.
            int taken = 0;  // less the tick's own draw of each effect
            for (const Fx& f : app.world().query<const Fx>()) {
                (void)f;
                --taken;
            }
            // Emptying the joints first also keeps those of earlier ticks from moving and adding
            // draws of their own.
            fresh_tick();
            const std::uint32_t after = app.world().resource<Roll>().seed;
            // Counts the draws by replaying them: a second generator starts from the seed before
            // the tick and draws until it reaches the seed after it. For one spirit burst that
            // takes 73 steps, and from -1 this gives 72. The limit of 2000 ends the loop if the
            // seed is not met.
            for (Roll roll{before}; roll.seed != after && taken < 2000; ++taken) (void)roll.draw();
            if (r.draws[tick] >= 0) {
                EXPECT_EQ(taken, r.draws[tick]) << r.name << ", tick " << tick + 1;
            }
        }
        // Children left over from this row would take draws in the next one and shift its counts.
        clear_effects();
    }
}

}  // namespace
