// The ground: which tiles go into which (tile texture, layer) batch, their vertices, the
// Revavo overlay, the tile textures' folders, and the ground entities with the water
// resources. One batch is one draw call.
#include "world/ground.hpp"
#include "world/water.hpp"

#include <set>

#include "engine/ecs/ecs.hpp"
#include "engine/render/components.hpp"
#include "fixture.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/world/logged.hpp"
#include "world/load.hpp"
#include "world/systems.hpp"

namespace {

using namespace logged::world;

using namespace world_test;
using world::terrain_meshes::Batch;
using world::terrain_meshes::Cut;
using world::terrain_meshes::Key;

// A flat, white terrain: layer 1 tile 0 everywhere, no overlay.
vorn::Terrain terrain() {
    // Each plane holds 65536 = 256 * 256 cells in row order, the layout that cell() indexes. An
    // overlay index of 255 and alpha 0 leave layer 2 out, so a test turns on just what it sets.
    // attr_kept is copied last so that it equals the filled attr.
    vorn::Terrain t;
    t.height.assign(65536, 0.0f);
    t.light.assign(65536, glm::vec3(1.0f));
    t.layer1.assign(65536, 0);
    t.layer2.assign(65536, 255);
    t.alpha.assign(65536, 0);
    t.attr.assign(65536, 0);
    t.attr_kept = t.attr;
    return t;
}

// The braces zero the whole table first, so any slot past the first 14 keeps width 0. At 64 pixels
// a texture repeats once per tile, which makes the expected uv of a corner equal to its column and
// row.
world::terrain_meshes::Widths widths() {
    world::terrain_meshes::Widths w{};
    for (std::size_t i = 0; i < 14; ++i) w[i] = 64;
    return w;
}

// Column plus 256 times row: cell(5, 6) is 5 + 1536 = 1541. There is no range check, and an x of
// 256 would land on column 0 of the next row.
std::size_t cell(int x, int y) { return std::size_t(x + 256 * y); }

// Sets the alpha of the four corners of tile (x, y).
void corners(vorn::Terrain& t, int x, int y, std::uint8_t a) {
    // Neighbouring tiles share corners, so this also gives the eight tiles around (x, y) some
    // alpha. They gain no overlay, because their own layer2 index stays 255. Both x and y must be
    // below 255 for the far corners to stay on the map.
    for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) t.alpha[cell(x + dx, y + dy)] = a;
}

// The tiles (column, row) of a batch, from the first vertex of every six.
std::set<std::pair<int, int>> tiles_of(const Batch& b) {
    // The bound i + 5 leaves out an incomplete group, and so the three far-off vertices that end a
    // blended layer: with 9 vertices, i = 0 passes and i = 6 stops. One tile is 100 units wide, so
    // the division gives its column and row. A set hides repeated tiles; EveryTileOnceInItsSquare
    // looks for those itself.
    std::set<std::pair<int, int>> out;
    for (std::size_t i = 0; i + 5 < b.positions.size(); i += 6)
        out.insert({int(b.positions[i].x / 100), int(b.positions[i].y / 100)});
    return out;
}

// Joins the tiles of all pieces. A tile present in two pieces still appears once, so the size
// counts distinct tiles.
std::set<std::pair<int, int>> tiles_of(const Cut& c) {
    std::set<std::pair<int, int>> out;
    for (const Batch& p : c.pieces) out.merge(tiles_of(p));
    return out;
}

// The pointer goes into the caller's vector and lasts only as long as that vector is kept
// unchanged. Null means no tile went into that batch, so callers assert on it before use.
const Cut* find(const std::vector<Cut>& batches, Key k) {
    for (const Cut& c : batches)
        if (c.key == k) return &c;
    return nullptr;
}

// The one piece of a batch of tiles within one square.
const Batch& only(const Cut& c) {
    // EXPECT rather than ASSERT, since a gtest ASSERT can only stand in a function returning void.
    // The reference returned belongs to the cut passed in.
    EXPECT_EQ(c.pieces.size(), 1u);
    return c.pieces.front();
}

