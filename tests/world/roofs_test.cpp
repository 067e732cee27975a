// Roofs that fade over the hero indoors, doors that open on approach with their sound, and the
// hovering stones, run as systems on a hand-driven clock.
#include "world/roofs.hpp"

#include <cmath>

#include "engine/ecs/ecs.hpp"
#include "fixture.hpp"

namespace {

using namespace world_test;
using engine::ecs::Entity;
using engine::render::AlphaMode;
using engine::render::Transform;
using engine::render::Visibility;

TEST(Doors, SwingAndSlideByHomeAngle) {
    // The second argument is how far the hero is inside the 200-unit circle, not his distance from
    // the door. For home angle 0 the swing is 300 less half of it: 0.1 gives 299.95 and 200 gives
    // 200.
    EXPECT_FLOAT_EQ(world::open_swing(0, 0.1f, 0), 299.95f) << "60 degrees open at the edge of the circle";
    EXPECT_EQ(world::open_swing(0, 200, 0), 200.0f);
    EXPECT_EQ(world::open_swing(90, 200, 0), -70.0f);
    EXPECT_EQ(world::open_swing(180, 200, 0), 340.0f);
    EXPECT_EQ(world::open_swing(270, 200, 0), 430.0f);
    // Without a matching home angle the third argument comes back as it was, so such a door keeps
    // its swing.
    EXPECT_EQ(world::open_swing(-90, 200, 12), 12.0f) << "-90 matches none of the four";
    EXPECT_EQ(world::slide_direction(90), glm::vec2(0, 1));
    EXPECT_EQ(world::slide_direction(-90), glm::vec2(0, 0));
    // 300 closes upwards, 310, 320 and on to 360, which is the same turn as 0; hence the fmod. The
    // limit of 20 ends the loop if the swing does not arrive.
    float c = 300;
    int ticks = 0;
    while (std::fmod(c, 360.0f) != 0 && ticks < 20) c = world::close_swing(0, c), ++ticks;
    EXPECT_EQ(ticks, 6) << "60 degrees back at 10 a tick";
    EXPECT_EQ(world::close_swing(90, 85), 90.0f);
}

TEST(Doors, SwingReadBackFromTheRotation) {
    for (float swing : {0.0f, 45.0f, 170.0f, 300.0f, -120.0f}) {
        const glm::vec3 angles{10, 20, 0};
        const glm::quat q = world::object_rotation({angles.x, angles.y, swing});
        const float back = world::swing_of(q, angles);
        // Angles are compared as turns: -120 may come back as 240, and the remainder of their
        // difference by 360 is 0.
        EXPECT_NEAR(std::remainder(back - swing, 360.0f), 0.0f, 0.01f) << swing;
    }
}

TEST(Roofs, FadeStepsAndIndoorTiles) {
    // A full fade takes 0.8 s, so 0.4 s moves the opacity by 0.5; the next two lines stop at 0 and
    // 1 instead of passing them.
    EXPECT_FLOAT_EQ(world::fade_step(1, 0, 0.4f), 0.5f);
    EXPECT_EQ(world::fade_step(0.1f, 0, 0.4f), 0.0f);
    EXPECT_EQ(world::fade_step(0.9f, 1, 0.4f), 1.0f);
    world::Map map;
    map.terrain.layer1.assign(65536, 0);
    // Tiles are stored by row * 256 + column: tile 4 lies at column 4, row 5 and tile 12 at column
    // 6, row 5. Which of the two counts as indoors depends on the world folder, 4 for folder 1 and
    // 12 for folder 3.
    map.terrain.layer1[5 * 256 + 4] = 4;
    map.terrain.layer1[5 * 256 + 6] = 12;
    map.info.world = 1;
    EXPECT_EQ(world::roof_target(map, 4, 5), 0.0f);
    EXPECT_EQ(world::roof_target(map, 6, 5), 1.0f);
    EXPECT_EQ(world::roof_target(map, 300, 5), 1.0f) << "beyond the terrain counts as outdoors";
    map.info.world = 3;
    EXPECT_EQ(world::roof_target(map, 6, 5), 0.0f);
    EXPECT_EQ(world::roof_target(map, 4, 5), 1.0f);
}

class Near : public ::testing::Test {
protected:
    void SetUp() override {
        app.add_plugins(engine::render::HeadlessPlugins());
        // Each update moves the clock by 40 ms, so 25 updates are one second.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
        app.add_plugins(assets::AssetsPlugin{});
        app.add_message<audio::SfxAt>();
        app.add_systems(engine::app::Update, engine::ecs::systems(world::fade_roofs, world::doors, world::hover));
        hero = app.world().spawn(player::Player{}, Transform::from_xyz(0, 0, 0));
        app.update();  // the clock's first frame
    }
    void put_map(std::uint32_t world_folder) {
        world::Map map;
        map.terrain.layer1.assign(65536, 0);
        map.terrain.layer1[20 * 256 + 10] = 4;  // a floor tile of Dodiduze's houses
        map.info = *worlds::record_of(0);
        map.info.world = world_folder;
        app.world().insert_resource(std::move(map));
    }
    void stand(int col, int row, glm::vec3 at) {
        // The tile and the position are separate fields and neither is worked out from the other
        // here, so a test passes both: roof_target is asked by tile, while a door's opening
        // follows the position.
        app.world().get_mut<player::Player>(hero)->tile = {col, row};
        app.world().get_mut<Transform>(hero)->translation = at;
    }
    // Counts what newer() holds, so a test asks right after the update that should have sent the
    // sound.
    std::size_t sounds() {
        std::size_t n = 0;
        auto& msgs = app.world().resource<engine::ecs::Messages<audio::SfxAt>>();
        for (const auto& e : msgs.newer()) n += e.value.path == "Sound/aDoor.wav" || e.value.path == "Sound/aCastleDoor.wav";
        return n;
    }
    Entity door(std::int16_t type, glm::vec3 home, float angle) {
        Transform t = Transform::from_translation(home);
        t.rotation = world::object_rotation({0, 0, angle});
        return app.world().spawn(t, world::MapObject{t, {0, 0, angle}, type});
    }
    float swing(Entity e) {
        // Adding two turns before the fmod brings a negative swing into 0 to 360, so -60 reads as
        // 300.
        return std::fmod(world::swing_of(app.world().get<Transform>(e).rotation, {0, 0, 0}) + 720.0f, 360.0f);
    }
    engine::app::App app;
    Entity hero;
};

TEST_F(Near, RoofFadesUnderTheHeroAndComesBack) {
    put_map(1);
    auto& materials = app.world().resource<assets::Materials>();
    engine::render::StandardMaterial own;
    own.alpha_mode = AlphaMode::Mask;
    own.alpha_cutoff = 0.3f;
    const auto mat = materials.add(own);
    const Entity roof = app.world().spawn(world::Roof{AlphaMode::Mask, 0.3f, 1.0f}, engine::render::MeshMaterial3d{mat},
                                          Visibility::Inherited);
    const auto opacity = [&] { return app.world().get<world::Roof>(roof).opacity; };
    // put_map laid tile 4 at column 10, row 20, which is indoors in folder 1. One 40 ms frame
    // takes 0.04 / 0.8 = 0.05 off the opacity.
    stand(10, 20, {1050, 2050, 0});
    app.update();
    EXPECT_LT(opacity(), 1.0f);
    EXPECT_EQ(materials.get(mat).alpha_mode, AlphaMode::Blend);
    EXPECT_FLOAT_EQ(materials.get(mat).base_color.a, opacity());
    for (int i = 0; i < 25; ++i) app.update();  // a second: the 0.8 s fade is over
    EXPECT_EQ(opacity(), 0.0f);
    EXPECT_EQ(app.world().get<Visibility>(roof), Visibility::Hidden) << "a faded roof is not drawn";
    const auto version = materials.version(mat);
    app.update();
    EXPECT_EQ(materials.version(mat), version) << "a steady roof writes nothing";

    stand(11, 20, {1150, 2050, 0});
    app.update();
    EXPECT_GT(opacity(), 0.0f);
    EXPECT_EQ(app.world().get<Visibility>(roof), Visibility::Inherited);
    for (int i = 0; i < 25; ++i) app.update();
    EXPECT_EQ(opacity(), 1.0f);
    EXPECT_EQ(materials.get(mat).alpha_mode, AlphaMode::Mask) << "the stored alpha mode returns";
    EXPECT_EQ(materials.get(mat).alpha_cutoff, 0.3f);
}

TEST_F(Near, DoorOpensOnApproachAndClosesBehindTheHero) {
    put_map(3);
    const Entity swing_door = door(20, {1000, 1000, 0}, 0);
    const Entity castle = door(86, {3000, 1000, 50}, 90);
    stand(0, 0, {0, 0, 0});
    app.update();
    EXPECT_NEAR(swing(swing_door), 0.0f, 0.01f);
    EXPECT_EQ(sounds(), 0u);

    // The hero is 199.9 units away, so 0.1 inside the circle, which gives 300 - 0.05. Standing on
    // the door next puts him 200 inside, for a swing of 300 - 100.
    stand(10, 10, {1000, 1000 - 199.9f, 0});
    app.update();
    EXPECT_NEAR(swing(swing_door), 299.95f, 0.05f);
    EXPECT_EQ(sounds(), 1u) << "the door's creak";
    stand(10, 10, {1000, 1000, 0});
    app.update();
    EXPECT_NEAR(swing(swing_door), 200.0f, 0.05f);

    stand(30, 10, {3000, 1000, 0});
    app.update();
    EXPECT_EQ(app.world().get<Transform>(castle).translation, glm::vec3(3000, 1400, 50)) << "slides 400 at home";
    EXPECT_EQ(swing_door == castle, false);

    stand(60, 60, {6000, 6000, 0});
    // From 200 the swing closes upwards to 360, 16 steps of 10; 40 frames leave room for that and
    // for the slide.
    for (int i = 0; i < 40; ++i) app.update();
    EXPECT_NEAR(std::remainder(swing(swing_door), 360.0f), 0.0f, 0.01f) << "swung shut";
    EXPECT_NEAR(app.world().get<Transform>(castle).translation.y, 1000.0f, 1.0f) << "slid back home";
}

TEST_F(Near, DoorsRestOnOtherWorlds) {
    put_map(1);
    const Entity d = door(20, {1000, 1000, 0}, 0);
    stand(10, 10, {1000, 1000, 0});
    app.update();
    EXPECT_NEAR(swing(d), 0.0f, 0.01f);
    EXPECT_EQ(sounds(), 0u);
}

TEST_F(Near, StonesHoverOutOfPhase) {
    put_map(32);
    const Entity a = door(27, {1000, 1000, 100}, 0), b = door(27, {2000, 1500, 100}, 0), other = door(26, {0, 0, 100}, 0);
    float lo = 1e9f, hi = -1e9f;
    bool apart = false;
    // 70 frames are 2.8 s, long enough for stone a to reach its top and its bottom. The 0.3 of
    // slack below covers peaks that fall between two frames.
    for (int i = 0; i < 70; ++i) {
        app.update();
        const float za = app.world().get<Transform>(a).translation.z, zb = app.world().get<Transform>(b).translation.z;
        lo = std::min(lo, za);
        hi = std::max(hi, za);
        apart = apart || std::abs(za - zb) > 0.5f;
    }
    EXPECT_NEAR(hi - lo, 6.25f, 0.3f) << "3.125 each way around the middle";
    EXPECT_TRUE(apart);
    EXPECT_EQ(app.world().get<Transform>(other).translation.z, 100.0f);
    EXPECT_NEAR(world::hover_lift({1000, 1000, 0}, 0), 0.0f, 1e-6f) << "at home height at the start";
}

}  // namespace
