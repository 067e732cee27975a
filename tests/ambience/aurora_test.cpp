// The aurora: the cells around aurora objects, the curtains built from a cell alone and
// standing clear of the ground, the ground tint's colour cycle, and in the app the switch
// between the map's own model and the generated sky with the camera distance fed to the shader.
#include <glm/gtc/quaternion.hpp>

#include "fixture.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/ambience/logged.hpp"
#include "vorn/terrain.hpp"

namespace {

using namespace logged::ambience;

using namespace ambience_test;
using ambience::AuroraLayer;
using ambience::CurtainCell;
using engine::render::CustomMaterial;
using engine::render::Visibility;
using Customs = engine::asset::Assets<CustomMaterial>;

// Cells are 600 units wide on a grid of 42 by 42, and each object claims its own cell and three
// more on every side. The result is a set: cells claimed twice appear once, and those off the grid
// are dropped.
TEST(AuroraCells, ABlockOfSevenBySevenClippedToTheMap) {
    struct Case {
        const char* what;
        std::vector<glm::vec3> objects;
        std::size_t cells;
    };
    // Objects in cells 20 and 22 claim columns 17 to 25, so 9 x 7 = 63. Cell 41 keeps columns 38
    // to 41, 4 x 7 = 28. At x = -700 the cell is -2, rounded down and not towards zero, which
    // leaves columns 0 and 1, so 2 x 7 = 14.
    const Case cases[] = {
        {"one object in the open", {{20.5f * 600, 20.5f * 600, 0}}, 49},
        {"two in one cell form one set", {{20.1f * 600, 20.2f * 600, 0}, {20.9f * 600, 20.8f * 600, 0}}, 49},
        {"two cells apart overlap", {{20.5f * 600, 20.5f * 600, 0}, {22.5f * 600, 20.5f * 600, 0}}, 63},
        {"in the corner cell", {{100, 100, 0}}, 16},
        {"in the last cell of x (41)", {{25000, 20.5f * 600, 0}}, 28},
        {"outside the map on the low side", {{-700, 20.5f * 600, 0}}, 14},
        {"no objects", {}, 0},
    };
    for (const Case& c : cases) {
        const auto cells = ambience::aurora_cells(c.objects);
        EXPECT_EQ(cells.size(), c.cells) << c.what;
        for (CurtainCell k : cells) {
            EXPECT_TRUE(k.x >= 0 && k.x < 42 && k.y >= 0 && k.y < 42) << c.what;
        }
    }
}

// Ground with a ridge along x = 12000..12300, so a curtain crossing it must lift its foot.
vorn::Terrain ridged() {
    vorn::Terrain t;
    t.height.assign(vorn::CELLS, 0.0f);
    // Heights are stored row by row, x + 256 y, one for each 100 units. Raising four columns in
    // every row means a curtain cannot slip past the ridge at either end.
    for (int y = 0; y < 256; ++y)
        for (int x = 120; x <= 123; ++x) t.height[std::size_t(x + 256 * y)] = 500;
    return t;
}

// Two calls with the same cell and ground must agree to the last bit, since the curtain is not
// sent or saved but built anew wherever it is seen. The neighbouring cell must give another shape.
TEST(AuroraCurtain, ShapeFromTheCellAloneAndClearOfTheGround) {
    const vorn::Terrain ground = ridged();
    const CurtainCell cell{20, 20};
    const auto a = ambience::curtain_mesh(cell, ground);
    const auto b = ambience::curtain_mesh(cell, ground);
    EXPECT_EQ(a.mesh.positions, b.mesh.positions) << "every client and every visit";
    EXPECT_NE(ambience::curtain_mesh({21, 20}, ground).mesh.positions, a.mesh.positions);
    // 97 columns of 5 vertices make 485. Between them lie 96 x 4 quads of two triangles each, 768
    // in all.
    EXPECT_EQ(a.mesh.positions.size(), 485u);
    ASSERT_TRUE(a.mesh.indices);
    EXPECT_EQ(a.mesh.indices->size(), 768u * 3);
    EXPECT_EQ(a.mesh.check(), "");
    EXPECT_GE(a.anchor.x, 20 * 600.0f);
    EXPECT_LT(a.anchor.x, 21 * 600.0f);

    const auto& p = a.mesh.positions;
    // Below zero, so the first column passes the strict growth check even when its distance along
    // is 0.
    float last_s = -1;
    for (std::size_t i = 0; i < 97; ++i) {
        // A column takes five vertices in a row, the foot first and the top last.
        const glm::vec3 foot = p[5 * i], top = p[5 * i + 4];
        // The foot is held against the highest ground among its own spot and four points 150 units
        // around it, so it already rises before the curtain reaches the ridge. Where that height
        // is 500 the foot must lie between 560 and 900.
        float ground_max = ground.height_at(foot.x, foot.y);
        for (glm::vec2 d : {glm::vec2(150, 0), glm::vec2(-150, 0), glm::vec2(0, 150), glm::vec2(0, -150)})
            ground_max = std::max(ground_max, ground.height_at(foot.x + d.x, foot.y + d.y));
        EXPECT_GE(foot.z - ground_max, 60 - 1e-3f) << "column " << i;
        EXPECT_LE(foot.z - ground_max, 400 + 1e-3f) << "column " << i;
        const float tall = top.z - foot.z;
        EXPECT_TRUE(tall >= 1500 && tall <= 2200) << tall;
        EXPECT_NEAR(a.mesh.uv0[5 * i + 4].y, tall, 1e-2f) << "height above the foot in world units";
        EXPECT_GT(a.mesh.uv0[5 * i].x, last_s) << "distance along grows";
        last_s = a.mesh.uv0[5 * i].x;
        EXPECT_NEAR(glm::length(a.mesh.normals[5 * i]), 1, 1e-4f);
        // The curtain hangs upright, so its normals lie flat.
        EXPECT_EQ(a.mesh.normals[5 * i].z, 0);
    }
}

// At t = 0.80 / 0.012 the sum is 1.25, its fraction 0.25 and x = 1, the second stop. The last row
// lies one whole cycle after the first, about 83 s later, and must give the first colour again.
TEST(AuroraTint, TheFourStopsOfTheRampInTurn) {
    // x = 4 fract(0.012 t + 0.45) is a whole j at these t.
    const struct {
        float t;
        glm::vec3 stop;
    } cases[] = {
        {0.55f / 0.012f, {0.15f, 1.0f, 0.45f}},
        {0.80f / 0.012f, {0.2f, 0.5f, 1.0f}},
        {1.05f / 0.012f, {0.6f, 0.15f, 1.0f}},
        {1.30f / 0.012f, {1.0f, 0.25f, 0.65f}},
        {1.55f / 0.012f, {0.15f, 1.0f, 0.45f}},
    };
    for (const auto& c : cases) {
        // The brightness swings slowly between 0.03 and 0.05, apart from the cycle of the colour,
        // so each stop is scaled by its value at that moment.
        const float k = 0.04f + 0.01f * std::sin(0.6f * c.t);
        const glm::vec3 got = ambience::aurora_tint(c.t);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.stop[i] * k, 2e-4f) << c.t;
    }
}

