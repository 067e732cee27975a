// The effect plug-in's schedule: which screens run the effect chain, the clearing on a map
// switch (also on the login screen, keeping the hero's buffs) and on leaving the game, and a
// bomb from a message to its flash, sparks and one explosion sound.
#include <gtest/gtest.h>

#include "effects/engine/blur.hpp"
#include "effects/engine/fx.hpp"
#include "effects/engine/queue.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/asks.hpp"
#include "vocab/world/world.hpp"

namespace {

using namespace logged::effects;

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

// Each parameter pairs the screen the app is built on with whether the effect chain is expected to
// run there.
struct Screens : ::testing::TestWithParam<std::pair<login::Screen, bool>> {};

// The clock's total stands for the chain as a whole: it has to advance on a screen that runs
// effects and stay at zero on one that does not.
TEST_P(Screens, TheChainRunsWhilePlayingOrChoosingACharacter) {
    // FxApp is itself a gtest fixture, so TestBody needs an empty override before one can be
    // created as a local. The parameterised test can then derive from TestWithParam and still own
    // an app; gtest runs no SetUp on this local, hence the build() call by hand.
    struct App : fx_test::FxApp {
        void TestBody() override {}
    } a;
    a.build(GetParam().first);
    a.app.world().write_message(Mist{{100, 100, 0}, glm::vec3(1.0f)});
    a.frames(3);
    EXPECT_EQ(a.clock().total > 0, GetParam().second);
    // The map's looks are links of the same chain: a mist asked for puffs wherever it runs.
    EXPECT_EQ(a.scene().particles.size(), GetParam().second ? 1u : 0u);
}
INSTANTIATE_TEST_SUITE_P(EffectsOn, Screens,
                         ::testing::Values(std::pair{login::Screen::Playing, true}, std::pair{login::Screen::Select, true},
                                           std::pair{login::Screen::Login, false}));

// The empty SetUp replaces the inherited one, so every test must call build() itself with its
// starting screen before it touches the app.
struct Plugin : fx_test::FxApp {
    void SetUp() override {}
};

TEST_F(Plugin, AMapSwitchClearsTheEffectsButTheHerosBuffsAlsoOnTheLoginScreen) {
    build(login::Screen::Login);
    app.update();
    // Two owners, so the clearing has to tell them apart: the hero's list must survive whole,
    // while the entry of 300 must be erased and not merely emptied, since the maps are compared as
    // a whole below.
    buffs().lists = {{HERO, {1, 2}}, {300, {3}}};
    buffs().stages = {{300, 4}};
    Particle p;
    // The chain does not run on the login screen, so a particle with life left can vanish only
    // through the clearing and not by ageing.
    p.life = 10;
    scene().push(p);
    // A value other than the starting one makes a reset of the counter visible.
    scene().next_joint = 9;
    const Entity fx = app.world().spawn(Fx{.kind = kinds::Flare{}}, Transform{});
    support::ScopedLogLevel debug(engine::log::Level::debug);
    app.world().write_message(world::MapSwitched{});
    app.update();
    EXPECT_EQ(buffs().lists, (std::unordered_map<std::uint16_t, std::vector<std::uint8_t>>{{HERO, {1, 2}}}));
    EXPECT_TRUE(buffs().stages.empty()) << "the charge stages go with the map";
    EXPECT_TRUE(scene().particles.empty());
    EXPECT_EQ(scene().next_joint, 9u) << "ids are never handed out twice";
    EXPECT_FALSE(app.world().alive(fx));
}

TEST_F(Plugin, LeavingTheGameShowsFadingBodiesAndGivesBackTintsButKeepsCharacters) {
    build(login::Screen::Playing);
    app.update();
    // A body caught in the middle of its fade: hidden, with both Vanish and Fade still on it.
    // Leaving must remove the two components and keep the entity.
    const Entity fading = app.world().spawn(Transform{}, Vanish{3}, assets::Fade{0.2f, 0.0f, 1.0f},
                                            engine::render::Visibility::Hidden);
    const Entity untinted = app.world().spawn(Transform{}, assets::Tint{glm::vec3(0.5f)});
    const Entity tinted = app.world().spawn(Transform{}, assets::Tint{glm::vec3(0.5f)});
    const Entity ribbon = app.world().spawn(Blur{});
    // The map holds the tint from before the buff look. No value means the component has to be
    // removed; a value has to be written back, so the second entity goes from 0.5 to 2.0.
    buffs().tints = {{untinted, std::nullopt}, {tinted, glm::vec3(2.0f)}};
    // At debug level, lines of that level reach the capture too, so the final check that CLEARED
    // is absent cannot pass just because they were filtered out.
    support::ScopedLogLevel debug(engine::log::Level::debug);
    support::LogCapture log;
    // Setting the next state only requests the change; the update that follows carries it out.
    app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Login);
    app.update();
    auto& w = app.world();
    EXPECT_FALSE(w.try_get<Vanish>(fading) || w.try_get<assets::Fade>(fading));
    ASSERT_TRUE(w.try_get<engine::render::Visibility>(fading));
    EXPECT_EQ(*w.try_get<engine::render::Visibility>(fading), engine::render::Visibility::Inherited);
    EXPECT_FALSE(w.try_get<assets::Tint>(untinted)) << "it had no tint before the buff look";
    ASSERT_TRUE(w.try_get<assets::Tint>(tinted));
    EXPECT_EQ(w.try_get<assets::Tint>(tinted)->colour, glm::vec3(2.0f));
    EXPECT_FALSE(w.alive(ribbon)) << "a weapon's ribbon is an effect of its own";
    EXPECT_TRUE(buffs().tints.empty());
    EXPECT_FALSE(log.has(CLEARED)) << "nothing of the effects' own went";
}

