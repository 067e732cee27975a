// Changing light: lamp flicker, frame lights as per-cell additions, the ground's brightening and
// darkening passes read back as vertex colours on a small synthetic ground, the object passes,
// the relit batches' tints and the fog exemption of glowing materials.
#include "world/light.hpp"

#include <cmath>
#include <cstdlib>

#include "engine/ecs/ecs.hpp"
#include "fixture.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/screen/capture.hpp"
#include "tests/world/logged.hpp"
#include "world/ground.hpp"
#include "world/load.hpp"

namespace {

using namespace logged::world;

using namespace world_test;
using engine::ecs::Entity;
using engine::render::AlphaMode;
using engine::render::Mesh;
using engine::render::StandardMaterial;
using world::FrameLight;

// [SECTION] Pure steps

TEST(Lamps, FactorByFlickerKind) {
    // t is the time and r the random number given to the lamp. The lamp's last field marks it as
    // live, meaning that none of its light is baked into the ground.
    struct Row {
        world::Lamp lamp;
        float t, r, want;
    };
    // For a lamp that is not live the mean is subtracted, as that part is already baked. Random
    // between 0.5 and 1.5 has mean 1, so r = 0 gives 0.5 - 1 = -0.5. The flash with 4, 0.2 and 1
    // fires for r below 1/4 at 0.6 on average, so its mean is 0.15: r = 0.1 gives 0.2 + 0.4 * 0.8
    // - 0.15 = 0.37, and r = 0.5 gives 0 - 0.15.
    const Row rows[] = {
        {{0, 0.7f}, 0, 0, 0.0f},                                       // steady: all baked
        {{0, 0.7f, 0, 0, 0, 0, 0, {}, 0, 1, true}, 0, 0, 0.7f},        // live: the whole light
        {{1, 0.001f, 0.3f, 1.0f}, 0, 0, 0.0f},                         // sine at its mean
        {{2, 0.5f, 1.5f}, 0, 0, -0.5f},                                // random low: darker than baked
        {{2, 0.5f, 1.5f}, 0, 0.9999f, 0.4999f},                        // random high: brighter
        {{3, 4.0f, 0.2f, 1.0f}, 0, 0.1f, 0.2f + 0.4f * 0.8f - 0.15f},  // flash fires: r * p1 < 1
        {{3, 4.0f, 0.2f, 1.0f}, 0, 0.5f, -0.15f},                      // no flash
        {{3, 0.0f, 0.2f, 1.0f}, 0, 0.5f, 0.2f},                        // no chance given: no division by zero
        {{2, -1.0f, -1.0f, 0, 0, 0, 0, {}, 0, 1, true}, 0, 0.5f, 0.0f},  // live lamps never darken
    };
    for (const Row& row : rows) EXPECT_NEAR(world::lamp_factor(row.lamp, row.t, row.r), row.want, 1e-5f);
}

TEST(Lamps, RandomBaseChangesEvery40Ms) {
    EXPECT_EQ(world::flicker_seed(0), 0x2545F491u);
    // Times within one 40 ms step share a seed, so a lamp holds its random value until the next
    // step instead of changing at every frame.
    EXPECT_EQ(world::flicker_seed(39.9f), world::flicker_seed(0));
    EXPECT_NE(world::flicker_seed(40), world::flicker_seed(0));
    const std::uint32_t seed = world::flicker_seed(1234);
    EXPECT_NE(world::flicker_random(seed, 0), world::flicker_random(seed, 1)) << "each lamp has its own number";
    for (std::size_t i = 0; i < 100; ++i) {
        const float r = world::flicker_random(seed, i);
        // The number must stay strictly below 1.
        EXPECT_TRUE(r >= 0 && r < 1) << r;
    }
}

TEST(GroundLight, EasedAdditionNeverReaches06) {
    // Light up to 0.3 passes unchanged; the part above bends towards 0.6. For 1.0 that is 0.3 +
    // 0.3 * (1 - exp(-0.7 / 0.3)), about 0.571.
    EXPECT_NEAR(world::ease_light(1.0f, false), 0.3f + 0.3f * (1 - std::exp(-7.0f / 3.0f)), 1e-6f);
    EXPECT_NEAR(world::ease_light(1.0f, false), 0.571f, 1e-3f);
    EXPECT_LT(world::ease_light(2.0f, false), 0.6f);
    // At 100 the exponential vanishes in float precision and the result may round to exactly 0.6,
    // hence less or equal here.
    EXPECT_LE(world::ease_light(100.0f, false), 0.6f);
    EXPECT_EQ(world::ease_light(0.3f, false), 0.3f);
    // Negative light is not eased, so darkening keeps its full strength. The flag in the last
    // check turns easing off altogether.
    EXPECT_EQ(world::ease_light(-0.5f, false), -0.5f);
    EXPECT_EQ(world::ease_light(1.0f, true), 1.0f);
}

TEST(GroundLight, AdditionsReachOnlyCellsInRange) {
    world::LightAdds adds;
    // 1050 units is 10.5 cells, the middle of tile (10, 10), so its four corners are equally far
    // away. The range of 2.5 is in cells.
    const FrameLight l{1050, 1050, {1, 0.5f, 0}, 2.5f};
    world::add_frame_lights(adds, {&l, 1});
    int lo = 255, hi = 0;
    for (const auto& [c, add] : adds) {
        lo = std::min({lo, c.col, c.row});
        hi = std::max({hi, c.col, c.row});
        EXPECT_LT(std::hypot(c.col - 10.5f, c.row - 10.5f), 2.5f);
    }
    // The square searched is 8 to 12 (n = 2); row and column 8 lie 2.5 or more away.
    EXPECT_EQ(lo, 9);
    EXPECT_EQ(hi, 12);
    // Columns and rows 9 to 12 lie 1.5 or 0.5 away on each axis. Even the outermost cell is
    // hypot(1.5, 1.5) = 2.12 away, below 2.5, so the full 4 by 4 block is filled.
    EXPECT_EQ(adds.size(), 16u);
    EXPECT_FALSE(adds.contains({8, 10})) << "2.5 away: not closer than the range";
    const float d = std::hypot(0.5f, 0.5f);
    ASSERT_TRUE(adds.contains({10, 10}));
    // Light falls off linearly: at d = 0.707 the share is (2.5 - 0.707) / 2.5, about 0.717, and it
    // scales each colour channel.
    EXPECT_NEAR(adds.find({10, 10})->second.r, (2.5f - d) / 2.5f, 1e-6f);
    EXPECT_NEAR(adds.find({10, 10})->second.g, 0.5f * (2.5f - d) / 2.5f, 1e-6f);

    // Two lights add up; a light at the corner of the map marks only real cells.
    const FrameLight two[] = {{1050, 1050, {1, 0, 0}, 2.5f}, {1050, 1050, {1, 0, 0}, 2.5f}, {0, 0, {1, 1, 1}, 3}};
    // The map still holds the first light's additions, yet the result below is twice one light and
    // not three times. Each call therefore starts from an empty map, and the lights of one list
    // are summed.
    world::add_frame_lights(adds, two);
    EXPECT_NEAR(adds.find({10, 10})->second.r, 2 * (2.5f - d) / 2.5f, 1e-6f);
    for (const auto& [c, add] : adds) EXPECT_TRUE(c.col >= 0 && c.row >= 0);
}

TEST(GroundLight, AdditionMapKeepsItsEntriesAcrossGrowth) {
    world::LightAdds adds;
    // A thousand distinct cells force the table to grow several times; each value is its own
    // index, so an entry lost or mixed up while moving shows.
    for (int i = 0; i < 1000; ++i) adds[{i % 256, i / 256}] = glm::vec3(float(i));
    EXPECT_EQ(adds.size(), 1000u);
    for (int i = 0; i < 1000; i += 37) EXPECT_EQ(adds.find({i % 256, i / 256})->second.r, float(i));
    EXPECT_EQ(adds.find({300, 300}), adds.end());
    // After clearing, a cell that was present must not be found through a slot left over.
    adds.clear();
    EXPECT_TRUE(adds.empty());
    EXPECT_FALSE(adds.contains({0, 0}));
}

// [SECTION] The systems on a small synthetic ground

class Lit : public DataFolder {
protected:
    // The plugins and the systems go in first, then the map, then the hero. The hero stands at the
    // ground's height of 100, and the pass vertices are stored relative to him.
    void SetUp() override {
        DataFolder::SetUp();
        write_tile(data() / "World1" / "TileGrass01.OZJ", 0, 255, 0);
        write_tile(data() / "World1" / "TileGround01.OZJ", 90, 60, 30, 128);
        app.add_plugins(engine::render::HeadlessPlugins());
        // Each update advances the clock by a fixed 20 ms, so results that depend on time do not
        // vary with the speed of the machine.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(20)));
        app.add_plugins(assets::AssetsPlugin{});
        app.init_resource<world::TerrainLights>();
        // light_ground must come first: it fills the map's light additions, and light_objects
        // works from the ground light that includes them.
        app.add_systems(engine::app::PreUpdate,
                        engine::ecs::chain(world::light_ground, world::light_objects));
        // Lamps run after the ground has been lit in the same frame, so their lights take effect
        // in the next update; tests with lamps update twice.
        app.add_systems(engine::app::Update, engine::ecs::systems(world::lamps, world::relight));
        app.add_systems(engine::app::PostUpdate,
                        engine::ecs::systems(world::unfog_blends).before(engine::app::sets::AssetEvents));
        put_map(level_terrain(0.5f, 100.0f), 0);
        hero = app.world().spawn(player::Player{}, engine::render::Transform::from_xyz(1000, 1000, 100));
    }
    void put_map(vorn::Terrain t, std::uint16_t m) {
        // Installs a map as if just loaded and replaces any earlier one. LightPass is replaced
        // with it, or the new map would go on using the previous map's pass meshes and its
        // remembered lights.
        world::Map map;
        map.terrain = std::move(t);
        map.info = *worlds::record_of(m);
        map.root = app.world().spawn();
        map.number = map.info.map;
        app.world().insert_resource(std::move(map));
        app.world().insert_resource(world::LightPass{});
    }
    world::Map& map() { return app.world().resource<world::Map>(); }
    world::LightPass& pass() { return app.world().resource<world::LightPass>(); }
    void shine(std::initializer_list<FrameLight> lights) {
        // The list has to be filled before the update, because light_ground reads it at the start
        // of the frame.
        app.world().resource<world::TerrainLights>().lights.assign(lights);
        app.update();
    }
    const Mesh& mesh_of(const world::PassMesh& p) { return app.world().resource<assets::Meshes>().get(p.mesh); }
    // Looks the material up through the entity each time, since a system may have put another one
    // on it.
    const StandardMaterial& material_of(Entity e) {
        return app.world().resource<assets::Materials>().get(
            app.world().get<engine::render::MeshMaterial3d>(e).material);
    }
    // The colour of the first pass vertex at world corner (x, y), if any.
    static std::optional<glm::vec4> colour_at(const Mesh& m, glm::vec2 corner, glm::vec3 hero) {
        // Vertices are relative to the hero, so his position is added back before comparing. The
        // exact comparison works because the tests use whole units. Triangles share corners; the
        // first match is returned, and nothing if no pass triangle touches the corner.
        for (std::size_t i = 0; i < m.positions.size(); ++i)
            if (glm::vec2(m.positions[i] + hero) == corner) return m.colors[i];
        return std::nullopt;
    }

