// Grass: which cells carry a blade, a blade's corners, the blocks and their centres, the two
// grass textures of a world folder (not the second in World38), and the sway: tops move,
// colours follow the ground light and its eased frame additions, only near blocks change.
#include "world/grass.hpp"
#include "world/light.hpp"

#include <cmath>

#include "engine/ecs/ecs.hpp"
#include "engine/render/components.hpp"
#include "fixture.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/world/logged.hpp"
#include "world/systems.hpp"

namespace {

using namespace logged::world;

using namespace world_test;

// Builds flat, evenly lit terrain, has grass_blocks turn its grassy cells into blocks of blades,
// and compares counts, corners and colours. Blocks are then posed by pose_block on their own, and
// by sway_grass in an app that rewrites their meshes each update. Planes are indexed 256 * row +
// column, and a cell is 100 units wide. Tile 5 is the filler because the tests grow grass from
// tiles 0 and 1, so one changed cell gives exactly one blade. The last tests cover freeing a
// block's mesh and hiding grass with the ground.
vorn::Terrain meadow(std::uint8_t tile_everywhere = 5) {
    vorn::Terrain t;
    t.height.assign(65536, 0.0f);
    t.light.assign(65536, glm::vec3(0.5f));
    t.layer1.assign(65536, tile_everywhere);
    t.layer2.assign(65536, 255);
    t.alpha.assign(65536, 0);
    t.attr.assign(65536, 0);
    t.attr_kept = t.attr;
    return t;
}

// A blade is two triangles written out as six vertices, so the base positions divided by 6 give
// the number of blades.
std::size_t blades(const std::vector<world::GrassBlock>& blocks) {
    std::size_t n = 0;
    for (const auto& b : blocks) n += b.sway.base.size() / 6;
    return n;
}

TEST(Grass, WhichCellsCarryABlade) {
    // One grassy cell at (row 40, column 40) and what each change of its surroundings does.
    const std::size_t k = 256 * 40 + 40;
    struct Case {
        const char* name;
        void (*change)(vorn::Terrain&, std::size_t);
        std::size_t blades;
    };
    // A cell's four corners read cells k, k + 1, k + 256 and k + 257, and alpha on any of these
    // stops the blade; the left neighbour is not among them. The bits 0x47 do not include 0x08, so
    // they leave the grass alone. The attribute plane cut to 100 entries ends before k = 10280,
    // and the cell then counts as having no attributes.
    const Case cases[] = {
        {"plain grass", [](vorn::Terrain&, std::size_t) {}, 1},
        {"other tile", [](vorn::Terrain& t, std::size_t k) { t.layer1[k] = 1; }, 0},
        {"own alpha", [](vorn::Terrain& t, std::size_t k) { t.alpha[k] = 1; }, 0},
        {"right neighbour's alpha", [](vorn::Terrain& t, std::size_t k) { t.alpha[k + 1] = 9; }, 0},
        {"lower neighbour's alpha", [](vorn::Terrain& t, std::size_t k) { t.alpha[k + 256] = 9; }, 0},
        {"diagonal neighbour's alpha", [](vorn::Terrain& t, std::size_t k) { t.alpha[k + 257] = 9; }, 0},
        {"left neighbour's alpha", [](vorn::Terrain& t, std::size_t k) { t.alpha[k - 1] = 9; }, 1},
        {"no ground bit", [](vorn::Terrain& t, std::size_t k) { t.attr[k] = 0x08; }, 0},
        {"other attribute bits", [](vorn::Terrain& t, std::size_t k) { t.attr[k] = 0x47; }, 1},
        {"short attribute plane", [](vorn::Terrain& t, std::size_t) { t.attr.resize(100); }, 1},
    };
    for (const Case& c : cases) {
        vorn::Terrain t = meadow();
        t.layer1[k] = 0;
        // The change comes after the tile is set, so that the "other tile" case can overwrite it.
        c.change(t, k);
        EXPECT_EQ(blades(world::grass_blocks(t, 0, 64)), c.blades) << c.name;
    }
}

TEST(Grass, EdgeCellsAndBlocks) {
    // Every cell grassy: rows and columns 252 to 255 never carry grass.
    const auto blocks = world::grass_blocks(meadow(0), 0, 64);
    EXPECT_EQ(blades(blocks), 252u * 252u);
    // 256 cells in blocks of 16 make 16 x 16 blocks. A block is 1600 units wide, so the first is
    // centred on 800.
    ASSERT_EQ(blocks.size(), 256u);
    EXPECT_EQ(blocks[0].sway.centre, glm::vec2(800, 800));
    EXPECT_EQ(blocks[17].sway.centre, glm::vec2(1600 * 1.5f, 1600 * 1.5f));  // block row 1, column 1
    EXPECT_EQ(blocks.back().sway.base.size(), 12u * 12u * 6u);                // the last block is 12 x 12

    // One blade in block (row 2, column 3): a single block, the others dropped.
    vorn::Terrain t = meadow();
    // Row 33 divided by 16 is block row 2, and column 50 divided by 16 is block column 3.
    t.layer1[256 * 33 + 50] = 1;
    const auto one = world::grass_blocks(t, 1, 64);
    ASSERT_EQ(one.size(), 1u);
    // The centre has x first, from the column: (5600, 4000).
    EXPECT_EQ(one[0].sway.centre, glm::vec2(1600 * 3.5f, 1600 * 2.5f));
    EXPECT_TRUE(world::grass_blocks(t, 7, 64).empty());
    // The light plane now holds 10 values instead of 65536; the result is no grass at all, not a
    // read past its end.
    t.light.resize(10);
    EXPECT_TRUE(world::grass_blocks(t, 1, 64).empty()) << "short planes make no grass";
}

TEST(Grass, ABladesCorners) {
    // Row 1, column 1: the strip starts at 0.75, so u0 = fraction(1.0) = 0 and u1 = 0.25.
    vorn::Terrain t = meadow();
    const std::size_t k = 256 + 1;
    t.layer1[k] = 0;
    // These two cells hold the ground heights under the blade's lower corners, on the far edge of
    // cell k.
    t.height[k + 256] = 10;
    t.height[k + 257] = 20;
    t.light[k] = glm::vec3(1.5f, 0.25f, 2.0f);  // clamped to 1 at most
    const auto blocks = world::grass_blocks(t, 0, 64);
    ASSERT_EQ(blocks.size(), 1u);
    const auto& b = blocks[0];
    ASSERT_EQ(b.sway.base.size(), 6u);
    // Corners 0, 1, 2, 3 as laid out, written in the order 0, 1, 2, 0, 2, 3.
    const glm::vec3 pos[4] = {{100, 200, 10}, {200, 200, 20}, {150, 200, 84}, {50, 200, 74}};
    const glm::vec2 uv[4] = {{0, 1}, {0.25f, 1}, {0.25f, 0}, {0, 0}};
    // The tops stand over the far edge but take their light from the near one, cells k + 1 and k.
    const std::size_t cell[4] = {k + 256, k + 257, k + 1, k};
    // Both triangles share the edge from corner 0 to corner 2, so those corners appear twice and
    // corner 3 is the last vertex.
    const std::size_t order[6] = {0, 1, 2, 0, 2, 3};
    for (std::size_t v = 0; v < 6; ++v) {
        const std::size_t c = order[v];
        EXPECT_EQ(b.sway.base[v], pos[c]) << v;
        EXPECT_EQ(b.uvs[v], uv[c]) << v;
        EXPECT_EQ(b.sway.cells[v], cell[c]) << v;
        // Corners 2 and 3 are the ones that sway; the lower two stay on the ground.
        EXPECT_EQ(b.sway.sway[v].top, c >= 2 ? 1 : 0) << v;
        EXPECT_EQ(b.sway.sway[v].column, 1.0f) << v;
    }
    EXPECT_EQ(b.colors[5], glm::vec4(1, 0.25f, 1, 1)) << "corner 3 reads cell k, clamped to 1";
    // Vertex 0 is corner 0, which reads cell k + 256 and so keeps the meadow's 0.5.
    EXPECT_EQ(b.colors[0], glm::vec4(0.5f, 0.5f, 0.5f, 1));

    // Row 2 starts at 0.5, row 3 at 0.25; column 3 of row 2: fraction(0.5 + 0.75) = 0.25.
    vorn::Terrain r = meadow();
    r.layer1[256 * 2 + 3] = 0;
    EXPECT_FLOAT_EQ(world::grass_blocks(r, 0, 64)[0].uvs[0].x, 0.25f);
}

TEST(Grass, MapsWithoutGrass) {
    struct Case {
        std::uint16_t map;
        bool ground;
        bool grows;
    };
    // Maps 7, 11, 23 and 30 have ground and still grow nothing, so the map number counts as well
    // as the ground flag.
    const Case cases[] = {{0, true, true},   {7, true, false},  {10, true, true}, {11, true, false},
                          {23, true, false}, {24, true, true},  {30, true, false}, {31, true, true},
                          {2, false, false}};
    for (const Case& c : cases) {
        worlds::WorldInfo info;
        info.map = c.map;
        info.ground = c.ground;
        EXPECT_EQ(world::grows_grass(info), c.grows) << c.map;
    }
}

class GrassBuild : public DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        app.add_plugins(engine::render::HeadlessPlugins());
        app.add_plugins(assets::AssetsPlugin{});
    }
    // Returns what grow_grass reports, after applying the queue so that the entities can be
    // queried.
    std::size_t grow(const std::filesystem::path& folder, const vorn::Terrain& t) {
        engine::ecs::internal::CommandQueue queue;
        engine::ecs::Commands commands(app.world(), queue);
        auto loader = loader_of(app);
        const auto root = app.world().spawn();
        // The record is left blank, so in these tests only the folder's name can tell World38 from
        // the others.
        worlds::WorldInfo info;
        const std::size_t n = world::grow_grass(commands, loader, t, info, folder, root);
        queue.apply(app.world());
        return n;
    }
    engine::app::App app;
};