TEST_F(Plugin, LeavingTheGameClearsEverythingAndBlanksTheBatches) {
    build(login::Screen::Playing);
    Particle p;
    p.texture = "Effect/A.OZJ";
    p.life = 100;
    p.size = 1;
    p.pos = fx_test::HERO_AT;
    scene().push(p);
    // The frames before leaving let the particle get its batch; without one the blanking could not
    // be observed.
    frames(2);
    buffs().lists = {{HERO, {1}}};
    app.world().resource_mut<LevelUps>()->queue = {5};
    app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Login);
    app.update();
    EXPECT_TRUE(buffs().lists.empty());
    EXPECT_TRUE(app.world().resource<LevelUps>().queue.empty());
    EXPECT_TRUE(scene().particles.empty());
    ASSERT_EQ(scene().batches.size(), 1u) << "the batches stay for the run";
    const auto& entry = scene().batches.begin()->second;
    // A blanked batch keeps its mesh with three positions instead of an empty one.
    EXPECT_EQ(app.world().resource<assets::Meshes>().get(entry.mesh).positions.size(), 3u) << "blank";
}

TEST_F(Plugin, ABombFlashesSparksAndSoundsOnce) {
    build(login::Screen::Playing);
    app.update();
    app.world().write_message(Bomb{{100, 200, 300}});
    app.update();
    // One flash plus twenty sparks, with the flash pushed first, so index 0 is the flash and 1 to
    // 20 are the sparks.
    ASSERT_EQ(scene().particles.size(), 21u);
    const Particle& flash = scene().particles[0];
    EXPECT_EQ(flash.texture, "Effect/Explotion01.OZJ");
    EXPECT_EQ(flash.sheet, (std::pair{4u, 4u}));
    EXPECT_EQ(flash.colour, glm::vec3(0.7f));
    for (std::size_t i = 1; i < 21; ++i) {
        const Particle& s = scene().particles[i];
        EXPECT_EQ(s.texture, "Effect/Spark02.OZJ");
        EXPECT_TRUE(s.bounce);
        // A length is never negative, so this is really an upper bound: the sideways speed of a
        // spark is at most 12.
        EXPECT_NEAR(glm::length(glm::vec2(s.vel)), 0.0f, 12.0f);
    }
    int explosions = 0;
    for (const auto& m : app.world().resource<engine::ecs::Messages<audio::SfxAt>>().newer()) {
        // The sound is placed 80 above the bomb: 300 + 80 = 380.
        EXPECT_EQ(m.value.pos, glm::vec3(100, 200, 380));
        explosions += m.value.path == "Sound/eExplosion.wav";
    }
    EXPECT_EQ(explosions, 1);
    EXPECT_TRUE(scene().booms.empty());
}

TEST_F(Plugin, ABombOnAFullSceneStillSounds) {
    build(login::Screen::Playing);
    app.update();
    Particle filler;
    filler.life = 1000;
    filler.size = 1;
    // push() returns false once the scene is full, which ends the loop. The long life keeps the
    // fillers from expiring during the update and making room.
    while (scene().push(filler)) {}
    app.world().write_message(Bomb{{0, 0, 0}});
    app.update();
    EXPECT_EQ(std::ranges::distance(app.world().resource<engine::ecs::Messages<audio::SfxAt>>().newer()), 1);
    // The count stays exactly at the limit, so the sound must not depend on the flash or the
    // sparks finding a place.
    EXPECT_EQ(scene().particles.size(), MAX_PARTICLES);
}

}  // namespace
