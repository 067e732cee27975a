// The arrow looks: which paths are arrow models; an arrow's launch (its spinning model under
// it, its ribbons, a model that does not load); the celestial arrow's four ribbons closing in
// and its lead; the great reign bolt's sparks once per shooter and frame; the divine bolt's
// brightness ramp and random spin; and the flight sprites: the light level over the flight,
// the wave bolt's ribbon fade, the lace arrow's even ticks, the glow flag and a full scene.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "combat/arrow.hpp"
#include "support/digest/digest.hpp"
#include "effects/looks/looks.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"

namespace tf = test_formats;

namespace {

using namespace logged::effects;

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

// Paths that begin with "Skill/Arrow" count with or without an extension, while the named models
// such as Carow.bmd must match exactly. "Skill/carow.bmd" fails on case, "Skill/Carow.bmdx" on its
// longer extension and "Skill/Arro" because the prefix is cut short.
TEST(ArrowModel, PathsThatAreArrows) {
    struct Case {
        std::string_view path;
        bool arrow;
    };
    const Case cases[] = {
        {"Skill/Arrow", true},         {"Skill/Arro", false},         {"Skill/ArrowHoly", true},
        {"Skill/ArrowHoly.bmd", true}, {"Skill/Carow.bmd", true},     {"Skill/carow.bmd", false},
        {"Skill/kcross.bmd", true},    {"Skill/LaceArrow.bmd", true}, {"Skill/CW_Bow_Skill.bmd", true},
        {"Skill/Fire01.bmd", false},   {"Skill/Carow.bmdx", false},   {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(arrow_model(c.path), c.arrow) << c.path;
}

// The celestial kind hangs on the exact path without an extension. With ".bmd" added the arrow
// turns Plain, has a model scale of 0.8 and gets no launch ribbons, even when enhanced.
TEST(ArrowKinds, TheCelestialPathWithAnExtensionIsAPlainArrow) {
    EXPECT_EQ(arrow_kind("Skill/ArrowHoly"), ArrowKind::Celestial);
    EXPECT_EQ(arrow_kind("Skill/ArrowHoly.bmd"), ArrowKind::Plain);
    EXPECT_FLOAT_EQ(arrow_model_row("Skill/ArrowHoly.bmd").scale, 0.8f);
    EXPECT_TRUE(launch_ribbons(ArrowKind::Plain, true).empty());
    EXPECT_EQ(launch_ribbons(ArrowKind::Nature, false).size(), 1u);
    EXPECT_EQ(launch_ribbons(ArrowKind::Nature, true).size(), 2u) << "the core ribbon only when enhanced";
}

// Every arrow's model row and launch ribbons, as the look table writes them.
TEST(ArrowKinds, ModelsAndLaunchRibbonsAsWritten) {
    // The expected rows repeat the table by hand, so a deliberate change to ARROW_MODELS needs the
    // same change here. For the colour only its presence is compared: a different colour value in
    // the nature row would still pass.
    support::TableDigest models, models_want;
    for (const ArrowModelRow& r : ARROW_MODELS)
        models.row(r.path, r.playing, r.scale, r.spin, r.by_id, r.light_add.x, r.light_add.y, r.light_add.z,
                   r.brightness, r.colour.has_value());
    models_want.row("Skill/Carow.bmd", false, 1.0f, 30.0f, false, 0.0f, 0.0f, 0.0f, 1.0f, false);
    // The brightness of 0 is where the divine bolt's ramp begins;
    // TheDivineBoltBrightensOverFiveTicks reads it back as an alpha of 0 after the first tick.
    models_want.row("Skill/kcross.bmd", false, 1.0f, -1.0f, false, 0.0f, 0.0f, 0.0f, 0.0f, false);
    models_want.row("Skill/LaceArrow.bmd", false, 0.8f, 60.0f, true, 0.0f, 0.0f, 0.0f, 1.0f, false);
    models_want.row("Skill/CW_Bow_Skill.bmd", false, 1.0f, 0.0f, true, 0.0f, 1.0f, 0.1f, 1.0f, false);
    models_want.row("Skill/ArrowDouble01.bmd", false, 1.0f, 30.0f, false, 0.0f, 0.0f, 0.0f, 1.0f, false);
    models_want.row("Skill/ArrowNature01.bmd", false, 0.8f, 30.0f, false, 0.0f, 0.0f, 0.0f, 1.0f, true);
    models_want.row("Skill/ArrowWing01.bmd", true, 1.8f, 0.0f, false, 0.0f, 0.0f, 0.0f, 1.0f, false);
    models_want.row("Skill/ArrowBomb01.bmd", true, 1.0f, 0.0f, false, 0.0f, 0.0f, 0.0f, 1.0f, false);
    models_want.row("Skill/Arrow_Spark.bmd", true, 1.0f, 35.0f, false, 0.0f, 0.0f, 0.0f, 1.0f, false);
    models_want.row("", false, 0.8f, 0.0f, false, 0.0f, 0.0f, 0.0f, 1.0f, false);
    EXPECT_TRUE(models.check(models_want));

    support::TableDigest ribbons, ribbons_want;
    const ArrowKind kinds[] = {ArrowKind::Celestial, ArrowKind::Lace, ArrowKind::Nature, ArrowKind::Wave,
                               ArrowKind::Spark, ArrowKind::GreatReign, ArrowKind::Divine, ArrowKind::Double};
    // Rows go in by enhanced flag, then kind, then ribbon, and the expected rows below are written
    // in that same order. A new kind has to be added to kinds and, at the matching place, to the
    // expected rows.
    for (const bool enh : {false, true})
        for (const ArrowKind k : kinds)
            for (const LaunchRibbon& r : launch_ribbons(k, enh))
                ribbons.row(enh, static_cast<int>(k), static_cast<int>(r.keeps), r.texture, r.points, r.width,
                            r.colour.r, r.colour.g, r.colour.b, r.dir.x, r.dir.y, r.dir.z, r.taper,
                            static_cast<int>(r.blend));
    for (const bool enh : {false, true}) {
        const auto k = [](ArrowKind a) { return static_cast<int>(a); };
        // These stand for the integer values of the ribbon's keeps field, and the last column
        // holds the integer of its blend. Reordering either enum therefore fails this test even if
        // the looks stay the same.
        constexpr int NONE = 0, TRAIL = 1, CORE = 2;
        ribbons_want.row(enh, k(ArrowKind::Celestial), NONE, "Effect/Flare.OZJ", 15, 30.0f, 0.2f, 0.2f, 1.0f, 0.0f,
                         0.0f, 1.0f, false, 0);
        // Blend 3 is the value the lace ribbon carries into the scene as Blend::Screen, which the
        // lace arrow's own test checks on the live joint along with the width of 40.
        ribbons_want.row(enh, k(ArrowKind::Lace), TRAIL, "Effect/Flare02.OZJ", 16, 40.0f, 0.6f, 0.2f, 0.8f, 0.0f, 1.0f,
                         0.0f, false, 3);
        // Enhanced effects change the nature trail as well as adding the core: the trail widens
        // from 30 to 40 and its colour shifts, and the core of width 12 follows as a second row.
        if (enh) {
            ribbons_want.row(enh, k(ArrowKind::Nature), TRAIL, "Effect/Flare02.OZJ", 16, 40.0f, 0.55f, 0.8f, 0.3f,
                             0.0f, 1.0f, 0.0f, true, 0);
            ribbons_want.row(enh, k(ArrowKind::Nature), CORE, "Effect/Flare02.OZJ", 16, 12.0f, 0.9f, 1.0f, 0.7f, 0.0f,
                             1.0f, 0.0f, true, 0);
        } else {
            ribbons_want.row(enh, k(ArrowKind::Nature), TRAIL, "Effect/Flare02.OZJ", 16, 30.0f, 0.6f, 0.75f, 0.3f,
                             0.0f, 1.0f, 0.0f, true, 0);
        }
        ribbons_want.row(enh, k(ArrowKind::Wave), TRAIL, "Effect/Flare02.OZJ", 16, 50.0f, 0.4f, 0.9f, 0.5f, 0.0f, 1.0f,
                         0.0f, false, 0);
        ribbons_want.row(enh, k(ArrowKind::Spark), TRAIL, "Effect/Flare02.OZJ", 16, 50.0f, 1.0f, 1.0f, 0.2f, 0.0f,
                         1.0f, 0.0f, false, 0);
        // The three bolts share one ribbon. Its taper column takes enh itself, so the ribbon
        // tapers only when effects are enhanced.
        for (const ArrowKind bolt : {ArrowKind::GreatReign, ArrowKind::Divine, ArrowKind::Double})
            ribbons_want.row(enh, k(bolt), TRAIL, "Effect/JointLaser01.OZJ", 10, 100.0f, 1.0f, 1.0f, 1.0f, 0.0f,
                             1.0f, 0.0f, enh, 0);
    }
    EXPECT_TRUE(ribbons.check(ribbons_want));
}

// Age 26 is the last with full values. At age 28 the first factor has shrunk twice, 0.8333 *
// 0.8333 = 0.694, while the second has shrunk once and stands at 0.8333, so the two must not be
// swapped or merged.
TEST(ArrowKinds, RibbonFadeAfterAge26) {
    EXPECT_EQ(ribbon_fade(26), std::make_pair(1.0f, 1.0f));
    const auto [f, s] = ribbon_fade(28);
    EXPECT_NEAR(f, 0.8333333f * 0.8333333f, 1e-6);
    EXPECT_FLOAT_EQ(s, 0.8333333f);
}

// Runs the arrow looks in a whole app with a temporary data folder. Model files exist there only
// if a test writes them with put(), so leaving out that call is how a test gets a model that does
// not load.
struct Arrows : fx_test::FxApp {
    tf::TempDir folder{"effects-arrows"};
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;

    void SetUp() override {
        tf::use_folders(folder.path());
        FxApp::SetUp();
        frames(1);  // the first frame has no time, so no tick
    }
    void put(const std::string& path) { tf::write(folder / "Data" / path, tf::bmd10(tf::tiny_model())); }
    Entity arrow(std::string model, Entity shooter, glm::vec3 at = fx_test::HERO_AT + glm::vec3(0, 0, 130)) {
        combat::Arrow a;
        a.model = std::move(model);
        a.shooter = shooter;
        // Compares a.model, not the parameter, because the string has already been moved out of
        // model two lines above.
        a.look_flag = a.model == "Skill/Arrow01.bmd";
        return app.world().spawn(std::move(a), Transform::from_translation(at), engine::ecs::ChildOf{root});
    }
    // Finds the models by their Spin component and a direct ChildOf link to the arrow, so anything
    // hung deeper or without Spin is not counted.
    std::vector<Entity> models_of(Entity arrow) {
        std::vector<Entity> out;
        for (auto [e, spin, parent] : app.world().query<Entity, const Spin, const engine::ecs::ChildOf>())
            if (parent.parent == arrow) out.push_back(e);
        return out;
    }
    // The pointer leads into the scene's own joint list, so use it before running another frame,
    // which may change that list. Null means that no joint has this id.
    const Joint* joint(std::uint32_t id) {
        for (const Joint& j : scene().joints)
            if (j.id == id) return &j;
        return nullptr;
    }
};

TEST_F(Arrows, ALaceArrowSpinsItsModelUnderTheArrowAndTrailsItsRibbon) {
    put("Skill/LaceArrow.bmd");
    const Entity a = arrow("Skill/LaceArrow.bmd", hero);
    frames(1);
    const auto models = models_of(a);
    ASSERT_EQ(models.size(), 1u);
    EXPECT_FLOAT_EQ(app.world().get<Spin>(models[0]).speed, 60);
    EXPECT_EQ(app.world().get<Transform>(models[0]).scale, glm::vec3(0.8f));
    const auto* trail = app.world().try_get<Trail>(a);
    ASSERT_TRUE(trail);
    const Joint* j = joint(trail->joint);
    ASSERT_TRUE(j);
    EXPECT_EQ(j->width, 40);
    EXPECT_EQ(j->blend, Blend::Screen);
    EXPECT_EQ(log.count(ARROW_FLIES, "Skill/LaceArrow.bmd"), 1);
    // The rotation is copied, since the next tick changes the component. inverse(before) * after
    // is the turn made between the two frames, and glm::angle gives it in radians, hence the
    // conversion.
    const glm::quat before = app.world().get<Transform>(models[0]).rotation;
    frames(1);
    const glm::quat after = app.world().get<Transform>(models[0]).rotation;
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(before) * after)), 60.0f, 0.01f) << "60 degrees a tick";
}