TEST_F(GrassBuild, BothTexturesExceptTheSecondInWorld38) {
    vorn::Terrain t = meadow();
    // Tile 0 takes its blades from TileGrass01 and tile 1 from TileGrass02. All three cells lie in
    // the same block, so each texture makes one block.
    t.layer1[256 * 10 + 10] = 0;
    t.layer1[256 * 10 + 11] = 1;
    t.layer1[256 * 10 + 12] = 1;
    for (const char* name : {"World3", "world38"}) {
        const auto folder = data() / name;
        tf::write(folder / "TileGrass01.OZT", tf::ozt(tf::Pic::solid(16, 32, 0, 200, 0)));
        tf::write(folder / "TileGrass02.OZT", tf::ozt(tf::Pic::solid(16, 32, 0, 100, 0)));
    }
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    // The number counts blades, not blocks: one of the first texture and two of the second,
    // although these two share one mesh.
    EXPECT_EQ(grow(data() / "World3", t), 3u);
    EXPECT_TRUE(log.has(GRASS, 1, 1));
    EXPECT_TRUE(log.has(GRASS, 2, 1));
    EXPECT_EQ(grow(data() / "world38", t), 1u) << "world38 in any case grows no TileGrass02 grass";

    std::size_t entities = 0;
    for (auto [mesh, sway] : app.world().query<const engine::render::Mesh3d, const world::Sway>()) {
        ++entities;
        const auto& m = app.world().resource<assets::Meshes>().get(mesh.mesh);
        EXPECT_EQ(m.positions, sway.base);
        // Vertex 2 is a top corner on ground at height 0, so its z is the blade's height: the
        // texture's 32 rows times 2.
        EXPECT_EQ(m.positions[2].z, 64.0f) << "blades stand twice the texture's height";
    }
    // Two blocks come from World3 and one from world38.
    EXPECT_EQ(entities, 3u);
}