// Four special tiles, placed far apart so that no two share a corner, each try one condition on a
// single cut of the terrain.
TEST(Cut, LayersFollowAlphaAndOverlayIndex) {
    vorn::Terrain t = terrain();
    corners(t, 10, 10, 255);  // fully covered by layer 2
    t.layer2[cell(10, 10)] = 3;
    t.layer2[cell(20, 20)] = 4;  // an overlay index but alpha 0 everywhere: no overlay
    // Alpha without an index must leave the tile wholly on layer 1; it is looked for in the ground
    // batch below.
    corners(t, 30, 30, 128);     // some alpha, but no overlay index
    t.attr[cell(40, 40)] = 0x08;
    const auto batches = world::terrain_meshes::cut(t, *worlds::record_of(0), widths());
    ASSERT_EQ(batches.size(), 2u) << "one batch per (texture, layer) used: two draw calls";
    // The key is the tile texture index and whether the batch is layer 2, so {0, false} is the
    // plain ground and {3, true} the overlay of tile (10, 10).
    const Cut* ground = find(batches, {0, false});
    const Cut* over = find(batches, {3, true});
    ASSERT_TRUE(ground && over);
    const auto under = tiles_of(*ground), above = tiles_of(*over);
    EXPECT_FALSE(under.contains({10, 10})) << "covered tiles have no layer-1 triangles";
    EXPECT_EQ(above, (std::set<std::pair<int, int>>{{10, 10}}));
    EXPECT_TRUE(under.contains({30, 30}));
    EXPECT_FALSE(under.contains({40, 40})) << "no ground on the marked cell's tile";
    // These three tiles also touch cell (40, 40) as one of their corners. The mark must remove
    // only the tile that starts at the cell, not its neighbours.
    EXPECT_TRUE(under.contains({39, 40}) && under.contains({40, 39}) && under.contains({39, 39}));
    // Ground is cut for columns and rows 0 to 251, which is 63504 tiles. The covered tile and the
    // marked one are missing, leaving 63502.
    EXPECT_EQ(under.size(), 252u * 252u - 2);
    for (const auto& [x, y] : under) EXPECT_TRUE(x <= 251 && y <= 251) << x << "," << y;
    EXPECT_EQ(only(*over).positions.size(), 6u + 3u) << "a blended layer ends with one far-off triangle";
    EXPECT_EQ(only(*over).positions.back(), glm::vec3(0, 0, -1'000'000));
    EXPECT_EQ(only(*over).colors.back(), glm::vec4(0));
}

// The four corners get different heights, so a swapped corner or a wrong winding shows up in the
// positions.
TEST(Cut, VerticesOfOneTile) {
    vorn::Terrain t = terrain();
    t.height[cell(5, 6)] = 10;
    t.height[cell(6, 6)] = 20;
    t.height[cell(6, 7)] = 30;
    t.height[cell(5, 7)] = 40;
    t.light[cell(5, 6)] = {2.0f, 0.5f, 0.25f};  // light above 1 is drawn at 1
    t.layer2[cell(5, 6)] = 1;
    // Only the first corner gets alpha: 51 / 255 = 0.2. The second corner stays at 0, so the
    // overlay fades out across the tile.
    t.alpha[cell(5, 6)] = 51;
    auto w = widths();
    // The uv step per tile is 64 / width, here 64 / 256 = 0.25, so corner (5, 6) lands on (1.25,
    // 1.5).
    w[1] = 256;
    const auto batches = world::terrain_meshes::cut(t, *worlds::record_of(0), w);
    const Cut* cut_over = find(batches, {1, true});
    ASSERT_TRUE(cut_over);
    const Batch* over = &only(*cut_over);
    ASSERT_EQ(over->positions.size(), 9u);
    // Corners 0, 1, 2, 0, 2, 3: (5, 6), (6, 6), (6, 7), (5, 6), (6, 7), (5, 7).
    const glm::vec3 want[] = {{500, 600, 10}, {600, 600, 20}, {600, 700, 30},
                              {500, 600, 10}, {600, 700, 30}, {500, 700, 40}};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(over->positions[i], want[i]) << i;
    EXPECT_EQ(over->uvs[0], glm::vec2(5 * 0.25f, 6 * 0.25f)) << "a 256-pixel texture repeats every 4 tiles";
    EXPECT_EQ(over->colors[0], glm::vec4(1.0f, 0.5f, 0.25f, 0.2f)) << "layer 2 carries the corner's alpha";
    EXPECT_EQ(over->colors[1], glm::vec4(1, 1, 1, 0));
    const Cut* ground = find(batches, {0, false});
    ASSERT_TRUE(ground);
    // Layer 1 ignores the alpha plane and is opaque.
    EXPECT_EQ(ground->pieces[0].colors[0].a, 1.0f);
    // Vertex 6 is the first corner of the second tile, (1, 0), because tiles run along the columns
    // of a row first.
    EXPECT_EQ(ground->pieces[0].uvs[6], glm::vec2(1, 0)) << "64-pixel textures repeat every tile";
}