class AuroraApp : public AmbienceApp {
protected:
    // An aurora object on the map with its one marked part; the object stands at `at`.
    Entity aurora_at(glm::vec3 at, float turn = 0, float scale = 1) {
        // The transform goes on the object alone and the part keeps an identity one. The part is
        // what is returned; callers reach the object through its ChildOf.
        Transform t = Transform::from_translation(at);
        t.rotation = glm::angleAxis(glm::radians(turn), glm::vec3(0, 0, 1));
        t.scale = glm::vec3(scale);
        const Entity object = app.world().spawn(t, Visibility::Inherited, engine::ecs::ChildOf{map_root});
        return app.world().spawn(ambience::Curtain{}, Transform{}, Visibility::Inherited, engine::ecs::ChildOf{object});
    }
    // Builds the fixture's map, then adds the store of custom materials that the curtains need.
    void start() {
        build(2, 3);
        app.init_resource<Customs>();
    }
    std::vector<Entity> layers() { return all<AuroraLayer>(); }
    Visibility vis(Entity e) { return app.world().get<Visibility>(e); }
    // Reads the material of the first layer, so curtains must have been built before: at(0) throws
    // on an empty list.
    const CustomMaterial& shared() {
        const Entity e = layers().at(0);
        return app.world().resource<Customs>().get(app.world().get<engine::render::CustomMaterial3d>(e).material);
    }
};