TEST_F(GrassBuild, MissingTexturesGrowNothingQuietly) {
    // Every cell could carry grass here; only the texture files are absent.
    vorn::Terrain t = meadow(0);
    EXPECT_EQ(grow(data() / "World3", t), 0u);
}

TEST(GrassSway, EasedAdditions) {
    const struct {
        float in, out;
    } cases[] = {{0.0f, 0.0f}, {0.3f, 0.3f}, {-0.5f, -0.5f}, {0.6f, 0.3f + 0.3f * (1 - std::exp(-1.0f))}};
    // Up to 0.3, and for negative values, the addition passes unchanged. Above that it flattens
    // out: 0.6 becomes 0.3 + 0.3 * (1 - 1/e), about 0.49.
    for (auto c : cases) EXPECT_NEAR(world::ease_light(c.in), c.out, 1e-6f) << c.in;
    EXPECT_LT(world::ease_light(1.0f), 0.6f) << "eased additions never reach 0.6";
}

TEST(GrassSway, TopsSwayAndColoursFollowTheLight) {
    vorn::Terrain t = meadow();
    t.layer1[256 * 5 + 7] = 0;
    auto blocks = world::grass_blocks(t, 0, 64);
    const world::Sway& sway = blocks.at(0).sway;
    world::Map map;
    map.terrain = t;
    std::vector<glm::vec3> pos;
    std::vector<glm::vec4> col;
    const float phase = 1.25f;
    world::pose_block(sway, phase, map, false, pos, col);
    ASSERT_EQ(pos.size(), 6u);
    for (std::size_t v = 0; v < 6; ++v) {
        glm::vec3 want = sway.base[v];
        // The phase is shifted by 5 for each column, so neighbouring columns do not move together.
        // Here the sine is that of 36.25, about -0.99, and the tops move by about -9.9 along y.
        if (sway.sway[v].top) want.y += 10.0f * std::sin(phase + 5.0f * 7.0f);
        EXPECT_EQ(pos[v], want) << v;
        EXPECT_EQ(col[v], glm::vec4(0.5f, 0.5f, 0.5f, 1)) << "no additions: the plane light";
    }
    // An addition of 0.6 red on cell k (corner 3, the last vertex): eased to about 0.49.
    const std::size_t k = 256 * 5 + 7;
    // A Cell is given as column then row, the reverse of how k is written.
    map.light_adds[world::Cell{7, 5}] = glm::vec3(0.6f, 0, -0.7f);
    world::pose_block(sway, phase, map, false, pos, col);
    // Red comes to 0.5 + 0.49 = 0.99, just short of the clamp.
    EXPECT_NEAR(col[5].r, 0.5f + 0.3f + 0.3f * (1 - std::exp(-1.0f)), 1e-5f);
    // 0.5 - 0.7 would be negative.
    EXPECT_EQ(col[5].b, 0.0f) << "the sum is clamped at 0";
    // Vertex 0 reads cell k + 256, which has no addition.
    EXPECT_EQ(col[0], glm::vec4(0.5f, 0.5f, 0.5f, 1)) << "other cells keep the plane light";
    // The fourth argument turns the easing off, so red is 0.5 + 0.6 = 1.1 before the clamp.
    world::pose_block(sway, phase, map, true, pos, col);
    EXPECT_EQ(col[5].r, 1.0f) << "raw light adds the full 0.6, clamped to 1";
    EXPECT_EQ(sway.cells[5], k);
}