    engine::app::App app;
    Entity hero;
};

TEST_F(Lit, BrighteningPassAddsTheEasedLightOverItsTile) {
    support::LogCapture log;
    shine({{1050, 1050, {1, 0, 0}, 3}});
    ASSERT_TRUE(map().light_adds.contains({10, 10}));
    // The terrain uses only grass. The second texture written in SetUp must not get a pass.
    ASSERT_EQ(pass().brighten.size(), 1u) << "one pass per tile texture in use";
    const auto& [tile, bright] = *pass().brighten.begin();
    EXPECT_EQ(tile, 0);
    const Mesh& m = mesh_of(bright);
    const glm::vec3 at(1000, 1000, 100);
    // The corner is 0.707 from the light: (3 - 0.707) / 3 is about 0.764, eased to about 0.536. On
    // ground lit at 0.5 only 0.5 is left up to full light, so the pass adds 0.5.
    const float add = (3 - std::hypot(0.5f, 0.5f)) / 3;
    const auto c = colour_at(m, {1000, 1000}, at);
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->r, std::min(0.5f + world::ease_light(add, false), 1.0f) - 0.5f, 1e-5f);
    // The light has no green, and an additive pass leaves a channel alone when it adds 0.
    EXPECT_EQ(c->g, 0.0f);
    EXPECT_EQ(c->a, 1.0f);
    EXPECT_EQ(m.positions.back(), glm::vec3(0, 0, -500'000)) << "three far-off vertices close the batch";
    EXPECT_EQ(m.positions.size() % 6, 3u);
    // Floats one unit over the ground, relative to the hero.
    EXPECT_EQ(m.positions[0].z, 100 + 1 - 100);
    // The entity moves with the hero and the vertices are offsets from him, so both have to be
    // written together.
    EXPECT_EQ(app.world().get<engine::render::Transform>(bright.entity).translation, at);
    const auto& mat = material_of(bright.entity);
    EXPECT_EQ(mat.alpha_mode, AlphaMode::Add);
    // Above the overlay's bias of 1, so the pass lies on top of both ground layers.
    EXPECT_EQ(mat.depth_bias, 3.0f);
    EXPECT_TRUE(mat.unlit && mat.base_color_texture);
    EXPECT_TRUE(app.world().has<world::LitPass>(bright.entity));
    EXPECT_TRUE(log.has(FRAME_LIGHTS, 0.3));
    EXPECT_TRUE(log.has(PASSES_FLOAT, 1, 0));
    EXPECT_FALSE(pass().darken) << "nothing got darker";
}

TEST_F(Lit, NegativeLightDarkensThroughTheMultiplyPass) {
    // At the corner this is -0.25 * 0.764, about -0.191, which takes the ground from 0.5 to 0.309.
    shine({{1050, 1050, {-0.25f, 0, 0}, 3}});
    EXPECT_TRUE(pass().brighten.empty());
    // Unlike brightening, which keeps one pass per texture, darkening is a single optional pass.
    ASSERT_TRUE(pass().darken);
    const auto c = colour_at(mesh_of(*pass().darken), {1000, 1000}, {1000, 1000, 100});
    ASSERT_TRUE(c);
    const float add = -0.25f * (3 - std::hypot(0.5f, 0.5f)) / 3;
    // A multiply pass stores the new light divided by the baked one: 0.309 / 0.5, about 0.618. A
    // channel without change is 1, not 0.
    EXPECT_NEAR(c->r, (0.5f + add) / 0.5f, 1e-5f);
    EXPECT_EQ(c->g, 1.0f);
    EXPECT_EQ(material_of(pass().darken->entity).alpha_mode, AlphaMode::Multiply);
}

TEST_F(Lit, FullyLitGroundCannotBrightenButCanDarken) {
    // Light above 1 is drawn at 1, so nothing can be added. Taking 0.764 off 1.2 leaves about
    // 0.436, which is visibly darker.
    put_map(level_terrain(1.2f, 100.0f), 0);
    shine({{1050, 1050, {1, 1, 1}, 3}});
    EXPECT_TRUE(pass().brighten.empty());
    shine({{1050, 1050, {-1, -1, -1}, 3}});
    EXPECT_TRUE(pass().darken);
}

TEST_F(Lit, SameListRebuildsNothingAndAnEmptyListEmptiesThePasses) {
    shine({{1050, 1050, {1, 0, 0}, 3}});
    // Copies the handles, so they stay usable while later updates rewrite the mesh behind them.
    const auto bright = pass().brighten.begin()->second;
    const auto& meshes = app.world().resource<assets::Meshes>();
    const auto version = meshes.version(bright.mesh);
    shine({{1050, 1050, {1, 0, 0}, 3}});
    EXPECT_EQ(meshes.version(bright.mesh), version) << "steady lights cost nothing";
    // The lights are compared exactly: a move of a thousandth of a unit is enough to rebuild.
    shine({{1050.001f, 1050, {1, 0, 0}, 3}});
    EXPECT_NE(meshes.version(bright.mesh), version);
    // The mesh is emptied instead of removed, as the last light would otherwise stay on the
    // ground.
    shine({});
    EXPECT_TRUE(map().light_adds.empty());
    const Mesh& m = mesh_of(bright);
    EXPECT_EQ(m.positions, std::vector<glm::vec3>(3, glm::vec3(0))) << "an empty pass is one degenerate triangle";
    EXPECT_EQ(pass().brighten.size(), 1u) << "the pass entity stays for the next light";
}

TEST_F(Lit, CoveredTileBrightensOnlyThroughItsOverlay) {
    vorn::Terrain t = level_terrain(0.5f, 100.0f);
    // The four corners of tile (10, 10) get full alpha, which hides its layer 1 completely once
    // the overlay index is set.
    for (auto k : {10 + 256 * 10, 11 + 256 * 10, 11 + 256 * 11, 10 + 256 * 11}) t.alpha[std::size_t(k)] = 255;
    t.layer2[10 + 256 * 10] = 2;
    put_map(std::move(t), 0);
    // With range 1 only the four corners of the tile, 0.707 away, receive light. They belong to
    // the 3 by 3 tiles around it, which gives eight lit ground tiles and one overlay tile.
    shine({{1050, 1050, {1, 1, 1}, 1}});
    ASSERT_TRUE(pass().brighten.contains(2));
    const Mesh& over = mesh_of(pass().brighten.at(2));
    ASSERT_EQ(over.positions.size(), 6u + 3u) << "only tile (10, 10) has the overlay";
    EXPECT_EQ(over.uv0[1], glm::vec2(11 * 0.5f, 10 * 0.5f)) << "uv by the 128-pixel texture's width";
    EXPECT_GT(over.colors[0].r, 0.0f);
    ASSERT_TRUE(pass().brighten.contains(0));
    EXPECT_EQ(mesh_of(pass().brighten.at(0)).positions.size(), 8u * 6u + 3u)
        << "the eight tiles around the covered one, which has no layer-1 brightening";
}

TEST_F(Lit, RevavoOverlayGetsNoBrighteningItsWaterDoes) {
    write_tile(data() / "World1" / "TileWater01.OZJ", 0, 0, 255);
    // Each pair is a map number and the tiles expected in pass 5. The overlay uses the same
    // texture as the water, so on map 0 its brightening joins the water's batch: 9 + 1 = 10. On
    // map 7 the overlay is left out and 9 remain.
    for (const auto& [m, tiles] : {std::pair<std::uint16_t, std::size_t>{0, 10}, {7, 9}}) {
        vorn::Terrain t = level_terrain(0.5f, 100.0f);
        t.layer1.assign(65536, 5);
        t.layer2[10 + 256 * 10] = 5;
        // Alpha 128 covers the tile only in part, so the water below still counts among the nine.
        for (auto k : {10 + 256 * 10, 11 + 256 * 10, 11 + 256 * 11, 10 + 256 * 11}) t.alpha[std::size_t(k)] = 128;
        put_map(std::move(t), m);
        shine({{1050, 1050, {1, 1, 1}, 1}});
        ASSERT_TRUE(pass().brighten.contains(5)) << m;
        EXPECT_EQ(mesh_of(pass().brighten.at(5)).positions.size(), tiles * 6 + 3)
            << "map " << m << ": nine tiles of water, and the overlay of tile (10, 10) except on Revavo";
        ASSERT_TRUE(pass().water_pass);
        EXPECT_EQ(*pass().water_pass, app.world().get<engine::render::MeshMaterial3d>(pass().brighten.at(5).entity).material)
            << "the water's pass flows with the water";
    }
}

TEST_F(Lit, NoHeroNoLight) {
    // The pass meshes are placed relative to the hero; without him the ground step does nothing
    // and leaves the list unread.
    app.world().despawn(hero);
    shine({{1050, 1050, {1, 0, 0}, 3}});
    EXPECT_TRUE(pass().brighten.empty());
    EXPECT_EQ(app.world().resource<world::TerrainLights>().lights.size(), 1u) << "kept for the next frame";
}

TEST_F(Lit, LampsAppendOnlyNearTheHero) {
    // Both lamps are steady and live with range 3. The first stands half a tile from the hero on
    // each axis, the second 40 tiles away, so only the first may be added.
    map().lamps = {world::Lamp{0, 1.0f, 0, 0, 0, 1050, 1050, {1, 1, 1}, 0, 3, true},
                   world::Lamp{0, 1.0f, 0, 0, 0, 5000, 1050, {1, 1, 1}, 0, 3, true}};
    app.update();
    app.update();  // the lamps of one frame light the ground at the start of the next
    ASSERT_EQ(pass().lights.size(), 1u);
    EXPECT_EQ(pass().lights[0].colour, glm::vec3(1));
    menu::Menu options;
    options.enhanced_effects = false;
    app.world().insert_resource(options);
    // The first update still uses what the lamps added in the frame before; only the second shows
    // the effect of the option.
    app.update();
    app.update();
    EXPECT_TRUE(pass().lights.empty()) << "live lamps need enhanced effects";
}

TEST_F(Lit, RelitBatchDarkensInSixteenths) {
    auto& materials = app.world().resource<assets::Materials>();
    StandardMaterial own;
    own.alpha_mode = AlphaMode::Opaque;
    const auto base = materials.add(own);
    // The entity was built at light 0.5 with all channels at 16 of 16. Its tint follows the ratio
    // of the present light to that.
    const Entity e = app.world().spawn(world::Relit{base, {1050, 1050}, glm::vec3(0.5f), 0.0f, {16, 16, 16}},
                                       engine::render::MeshMaterial3d{base});
    // Read anew at each call, because relight swaps the entity's material for a tinted copy and a
    // kept reference would show the old one.
    const auto tint = [&] { return material_of(e).base_color; };
    struct Row {
        float light;
        std::array<std::uint8_t, 3> steps;
        float colour;
    };
    // 0.25 / 0.5 gives 8 sixteenths. 0.6 / 0.5 is above 1 and stops at 16, since a tint can only
    // darken. The second row also shows that steps rise again, and that the entity keeps its own
    // copy even at full colour.
    const Row rows[] = {{0.25f, {8, 8, 8}, 0.5f}, {0.6f, {16, 16, 16}, 1.0f}, {0.0f, {0, 0, 0}, 0.0f}};
    for (const Row& row : rows) {
        map().terrain.light.assign(65536, glm::vec3(row.light));
        app.update();
        EXPECT_EQ(app.world().get<world::Relit>(e).steps, row.steps) << row.light;
        EXPECT_EQ(tint(), engine::render::Color::linear(row.colour, row.colour, row.colour, 1)) << row.light;
        EXPECT_NE(app.world().get<engine::render::MeshMaterial3d>(e).material, base) << "a tinted copy";
    }
    // Built in darkness, any light gives full colour.
    const Entity dark = app.world().spawn(world::Relit{base, {1050, 1050}, glm::vec3(0.0f), 0.0f, {16, 16, 16}},
                                          engine::render::MeshMaterial3d{base});
    // The light at building time was 0, so a plain ratio would divide by zero. As the steps do not
    // change, no tinted copy is made either.
    map().terrain.light.assign(65536, glm::vec3(0.01f));
    app.update();
    EXPECT_EQ(app.world().get<engine::render::MeshMaterial3d>(dark).material, base) << "steps stay at 16";
}

TEST_F(Lit, ObjectPassAddsWhatTheVertexLacks) {
    write_tile(data() / "Object1" / "tree.OZJ", 200, 200, 200, 8);
    map().terrain.light.assign(65536, glm::vec3(0.2f));
    world::ObjectLight objects;
    const auto texture = data() / "Object1" / "tree.OZJ";
    // One triangle with two normals up and one down, so that a single pass shows both the
    // brightest and the darkest shading.
    objects.type_meshes[5] = {world::TypeMesh{texture, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {{0, 0, 1}, {0, 0, 1}, {0, 0, -1}},
                                              {{0, 0}, {1, 0}, {0, 1}}}};
    // Built at light 0.2 per channel, the same as the ground now, so without a frame light there
    // is nothing to add. The cell entry below lists the object by its index in objects.
    objects.objects.push_back(world::StaticObj{{1, 0, 0, 0}, {0}, {1050, 1050, 0}, 1, 0.2f, 0.2f, 0.2f, 0, 5});
    objects.cells[{10, 10}] = {0};
    app.world().insert_resource(std::move(objects));
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    shine({{1050, 1050, {0.5f, 0, 0}, 2}});
    const auto& light = app.world().resource<world::ObjectLight>();
    ASSERT_EQ(light.passes.size(), 1u);
    const auto& [path, pass] = *light.passes.begin();
    EXPECT_EQ(path, texture.native());
    const Mesh& m = app.world().resource<assets::Meshes>().get(pass.second);
    ASSERT_EQ(m.positions.size(), 3u);
    // The vertex is turned and moved to its place in the map, then made relative to the hero as in
    // the ground passes.
    EXPECT_EQ(m.positions[1], glm::vec3(1060, 1050, 0) - glm::vec3(1000, 1000, 100));
    // Has to be read while the light is on; the empty list further down clears the additions
    // again.
    const float gain = map().light_at(1050, 1050).r - 0.2f;
    // Up-facing vertices shade at 2.0, the down-facing one at the floor 0.2.
    EXPECT_NEAR(m.colors[0].r, std::min((0.2f + gain) * 2, 1.0f) - 0.4f, 1e-5f);
    EXPECT_NEAR(m.colors[2].r, (0.2f + gain) * 0.2f - 0.04f, 1e-5f);
    EXPECT_EQ(m.colors[0].g, 0.0f);
    const auto& mat = material_of(pass.first);
    EXPECT_EQ(mat.alpha_mode, AlphaMode::Add);
    EXPECT_EQ(mat.depth_bias, 3.0f);
    // The LitPass mark belongs to the ground's passes only.
    EXPECT_FALSE(app.world().has<world::LitPass>(pass.first));
    // Nothing is logged while the light lasts. The line comes once it ends, with the number of
    // objects and the gain, and a further dark frame must not repeat it.
    EXPECT_FALSE(log.has(DYNAMIC_LIGHT));
    shine({});
    EXPECT_TRUE(log.has(DYNAMIC_LIGHT, 1, gain))
        << "one line when the light goes";
    EXPECT_EQ(app.world().resource<assets::Meshes>().get(pass.second).positions.size(), 3u);
    shine({});
    EXPECT_EQ(log.count(DYNAMIC_LIGHT), 1u);
}

TEST_F(Lit, HoveredSeatGetsItsPassWithoutFrameLight) {
    write_tile(data() / "Object1" / "seat.OZJ", 200, 200, 200, 8);
    world::ObjectLight objects;
    objects.type_meshes[6] = {world::TypeMesh{data() / "Object1" / "seat.OZJ", {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
                                              {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, {}}};
    // Built with the seat's 0.2 bonus over light 0.2 (type 6 of Dodiduze is a seat).
    objects.objects.push_back(world::StaticObj{{1, 0, 0, 0}, {0}, {1050, 1050, 0}, 1, 0.4f, 0.4f, 0.4f, 0, 6});
    objects.cells[{10, 10}] = {0};
    map().terrain.light.assign(65536, glm::vec3(0.2f));
    app.world().insert_resource(std::move(objects));
    // Added only in this test; the other tests run light_objects without this resource, so the
    // system has to work when it is absent.
    app.init_resource<player::HoveredOperate>();
    world::Operate seat;
    // The position is the only field set on the hovered seat, and it equals the object's position,
    // which ties the two together.
    seat.position = {1050, 1050, 0};
    app.world().resource<player::HoveredOperate>().hovered = std::pair{seat, std::string("sit")};
    // No frame light is set, so the pass must come from the hover alone: the ground's 0.2 plus 1.5
    // makes 1.7, far above full light after shading.
    app.update();
    const auto& light = app.world().resource<world::ObjectLight>();
    ASSERT_EQ(light.passes.size(), 1u);
    const Mesh& m = app.world().resource<assets::Meshes>().get(light.passes.begin()->second.second);
    EXPECT_NEAR(m.colors[0].r, 1.0f - 0.8f, 1e-5f) << "1.5 bonus: (0.4 + 1.3) x 2 capped at 1, less 0.4 x 2";
    // With no frame light in either frame, losing the hover must by itself be noticed as a change
    // and cause the mesh to be rebuilt.
    app.world().resource_mut<player::HoveredOperate>()->hovered.reset();
    app.update();
    EXPECT_EQ(app.world().resource<assets::Meshes>().get(light.passes.begin()->second.second).positions,
              std::vector<glm::vec3>(3, glm::vec3(0)))
        << "the pass empties when the pointer leaves";
}

TEST_F(Lit, GlowsLoseFogOnlyOnFoggedMaps) {
    auto& materials = app.world().resource<assets::Materials>();
    StandardMaterial glow;
    glow.alpha_mode = AlphaMode::Add;
    StandardMaterial blend;
    blend.alpha_mode = AlphaMode::Blend;
    const auto plain_glow = materials.add(glow);
    // A map without fog first: the additive material must stay as it was added.
    app.update();
    app.update();
    EXPECT_TRUE(materials.get(plain_glow).fog_enabled) << "Dodiduze has no fog";

    // Map 24 has fog. The additive material loses it, while the blended and the default one keep
    // it.
    put_map(level_terrain(0.5f, 100.0f), 24);
    const auto g = materials.add(glow), b = materials.add(blend);
    StandardMaterial later;
    const auto changed = materials.add(later);
    app.update();
    app.update();
    EXPECT_FALSE(materials.get(g).fog_enabled);
    EXPECT_TRUE(materials.get(b).fog_enabled);
    EXPECT_TRUE(materials.get(changed).fog_enabled);
    // The material was already looked at with its first alpha mode, so it must be examined again
    // after a change, not just when added. Multiply is treated like Add here.
    materials.get_mut(changed).alpha_mode = AlphaMode::Multiply;
    app.update();
    app.update();
    EXPECT_FALSE(materials.get(changed).fog_enabled) << "turned additive while the fog is on";
}

}  // namespace

namespace {

using namespace world_test;

// [SECTION] Drawn light passes

class DrawnLight : public DataFolder {};

TEST_F(DrawnLight, PassesBrightenAndDarkenTheGroundOnScreen) {
    engine::app::App view;
    // Needs a real window and GL context, as the test reads drawn pixels; machines without one
    // skip it.
    if (!support::open_window(view, "light")) GTEST_SKIP() << "no GL context here";
    view.add_plugins(assets::AssetsPlugin{});
    view.init_resource<world::TerrainLights>();
    // Only the ground step is added: with no lamps running, the two lights set below are the only
    // ones.
    view.add_systems(engine::app::PreUpdate, engine::ecs::systems(world::light_ground));
    write_tile(data() / "World1" / "TileGrass01.OZJ", 200, 200, 200);
    auto& w = view.world();
    {
        // The queue must be applied before the camera and the updates, since the root and the
        // ground exist only from then on.
        engine::ecs::internal::CommandQueue queue;
        engine::ecs::Commands commands(w, queue);
        auto loader = loader_of(view);
        world::Map map;
        map.root = world::spawn_root(commands);
        map.info = *worlds::record_of(0);
        map.terrain = level_terrain(0.5f, 100.0f);
        world::spawn_ground(commands, loader, map.terrain, map.info, map.root);
        queue.apply(w);
        // The root is copied out because the map is moved into the world on the next line and can
        // no longer be read here.
        const auto root = map.root;
        w.insert_resource(std::move(map));
        w.insert_resource(world::LightPass{});
        // The hero is a child of the map's root and keeps map coordinates, at the middle corner,
        // 128 tiles in. The camera has no parent, so its place is converted with to_engine.
        w.spawn(player::Player{}, engine::render::Transform::from_xyz(12800, 12800, 100),
                engine::ecs::ChildOf{root});
    }
    engine::render::Camera cam;
    // One sample per pixel keeps edges from being mixed, which suits the exact comparison at the
    // end.
    cam.msaa_samples = 1;
    engine::render::Projection lens;
    // The camera hangs 1500 units over the ground, so a far plane of 5000 keeps it in view.
    lens.kind = engine::render::Perspective{.far = 5000.0f};
    w.spawn(std::move(cam), engine::render::Camera3d{}, lens,
            engine::render::Transform::from_translation(world::to_engine({12800, 12800, 1600}))
                .looking_at(world::to_engine({12800, 12800, 100}), {0, 0, -1}),
            engine::render::GlobalTransform{});
    // A red light left of the hero, a darkening one right of him, every frame.
    const auto light = [&] {
        // Each light stands 300 units from the hero and reaches 2 cells, or 200 units, so the
        // strip between them gets nothing.
        w.resource<world::TerrainLights>().lights = {{12500, 12800, {0.8f, 0, 0}, 2}, {13100, 12800, {-0.3f, -0.3f, -0.3f}, 2}};
    };
    // The comma operator sets the lights before each update, because the list has to be filled
    // again for every frame.
    for (int i = 0; i < 3; ++i) light(), view.update();
    light();
    const engine::render::Image shot = support::capture(view);
    ASSERT_FALSE(shot.rgba.empty());
    // The picture is written only when the variable names a folder, and a failed save does not
    // fail the test.
    if (const char* dir = std::getenv("VORN_TEST_SHOTS"))
        (void)engine::render::save_image(std::filesystem::path(dir) / "light.png", shot.width, shot.height, shot.rgba);
    const support::VirtualShot s{shot};
    // The red and dark points lie 115 pixels left and right of the middle, over the two lights.
    // The plain one is below the hero, out of reach of both, and gives the baked colour to compare
    // with.
    const support::Rgb plain = s.px(320, 420), red = s.px(205, 240), dark = s.px(435, 240);
    EXPECT_GT(red[0], plain[0] + 30) << "the red light brightens the ground's red";
    EXPECT_NEAR(red[1], plain[1], 3) << "and nothing else";
    EXPECT_LT(dark[0], plain[0] - 20) << "the darkening pass multiplies the ground down";
    EXPECT_LT(dark[1], plain[1] - 20);
    EXPECT_EQ(s.px(320, 240), plain) << "between the lights the ground keeps its baked light";
}

}  // namespace