// No put() here, so the model file is missing. Two frames with a single log line show that the
// failure is reported once and not on each tick, while the ribbon and the flower sprites go on
// without the model.
TEST_F(Arrows, AModelThatDoesNotLoadLeavesTheRibbonsAndTheSprites) {
    const Entity a = arrow("Skill/ArrowNature01.bmd", hero);
    frames(2);
    EXPECT_TRUE(models_of(a).empty());
    EXPECT_EQ(log.count(ARROW_UNSEEN, "Skill/ArrowNature01.bmd"), 1);
    EXPECT_TRUE(app.world().try_get<Trail>(a));
    EXPECT_TRUE(std::ranges::any_of(scene().particles, [](const Particle& p) { return p.texture == "Skill/flower1.OZT" ||
                                                                                     p.texture == "Skill/flower2.OZT" ||
                                                                                     p.texture == "Skill/flower3.OZT"; }));
}

TEST_F(Arrows, TheCelestialArrowsRibbonsCloseInOnItOverThirtyTicks) {
    const glm::vec3 start = fx_test::HERO_AT + glm::vec3(0, 0, 145);
    const Entity a = arrow("Skill/ArrowHoly", hero, start);
    frames(1);
    EXPECT_TRUE(models_of(a).empty());
    EXPECT_FALSE(app.world().try_get<Trail>(a));
    EXPECT_EQ(log.count(CELESTIAL_ARROW), 1);
    EXPECT_EQ(std::ranges::count_if(scene().joints, [](const Joint& j) { return j.texture == "Effect/Flare.OZJ"; }), 4);
    const auto* lead = app.world().try_get<combat::Lead>(a);
    ASSERT_TRUE(lead) << "the lead from the first tick";
    // The tolerance accepts distances from 128 to 158, which leaves room for the wobble on top of
    // the sphere's radius.
    EXPECT_NEAR(glm::distance(lead->point, start), 143.0f, 15.0f) << "on the sphere around the launch point";
    // The arrow is moved 2000 units away after launch. Ribbons that closed in on the launch point
    // would end about 2000 off on the y axis, so the last check passes only if they follow the
    // arrow's present position.
    const glm::vec3 later = start + glm::vec3(0, -2000, 0);
    app.world().get_mut<Transform>(a)->translation = later;
    // With the first frame this makes 31 ticks, one more than the 30 the ribbons take to close in.
    frames(30);
    const glm::vec3 d = app.world().get<combat::Lead>(a).point - later;
    EXPECT_LE(std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)}), 25.0f) << "only the wobble left";
}