// Runs sway_grass over two blocks far apart along x, each with one blade and a mesh of its own.
// The meshes start in the base pose, so any difference from it shows that the system has moved a
// block.
class SwaySystem : public ::testing::Test {
protected:
    void SetUp() override {
        app.add_plugins(engine::render::HeadlessPlugins());
        app.add_plugins(assets::AssetsPlugin{});
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
        app.add_systems(engine::app::Update, world::sway_grass);
        vorn::Terrain t = meadow();
        t.layer1[256 * 5 + 7] = 0;      // a blade in block (0, 0), centre (800, 800)
        // Column 71 divided by 16 is block column 4, whose centre is 4 * 1600 + 800 = 7200.
        t.layer1[256 * 5 + 7 + 64] = 0;  // and one in block (0, 4), centre (7200, 800)
        world::Map map;
        map.terrain = t;
        for (auto& b : world::grass_blocks(t, 0, 64)) {
            engine::render::Mesh mesh;
            // Positions are copied here, because b.sway is moved into its entity further down and
            // would no longer hold them.
            mesh.positions = b.sway.base;
            mesh.colors = b.colors;
            const auto h = app.world().resource<assets::Meshes>().add(std::move(mesh));
            app.world().spawn(engine::render::Mesh3d{h}, std::move(b.sway));
        }
        app.insert_resource(std::move(map));
    }
    // The block's first top corner: moved off its base position?
    bool moved(float centre_x) {
        // The blocks are told apart by the x of their centre, and vertex 2 is a top corner, one
        // that can sway.
        for (auto [mesh, sway] : app.world().query<const engine::render::Mesh3d, const world::Sway>())
            if (sway.centre.x == centre_x)
                return app.world().resource<assets::Meshes>().get(mesh.mesh).positions[2] != sway.base[2];
        // A wrong centre fails the test instead of passing as a block that did not move.
        ADD_FAILURE() << "no block at " << centre_x;
        return false;
    }
    engine::app::App app;
};

TEST_F(SwaySystem, OnlyBlocksNearTheHeroMove) {
    app.update();
    EXPECT_FALSE(moved(800)) << "no hero: nothing happens";
    // The hero exactly 3536 from the first block's centre: not near.
    const auto hero = app.world().spawn(player::Player{},
                                        engine::render::Transform::from_xyz(800, 800 + 3536, 0));
    app.update();
    EXPECT_FALSE(moved(800));
    // One unit closer is near enough, so the limit lies between 3535 and 3536. A block out of
    // range keeps its mesh as it was.
    app.world().get_mut<engine::render::Transform>(hero)->translation.y = 800 + 3535;
    app.update();
    EXPECT_TRUE(moved(800));
    EXPECT_FALSE(moved(7200)) << "the second block is over 7,000 away";
}

