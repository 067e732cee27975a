// Synthetic figures for the asset tests: a two-bone skeleton whose arm turns a quarter round
// about Z between its two keys, a body whose meshes ride the root and the arm, gear for the
// arm, and flat tiles for pictures; plus an app with the asset plug-in, a lit flat map and a
// data folder of tiny textures, posing figures on the CPU unless a test asks for the GPU.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "assets/loader.hpp"
#include "assets/plugin.hpp"
#include "engine/render/components.hpp"
#include "engine/render/plugin.hpp"
#include "support/formats/formats.hpp"
#include "vocab/world/map.hpp"

namespace figures {

namespace tf = test_formats;

inline std::shared_ptr<const vorn::Bmd> parse(const tf::Model& m) {
    auto bmd = vorn::Bmd::parse(tf::bmd10(m));
    EXPECT_TRUE(bmd.has_value());
    return std::make_shared<const vorn::Bmd>(std::move(*bmd));
}

// Root at the origin; the arm 50 above it, turned by 90 degrees about Z at key 1.
inline void skeleton(tf::Model& m) {
    m.actions = {{2, false}};
    tf::Bone root;
    root.keys = {{{{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}}};
    tf::Bone arm;
    arm.parent = 0;
    arm.keys = {{{{0, 0, 50}, {0, 0, 0}}, {{0, 0, 50}, {0, 0, 1.5707964f}}}};
    m.bones = {root, arm};
}

// One triangle on `bone`: corners at (0,0,0), (w,0,0), (0,w,0) with normal `n`.
inline tf::Mesh triangle(std::int16_t bone, float w, glm::vec3 n, const char* texture) {
    tf::Mesh mesh;
    mesh.vertices = {{bone, {0, 0, 0}}, {bone, {w, 0, 0}}, {bone, {0, w, 0}}};
    mesh.normals = {{bone, n}, {bone, n}, {bone, n}};
    mesh.uvs = {{0, 0}, {1, 0}, {0, 1}};
    mesh.tris = {tf::Tri{}};
    mesh.texture = texture;
    return mesh;
}

// The body: mesh 0 on the root (facing up), mesh 1 on the arm (facing +x).
inline std::shared_ptr<const vorn::Bmd> body() {
    tf::Model m;
    skeleton(m);
    m.meshes = {triangle(0, 40, {0, 0, 1}, "skin.jpg"), triangle(1, 30, {1, 0, 0}, "skin.jpg")};
    return parse(m);
}

// Gear worn on the body's skeleton: one mesh on the arm.
inline std::shared_ptr<const vorn::Bmd> gear() {
    tf::Model m;
    skeleton(m);
    m.meshes = {triangle(1, 20, {0, 0, 1}, "gear.jpg")};
    return parse(m);
}

class App : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("VORN_DATA", (root / "Data").c_str(), 1);
        setenv("VORN_OVERLAY", (root / "Overlay").c_str(), 1);
        tf::write(root / "Data" / "Player" / "skin.OZJ", tf::ozj(tf::Pic::solid(2, 2, 255, 255, 255)));
        tf::write(root / "Data" / "Player" / "gear.OZJ", tf::ozj(tf::Pic::solid(2, 2, 255, 255, 255)));
        app.add_plugins(engine::render::HeadlessPlugins());
        app.add_plugins(assets::AssetsPlugin{});
        // The CPU's posing by default: what the tests read back are the deformed meshes.
        pose_on_gpu(false);
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
        world::Map map;
        map.terrain.height.assign(vorn::CELLS, 0.0f);
        map.terrain.light.assign(vorn::CELLS, glm::vec3(0.3f));
        app.insert_resource(std::move(map));
    }
    void TearDown() override {
        unsetenv("VORN_DATA");
        unsetenv("VORN_OVERLAY");
    }

    // Whether figures spawned from now on are posed on the GPU.
    void pose_on_gpu(bool on) { app.world().resource_mut<assets::Cache>().bypass_change_detection().gpu_figures = on; }
    assets::Loader loader() {
        auto& w = app.world();
        return {w.resource<assets::Meshes>(), w.resource<assets::Materials>(), w.resource<assets::Images>(),
                w.resource<assets::Cache>()};
    }
    assets::Part part(std::shared_ptr<const vorn::Bmd> model, assets::Shine shine = {}) const {
        assets::Part p;
        p.model = std::move(model);
        p.folder = root / "Data" / "Player";
        p.shine = shine;
        return p;
    }
    // A figure of `parts` on the body's skeleton, spawned at (x, y) with its children.
    engine::ecs::Entity spawn(std::vector<assets::Part> parts, float x = 1000, float y = 1000) {
        auto& w = app.world();
        engine::ecs::internal::CommandQueue queue;
        engine::ecs::Commands cmd(w, queue);
        const auto e = w.spawn(engine::render::Transform::from_xyz(x, y, 0), engine::render::Visibility::Inherited);
        auto a = loader().skinned_parts(cmd, e, model, std::move(parts));
        queue.apply(w);
        w.insert(e, std::move(a));
        return e;
    }
    const assets::Animated& animated(engine::ecs::Entity e) { return app.world().get<assets::Animated>(e); }
    const engine::render::Mesh& mesh(assets::MeshHandle h) { return app.world().resource<assets::Meshes>().get(h); }
    const engine::render::Mesh& drawn(engine::ecs::Entity e, std::size_t part, std::size_t m) {
        return mesh(*animated(e).parts[part].meshes[m]);
    }

    tf::TempDir root{"assets-figures"};
    engine::app::App app;
    std::shared_ptr<const vorn::Bmd> model = body();
};

}  // namespace figures