// Three inputs that must give less ground or none, without an error: an index with no texture, a
// map that draws no ground, and a plane that is too short.
TEST(Cut, TilesWithoutTextureAndMapsWithoutGround) {
    vorn::Terrain t = terrain();
    t.layer1[cell(7, 7)] = 200;  // no texture there
    const auto batches = world::terrain_meshes::cut(t, *worlds::record_of(0), widths());
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_FALSE(tiles_of(batches[0]).contains({7, 7}));
    EXPECT_TRUE(world::terrain_meshes::cut(t, *worlds::record_of(10), widths()).empty()) << "Vazeri draws no ground";
    // With 1000 entries instead of 65536 the alpha plane cannot cover the map, and the whole cut
    // comes back empty, not just the tiles without data.
    t.alpha.resize(1000);
    EXPECT_TRUE(world::terrain_meshes::cut(t, *worlds::record_of(0), widths()).empty()) << "short planes: no ground";
}

// Pieces hold every tile once, whole, each within one square of the map, squares in map order
// and tiles in rows then columns within them, and the blended layer's far-off triangle with
// the last piece.
TEST(Cut, EveryTileOnceInItsSquare) {
    vorn::Terrain t = terrain();
    // Two overlay tiles far apart fall into different squares, so the blended batch has two pieces
    // and shows which of them gets the closing triangle.
    t.layer2[cell(3, 3)] = 1;
    t.layer2[cell(200, 250)] = 1;
    corners(t, 3, 3, 128);
    corners(t, 200, 250, 128);
    const auto batches = world::terrain_meshes::cut(t, *worlds::record_of(0), widths());
    ASSERT_EQ(batches.size(), 2u);
    constexpr int SIDE = int(world::terrain_meshes::PIECE_TILES);
    for (const Cut& batch : batches) {
        std::set<std::pair<int, int>> seen;
        // Starts below any real number so that square 0 passes the strict comparison; last_tile
        // does the same inside each piece.
        int last_square = -1;
        for (const Batch& p : batch.pieces) {
            ASSERT_EQ(p.positions.size(), p.uvs.size());
            ASSERT_EQ(p.positions.size(), p.colors.size());
            ASSERT_GE(p.positions.size(), 6u);
            const int x0 = int(p.positions[0].x / 100), y0 = int(p.positions[0].y / 100);
            // A row of squares is much shorter than 256, so this number orders squares by row and
            // then by column without two of them sharing a value.
            const int square = (y0 / SIDE) * 256 + x0 / SIDE;
            EXPECT_GT(square, last_square) << "pieces in square order";
            last_square = square;
            int last_tile = -1;
            for (std::size_t i = 0; i + 5 < p.positions.size(); i += 6) {
                const int x = int(p.positions[i].x / 100), y = int(p.positions[i].y / 100);
                EXPECT_EQ(std::pair(x / SIDE, y / SIDE), std::pair(x0 / SIDE, y0 / SIDE)) << x << "," << y;
                EXPECT_GT(y * 256 + x, last_tile) << "rows, then columns";
                last_tile = y * 256 + x;
                // insert reports false for a tile already seen, in this piece or an earlier one of
                // the batch.
                EXPECT_TRUE(seen.insert({x, y}).second) << "tile " << x << "," << y << " twice";
            }
        }
        if (batch.key.layer2) {
            EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{3, 3}, {200, 250}}));
            ASSERT_EQ(batch.pieces.size(), 2u);
            // The first piece has its one tile and nothing more; the extra three vertices come
            // once per batch.
            EXPECT_EQ(batch.pieces.front().positions.size(), 6u);
            EXPECT_EQ(batch.pieces.back().positions.size(), 6u + 3u);
            EXPECT_EQ(batch.pieces.back().positions.back(), glm::vec3(0, 0, -1'000'000));
        } else {
            EXPECT_EQ(seen.size(), 252u * 252u);
            // The division rounds up, since the last square of a row may be partly filled. Were
            // SIDE 32, it would give (252 + 31) / 32 = 8 per axis and 64 pieces.
            EXPECT_EQ(batch.pieces.size(), std::size_t((252 + SIDE - 1) / SIDE) * ((252 + SIDE - 1) / SIDE));
        }
    }
}