TEST_F(AuroraApp, VanillaModelUntilEnhancedThenTheSkyAndTheGroundTint) {
    start();
    support::LogCapture log;
    // Turned by 30 degrees and scaled by 1.5, so the check of the matrices below covers rotation
    // and scale as well as position.
    const Entity part = aurora_at(HERO_AT + glm::vec3(0, 300, 0), 30, 1.5f);
    frames(2);
    const auto sky = layers();
    ASSERT_EQ(sky.size(), 49u);
    EXPECT_EQ(log.count(AURORA, "off (vanilla mesh only)"), 1);
    EXPECT_EQ(vis(part), Visibility::Inherited);
    for (Entity e : sky) EXPECT_EQ(vis(e), Visibility::Hidden);
    EXPECT_TRUE(app.world().resource<world::TerrainLights>().lights.empty()) << "no tint with the vanilla aurora";

    // The curtain's transform undoes its object's, so its vertices stay in the map's frame.
    const Entity object = app.world().get<engine::ecs::ChildOf>(part).parent;
    // The product must be the identity. Its last column holds the translation, worked out from map
    // coordinates in the thousands, so it gets the wider tolerance.
    const glm::mat4 both = app.world().get<Transform>(object).matrix() * app.world().get<Transform>(sky[0]).matrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(both[c][r], c == r ? 1 : 0, c == 3 ? 1e-2f : 1e-4f);
    EXPECT_EQ(app.world().get<engine::ecs::ChildOf>(sky[0]).parent, object);

    options().enhanced_effects = true;
    // Emptied by hand without marking a change, so the tints found after the next frames were
    // written with the option on.
    app.world().resource_mut<world::TerrainLights>().bypass_change_detection().lights.clear();
    frames(3);
    EXPECT_EQ(vis(part), Visibility::Hidden);
    for (Entity e : sky) EXPECT_EQ(vis(e), Visibility::Inherited);
    EXPECT_EQ(log.count(AURORA, "on (49 sky curtains"), 1) << "once, on the change";
    const auto& tints = app.world().resource<world::TerrainLights>().lights;
    ASSERT_FALSE(tints.empty());
    for (const world::FrameLight& l : tints) {
        EXPECT_LT(glm::distance(glm::vec2(l.x, l.y), glm::vec2(HERO_AT)), 3000);
        EXPECT_EQ(l.range, 8);
        EXPECT_GT(l.colour.r + l.colour.g + l.colour.b, 0);
    }
    EXPECT_EQ(layers().size(), 49u) << "built once";
}

// The version of the material asset tells whether anything asked to change it, which the distance
// alone would not show after a small move.
TEST_F(AuroraApp, TheCameraDistanceReachesTheShaderOnlyWhenItMovedNoticeably) {
    start();
    aurora_at(HERO_AT);
    frames(2);
    ASSERT_FALSE(layers().empty());
    const float d0 = std::sqrt(2.0f) * 1000;  // the fixture's camera
    EXPECT_NEAR(ambience::aurora_distance(shared()), d0, 1e-2f);
    const auto handle = app.world().get<engine::render::CustomMaterial3d>(layers()[0]).material;
    const auto version = app.world().resource<Customs>().version(handle);
    auto& cam = app.world().get_mut<Transform>(camera).bypass_change_detection().translation;
    // Moving the camera by 3 changes its distance by 3 at most, under the threshold of 5.
    cam.z += 3;
    frames(1);
    EXPECT_EQ(app.world().resource<Customs>().version(handle), version) << "within 5 units: not re-uploaded";
    cam.z += 1000;
    frames(1);
    // Measured from where the camera is now, so the skipped 3 units are caught up along with the
    // 1000.
    EXPECT_NEAR(ambience::aurora_distance(shared()), glm::distance(cam, HERO_AT), 1e-2f);
}

// Without the object's transform there is no place to take a cell from. The second half shows that
// such a part does not block the building for a proper one that comes later.
TEST_F(AuroraApp, APartWhoseObjectHasNoTransformBuildsNothing) {
    start();
    const Entity bare = app.world().spawn(Visibility::Inherited);
    app.world().spawn(ambience::Curtain{}, Visibility::Inherited, engine::ecs::ChildOf{bare});
    frames(2);
    EXPECT_TRUE(layers().empty());
    aurora_at({100, 100, 0});
    frames(1);
    EXPECT_EQ(layers().size(), 16u) << "a later object near the corner still gets its curtains";
}

}  // namespace
