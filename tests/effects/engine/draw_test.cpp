// The sprite batches: vertex colours, sheets and the falling drop's cells, brightness, ground
// marks on the terrain, cylinders, ribbons; and the draw in the effect chain: one batch per
// (texture, blend), the batch blanked and refilled, records of the current tick only, the
// terrain lights handed on, and nothing drawn without a hero.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/engine/draw.hpp"
#include "engine/render/components.hpp"
#include "tests/effects/fixture.hpp"

namespace {

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

// With the hero at the origin, positions come out in world coordinates, and with the view's right
// along x a quad's width can be read from x alone.
const View AT_ORIGIN{};

TEST(VertexColour, DarkTakesTheStrongestChannelAsAlphaOthersClamp) {
    // For Dark the strongest channel, 0.5, becomes the alpha over white, and a channel of 3 is
    // held to alpha 1. The other blends keep the colour, clamp its channels to 0..1 and use alpha
    // 1.
    EXPECT_EQ(vertex_colour({0.2f, 0.5f, 0.1f}, Blend::Dark), glm::vec4(1, 1, 1, 0.5f));
    EXPECT_EQ(vertex_colour({3, -1, 0.5f}, Blend::Dark), glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(vertex_colour({3, -1, 0.5f}, Blend::Add), glm::vec4(1, 0, 0.5f, 1));
    EXPECT_EQ(vertex_colour({0.2f, 0.5f, 0.1f}, Blend(7)), glm::vec4(0.2f, 0.5f, 0.1f, 1));
}

// The first vertex's texture coordinate and the quad's width of one particle.
std::pair<glm::vec2, float> corner(const Particle& p, glm::vec2 tex) {
    Quads q;
    particle_quad(q, p, {}, tex, AT_ORIGIN);
    // Vertices 0 and 1 are the two ends of one edge along the view's right, so their x difference
    // is the width.
    return {q.uvs[0], q.positions[1].x - q.positions[0].x};
}

TEST(ParticleQuads, ASheetOfFourShowsItsFramesAsLifeRunsDown) {
    Particle p;
    p.size = 1;
    p.sheet = std::pair{4u, 1u};
    p.sheet_start = 23;
    p.sheet_ticks = 6;
    struct Row {
        std::int32_t life;
        int frame;
    };
    // The frame is (23 - life) / 6 in whole numbers: life 18 gives 5 / 6 = 0, life 17 gives 1 and
    // life 5 gives 3. Life 24, above the start, stays on frame 0, and life -40 would give 10 but
    // is held to the last frame, 3.
    for (const Row r : {Row{24, 0}, {18, 0}, {17, 1}, {12, 1}, {11, 2}, {6, 2}, {5, 3}, {-40, 3}}) {
        p.life = r.life;
        const auto [uv, width] = corner(p, {64, 16});
        // The coordinate is moved in by half a texel so that filtering does not pick up the
        // neighbouring frame: frame 2 starts at 0.5 + 0.5 / 64.
        EXPECT_NEAR(uv.x, float(r.frame) / 4 + 0.5f / 64, 1e-6f) << r.life;
        EXPECT_EQ(width, 16.0f) << "a one-row sheet narrows the quad to a frame";
    }
    p.sheet = std::pair{2u, 2u};
    p.life = p.sheet_start;
    const auto [uv, width] = corner(p, {64, 64});
    EXPECT_EQ(width, 64.0f) << "a two-by-two sheet keeps the whole size";
    EXPECT_NEAR(uv.y, 0.5f / 64, 1e-6f);
}

TEST(ParticleQuads, TheFallingDropCyclesNineCells) {
    Particle p;
    // No sheet is set on this particle; the texture path alone selects the nine cells.
    p.texture = "Object8/drop01.OZJ";
    p.size = 1;
    for (int age = 0; age < 10; ++age) {
        p.age = age;
        const auto [uv, width] = corner(p, {64, 64});
        const int cell = age % 9;
        // The cells lie three to a row in steps of a quarter, so the last quarter of the texture
        // is not reached. Age 5 is column 2, row 1, at (0.505, 0.255), and age 9 starts over at
        // cell 0.
        EXPECT_NEAR(uv.x, float(cell % 3) * 0.25f + 0.005f, 1e-6f) << age;
        EXPECT_NEAR(uv.y, float(cell / 3) * 0.25f + 0.005f, 1e-6f) << age;
    }
    // The C++ remainder of -1 by 9 is -1, which would point outside the texture, so a negative age
    // has to be wrapped upward.
    p.age = -1;
    EXPECT_NEAR(corner(p, {64, 64}).first.x, 2 * 0.25f + 0.005f, 1e-6f) << "a negative age is cell 8";
}

TEST(ParticleQuads, BrightnessOfFadesAndTheFloat) {
    Particle p;
    p.float_up = true;
    struct Row {
        std::int32_t age;
        float f;
    };
    // The float rises by 0.04 a tick from 0.1, so age 22 gives 0.98 and age 23 is capped at 1.
    // After age 150 it loses 0.025 a tick, reaching 0.1 at age 186, and stays at that floor.
    for (const Row r : {Row{0, 0.1f}, {22, 0.98f}, {23, 1.0f}, {150, 1.0f}, {151, 0.975f}, {186, 0.1f}, {400, 0.1f}}) {
        p.age = r.age;
        EXPECT_NEAR(brightness(p), r.f, 1e-5f) << r.age;
    }
    Particle fading;
    // The two fades multiply: 5 of 10 ticks of life left gives 0.5, 2 of 4 ticks of age gives 0.5,
    // together 0.25.
    fading.fade_out = 10, fading.life = 5, fading.fade_in = 4, fading.age = 2;
    EXPECT_NEAR(brightness(fading), 0.25f, 1e-6f);
}

TEST(ParticleQuads, TurnedInTheScreenPlaneAroundItsPlaceRelativeToTheHero) {
    Particle p;
    p.size = 0.5f;
    p.angle = 90;
    p.pos = {110, 220, 330};
    const View v{{1, 0, 0}, {0, 0, 1}, {100, 200, 300}};
    Quads q;
    // Less the hero the place is (10, 20, 30), and the third argument is an offset that moves it
    // to (11, 21, 31). Half of the 64 by 32 texture makes a quad of 32 by 16, hence the half sizes
    // 16 and 8 below.
    particle_quad(q, p, {1, 1, 1}, {64, 32}, v);
    ASSERT_EQ(q.positions.size(), 4u);
    EXPECT_EQ(q.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    // Turned a quarter, the quad's right runs up the screen: the first corner is left-up in
    // the turned frame, at the centre (11, 21, 31) - 16 up - 8 right.
    EXPECT_NEAR(glm::distance(q.positions[0], glm::vec3(11 - 8, 21, 31 - 16)), 0.0f, 1e-4f);
}

TEST(MarkQuads, CellsOnTheGroundTheTextureTurnedTheEdgeClamped) {
    vorn::Terrain t;
    t.height.assign(vorn::CELLS, 0.0f);
    for (std::size_t i = 0; i < vorn::CELLS; ++i) t.height[i] = float(i % 256);  // rises along x
    GroundMark m{"Effect/Mark.OZJ", 1, {1000, 1000, 0}, 100, {2, 0.5f, -1}, 45};
    Quads q;
    mark_quads(q, m, t, AT_ORIGIN);
    ASSERT_EQ(q.positions.size(), 64u * 4);
    // The first corner is the centre less half the size, not rotated by the 45 degrees: the turn
    // goes into the texture coordinates alone. At x = 950 the height is 9.5, between cells 9 and
    // 10, and the mark is lifted 4 above the ground.
    EXPECT_EQ(q.positions[0], glm::vec3(950, 950, 9.5f + 4));
    EXPECT_EQ(q.colours[0], glm::vec4(1, 0.5f, 0, 1));
    // The corner (-0.5, -0.5) turned by 45 degrees: u = c x - s y + 0.5 lies at 0.5, v outside.
    EXPECT_NEAR(q.uvs[0].x, 0.5f, 1e-6f);
    // Here v is 0.5 - 0.707, about -0.21, so the texture has to be cut off at its edge rather than
    // repeated.
    EXPECT_LT(q.uvs[0].y, 0.0f);
    m.centre = {90000, 90000, 0};
    Quads far;
    mark_quads(far, m, t, AT_ORIGIN);
    // The mark lies around cell 900 of a grid 256 wide. The cell index is held inside the map,
    // where the height read is 254; unclamped it would lie outside the height array.
    EXPECT_EQ(far.positions[0].z, 254.0f + 4) << "beyond the map the border cells";
}

TEST(CylinderQuads, TwelveSegmentsWhiteBelowBlackAbove) {
    const Cylinder c{"Effect/Wall.OZJ", 1, {0, 0, 10}, 50, 20, 100, 0};
    Quads q;
    cylinder_quads(q, c, AT_ORIGIN);
    ASSERT_EQ(q.positions.size(), 48u);
    EXPECT_NEAR(glm::distance(q.positions[0], glm::vec3(0, 50, 10)), 0.0f, 1e-4f);
    // Vertex 2 is on the upper ring, one segment of 30 degrees further on: 20 sin 30 = 10 and 20
    // cos 30 = 17.32, at height 10 + 100.
    EXPECT_NEAR(glm::distance(q.positions[2], glm::vec3(-10, 17.320508f, 110)), 0.0f, 1e-4f);
    EXPECT_EQ(q.colours[0], glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(q.colours[3], glm::vec4(0, 0, 0, 1));
    // Vertex 45 is the second corner of the twelfth quad, where u has reached 1, so the texture
    // goes round the wall once.
    EXPECT_EQ(q.uvs[45], glm::vec2(1, 1));
}

Joint ribbon(std::size_t points) {
    Joint j;
    j.texture = "Effect/Ribbon.OZJ";
    j.colour = {1, 0.5f, 0};
    j.max_points = 5;
    // Points are pushed to the front, so the newest has the largest x and the trail runs from
    // newest to oldest.
    for (std::size_t i = 0; i < points; ++i) j.trail.push_front(trail_point({float(i) * 10, 0, 0}, {1, 0, 0}, 4));
    return j;
}

TEST(RibbonQuads, TwoStripsASegmentTaperedAndScrolled) {
    Quads q;
    ribbon_quads(q, ribbon(1), {}, 0, AT_ORIGIN);
    EXPECT_TRUE(q.empty()) << "one point makes no segment";
    Joint j = ribbon(3);
    ribbon_quads(q, j, {}, 0, AT_ORIGIN);
    EXPECT_EQ(q.positions.size(), 2u * 2 * 4);
    EXPECT_NEAR(q.uvs[0].x, 3.0f / 4, 1e-6f);
    // The quad builders append, so the earlier vertices have to go before counting again.
    q.clear();
    j.flat = j.taper = j.scroll = true;
    ribbon_quads(q, j, {}, 0.25f, AT_ORIGIN);
    // A flat ribbon has one strip instead of two, so two segments give 8 vertices. In each quad
    // the first pair of vertices is the newer end, which makes vertex 2 the middle point and
    // vertex 6 the oldest.
    ASSERT_EQ(q.positions.size(), 2u * 4);
    EXPECT_EQ(q.colours[0], glm::vec4(0, 0, 0, 1)) << "the newest point is black";
    EXPECT_EQ(q.colours[2], glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(q.colours[6], glm::vec4(0, 0, 0, 1)) << "the oldest fades to nothing";
    // Scrolling doubles the 0.75 from above and takes off the 0.25 passed in, giving 1.25.
    EXPECT_NEAR(q.uvs[0].x, 2 * 0.75f - 0.25f, 1e-6f);
}

TEST(BlurQuads, OneQuadBetweenBladesFadingTowardTheOldest) {
    Blur b;
    b.texture = "Effect/Blur.OZJ";
    b.colour = {2, 1, 0.5f};
    Quads q;
    b.trail.push_front({glm::vec3(0), glm::vec3(0, 0, 10)});
    blur_quads(q, b, AT_ORIGIN);
    EXPECT_TRUE(q.empty()) << "one blade position makes no quad";
    b.trail.push_front({glm::vec3(10, 0, 0), glm::vec3(10, 0, 10)});
    b.trail.push_front({glm::vec3(20, 0, 0), glm::vec3(20, 0, 10)});
    const View v{{1, 0, 0}, {0, 1, 0}, {5, 0, 0}};
    blur_quads(q, b, v);
    ASSERT_EQ(q.positions.size(), 8u);
    EXPECT_EQ(q.positions[0], glm::vec3(15, 0, 0)) << "the newest blade's first end, less the hero";
    EXPECT_EQ(q.positions[1], glm::vec3(15, 0, 10));
    EXPECT_EQ(q.uvs[0], glm::vec2(0, 1));
    EXPECT_NEAR(q.uvs[2].x, 1.0f / 3, 1e-6f);
    EXPECT_EQ(q.colours[0], glm::vec4(1, 1, 0.5f, 1)) << "full at the newest, clamped";
    // Three blade positions fade in steps of a third: 1, 2/3, 1/3. The oldest therefore stays
    // visible until it leaves the trail.
    EXPECT_NEAR(q.colours[7].b, 0.5f / 3, 1e-6f) << "a third at the oldest";
}

struct Drawing : fx_test::FxApp {
    engine::render::Mesh mesh_of(BatchKey key) {
        const auto& e = scene().batches.at(key);
        return app.world().resource<assets::Meshes>().get(e.mesh);
    }
    Particle sprite(std::string_view texture, Blend blend) {
        Particle p;
        p.texture = texture;
        p.blend = blend;
        p.life = 100;
        p.size = 1;
        p.pos = fx_test::HERO_AT;
        return p;
    }
};

TEST_F(Drawing, OneBatchPerTextureAndBlendBlankedWhenEmptyRefilledAfter) {
    scene().push(sprite("Effect/A.OZJ", Blend::Add));
    scene().push(sprite("Effect/A.OZJ", Blend::Add));
    scene().push(sprite("Effect/A.OZJ", Blend::Dark));
    scene().push(sprite("Effect/B.OZJ", Blend::Add));
    frames(2);
    ASSERT_EQ(scene().batches.size(), 3u);
    // Both particles of this key share one mesh, four vertices each; the Dark one with the same
    // texture needs its own batch because the blend lives in the material.
    EXPECT_EQ(mesh_of({"Effect/A.OZJ", Blend::Add}).positions.size(), 8u);
    EXPECT_TRUE(scene().particles[0].drawn);
    EXPECT_EQ(scene().particles[0].tex_size, glm::vec2(64, 64)) << "a texture that cannot be loaded";
    const auto& materials = app.world().resource<assets::Materials>();
    EXPECT_EQ(materials.get(app.world().get<engine::render::MeshMaterial3d>(scene().batches.at({"Effect/A.OZJ", Blend::Dark}).entity).material).alpha_mode,
              engine::render::AlphaMode::Multiply);
    // Every batch stands at the hero and draws without culling.
    for (const auto& [key, entry] : scene().batches) {
        EXPECT_EQ(app.world().get<Transform>(entry.entity).translation, fx_test::HERO_AT);
        EXPECT_TRUE(app.world().has<engine::render::NoFrustumCulling>(entry.entity));
    }
    std::erase_if(scene().particles, [](const Particle& p) { return p.texture == "Effect/B.OZJ"; });
    app.update();
    // An emptied batch keeps its entry and entity and gets the three-vertex degenerate triangle as
    // its mesh, so the entry can be filled again later without creating another.
    EXPECT_EQ(mesh_of({"Effect/B.OZJ", Blend::Add}).positions.size(), 3u) << "blank";
    EXPECT_FALSE(scene().batches.at({"Effect/B.OZJ", Blend::Add}).used);
    scene().push(sprite("Effect/B.OZJ", Blend::Add));
    frames(2);
    EXPECT_EQ(scene().batches.size(), 3u) << "the same batch is refilled";
    EXPECT_EQ(mesh_of({"Effect/B.OZJ", Blend::Add}).positions.size(), 4u);
}

TEST_F(Drawing, OnlyTheLastTicksMarksAndLightsInAFrameOfTwoTicks) {
    app.update();
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(80)));
    // One record per sub-tick of the next frame, pushed after the clock as tick systems do.
    const std::uint32_t next = clock().total + 2;
    app.add_systems(engine::app::Update, [next](engine::ecs::ResMut<Scene> s, engine::ecs::Local<bool> done) {
        if (*done) return;
        *done = true;
        s->mark({"Effect/Old.OZJ", next - 1, fx_test::HERO_AT, 10});
        s->mark({"Effect/New.OZJ", next, fx_test::HERO_AT, 10});
        s->light({1, 2, next - 1, {1, 0, 0}, 2});
        s->light({3, 4, next, {0, 1, 0}, 2});
    });
    // Lights already handed on are cleared so that the count below covers this frame alone.
    app.world().resource_mut<world::TerrainLights>()->lights.clear();
    app.update();
    ASSERT_EQ(clock().total, next);
    // The record of the first sub-tick is out of date by the time of the draw, so no batch is even
    // created for its texture.
    EXPECT_FALSE(scene().batches.contains({"Effect/Old.OZJ", Blend::Add}));
    EXPECT_EQ(mesh_of({"Effect/New.OZJ", Blend::Add}).positions.size(), 256u);
    const auto& lights = app.world().resource<world::TerrainLights>().lights;
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0].x, 3.0f);
}

TEST_F(Drawing, AShortRibbonOrBlurBlanksItsBatch) {
    Blur b;
    b.texture = "Effect/Blur.OZJ";
    for (int i = 0; i < 3; ++i) b.trail.push_front({glm::vec3(float(i)), glm::vec3(float(i), 0, 10)});
    const Entity sword = app.world().spawn(b, Transform{});
    // Frames without an effect tick: a ribbon whose owner does not swing keeps its samples.
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(10)));
    // Together with the update further down this makes 30 ms, less than one tick, so no tick
    // touches the trail between the checks.
    frames(2);
    EXPECT_EQ(mesh_of({"Effect/Blur.OZJ", Blend::Add}).positions.size(), 8u);
    // One remaining blade position makes no quad, so the batch must be blanked rather than left
    // showing last frame's ribbon.
    app.world().get_mut<Blur>(sword)->trail.trim(1);
    app.update();
    EXPECT_FALSE(scene().batches.at({"Effect/Blur.OZJ", Blend::Add}).used);
    EXPECT_EQ(mesh_of({"Effect/Blur.OZJ", Blend::Add}).positions.size(), 3u) << "blank";
}

TEST_F(Drawing, NothingIsDrawnWithoutTheHero) {
    app.world().despawn(hero);
    scene().push(sprite("Effect/A.OZJ", Blend::Add));
    frames(2);
    EXPECT_TRUE(scene().batches.empty());
    // The flag has to stay false here, since the particle has not been on screen yet.
    EXPECT_FALSE(scene().particles[0].drawn);
}

}  // namespace
