// Map fog: the record's fog pushed out by the camera's distance from the hero, the castle's
// black fog in its corner of map 30, VORN_NOFOG, and the fog component on the one orbit camera.
#include "engine/ecs/ecs.hpp"
#include "fixture.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/world/logged.hpp"
#include "world/systems.hpp"

namespace {

using namespace logged::world;

using namespace world_test;
using engine::ecs::Entity;
using engine::render::Color;
using engine::render::DistanceFog;
using engine::render::Transform;

// Calls wanted_fog with a hero position, a camera position and the switches, then runs map_fog in
// an app to see the DistanceFog component come, follow and go. This helper builds a map from its
// world record alone, without terrain, since fog depends only on the record and number. In the app
// tests the map is a resource, and inserting another one stands for changing maps.
world::Map on(std::uint16_t m) {
    world::Map map;
    map.info = *worlds::record_of(m);
    map.number = m;
    return map;
}

TEST(WantedFog, RecordFogFromTheHero) {
    const world::Map dizizi = on(24);
    // Camera and hero are 800 apart, so the record's 150 and 1150 become 950 and 1950.
    const auto f = world::wanted_fog(true, &dizizi, glm::vec3(1000, 1000, 0), glm::vec3(1000, 1800, 0), false);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->start, 950.0f);
    EXPECT_EQ(f->end, 1950.0f);
    // The bytes are divided by 255 and taken as linear values, with no sRGB curve.
    EXPECT_EQ(f->colour, Color::linear(30 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1));
    EXPECT_FALSE(world::wanted_fog(true, &dizizi, glm::vec3(0), glm::vec3(0), true)) << "VORN_NOFOG";
    EXPECT_FALSE(world::wanted_fog(false, &dizizi, glm::vec3(0), glm::vec3(0), false)) << "not playing";
    EXPECT_FALSE(world::wanted_fog(true, &dizizi, std::nullopt, glm::vec3(0), false)) << "no hero";
    EXPECT_FALSE(world::wanted_fog(true, nullptr, glm::vec3(0), glm::vec3(0), false));
    const world::Map dodiduze = on(0);
    EXPECT_FALSE(world::wanted_fog(true, &dodiduze, glm::vec3(0), glm::vec3(0), false));
}

TEST(WantedFog, CastleCornerIsBlackWhateverNoFogSays) {
    const world::Map castle = on(30);
    // The camera is over 26000 away from the hero, yet the fog starts at 2000: the castle's
    // distances are not pushed out. The flag that turns off record fog is set here too.
    const auto f = world::wanted_fog(true, &castle, glm::vec3(17000, 20000, 0), glm::vec3(0), true);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->start, 2000.0f);
    EXPECT_EQ(f->end, 2700.0f);
    EXPECT_EQ(f->colour, engine::render::BLACK);
    // Only the hero's x has changed, which puts him outside the corner.
    EXPECT_FALSE(world::wanted_fog(true, &castle, glm::vec3(15000, 20000, 0), glm::vec3(0), false));
}

class Fog : public DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        app.add_plugins(engine::render::HeadlessPlugins());
        app.insert_state(login::Screen::Playing);
        app.add_systems(engine::app::PostUpdate, world::map_fog);
        app.insert_resource(on(24));
        hero = app.world().spawn(player::Player{}, Transform::from_xyz(1000, 1000, 0));
        cam = app.world().spawn(player::OrbitCam{}, Transform::from_xyz(1000, 1800, 0));
    }
    // Null while the camera carries no fog, which the tests read as fog being off.
    const DistanceFog* fog() { return app.world().try_get<DistanceFog>(cam); }

    engine::app::App app;
    Entity hero, cam;
};

TEST_F(Fog, OnOnceAndFollowsTheCamera) {
    support::LogCapture log;
    app.update();
    ASSERT_TRUE(fog());
    EXPECT_EQ(fog()->start, 950.0f);
    EXPECT_EQ(fog()->end, 1950.0f);
    app.update();
    // Two frames with the same fog write one line.
    EXPECT_EQ(log.count(FOG_ON, 950, 1950), 1);
    app.world().get_mut<Transform>(cam)->translation.y = 1900;
    app.update();
    // The distance is now 900, so the start is 150 + 900. The line is not written again, since the
    // fog was already on.
    EXPECT_EQ(fog()->start, 1050.0f);
    EXPECT_EQ(log.count(FOG_ON), 1);
}

TEST_F(Fog, OffWhenLeavingTheGameOrTheMap) {
    app.update();
    ASSERT_TRUE(fog());
    app.insert_resource(on(0));
    app.update();
    EXPECT_FALSE(fog());
    app.insert_resource(on(24));
    app.update();
    ASSERT_TRUE(fog());
    // The state is only requested here; the change takes effect within the next update, before
    // map_fog runs in PostUpdate.
    app.world().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Login);
    app.update();
    EXPECT_FALSE(fog());
}

TEST_F(Fog, TwoOrbitCamerasAreLeftAlone) {
    // With a second orbit camera there is no single one to choose, so the first gets no fog
    // either.
    app.world().spawn(player::OrbitCam{}, Transform{});
    app.update();
    EXPECT_FALSE(fog());
}

}  // namespace