TEST(Cut, ShortAttributePlaneCountsAsDrawable) {
    vorn::Terrain t = terrain();
    // Unlike a short alpha plane, a short attribute plane does not stop the cut: cells without an
    // attribute count as unmarked and all 252 * 252 tiles are drawn.
    t.attr.resize(10);
    const auto batches = world::terrain_meshes::cut(t, *worlds::record_of(0), widths());
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(tiles_of(batches[0]).size(), 252u * 252u);
}

TEST(Cut, RevavoOverlayIsStretchedAndGreyedByAlpha) {
    vorn::Terrain t = terrain();
    t.layer1[cell(3, 3)] = 5;
    t.layer2[cell(3, 3)] = 5;
    // 102 / 255 = 0.4. On this map the overlay puts that factor into the colour and keeps its own
    // alpha at 1, where other maps carry it in the alpha. It is also below full cover, so the
    // layer-1 water under it stays.
    corners(t, 3, 3, 102);
    const auto batches = world::terrain_meshes::cut(t, *worlds::record_of(7), widths());
    const Cut* overlay = find(batches, {5, true});
    const Cut* water = find(batches, {5, false});
    ASSERT_TRUE(overlay && water);
    EXPECT_EQ(only(*overlay).uvs[1], glm::vec2(4 * 0.25f, 3 * 0.25f)) << "16 / 64 per tile";
    EXPECT_EQ(only(*overlay).colors[0], glm::vec4(0.4f, 0.4f, 0.4f, 1.0f));
    EXPECT_EQ(only(*water).uvs[1], glm::vec2(4, 3));
}

// A headless app with the asset plugin is enough to load tile files from the temporary data
// folder; gtest builds a new one for each test.
class Textures : public DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        app.add_plugins(engine::render::HeadlessPlugins());
        app.add_plugins(assets::AssetsPlugin{});
    }
    engine::app::App app;
};

TEST_F(Textures, OwnFolderWinsOnlyOnMapsThatHaveOne) {
    // The last argument is the picture's width, and each copy of a tile gets its own, so the width
    // that comes back tells which folder it was read from.
    write_tile(data() / "World3" / "TileGrass01.OZJ", 0, 255, 0, 32);
    write_tile(data() / "World82" / "TileGrass01.OZJ", 255, 0, 0, 128);
    write_tile(data() / "World3" / "TileGrass02.OZJ", 0, 0, 255, 32);
    write_tile(data() / "World82" / "ExtTile02.OZJ", 1, 1, 1, 16);
    write_tile(data() / "World3" / "ExtTile01.OZJ", 1, 1, 1, 16);
    auto loader = loader_of(app);
    // The map's own folder comes first and the fallback second. Slots 0 and 1 are the two grass
    // files, 14 and 15 the two extra tiles.
    const auto own = world::tile_textures(worlds::standard_tiles(), data() / "World82", data() / "World3", loader);
    ASSERT_TRUE(own[0] && own[1]);
    EXPECT_EQ(own[0]->width, 128u) << "World82's own grass";
    EXPECT_EQ(own[1]->width, 32u) << "World3's where World82 has none";
    EXPECT_FALSE(own[14]) << "extra tiles only from the map's folder";
    ASSERT_TRUE(own[15]);
    EXPECT_EQ(own[15]->width, 16u);
    // No file in either folder leaves the slot empty instead of failing the load.
    EXPECT_FALSE(own[2]);
    EXPECT_FALSE(own[30]);

    // With the same folder in both places, World3 is the map's own, so its extra tile in slot 14
    // now counts.
    const auto plain = world::tile_textures(worlds::standard_tiles(), data() / "World3", data() / "World3", loader);
    ASSERT_TRUE(plain[0] && plain[14]);
    EXPECT_EQ(plain[0]->width, 32u);
}

TEST_F(Textures, EmptyNameIsAWhitePlaceholder) {
    auto loader = loader_of(app);
    // No tile file is written in this test, so slot 5 cannot come from disk, while slot 4 stays
    // empty.
    const auto t = world::tile_textures(worlds::revavo_tiles(), data() / "World8", data() / "World8", loader);
    ASSERT_TRUE(t[5]);
    EXPECT_TRUE(t[5]->image.is_default());
    EXPECT_EQ(t[5]->width, 64u);
    EXPECT_FALSE(t[4]);
}