TEST_F(Arrows, AVolleyOfGreatReignBoltsSparksOncePerFrame) {
    put("Skill/Carow.bmd");
    // Sparks need a shooter with an Animated component; an empty one without a model is enough.
    // The stranger further down has only a Transform, so his bolt adds no line to the log.
    app.world().insert(hero, assets::Animated{});
    for (int i = 0; i < 3; ++i) arrow("Skill/Carow.bmd", hero);
    frames(1);
    EXPECT_EQ(log.count(REIGN_SPARKS), 1);
    // A new bolt from the same shooter in a later frame sparks again, so the limit holds per frame
    // and not for the shooter's lifetime.
    arrow("Skill/Carow.bmd", hero);
    frames(1);
    EXPECT_EQ(log.count(REIGN_SPARKS), 2);
    const Entity stranger = app.world().spawn(Transform{});
    arrow("Skill/Carow.bmd", stranger);
    frames(1);
    EXPECT_EQ(log.count(REIGN_SPARKS), 2) << "no animated shooter, no sparks";
}

TEST_F(Arrows, TheDivineBoltBrightensOverFiveTicks) {
    put("Skill/kcross.bmd");
    const Entity a = arrow("Skill/kcross.bmd", hero);
    frames(1);
    const auto models = models_of(a);
    ASSERT_EQ(models.size(), 1u);
    // Reads the component anew on each call, so each check sees the value the latest tick has
    // left.
    const auto alpha = [&] { return app.world().get<Still>(models[0]).alpha; };
    EXPECT_FLOAT_EQ(alpha(), 0.0f) << "dark at launch; the ramp starts with the next tick";
    frames(1);
    EXPECT_FLOAT_EQ(alpha(), 0.025f);
    // Each of the first four steps adds 0.025, which gives 4 * 0.025 = 0.1 here. The fifth step
    // does not go on to 0.125 but jumps straight to 1, and the Ramp component stays on the model
    // afterwards.
    frames(3);
    EXPECT_FLOAT_EQ(alpha(), 0.1f);
    frames(1);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    EXPECT_TRUE(app.world().try_get<Ramp>(models[0]));
}

