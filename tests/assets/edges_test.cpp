// Outlines: the two shells of each colour kind, one pair per drawn mesh in part and mesh order,
// re-posed each frame grown about every bone and pushed away from the orbit camera, and gone
// once the caller takes the outline away.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/deform.hpp"
#include "assets/edges.hpp"
#include "figures.hpp"

namespace tf = test_formats;
using engine::ecs::Entity;
using engine::render::Transform;

namespace {

// For kinds 0 and 2 the growth is divided by the figure's scale, so a big figure's shells swell by
// a smaller factor: at scale 2 the outer one is 1 + 0.1 / 2 = 1.05. The divisor stops at 0.3,
// which scale 0.1 and a NaN both end up with. Kind 1 ignores the scale, and kind 200 gets the
// looks of kind 2.
TEST(ShellLooks, ByKindAndScale) {
    const struct {
        std::uint8_t kind;
        float scale, outer, inner;
        glm::vec3 inner_colour;
    } rows[] = {
        {0, 2.0f, 1.05f, 1.02f, {0.7f, 0.07f, 0.0f}},
        {0, 0.1f, 1.0f + 0.1f / 0.3f, 1.0f + 0.04f / 0.3f, {0.7f, 0.07f, 0.0f}},
        {0, NAN, 1.0f + 0.1f / 0.3f, 1.0f + 0.04f / 0.3f, {0.7f, 0.07f, 0.0f}},
        {1, 0.1f, 1.2f, 1.08f, {0.16f, 0.7f, 0.0f}},
        {1, 5.0f, 1.2f, 1.08f, {0.16f, 0.7f, 0.0f}},
        {2, 1.0f, 1.1f, 1.04f, {0.7f, 0.58f, 0.12f}},
        {200, 1.0f, 1.1f, 1.04f, {0.7f, 0.58f, 0.12f}},
    };
    // Element 0 is the outer shell and element 1 the inner one; of the colours only the inner one
    // is compared here.
    for (const auto& r : rows) {
        const auto s = assets::shell_looks(r.kind, r.scale);
        EXPECT_FLOAT_EQ(s[0].scale, r.outer) << int(r.kind) << " " << r.scale;
        EXPECT_FLOAT_EQ(s[1].scale, r.inner) << int(r.kind) << " " << r.scale;
        EXPECT_EQ(s[1].colour, r.inner_colour) << int(r.kind);
    }
}

class Outline : public figures::App {
protected:
    // Builds the shells through a command queue and applies it before returning, so that the tests
    // can read components from the returned entities. The Edge component is not inserted here; a
    // test that wants the shells re-posed adds it itself.
    std::vector<assets::EdgeShell> outline(Entity owner, std::uint8_t kind, float scale) {
        auto& w = app.world();
        engine::ecs::internal::CommandQueue queue;
        engine::ecs::Commands cmd(w, queue);
        auto shells = loader().edge(cmd, owner, animated(owner), kind, scale);
        queue.apply(w);
        return shells;
    }
};

TEST_F(Outline, TwoShellsPerDrawnMeshByPartThenMeshOuterFirst) {
    tf::Model m;
    figures::skeleton(m);
    // Two parts with two drawn meshes each, times two shells, make the eight expected below. The
    // shells keep the mesh's index in the model, so the last mesh stays 2 although mesh 1 is left
    // out.
    m.meshes = {figures::triangle(0, 10, {0, 0, 1}, "skin.jpg"), figures::triangle(0, 10, {0, 0, 1}, "hidden.jpg"),
                figures::triangle(1, 10, {0, 0, 1}, "skin.jpg")};
    const auto three = figures::parse(m);
    const Entity e = spawn({part(three), part(three)});
    const auto shells = outline(e, 0, 1.0f);
    ASSERT_EQ(shells.size(), 8u) << "the undrawn mesh of each part gets none";
    const std::size_t want[][2] = {{0, 0}, {0, 0}, {0, 2}, {0, 2}, {1, 0}, {1, 0}, {1, 2}, {1, 2}};
    for (std::size_t i = 0; i < shells.size(); ++i) {
        EXPECT_EQ(shells[i].part, want[i][0]) << i;
        EXPECT_EQ(shells[i].mesh_index, want[i][1]) << i;
        // Kind 0 at scale 1 gives 1 + 0.1 and 1 + 0.04; even places hold the outer shell.
        EXPECT_FLOAT_EQ(shells[i].scale, i % 2 ? 1.04f : 1.1f) << i;
    }
    const auto& material = app.world().resource<assets::Materials>().get(
        app.world().get<engine::render::MeshMaterial3d>(shells[0].entity).material);
    EXPECT_EQ(material.alpha_mode, engine::render::AlphaMode::Add);
    EXPECT_FALSE(material.double_sided);
    // The colour sits in the mesh's vertices, not in the material, which lets outlines of
    // different kinds share one material, as the second actor of kind 1 does below.
    EXPECT_EQ(mesh(shells[0].mesh).colors[0], glm::vec4(0.1f, 0.01f, 0.0f, 1.0f));
    // A second actor with the same textures shares the shell material.
    const Entity other = spawn({part(three)});
    const auto more = outline(other, 1, 1.0f);
    EXPECT_EQ(app.world().get<engine::render::MeshMaterial3d>(more[0].entity).material,
              app.world().get<engine::render::MeshMaterial3d>(shells[0].entity).material);
}

TEST_F(Outline, ShellsFollowTheFigureWhileHoveredAndGoWithTheOutline) {
    const Entity e = spawn({part(model)});
    {
        // Stopped on key 1, where the arm is fully turned, so the updates below cannot move the
        // pose that the expected positions are worked out from.
        auto a = app.world().get_mut<assets::Animated>(e);
        a->speed = 0.0f;
        a->frame = 1.0f;
    }
    // The orbit camera looking straight down.
    app.world().spawn(player::OrbitCam{}, Transform::from_xyz(1000, 1000, 800));
    const std::size_t children = app.world().children(e).size();

    // Hovered: the fighting code outlines the actor.
    const auto shells = outline(e, 1, 1.0f);
    app.world().insert(e, assets::Edge{shells});
    app.update();
    app.update();
    EXPECT_EQ(app.world().children(e).size(), children + shells.size());
    const auto& a = animated(e);
    std::vector<glm::mat4> grown;
    // 1.2 is the outer scale of kind 1, the kind asked for above.
    assets::deform::scaled(a.pose(), 1.2f, grown);
    const auto want = vorn::skin(model->meshes[1], grown);
    const auto& outer = mesh(shells[2].mesh);  // mesh 1, outer
    ASSERT_EQ(outer.positions.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(outer.positions[i].x, want.positions[i].x, 1e-4f);
        EXPECT_NEAR(outer.positions[i].z, want.positions[i].z - 45.0f, 1e-4f) << "pushed 45 down, away from the camera";
    }
    // Corner 1 lies at (30, 0, 0) on the arm; a quarter turn about Z takes it to y = 30, and 30 *
    // 1.2 = 36.
    EXPECT_NEAR(outer.positions[1].y, 36.0f, 1e-4f) << "the arm has turned; grown a fifth";

    // No longer hovered: the shells go, the figure's own meshes stay.
    for (const auto& s : shells) app.world().despawn(s.entity);
    // The component lists the shells despawned just above, so it has to go with them before the
    // next update.
    app.world().remove<assets::Edge>(e);
    app.update();
    EXPECT_EQ(app.world().children(e).size(), children);
    for (const auto& s : shells) EXPECT_FALSE(app.world().alive(s.entity));
}

TEST_F(Outline, WithoutTheOrbitCameraShellsKeepTheirGeometry) {
    const Entity e = spawn({part(model)});
    const auto shells = outline(e, 0, 1.0f);
    app.world().insert(e, assets::Edge{shells});
    // A copy, not a reference, so the comparison is with the geometry as it was before the
    // updates.
    const auto before = mesh(shells[0].mesh).positions;
    app.update();
    app.update();
    EXPECT_EQ(mesh(shells[0].mesh).positions, before);
}

}  // namespace
