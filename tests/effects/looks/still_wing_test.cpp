// The still wings of the item viewer: which shines make one, the quads of marks (size, turn,
// colour by blend, half-texel coordinates) and links (nine points, side vectors, the texture
// along the ribbon), and the mesh entities made once and refilled.
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "effects/looks/still_wing.hpp"
#include "engine/render/components.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"

namespace {

using namespace logged::effects;

using namespace effects;
using fx_test::Entity;

// Checks the still wings in two layers: bare geometry calls on bones laid one unit apart along x,
// so that the expected corners can be worked out by hand, and a small app whose update system
// draws a made wing into mesh entities. Geometry lands in a map keyed by texture and blend, so
// links or marks that share both go into one batch. The helpers supply a shine with up to two glow
// keys, the bone row and one fixed texture size. The identity turn passed throughout leaves the
// quads' axes on world x and y.
assets::Shine wing_shine(std::optional<std::string_view> key, std::optional<std::string_view> alt = std::nullopt) {
    assets::Shine s;
    item_glow::Glow g;
    g.key = key;
    g.alt_key = alt;
    s.glow = g;
    return s;
}

std::vector<glm::mat4> row_bones(int n) {
    std::vector<glm::mat4> out;
    for (int i = 0; i < n; ++i) out.push_back(glm::translate(glm::mat4(1.0f), glm::vec3(float(i), 0, 0)));
    return out;
}

// Unequal sides, so that a swapped width and height would show in the corners and coordinates.
glm::vec2 px64(std::string_view) { return {64, 32}; }

TEST(StillWingMake, OnlyTheDecoratedWings) {
    support::LogCapture log;
    struct Case {
        assets::Shine shine;
        bool made;
    };
    const Case cases[] = {
        {wing_shine("wingOfStorm"), true},
        {wing_shine(std::nullopt, "wingOfEternal"), true},  // named by its second key only
        {wing_shine(std::nullopt, "wingsOfSoul"), false},    // a wing without marks
        {wing_shine("win"), false},
        {wing_shine("capeOfLord"), false},
        {assets::Shine{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(StillWing::make(c.shine, row_bones(3)).has_value(), c.made);
    EXPECT_TRUE(log.has(STILL_WING, "wingOfStorm", 3));
}

TEST(StillGeometry, MarkQuadsByBlend) {
    WingMarks m;
    Particle a;
    a.texture = "Effect/a.OZJ";
    a.size = 0.5f;
    a.colour = {0.2f, 0.7f, 0.4f};
    a.blend = Blend::Dark;
    Particle b = a;
    b.colour = {1.3f, -0.2f, 0.5f};
    b.blend = Blend::Add;
    b.angle = 90;
    m.marks = {{1, a}, {1, b}, {5, a}};  // bone 5 is beyond the list
    StillGeometry out;
    still_geometry(m, row_bones(3), glm::quat(1, 0, 0, 0), 0, px64, out);
    ASSERT_EQ(out.size(), 2u);
    const Quads& dark = out.at(BatchKey{"Effect/a.OZJ", Blend::Dark});
    ASSERT_EQ(dark.positions.size(), 4u) << "the mark beyond the bones is skipped";
    // A Dark mark stays white and turns its colour into alpha: 0.7 is the largest of 0.2, 0.7 and
    // 0.4.
    EXPECT_EQ(dark.colours[0], glm::vec4(1, 1, 1, 0.7f));
    // A = X' 0.5 x 64 / 2, B = Y' 0.5 x 32 / 2 around bone 1 at (1, 0, 0): K - A + B first
    EXPECT_EQ(dark.positions[0], glm::vec3(1 - 16, 8, 0));
    // Corner 2 is K + A - B, opposite corner 0, so the triangles 0 1 2 and 0 2 3 meet along that
    // diagonal.
    EXPECT_EQ(dark.positions[2], glm::vec3(1 + 16, -8, 0));
    EXPECT_EQ(dark.uvs[0], glm::vec2(0.5f / 64, 0.5f / 32));
    EXPECT_EQ(dark.uvs[2], glm::vec2(1 - 0.5f / 64, 1 - 0.5f / 32));
    EXPECT_EQ(dark.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    const Quads& add = out.at(BatchKey{"Effect/a.OZJ", Blend::Add});
    // An Add mark keeps its colour, clamped to 0..1, with alpha 1: 1.3 becomes 1 and -0.2 becomes
    // 0.
    EXPECT_EQ(add.colours[0], glm::vec4(1, 0, 0.5f, 1));
    // Corner 1 is K + A + B. With A = (0, 16, 0) and B = (-8, 0, 0) that is (-7, 16, 0), up to the
    // rounding of the turn.
    EXPECT_NEAR(add.positions[1].x, 1 - 8, 1e-4) << "turned a quarter: A runs along Y'";
    EXPECT_NEAR(add.positions[1].y, 16, 1e-4);
}

TEST(StillGeometry, LinksAlongTheirNinePoints) {
    struct Case {
        bool scroll;
        float t_ms;
        float u_first, u_last;
    };
    // Over the nine points u falls in equal steps: 0.25 for a scrolling link, from 9 x 0.25 = 2.25
    // down to 0.25, and 0.125 for the other. At 1250 ms the scrolling ribbon has slid by 0.25.
    for (const Case c : {Case{true, 0, 2.25f, 0.25f}, Case{false, 0, 1.125f, 0.125f}, Case{true, 1250, 2.0f, 0.0f}}) {
        WingMarks m;
        m.links = {WingLink{"Effect/l.OZJ", 0, 2, 4, {2, 0.5f, -1}, c.scroll}};
        StillGeometry out;
        still_geometry(m, row_bones(3), glm::quat(1, 0, 0, 0), c.t_ms, px64, out);
        const Quads& q = out.at(BatchKey{"Effect/l.OZJ", Blend::Add});
        // Eight gaps between nine points, two crossed quads for each gap, four corners a quad.
        ASSERT_EQ(q.positions.size(), 8u * 2 * 4);
        EXPECT_EQ(q.uvs[0].x, c.u_first);
        EXPECT_EQ(q.uvs.back().x, c.u_last);
        EXPECT_EQ(q.colours[0], glm::vec4(1, 0.5f, 0, 1));
        EXPECT_NEAR(q.positions[0].x, 0.2f, 1e-6) << "from a tenth of the way";
        EXPECT_NEAR(q.positions.back().x, 1.8f, 1e-6) << "to nine tenths";
    }
}

TEST(StillGeometry, ALinkOnOnePointKeepsItsSides) {
    WingMarks m;
    // The first link starts and ends on bone 1, so it has no direction to derive its sides from.
    // Both links share one batch, so drawing the second as well would give 128 corners.
    m.links = {WingLink{"Effect/l.OZJ", 1, 1, 2, {1, 1, 1}, false}, WingLink{"Effect/l.OZJ", 1, 3, 2, {1, 1, 1}, false}};
    StillGeometry out;
    still_geometry(m, row_bones(3), glm::quat(1, 0, 0, 0), 0, px64, out);
    const Quads& q = out.at(BatchKey{"Effect/l.OZJ", Blend::Add});
    ASSERT_EQ(q.positions.size(), 64u) << "the link to bone 3 is skipped";
    // first quad along s1 = (1, 0, 0), the second along s2 = s1 x n = (0, -1, 0); e = 1
    EXPECT_EQ(q.positions[0], glm::vec3(0, 0, 0));
    EXPECT_EQ(q.positions[1], glm::vec3(2, 0, 0));
    EXPECT_EQ(q.positions[4], glm::vec3(1, 1, 0));
    EXPECT_EQ(q.positions[5], glm::vec3(1, -1, 0));
}

struct StillWings : fx_test::FxApp {
    // Run by the update system on each frame once set. Commands and loader reach a system as
    // parameters, so a test passes its drawing in as a function.
    std::function<void(engine::ecs::Commands&, assets::Loader&)> job;
    void SetUp() override {
        FxApp::SetUp();
        app.add_systems(engine::app::Update, [this](engine::ecs::Commands commands, assets::Loader loader) {
            if (job) job(commands, loader);
        });
    }
    std::size_t meshes_under(Entity parent) {
        std::size_t n = 0;
        for (auto [m, c] : app.world().query<const engine::render::Mesh3d, const engine::ecs::ChildOf>())
            n += c.parent == parent, (void)m;
        return n;
    }
};

TEST_F(StillWings, MeshesAreMadeOnceAndRefilled) {
    // A long bone list, because marks and links on bones past its end give no geometry.
    auto wing = StillWing::make(wing_shine("wingOfStorm"), row_bones(64));
    ASSERT_TRUE(wing);
    const Entity parent = app.world().spawn(fx_test::Transform{});
    float t = 0;
    // Captures by reference, so changing t between frames changes the time the next draw gets.
    job = [&](engine::ecs::Commands& c, assets::Loader& l) {
        wing->draw(c, l, parent, glm::quat(1, 0, 0, 0), engine::render::RenderLayers::layer(6), t);
    };
    frames(1);
    const std::size_t made = meshes_under(parent);
    ASSERT_GT(made, 0u);
    EXPECT_EQ(wing->meshes.size(), made);
    for (auto [m, layers] : app.world().query<const engine::render::Mesh3d, const engine::render::RenderLayers>())
        if (wing->meshes.size() && m.mesh == wing->meshes.begin()->second) { EXPECT_EQ(layers.mask, engine::render::RenderLayers::layer(6).mask); }
    const auto handle = wing->meshes.begin()->second;
    t = 500;
    frames(2);
    EXPECT_EQ(meshes_under(parent), made) << "refilled, not spawned again";
    auto& store = app.world().resource_mut<assets::Meshes>().bypass_change_detection();
    ASSERT_NE(store.try_get(handle), nullptr);
    EXPECT_FALSE(store.get(handle).positions.empty());
    // The entity and the wing's map outlive the asset, so the next draw meets a known key without
    // a mesh and has to leave it alone.
    store.remove(handle);
    frames(1);
    EXPECT_EQ(meshes_under(parent), made) << "a vanished mesh is not made again";
    EXPECT_EQ(store.try_get(handle), nullptr);
}

}  // namespace