// The flight sprites of one arrow for one tick, with a known roll.
struct Flight : ::testing::Test {
    Scene scene;
    Roll roll;
    std::vector<WaveSpawn> waves;
    combat::Arrow arrow(std::string model, float age, float range = 30) {
        combat::Arrow a;
        a.model = std::move(model);
        a.age = age;
        a.range = range;
        return a;
    }
    // Scene, roll and waves carry over from one call to the next within a test, so counts add up
    // unless the test clears them. total is the running tick number, which is separate from the
    // arrow's own age.
    void fly(const combat::Arrow& a, std::uint32_t total = 10, bool enhanced = false) {
        ArrowTick t{scene, roll, total, enhanced};
        flight_sprites(t, a, {100, 200, 300}, glm::quat(1, 0, 0, 0), 7, waves);
    }
};

TEST_F(Flight, TheLightLevelFallsOverTheLastFourTicks) {
    struct Case {
        float age;
        float drop;
    };
    // With a range of 30 the light loses 0.2 for each tick past age 26. For a draw of 0.5 the
    // start is 0.1 * floor(9) = 0.9, so at age 29 blue is 0.9 - 0.6 = 0.3 and red a fifth of that,
    // 0.06. At age 40 the drop of 2.8 exceeds the start and the level stops at 0.
    const Case cases[] = {{0, 0}, {26, 0}, {27, 0.2f}, {29, 0.6f}, {30, 0.8f}, {40, 2.8f}};
    for (const Case& c : cases) {
        // A copy of the roll foretells the draw without using it up. This works only while the
        // light level is the first thing flight_sprites draws; an earlier draw added there would
        // break the expected start.
        Roll probe = roll;
        const float start = 0.1f * std::floor(7 + 4 * probe.draw());
        scene.lights.clear();
        fly(arrow("Skill/ArrowDouble01.bmd", c.age));
        ASSERT_EQ(scene.lights.size(), 1u);
        EXPECT_NEAR(scene.lights[0].colour.b, std::max(start - c.drop, 0.0f), 1e-5) << c.age;
        EXPECT_NEAR(scene.lights[0].colour.r, 0.2f * scene.lights[0].colour.b, 1e-6);
        EXPECT_EQ(scene.lights[0].range, 2.0f);
    }
}

