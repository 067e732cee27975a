// Item models drawn by themselves: one base copy per drawn mesh plus one copy per shine pass
// that applies to the item's level, and the per-frame colours of those copies (level colour,
// lit base, the picked item's brightness, window pictures turning with their parent).
#include <gtest/gtest.h>

#include <numbers>

#include "assets/still.hpp"
#include "figures.hpp"

namespace tf = test_formats;
using engine::ecs::Entity;
using engine::render::Transform;

namespace {

class Items : public figures::App {
protected:
    // A sword-like model of two meshes facing up.
    std::shared_ptr<const vorn::Bmd> sword() {
        tf::Model m;
        figures::skeleton(m);
        m.meshes = {figures::triangle(0, 40, {0, 0, 1}, "gear.jpg"), figures::triangle(0, 20, {0, 0, 1}, "gear.jpg")};
        return figures::parse(m);
    }
    std::vector<Entity> place(const assets::Shine& shine, bool window = false, float light = 0.5f) {
        auto& w = app.world();
        parent = w.spawn(Transform::from_xyz(500, 500, 0), engine::render::Visibility::Inherited);
        engine::ecs::internal::CommandQueue queue;
        engine::ecs::Commands cmd(w, queue);
        const auto m = sword();
        const auto pose = m->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
        if (window)
            loader().still_item(cmd, parent, *m, root / "Data" / "Player", pose, shine, engine::render::RenderLayers::layer(1));
        else
            loader().lit_item(cmd, parent, *m, root / "Data" / "Player", pose, shine, glm::vec3(light), glm::quat(1, 0, 0, 0));
        queue.apply(w);
        const auto kids = w.children(parent);
        return {kids.begin(), kids.end()};
    }
    const assets::StillShine& still(Entity e) { return app.world().get<assets::StillShine>(e); }
    const engine::render::Mesh& mesh_of(Entity e) { return mesh(app.world().get<engine::render::Mesh3d>(e).mesh); }
    Entity parent;
};

TEST_F(Items, PlacedAloneOneBaseCopyPlusOneCopyPerPassOfItsLevel) {
    const struct {
        std::uint8_t level;
        bool excellent;
        std::size_t copies;
    } rows[] = {
        {0, false, 2},  // no pass
        {7, false, 4},  // level chrome
        {9, false, 6},  // chrome and shiny
        {11, false, 8}, // high chrome, shiny, chrome
        {9, true, 8},   // and the excellent glow
    };
    for (const auto& r : rows) {
        const auto kids = place(assets::Shine::make(0, 0, r.level, r.excellent, false));
        EXPECT_EQ(kids.size(), r.copies) << int(r.level);
        std::size_t bases = 0;
        for (const Entity k : kids) bases += !still(k).pass;
        EXPECT_EQ(bases, 2u) << int(r.level);
        for (const Entity k : kids) EXPECT_EQ(mesh_of(k).positions.size(), 3u);
    }
}

TEST_F(Items, GlowsPulseAndPickedItemsBrighten) {
    const auto kids = place(assets::Shine::make(0, 0, 7, false, false));
    ASSERT_EQ(kids.size(), 4u);
    app.update();
    // In spawn order: mesh 0, its chrome pass, mesh 1, its chrome pass.
    EXPECT_NEAR(mesh_of(kids[0]).colors[0].r, 0.8f, 1e-6f) << "0.5, level 7's steady 0.8, lit from above x 2";
    EXPECT_EQ(mesh_of(kids[1]).colors[0], glm::vec4(1.0f, 0.5f, 0.0f, 1.0f)) << "the level colour";
    EXPECT_TRUE(still(kids[1]).pass);

    const auto dim = place(assets::Shine::make(0, 0, 0, false, false), false, 0.1f);
    app.world().insert(dim[1], assets::Picked{});
    app.update();
    EXPECT_NEAR(mesh_of(dim[0]).colors[0].r, 0.2f, 1e-6f) << "dim light, lit from above";
    EXPECT_EQ(mesh_of(dim[1]).colors[0], glm::vec4(1, 1, 1, 1)) << "picked: 0.1 + 1.2, at most 1";
}

TEST_F(Items, WindowPictureTurnsItsReflectionsWithItsParent) {
    const auto kids = place(assets::Shine::make(0, 0, 9, false, false), true);
    ASSERT_EQ(kids.size(), 6u);
    for (const Entity k : kids) ASSERT_TRUE(app.world().has<engine::render::RenderLayers>(k));
    const Entity shiny = kids[2];  // mesh 0: base, chrome, shiny
    ASSERT_EQ(still(shiny).pass->kind, assets::Pass::Kind::LevelShiny);
    app.update();
    const glm::vec2 before = mesh_of(shiny).uv0[0];
    EXPECT_NEAR(mesh_of(kids[0]).colors[0].r, 0.9f, 1e-6f) << "no light: white, level 9's steady 0.9";
    app.world().get_mut<Transform>(parent)->rotation = glm::angleAxis(std::numbers::pi_v<float> / 2, glm::vec3(1, 0, 0));
    app.update();
    EXPECT_NE(mesh_of(shiny).uv0[0], before);
}

}  // namespace
