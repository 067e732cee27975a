// The aim on the ground in a headless app: flat ground of a map, the hero on tile (128, 128)
// under the orbit camera in a 640 x 480 window. The parts hang under the map's root, show an
// aimed area on the ground, turn to the warning material for a teleport dragged back onto its
// pad, and hide with the flash state cleared when the finger lets go.
#include <gtest/gtest.h>

#include <chrono>

#include <glm/gtc/quaternion.hpp>

#include "aim_touch/aim_touch.hpp"
#include "playing.hpp"
#include "engine/app/app.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/render/plugin.hpp"
#include "vocab/player/player.hpp"
#include "skills/skills.hpp"

namespace {

using engine::ecs::Entity;
using engine::render::Visibility;
using namespace aim_touch;

class AimApp : public ::testing::Test {
protected:
    void SetUp() override {
        app.add_plugins(engine::render::HeadlessPlugins());
        aim_test::playing(app);
        world::Map map;
        map.terrain.attr.assign(65536, 0);
        engine::render::Transform turn;  // the map frame (z up) in the engine's y-up world
        turn.rotation = glm::quat(0.70710677f, -0.70710677f, 0.0f, 0.0f);
        map.root = w().spawn(turn);
        root = map.root;
        app.insert_resource(std::move(map));
        engine::window::Window win;
        win.resolution = engine::window::WindowResolution::logical(640, 480);
        w().spawn(std::move(win), engine::window::PrimaryWindow{});
        const glm::vec3 at = player::tile_centre(128, 128, 0);
        w().spawn(player::Player{}, engine::render::Transform::from_translation(at), engine::ecs::ChildOf{root});
        engine::render::Perspective lens;
        lens.fov_y = 0.5323254f;
        lens.near = 20;
        lens.far = 3500;
        w().spawn(player::cam_at(at, player::OrbitCam{}.yaw, 1300), engine::render::Projection{lens}, engine::render::Camera{},
                  player::OrbitCam{}, engine::ecs::ChildOf{root});
        app.add_systems(engine::app::Update, draw);
        app.update();
        app.update();
    }
    engine::ecs::World& w() { return app.world(); }
    void aim(Shape shape, glm::vec2 at) {
        Aiming& a = w().resource<Aiming>();
        a.shape = shape;
        a.finger = 5;
        a.start = {320, 300};
        a.pad_at = {320, 300};
        a.pad_radius = 10;
        a.at = at;
        a.moved = true;
    }
    std::vector<std::tuple<Aimer, Visibility, bool, std::size_t>> parts() {
        std::vector<std::tuple<Aimer, Visibility, bool, std::size_t>> out;
        auto q = w().query<const Aimer, const Visibility, const engine::render::MeshMaterial3d, const engine::render::Mesh3d>();
        const auto& meshes = w().resource<engine::asset::Assets<engine::render::Mesh>>();
        for (auto [a, v, m, mesh] : q)
            out.emplace_back(a, v, m.material == a.bad, meshes.get(mesh.mesh).positions.size());
        return out;
    }
    engine::app::App app;
    Entity root;
};

TEST_F(AimApp, AnAreaAimShowsItsFourPartsUnderTheMap) {
    auto q = w().query<const Aimer, const engine::ecs::ChildOf>();
    std::size_t under = 0;
    for (auto [a, parent] : q) under += parent.parent == root;
    EXPECT_EQ(under, 4u);
    aim({Shape::Area, 0, 1.5f, 6, 8}, {320, 200});
    app.update();
    const auto p = parts();
    ASSERT_EQ(p.size(), 4u);
    for (const auto& [a, vis, bad, n] : p) {
        EXPECT_EQ(vis, Visibility::Visible) << int(a.part);
        EXPECT_FALSE(bad);
        EXPECT_GT(n, 0u);
    }
}

TEST_F(AimApp, ATeleportBackOnItsPadTurnsToTheWarningColours) {
    aim({Shape::Teleport, 0, 8, 8, 8}, {320, 200});
    app.update();
    for (const auto& [a, vis, bad, n] : parts()) EXPECT_FALSE(bad);
    w().resource<Aiming>().at = {325, 300};
    app.update();
    for (const auto& [a, vis, bad, n] : parts())
        if (vis == Visibility::Visible) {
            EXPECT_TRUE(bad) << int(a.part);
        }
}

TEST_F(AimApp, LettingGoHidesEveryPartAndClearsTheFlash) {
    aim({Shape::Sweep, 0, 1.5f, 1.5f, 8}, {420, 300});
    app.update();
    EXPECT_TRUE(w().resource<Ping>().finger);
    w().resource<Aiming>().shape = {};
    app.update();
    for (const auto& [a, vis, bad, n] : parts()) EXPECT_EQ(vis, Visibility::Hidden);
    EXPECT_FALSE(w().resource<Ping>().finger);
}

}  // namespace