TEST_F(SwaySystem, FrameLightIsReportedWhenItComesAndGoes) {
    app.world().spawn(player::Player{}, engine::render::Transform::from_xyz(800, 800, 0));
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    app.update();
    EXPECT_EQ(log.count(FRAME_LIGHT), 0);
    // Two lit cells, because the line reports how many cells have an addition.
    app.world().resource<world::Map>().light_adds[world::Cell{7, 5}] = glm::vec3(0.2f);
    app.world().resource<world::Map>().light_adds[world::Cell{8, 5}] = glm::vec3(0.2f);
    app.update();
    // A second frame with the same two cells must not write the line again; the total of 2 below
    // depends on it.
    app.update();
    EXPECT_TRUE(log.has(FRAME_LIGHT, 2));
    // Clearing the additions is a change as well, and is reported once with 0.
    app.world().resource<world::Map>().light_adds.clear();
    app.update();
    EXPECT_TRUE(log.has(FRAME_LIGHT, 0));
    EXPECT_EQ(log.count(FRAME_LIGHT), 2);
}

}  // namespace

namespace {

TEST_F(SwaySystem, ADespawnedBlockFreesItsMesh) {
    // The observer does the freeing, so it has to be in place before the despawn.
    app.add_observer(world::free_grass_mesh);
    // The handles are gathered first: once the entity is despawned its Mesh3d can no longer be
    // asked for one, and the query should not be running while entities go.
    std::vector<std::pair<engine::ecs::Entity, engine::asset::Handle<engine::render::Mesh>>> blocks;
    for (auto [e, mesh] : app.world().query<engine::ecs::Entity, const engine::render::Mesh3d,
                                            engine::ecs::With<world::Sway>>())
        blocks.push_back({e, mesh.mesh});
    ASSERT_EQ(blocks.size(), 2u);
    app.world().despawn(blocks[0].first);
    EXPECT_FALSE(app.world().resource<assets::Meshes>().contains(blocks[0].second));
    // Each block has its own mesh, so freeing one leaves the others in the store.
    EXPECT_TRUE(app.world().resource<assets::Meshes>().contains(blocks[1].second));
}

}  // namespace

namespace {

// Grass goes with the ground: hidden with it on request, and kept in view by the showcase.
TEST(GrassAndGround, HiddenWithTheGroundAndKeptByTheShowcase) {
    engine::app::App app;
    app.add_plugins(engine::render::HeadlessPlugins());
    app.init_resource<world::GroundHidden>();
    app.insert_resource(showcase::Showcase{});
    app.add_systems(engine::app::Update, engine::ecs::systems(world::hide_ground, world::bare_ground));
    auto& w = app.world();
    const auto ground = w.spawn(world::Ground{}, world::MapPart{}, engine::render::Visibility::Inherited);
    // Sway is what marks this entity as grass; it carries no Ground, and the tree has only
    // MapPart.
    const auto grass = w.spawn(world::Sway{}, world::MapPart{}, engine::render::Visibility::Inherited);
    const auto tree = w.spawn(world::MapPart{}, engine::render::Visibility::Inherited);
    w.resource<world::GroundHidden>().hidden = true;
    // Both switches are on in the same frame: hiding works through Visibility, the showcase
    // through RenderLayers, so each can be checked apart from the other.
    w.resource<showcase::Showcase>().running = true;
    app.update();
    EXPECT_EQ(w.get<engine::render::Visibility>(ground), engine::render::Visibility::Hidden);
    EXPECT_EQ(w.get<engine::render::Visibility>(grass), engine::render::Visibility::Hidden);
    EXPECT_EQ(w.get<engine::render::Visibility>(tree), engine::render::Visibility::Inherited);
    EXPECT_FALSE(w.has<engine::render::RenderLayers>(grass));
    // Of the two, only the tree is given render layers by the running showcase; the grass stays on
    // the default ones.
    EXPECT_TRUE(w.has<engine::render::RenderLayers>(tree));
    w.resource<world::GroundHidden>().hidden = false;
    app.update();
    // Hiding is undone once the flag is cleared, even while the showcase is still running.
    EXPECT_EQ(w.get<engine::render::Visibility>(grass), engine::render::Visibility::Inherited);
}

}  // namespace