TEST_F(Flight, TheGlowFlagShowsTheFireGlowOnly) {
    // This fixture's arrow() leaves look_flag alone, so the test sets it by hand. The single
    // particle shows that the flag replaces the bomb arrow's usual sprites instead of adding to
    // them.
    combat::Arrow a = arrow("Skill/ArrowBomb01.bmd", 0);
    a.look_flag = true;
    fly(a);
    ASSERT_EQ(scene.particles.size(), 1u);
    EXPECT_EQ(scene.particles[0].texture, "Effect/Fire01.OZJ");
    EXPECT_EQ(scene.particles[0].life, 24);
}

TEST_F(Flight, TheLaceArrowFlaresOnEvenTicksOnly) {
    // The age stays at 3 and only the tick number goes from 11 to 12, so the flares depend on the
    // running tick and not on the arrow's age. The wave is spawned on both ticks.
    fly(arrow("Skill/LaceArrow.bmd", 3), 11);
    EXPECT_TRUE(scene.particles.empty());
    EXPECT_EQ(waves.size(), 1u);
    EXPECT_EQ(scene.lights.size(), 2u);
    fly(arrow("Skill/LaceArrow.bmd", 3), 12);
    EXPECT_EQ(scene.particles.size(), 3u);
    EXPECT_EQ(waves.size(), 2u);
    EXPECT_TRUE(waves[0].lace);
}

