// A synthetic data folder for the login and select scenes: flat coloured cards as the logo,
// ship, body-part and face models, their textures, the title letters, and a headless app with
// the asset stores, a map root, the orbit camera and the login state.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "assets/loader.hpp"
#include "assets/plugin.hpp"
#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/components.hpp"
#include "engine/render/plugin.hpp"
#include "login/login.hpp"
#include "login/scene.hpp"
#include "vocab/player/player.hpp"
#include "support/formats/formats.hpp"
#include "vocab/world/map.hpp"

namespace scene_test {

namespace tf = test_formats;

// An upright card in the model's XZ plane facing -Y: x0..x1 wide, z0..z1 high.
inline tf::Mesh card(float x0, float x1, float z0, float z1, const char* texture) {
    tf::Mesh m;
    m.vertices = {{0, {x0, 0, z0}}, {0, {x1, 0, z0}}, {0, {x1, 0, z1}}, {0, {x0, 0, z1}}};
    m.normals = {{0, {0, -1, 0}}};
    m.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    tf::Tri a, b;
    a.v[0] = 0, a.v[1] = 1, a.v[2] = 2, a.n[0] = a.n[1] = a.n[2] = 0, a.uv[0] = 0, a.uv[1] = 1, a.uv[2] = 2;
    b.v[0] = 0, b.v[1] = 2, b.v[2] = 3, b.n[0] = b.n[1] = b.n[2] = 0, b.uv[0] = 0, b.uv[1] = 2, b.uv[2] = 3;
    m.tris = {a, b};
    m.texture = texture;
    return m;
}

// A model of the given meshes on one still bone, with `actions` actions of two keys.
inline tf::Model model_of(std::vector<tf::Mesh> meshes, std::size_t actions = 1) {
    tf::Model m;
    m.meshes = std::move(meshes);
    tf::Bone bone;
    for (std::size_t a = 0; a < actions; ++a) {
        m.actions.push_back({2, false});
        bone.keys.push_back({{{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}});
    }
    m.bones = {bone};
    return m;
}

class Scenes : public ::testing::Test {
protected:
    void SetUp() override { tf::use_folders(root.path()); }
    void TearDown() override {
        unsetenv("VORN_DATA");
        unsetenv("VORN_OVERLAY");
        unsetenv("XDG_DATA_HOME");
    }

    std::filesystem::path data() const { return root.path() / "Data"; }
    void model(const std::string& path, const tf::Model& m) const { tf::write(data() / path, tf::bmd10(m)); }
    void picture(const std::string& path, std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
        tf::write(data() / path, tf::ozj(tf::Pic::solid(4, 4, r, g, b)));
    }

    // Every model and picture of both scenes: red ships, green bodies, a blue face.
    void write_all() const {
        model("Logo/logo01.bmd", model_of({card(-5, 5, 0, 5, "logo.jpg"), card(-5, 5, 5, 10, "glow.jpg")}));
        model("Logo/logo02.bmd", model_of({card(-5, 5, 0, 5, "glow.jpg")}));
        model("Logo/Logo03.bmd", model_of({card(-5, 5, 0, 5, "logo.jpg"), card(-5, 5, 5, 10, "glow.jpg")}));
        model("Logo/Logo04.bmd", model_of({card(-5, 5, 0, 5, "glow.jpg"), card(-5, 5, 5, 10, "logo.jpg")}));
        model("Object1/Ship01.bmd", model_of({card(-300, 300, 0, 400, "ship.jpg")}));
        model("Player/player.bmd", model_of({}, 2));
        for (const char* part : {"Player/ArmorClass01.bmd", "Player/ArmorClass02.bmd", "Player/ArmorClass03.bmd"})
            model(part, model_of({card(-40, 40, 0, 180, "body.jpg")}));
        model("Logo/NewFace01.bmd", model_of({card(-5, 5, 3, 13, "face.jpg")}, 2));
        model("Logo/NewFace03.bmd", model_of({card(-5, 5, 3, 13, "face.jpg")}, 2));
        picture("Logo/logo.OZJ", 200, 200, 200);
        picture("Logo/glow.OZJ", 90, 90, 0);
        picture("Object1/ship.OZJ", 255, 0, 0);
        picture("Player/body.OZJ", 0, 255, 0);
        picture("Logo/face.OZJ", 0, 0, 255);
        picture("Skill/gmmzine.OZJ", 60, 60, 30);
        tf::write(root.path() / "user" / "vorn-client" / "hd" / "Logo" / "kessa-letters.png",
                  tf::png(tf::Pic::solid(8, 4, 255, 255, 255, 255)));
    }

    // The app's world as the scenes find it: asset stores, a map with its root, the orbit
    // camera under the root, a hidden-able hero and the login state.
    void base(engine::app::App& app) {
        app.add_plugins(assets::AssetsPlugin{});
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
        auto& w = app.world();
        world::Map map;
        map.terrain.height.assign(vorn::CELLS, 0.0f);
        map.terrain.light.assign(vorn::CELLS, glm::vec3(1.0f));
        map.root = w.spawn(engine::render::Transform::from_rotation(glm::quat(0.70710677f, -0.70710677f, 0.0f, 0.0f)),
                           engine::render::Visibility::Inherited);
        root_entity = map.root;
        app.insert_resource(std::move(map));
        engine::render::Perspective lens;
        lens.fov_y = 0.5323254f;
        lens.near = 20;
        lens.far = 3500;
        camera = w.spawn(engine::render::Camera{}, engine::render::Camera3d{}, engine::render::Projection{lens},
                         player::OrbitCam{}, engine::render::Transform{}, engine::render::Visibility::Inherited,
                         engine::ecs::ChildOf{map_root()});
        hero = w.spawn(player::Player{}, engine::render::Transform{}, engine::render::Visibility::Inherited,
                       engine::ecs::ChildOf{map_root()});
        app.init_state<login::Screen>();
        app.insert_resource(login::Front::initial());
    }
    engine::ecs::Entity map_root() const { return root_entity; }

    tf::TempDir root{"login-scenes"};
    engine::ecs::Entity root_entity, camera, hero;
};

}  // namespace scene_test
