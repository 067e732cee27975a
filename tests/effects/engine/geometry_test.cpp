// The effect models' texture slide and the blank mesh of an empty sprite batch.
#include <gtest/gtest.h>

#include "effects/engine/geometry.hpp"
#include "engine/ecs/hierarchy.hpp"

namespace {

using engine::ecs::Entity;
namespace render = engine::render;

TEST(Degenerate, IsOneZeroAreaTriangle) {
    const render::Mesh m = effects::degenerate();
    // The check returns a text that is empty for a valid mesh, so the blank has to carry matching
    // positions, coordinates, colours and indices even though it shows nothing.
    EXPECT_TRUE(m.check().empty()) << m.check();
    ASSERT_EQ(m.positions.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m.positions[i], glm::vec3(0));
        EXPECT_EQ(m.uv0[i], glm::vec2(0));
        EXPECT_EQ(m.colors[i], glm::vec4(0));
    }
    EXPECT_EQ(m.indices, (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST(Scroll, SlidesTheTextureOfEveryPartWithAMaterial) {
    engine::ecs::World world;
    engine::asset::Assets<render::StandardMaterial> materials;
    // One material sits on the model itself, one on a child part and one on an unrelated entity,
    // so the slide has to reach the first two and stop there.
    const auto own = materials.add(render::StandardMaterial{});
    const auto part = materials.add(render::StandardMaterial{});
    const auto other = materials.add(render::StandardMaterial{});
    const Entity model = world.spawn(render::MeshMaterial3d{own});
    world.spawn(render::MeshMaterial3d{part}, engine::ecs::ChildOf{model});
    world.spawn(engine::ecs::ChildOf{model});  // a part without a material
    world.spawn(render::MeshMaterial3d{other});
    {
        effects::Parts parts(world, 0, 1);
        effects::Kids kids(world, 0, 1);
        effects::scroll(parts, kids, materials, model, 0.25f);
    }
    // The third component of 1 makes the matrix's translation count: u goes from 0.5 to 0.75 with
    // the slide of 0.25, and v stays at 0.5.
    const glm::vec3 uv(0.5f, 0.5f, 1.0f);
    EXPECT_EQ(glm::vec2(materials.get(own).uv_transform * uv), glm::vec2(0.75f, 0.5f));
    EXPECT_EQ(glm::vec2(materials.get(part).uv_transform * uv), glm::vec2(0.75f, 0.5f));
    EXPECT_EQ(materials.get(other).uv_transform, glm::mat3(1.0f)) << "another model's material is left alone";
}

}  // namespace