TEST_F(Textures, SpawnedGroundWaterAndCaustics) {
    write_tile(data() / "World1" / "TileGrass01.OZJ", 0, 255, 0);
    write_tile(data() / "World1" / "TileWater01.OZJ", 0, 0, 255);
    write_tile(data() / "World1" / "TileGround01.OZJ", 90, 60, 30);
    // The numbers have a gap on purpose: wt00, wt01 and wt05 must give three caustic frames, with
    // the missing ones skipped.
    for (int i : {0, 1, 5}) write_tile(data() / "Object8" / fmt::format("wt{:02}.OZJ", i), 9, 9, 9, 8);
    vorn::Terrain t = terrain();
    // Four water tiles in the first row give 4 * 6 = 24 vertices, the count expected in the phases
    // and in the log.
    for (int x = 0; x < 4; ++x) t.layer1[cell(x, 0)] = 5;
    t.layer2[cell(9, 9)] = 2;
    corners(t, 9, 9, 255);
    const auto root = app.world().spawn();
    engine::ecs::internal::CommandQueue queue;
    engine::ecs::Commands commands(app.world(), queue);
    auto loader = loader_of(app);
    support::LogCapture log;
    world::spawn_ground(commands, loader, t, *worlds::record_of(0), root);
    // spawn_ground only queues its work; until the queue is applied the world holds neither the
    // ground entities nor the water resources.
    queue.apply(app.world());

    std::size_t ripples = 0;
    // Counts materials, not entities, because a batch split into several pieces has one entity per
    // piece.
    std::set<std::uint64_t> batches;
    for (auto [e, mesh, mat, parent, ripple] :
         app.world().query<engine::ecs::Entity, const engine::render::Mesh3d, const engine::render::MeshMaterial3d,
                           const engine::ecs::ChildOf, engine::ecs::Opt<const world::Ripple>,
                           engine::ecs::With<world::Ground>, engine::ecs::With<world::MapPart>>()) {
        batches.insert(mat.material.id());
        EXPECT_EQ(parent.parent, root);
        if (ripple) {
            ++ripples;
            ASSERT_EQ(ripple->phases.size(), 4u * 6u);
            EXPECT_EQ(ripple->phases[1], 1.0f) << "the second corner of the first water tile is column 1";
        }
    }
    EXPECT_EQ(batches.size(), 3u) << "grass, water and the ground overlay, each piece of one sharing its material";
    EXPECT_EQ(ripples, 1u);
    EXPECT_TRUE(log.has(RIPPLES, 24));
    EXPECT_EQ(app.world().resource<world::Water>().materials.size(), 1u);
    const auto& caustics = app.world().resource<world::Caustics>();
    EXPECT_EQ(caustics.frames.size(), 3u);
    EXPECT_FALSE(caustics.base);

    const auto& materials = app.world().resource<assets::Materials>();
    for (auto [mesh, mat] :
         app.world().query<const engine::render::Mesh3d, const engine::render::MeshMaterial3d>()) {
        const auto& m = materials.get(mat.material);
        EXPECT_TRUE(m.unlit);
        const bool over = m.alpha_mode == engine::render::AlphaMode::Blend;
        // The bias draws the overlay over the layer-1 ground, which lies at the same height and
        // would otherwise compete with it for depth.
        EXPECT_EQ(m.depth_bias, over ? 1.0f : 0.0f);
    }
}

TEST_F(Textures, RevavoOverlayIsDrawnTwice) {
    write_tile(data() / "World8" / "TileGrass01.OZJ", 0, 255, 0);
    vorn::Terrain t = terrain();
    // Slot 5 needs no file on this map. Layer 1 stays grass, so there is no water tile, and the
    // list of water materials must be empty even though the overlay uses index 5.
    t.layer2[cell(1, 1)] = 5;
    corners(t, 1, 1, 200);
    engine::ecs::internal::CommandQueue queue;
    engine::ecs::Commands commands(app.world(), queue);
    auto loader = loader_of(app);
    world::spawn_ground(commands, loader, t, *worlds::record_of(7), app.world().spawn());
    queue.apply(app.world());
    const auto& caustics = app.world().resource<world::Caustics>();
    ASSERT_TRUE(caustics.base && caustics.twin);
    // The second drawing needs a material of its own, since it adds its colour and a shared one
    // could hold only one alpha mode.
    EXPECT_NE(*caustics.base, *caustics.twin);
    EXPECT_EQ(app.world().resource<assets::Materials>().get(*caustics.twin).alpha_mode,
              engine::render::AlphaMode::Add);
    EXPECT_TRUE(app.world().resource<world::Water>().materials.empty());
}

}  // namespace