TEST_F(Flight, AFullSceneDropsSpritesButDrawsTheirRolls) {
    const combat::Arrow a = arrow("Skill/ArrowNature01.bmd", 5);
    Scene roomy;
    Roll with_room = roll;
    {
        // Builds its own tick because fly() writes to the fixture's scene. Both runs start from
        // the same roll, so their seeds can be compared at the end.
        ArrowTick t{roomy, with_room, 10, true};
        flight_sprites(t, a, {0, 0, 0}, glm::quat(1, 0, 0, 0), 7, waves);
    }
    EXPECT_EQ(roomy.particles.size(), 11u) << "4 flowers, the bloom, 2 flares, a shiny and 3 sparkles";
    // Leaves room for one of the eleven sprites; the other ten are dropped. If dropped sprites
    // skipped their draws, later random looks would depend on how full the scene is.
    scene.particles.resize(MAX_PARTICLES - 1);
    fly(a, 10, true);
    EXPECT_EQ(scene.particles.size(), MAX_PARTICLES);
    EXPECT_EQ(roll.seed, with_room.seed) << "the same draws with or without room";
}

TEST_F(Flight, TheWaveBoltsSpritesFadeWithTheRibbon) {
    fly(arrow("Skill/CW_Bow_Skill.bmd", 26));
    ASSERT_EQ(scene.particles.size(), 2u);
    EXPECT_EQ(scene.particles[0].colour, glm::vec3(0.4f, 0.9f, 0.5f));
    scene.particles.clear();
    // One tick past age 26 green drops from 0.9 to 0.75, the same factor that ribbon_fade applies.
    // The waves are not cleared in between, so they count both calls.
    fly(arrow("Skill/CW_Bow_Skill.bmd", 27));
    EXPECT_NEAR(scene.particles[0].colour.g, 0.9f * 0.8333333f, 1e-6);
    EXPECT_EQ(waves.size(), 2u);
    EXPECT_FALSE(waves[0].lace);
}

TEST(Celestial, TheRibbonsStartNearTheSphereAndEndAtTheArrow) {
    Scene scene;
    Roll roll;
    Celestial c{30, {0, 0, 0}, {{1, 11}, {2, 2000}, {3, 57}, {4, 2999}}};
    ArrowTick t{scene, roll, 100, false};
    const auto first = celestial_step(t, c, {1000, 0, 0});
    ASSERT_TRUE(first);
    EXPECT_EQ(c.countdown, 29);
    EXPECT_EQ(scene.particles.size(), 12u);
    EXPECT_EQ(scene.lights.size(), 1u);
    // Forty more steps are beyond the 29 left, so this also checks that the countdown stops at 0
    // instead of going negative.
    for (int i = 0; i < 40; ++i) (void)celestial_step(t, c, {1000, 0, 0});
    EXPECT_EQ(c.countdown, 0);
    const auto last = celestial_step(t, c, {1000, 0, 0});
    // The wobble reaches 25 on each axis, so the farthest corner lies 25 * sqrt(3), about 43.3,
    // from the arrow.
    EXPECT_LE(glm::distance(*last, glm::vec3(1000, 0, 0)), 25.0f * std::sqrt(3.0f) + 0.01f);
}

}  // namespace
