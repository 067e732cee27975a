// The sample's maps: map 0's world folder (rolling grass with a dirt crossroads, a hamlet of
// houses, trees, stones and fences around the home tile) and Noria's (map 3) plainer one,
// each with its tiles, light, attributes, objects and the server walk map; plus the object
// models and textures of both and the ships and logos of the login scene.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "support/sample/internal.hpp"
#include "worlds/objects.hpp"
#include "worlds/worlds.hpp"

namespace sample::internal {

namespace {

constexpr std::size_t CELLS = 65536;
constexpr float TILE = 100.0f;  // world units per cell

struct Ground {
    std::vector<std::int32_t> heights = std::vector<std::int32_t>(CELLS, 0);
    tf::Pic light = tf::Pic::solid(256, 256, 255, 255, 255);
    tf::Bytes layer1 = tf::Bytes(CELLS, 0);
    tf::Bytes layer2 = tf::Bytes(CELLS, 255);
    tf::Bytes alpha = tf::Bytes(CELLS, 0);
    tf::Bytes attr = tf::Bytes(CELLS, 0);
};

std::size_t cell(int x, int y) { return std::size_t(x + 256 * y); }

// Rolling ground that is level near the home tile, a crossroads of dirt through it and a
// wall of attribute 4 (no walking) round the edge of the map.
Ground rolling(int hx, int hy, float hills) {
    Ground g;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const float d = std::hypot(float(x - hx), float(y - hy));
            const float rise = std::clamp((d - 8.0f) / 20.0f, 0.0f, 1.0f);
            const float h = hills * rise * (std::sin(float(x) / 7.0f) + std::cos(float(y) / 9.0f) + 1.0f);
            g.heights[cell(x, y)] = std::int32_t(h);
            const bool road = std::abs(x - hx) <= 1 || std::abs(y - hy) <= 1;
            g.layer1[cell(x, y)] = road ? 2 : ((x / 6 + y / 5) % 5 == 0 ? 1 : 0);
            const bool edge = x < 2 || y < 2 || x > 253 || y > 253;
            g.attr[cell(x, y)] = edge ? 4 : 0;
            // Light falls a little on the slopes; the lit side faces the camera.
            const auto l = std::uint8_t(std::clamp(235.0f - 0.3f * h + 10.0f * std::sin(float(x + y) / 11.0f), 120.0f, 255.0f));
            std::uint8_t* px = g.light.at(std::uint32_t(x), std::uint32_t(y));
            px[0] = px[1] = px[2] = l;
        }
    return g;
}

struct Placed {
    std::int16_t type;
    int x, y;        // cell
    float turn = 0;  // degrees about z
    float scale = 1;
    bool still = false;  // a model without motion, which the map build batches
};

// Map 0's objects round the home tile (130, 125): two rows of houses along the road, trees
// behind them, stones, fences, a well, a cart and straw.
std::vector<Placed> hamlet() {
    std::vector<Placed> out{
        {115, 122, 117, 0},  {116, 138, 117, 0},  {117, 122, 133, 180}, {115, 138, 133, 180},
        {106, 124, 127, 0},  {98, 126, 121, 90},  {102, 126, 130, 0},   {96, 137, 119, 45},
        {30, 141, 124, 0},   {31, 119, 126, 30},  {32, 131, 138, 60},   {30, 129, 112, 0},
    };
    // Trees in a loose ring.
    for (int i = 0; i < 18; ++i) {
        const float a = float(i) * 0.349f + 0.2f;
        const int r = 9 + (i % 3) * 4;
        out.push_back({std::int16_t(i % 6), 130 + int(float(r) * std::cos(a)), 125 + int(float(r) * std::sin(a)),
                       float(i * 37 % 360), 0.9f + 0.1f * float(i % 3)});
    }
    // Two torch posts and a bonfire by the road, burning (the fire module's torches).
    out.push_back({50, 133, 121, 0});
    out.push_back({50, 127, 129, 0});
    out.push_back({52, 134, 128, 0});
    // Fences along the road, west and east of the houses.
    for (int i = 0; i < 4; ++i) {
        out.push_back({81, 116 + 2 * i, 123, 0});
        out.push_back({82, 138 + 2 * i, 127, 0});
    }
    return out;
}

void ground(Sink& out, std::uint32_t world, const Ground& g, std::span<const Placed> objects) {
    const std::string folder = fmt::format("Data/World{}", world);
    out.put(folder + "/TerrainHeight.OZB", tf::height24(g.heights));
    out.put(folder + "/TerrainLight.OZJ", tf::light(g.light));
    out.put(fmt::format("{}/EncTerrain{}.map", folder, world), tf::map_file(g.layer1, g.layer2, g.alpha));
    out.put(fmt::format("{}/EncTerrain{}.att", folder, world), tf::att_file(tf::att_wide_plain(g.attr)));
    std::vector<tf::Obj> records;
    for (const Placed& p : objects) {
        const float z = float(g.heights[cell(p.x, p.y)]);
        records.push_back({p.type, {(float(p.x) + 0.5f) * TILE, (float(p.y) + 0.5f) * TILE, z}, {0, 0, p.turn}, p.scale});
    }
    out.put(fmt::format("{}/EncTerrain{}.obj", folder, world), tf::objects_file(3, records));
    out.put(fmt::format("maps/Terrain{}.att", world), tf::walk_map(g.attr));
    constexpr Rgb TILES[] = {GRASS, {90, 140, 60}, {130, 100, 70}, {120, 95, 70}, {110, 90, 75}, {50, 90, 160},
                             {120, 85, 55}, {110, 110, 110}, {100, 100, 105}, {95, 95, 100}, {120, 115, 110},
                             {90, 90, 90}, {105, 100, 95}, {115, 110, 100}};
    std::uint32_t i = 0;
    for (std::string_view name : worlds::standard_tiles()) {
        out.put(fmt::format("{}/{}.OZJ", folder, name), tf::ozj(speckled(64, TILES[i % std::size(TILES)], i)));
        ++i;
    }
}

// [SECTION] The world map's picture and marks

// Map 0 seen from above, one pixel a tile, rows along the first tile coordinate: grass, the
// crossroads, the wall round the edge and the houses of the hamlet.
tf::Pic map_picture(const Ground& g, std::span<const Placed> objects) {
    tf::Pic p = tf::Pic::solid(256, 256, GRASS.r, GRASS.g, GRASS.b);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y) {
            std::uint8_t* px = p.at(std::uint32_t(y), std::uint32_t(x));  // column y, row x
            const auto shade = std::uint8_t(std::clamp(int(g.light.at(std::uint32_t(x), std::uint32_t(y))[0]) - 120, 0, 135));
            px[1] = std::uint8_t(std::min(255, GRASS.g + shade / 4));
            if (g.layer1[cell(x, y)] == 2) px[0] = 160, px[1] = 125, px[2] = 80;
            if (g.attr[cell(x, y)] >= 2) px[0] = 35, px[1] = 40, px[2] = 30;
        }
    for (const Placed& o : objects) {
        if (o.type < 115 || o.type > 117) continue;  // the houses
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                std::uint8_t* px = p.at(std::uint32_t(o.y + dy), std::uint32_t(o.x + dx));
                px[0] = 150, px[1] = 60, px[2] = 45;
            }
    }
    return p;
}

// The NPC who stands in the test server's world and the roads' gates.
void map_marks(Sink& out, std::uint32_t world) {
    const tf::MapMark marks[] = {
        {1, 128, 121, 0, "Hanzo The Blacksmith"},
        {2, 130, 104, 0, "Gate to Noria"},
        {2, 152, 125, 90, "Gate to Devias"},
        {1, 136, 131, 0, "Elder Mira"},
    };
    out.put(fmt::format("Data/Local/Eng/Minimap/Minimap_World{}_eng.bmd", world), tf::marks_file(marks));
}

// [SECTION] Object models

// What an object type is drawn as, by its file name.
tf::Model object_model(const std::string& file) {
    if (auto m = event_object_model(file)) return *m;
    if (auto m = map_fx_model(file)) return *m;
    const auto has = [&](std::string_view part) { return file.find(part) != std::string::npos; };
    std::vector<tf::Mesh> meshes;
    if (has("Tree")) {
        const Box trunk[] = {{-15, -15, 0, 15, 15, 180}};
        const Box crown[] = {{-90, -90, 160, 90, 90, 330}, {-60, -60, 330, 60, 60, 400}};
        meshes = {boxes(trunk, "sample_wood.jpg"), boxes(crown, "sample_leaves.jpg")};
    } else if (has("House")) {
        const Box walls[] = {{-250, -200, 0, 250, 200, 260}};
        const Box roof[] = {{-280, -230, 260, 280, 230, 300}, {-200, -150, 300, 200, 150, 360}};
        meshes = {boxes(walls, "sample_wall.jpg"), boxes(roof, "sample_roof.jpg")};
    } else if (has("Stone")) {
        const Box s[] = {{-60, -45, 0, 60, 45, 70}, {-30, -25, 70, 35, 30, 100}};
        meshes = {boxes(s, "sample_stone.jpg")};
    } else if (has("Fence")) {
        const Box f[] = {{-100, -6, 0, -88, 6, 90}, {88, -6, 0, 100, 6, 90}, {-100, -4, 55, 100, 4, 75}};
        meshes = {boxes(f, "sample_wood.jpg")};
    } else if (has("Well")) {
        const Box ring[] = {{-70, -70, 0, 70, -50, 60}, {-70, 50, 0, 70, 70, 60}, {-70, -50, 0, -50, 50, 60},
                            {50, -50, 0, 70, 50, 60}};
        const Box roof[] = {{-8, -60, 60, 8, -50, 170}, {-8, 50, 60, 8, 60, 170}, {-40, -75, 170, 40, 75, 185}};
        meshes = {boxes(ring, "sample_stone.jpg"), boxes(roof, "sample_wood.jpg")};
    } else if (has("Sign")) {
        const Box post[] = {{-6, -6, 0, 6, 6, 150}, {-50, -4, 110, 50, 4, 160}};
        meshes = {boxes(post, "sample_wood.jpg")};
    } else if (has("Straw")) {
        const Box bale[] = {{-60, -40, 0, 60, 40, 60}, {-40, -30, 60, 40, 30, 100}};
        meshes = {boxes(bale, "sample_straw.jpg")};
    } else if (has("Carriage")) {
        const Box cart[] = {{-60, -110, 40, 60, 110, 100}, {-70, -60, 0, -60, -20, 40}, {60, -60, 0, 70, -20, 40},
                            {-70, 30, 0, -60, 70, 40},    {60, 30, 0, 70, 70, 40},   {-5, 110, 60, 5, 220, 70}};
        meshes = {boxes(cart, "sample_wood.jpg")};
    } else if (has("FireLight") || has("Bonfire")) {
        const Box post[] = {{-8, -8, 0, 8, 8, 190}, {-16, -16, 180, 16, 16, 196}};
        const Box logs[] = {{-40, -8, 0, 40, 8, 16}, {-8, -40, 8, 8, 40, 24}};
        meshes = {boxes(has("Bonfire") ? std::span<const Box>(logs) : std::span<const Box>(post), "sample_wood.jpg")};
    } else if (has("Object3/Object20")) {
        // Devias' aurora: a tall glowing veil (its first mesh glows) over a dark post.
        const Box veil[] = {{-900, -4, 500, 900, 4, 1500}};
        const Box post[] = {{-10, -10, 0, 10, 10, 500}};
        meshes = {boxes(veil, "sample_aurora.jpg"), boxes(post, "sample_stone.jpg")};
    } else if (has("Object3/Object79")) {
        // Devias' lantern: a post with a glass whose texture number (3) the look makes glow and flicker.
        const Box post[] = {{-8, -8, 0, 8, 8, 150}}, arm[] = {{-8, -30, 140, 8, 8, 150}}, cap[] = {{-14, -44, 186, 14, -16, 192}};
        const Box glass[] = {{-12, -42, 150, 12, -18, 186}};
        meshes = {boxes(post, "sample_wood.jpg"), boxes(arm, "sample_wood.jpg"), boxes(cap, "sample_stone.jpg"),
                  boxes(glass, "sample_lantern.jpg")};
        meshes[3].texture_id = 3;
    } else if (has("Object5/Object04")) {
        // A Lost Tower block: its stones in a picture of the OZT kind, which the fire layer covers.
        const Box block[] = {{-60, -60, 0, 60, 60, 160}};
        meshes = {boxes(block, "sample_block.tga")};
    } else if (has("Object25/Object35")) {
        // Dizizi's statue: a plinth and a figure whose second mesh takes the chrome pass.
        const Box plinth[] = {{-50, -50, 0, 50, 50, 40}}, figure[] = {{-22, -22, 40, 22, 22, 190}, {-34, -10, 120, 34, 10, 140}};
        meshes = {boxes(plinth, "sample_stone.jpg"), boxes(figure, "sample_stone.jpg")};
    } else if (has("Ship")) {
        const Box hull[] = {{-60, -200, 0, 60, 200, 60}};
        const Box mast[] = {{-5, -5, 60, 5, 5, 300}, {-90, -4, 170, 90, 4, 280}};
        meshes = {boxes(hull, "sample_wood.jpg"), boxes(mast, "sample_sail.jpg")};
    } else {
        const Box b[] = {{-70, -70, 0, 70, 70, 120}};
        meshes = {boxes(b, "sample_wood.jpg")};
    }
    return rigged(file, std::move(meshes), 1, 1, 0.0f);
}

// One key to every action: the model stands still.
void hold_still(tf::Model& model) {
    for (tf::Action& a : model.actions) a.keys = 1;
    for (tf::Bone& b : model.bones)
        for (auto& keys : b.keys) keys.resize(std::min<std::size_t>(keys.size(), 1));
}

void object_textures(Sink& out, const std::string& folder) {
    out.put(folder + "/sample_wood.OZJ", tf::ozj(speckled(32, OBJECT, 11)));
    out.put(folder + "/sample_leaves.OZJ", tf::ozj(speckled(32, {40, 110, 45}, 12)));
    out.put(folder + "/sample_wall.OZJ", tf::ozj(speckled(32, {200, 190, 160}, 13)));
    out.put(folder + "/sample_roof.OZJ", tf::ozj(speckled(32, {150, 60, 45}, 14)));
    out.put(folder + "/sample_stone.OZJ", tf::ozj(speckled(32, {130, 130, 135}, 15)));
    out.put(folder + "/sample_sail.OZJ", tf::ozj(speckled(32, {235, 230, 215}, 16)));
    out.put(folder + "/sample_straw.OZJ", tf::ozj(speckled(32, {215, 190, 100}, 17)));
}

void objects_of(Sink& out, std::uint32_t world, std::span<const Placed> placed, std::span<const std::int16_t> more) {
    std::vector<std::int16_t> types(more.begin(), more.end());
    for (const Placed& p : placed) types.push_back(p.type);
    std::ranges::sort(types);
    const auto [first, last] = std::ranges::unique(types);
    types.erase(first, last);
    // A world may borrow another's objects: the textures go beside every model.
    std::set<std::string> folders{fmt::format("Data/Object{}", world)};
    for (std::int16_t t : types)
        if (auto file = worlds::object_file(world, t)) {
            tf::Model model = object_model(*file);
            if (std::ranges::any_of(placed, [&](const Placed& p) { return p.type == t && p.still; })) hold_still(model);
            out.put("Data/" + *file, tf::bmd10(model));
            folders.insert(std::filesystem::path("Data/" + *file).parent_path().string());
        }
    for (const std::string& folder : folders) object_textures(out, folder);
}

// A glowing logo plate in the Logo folder.
void logos(Sink& out) {
    const Box plate[] = {{-100, -4, -25, 100, 4, 25}};
    for (const char* name : {"logo01", "logo02", "Logo03", "Logo04"}) {
        tf::Mesh a = boxes(plate, "sample_logo.jpg");
        tf::Mesh b = a;
        b.texture = "sample_logo_glow.jpg";
        out.put(fmt::format("Data/Logo/{}.bmd", name), tf::bmd10(rigged(name, {a, b}, 1, 1, 0.0f)));
    }
    out.put("Data/Logo/sample_logo.OZJ", tf::ozj(panel(64, 32, {200, 160, 60})));
    out.put("Data/Logo/sample_logo_glow.OZJ", tf::ozj(spot(32)));
    // The title's letters: a gold plate with a darker band, in the high-resolution folder.
    tf::Pic letters = panel(512, 128, {220, 180, 70}, 230);
    for (std::uint32_t y = 56; y < 72; ++y)
        for (std::uint32_t x = 16; x < 496; ++x) letters.at(x, y)[0] = 150, letters.at(x, y)[1] = 110;
    out.put("hd/Logo/kessa-letters.png", tf::png(letters));
}

}  // namespace

void world(Sink& out) {
    const auto placed = hamlet();
    Ground home = rolling(HOME_X, HOME_Y, 60.0f);
    for (int dy = -SHOP_RADIUS; dy <= SHOP_RADIUS; ++dy)
        for (int dx = -SHOP_RADIUS; dx <= SHOP_RADIUS; ++dx) home.attr[cell(SHOP_X + dx, SHOP_Y + dy)] = 1;
    ground(out, 1, home, placed);
    out.put("Data/World1/mini_map.OZT", tf::ozt(map_picture(home, placed)));
    map_marks(out, 1);
    constexpr std::int16_t SHIP = 60;  // the login scene's ships are map 0's
    const std::int16_t ship[] = {SHIP};
    objects_of(out, 1, placed, ship);

    // Noria (map 3): a clearing with trees round its middle.
    std::vector<Placed> noria;
    for (int i = 0; i < 12; ++i)
        noria.push_back({std::int16_t(i % 4), 128 + int(12 * std::cos(float(i) * 0.52f)),
                         128 + int(12 * std::sin(float(i) * 0.52f)), float(i * 30)});
    const auto info = worlds::record_of(3);
    const std::uint32_t n = info ? worlds::folder_of(*info) : 4;
    ground(out, n, rolling(128, 128, 90.0f), noria);
    objects_of(out, n, noria, {});

    // Devias (map 2): snowy ground with an aurora object a little north of the middle and a
    // burning pyre beside the middle, shown with VORN_MAP=2.
    const std::vector<Placed> devias{{19, 128, 134, 20}, {0, 122, 124, 0}, {1, 134, 122, 0}, {30, 131, 127, 0}};
    const auto d = worlds::record_of(2);
    const std::uint32_t dn = d ? worlds::folder_of(*d) : 3;
    Ground snow = rolling(128, 128, 50.0f);
    snow.light = tf::Pic::solid(256, 256, 170, 180, 200);  // a dim winter light
    ground(out, dn, snow, devias);
    objects_of(out, dn, devias, {});
    tf::Pic veil = tf::Pic::solid(64, 64, 0, 0, 0);
    for (std::uint32_t y = 0; y < 64; ++y)
        for (std::uint32_t x = 0; x < 64; ++x) {
            const float k = float(y) / 63.0f;  // green at the foot, violet at the top
            std::uint8_t* px = veil.at(x, y);
            px[0] = std::uint8_t(40 + 80 * k), px[1] = std::uint8_t(160 - 120 * k), px[2] = std::uint8_t(90 + 100 * k);
        }
    out.put(fmt::format("Data/Object{}/sample_aurora.OZJ", dn), tf::ozj(veil));
    logos(out);
}

// Devias' folder keeps the doors that swing, the roofs that fade over its indoor floor and
// the benches the hero sits on: east of the start a roofed floor of indoor tiles with a door
// on its north side, and a bench to the west; all still, as the map build batches them. A fire
// pot beside the bench flickers, so the bench is relit as the flame rises and falls, and a
// lantern west of the house glows and flickers through its look. South
// of the start a patch of the second grass tile grows blades (the only cells of that tile),
// and north-west of it the sled dog plays its loop, now and then its other action.
constexpr std::uint32_t DEVIAS_FOLDER = 3;
constexpr std::int16_t DEVIAS_ROOF = 81, DEVIAS_DOOR = 20, DEVIAS_BENCH = 22, DEVIAS_SLED_DOG = 103, DEVIAS_FIRE_POT = 66,
                         DEVIAS_LANTERN = 78;
constexpr std::uint8_t DEVIAS_INDOOR = 10, DEVIAS_MEADOW = 1;

// Grass blades: green strokes on a clear ground, their tips paler.
tf::Pic blades() {
    tf::Pic p = tf::Pic::solid(32, 16, 0, 0, 0, 0);
    for (std::uint32_t x = 1; x < 32; x += 4)
        for (std::uint32_t y = 2 + x % 3; y < 16; ++y) {
            std::uint8_t* px = p.at(x, y);
            px[0] = std::uint8_t(60 + 4 * (16 - y)), px[1] = std::uint8_t(130 + 4 * (16 - y)), px[2] = 50, px[3] = 255;
        }
    return p;
}

void devias_house(Ground& g, std::vector<Placed>& objects, int x, int y) {
    std::ranges::replace(g.layer1, DEVIAS_MEADOW, std::uint8_t{0});
    for (int dy = 4; dy <= 6; ++dy)
        for (int dx = -2; dx <= 2; ++dx) g.layer1[cell(std::clamp(x + dx, 3, 250), std::clamp(y + dy, 3, 250))] = DEVIAS_MEADOW;
    const int hx = std::clamp(x + 5, 4, 251), hy = std::clamp(y, 4, 251);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) g.layer1[cell(hx + dx, hy + dy)] = DEVIAS_INDOOR;
    objects.push_back({DEVIAS_ROOF, hx, hy, 0, 1, true});
    objects.push_back({DEVIAS_DOOR, hx, hy - 2, 0, 1, true});
    objects.push_back({DEVIAS_BENCH, std::clamp(x - 4, 3, 252), hy, 0, 1, true});
    objects.push_back({DEVIAS_FIRE_POT, std::clamp(x - 4, 3, 252), std::clamp(hy + 2, 3, 252), 0, 1, true});
    objects.push_back({DEVIAS_SLED_DOG, std::clamp(x - 3, 3, 252), std::clamp(y - 3, 3, 252)});
    objects.push_back({DEVIAS_LANTERN, std::clamp(hx - 2, 3, 252), std::clamp(hy + 2, 3, 252), 0, 1, true});
}

// Revavo's water and Dizizi's glazed sea floor show the caustic frames Object8/wt00 to wt31:
// light ripples whose bright bands move a little with each frame.
void caustic_frames(Sink& out) {
    for (std::uint32_t i = 0; i < 32; ++i) {
        tf::Pic p = tf::Pic::solid(32, 32, 0, 0, 0);
        for (std::uint32_t y = 0; y < 32; ++y)
            for (std::uint32_t x = 0; x < 32; ++x) {
                const float wave = std::sin(float(x + y) * 0.4f + float(i) * 0.196f) * std::sin(float(x) * 0.3f - float(i) * 0.1f);
                const auto v = std::uint8_t(std::clamp(60.0f + 190.0f * wave * wave, 0.0f, 255.0f));
                std::uint8_t* px = p.at(x, y);
                px[0] = std::uint8_t(v * 3 / 4), px[1] = v, px[2] = v;
            }
        out.put(fmt::format("Data/Object8/wt{:02}.OZJ", i), tf::ozj(p));
    }
}

// Revavo (map 7) lays its water over the ground as the second layer of tile 5: a pool three to
// seven tiles east of the start, its edge blended into the ground.
constexpr std::uint16_t REVAVO = 7;
constexpr std::uint8_t WATER_TILE = 5;
void revavo_pool(Ground& g, int x, int y) {
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = 2; dx <= 8; ++dx) {
            const int cx = std::clamp(x + dx, 2, 253), cy = std::clamp(y + dy, 2, 253);
            const bool rim = dx == 2 || dx == 8 || std::abs(dy) == 3;
            g.layer2[cell(cx, cy)] = WATER_TILE;
            g.alpha[cell(cx, cy)] = rim ? 0 : 220;
        }
}

// Lost Tower's folder draws its fire layer behind the still blocks of type 3 whose pictures are
// of the OZT kind, so it glows through their clear cracks: one stands three tiles east of the
// start.
constexpr std::uint32_t LOST_TOWER_FOLDER = 5;
constexpr std::int16_t LOST_TOWER_BLOCK = 3;

// Dizizi's folder glazes the still objects that stand on its sea floor; its statue (type 34)
// also takes the chrome pass.
constexpr std::uint32_t DIZIZI_FOLDER = 25;
constexpr std::int16_t DIZIZI_STATUE = 34;

std::expected<std::uint32_t, std::string> small_world(Sink& out, std::uint16_t map, std::uint8_t x, std::uint8_t y) {
    const auto info = worlds::record_of(map);
    if (!info) return std::unexpected(fmt::format("map {} has no world record: the client cannot draw it", map));
    const std::uint32_t n = worlds::folder_of(*info);
    Ground g = rolling(x, y, flat_map(map) ? 0.0f : 40.0f);
    const int safe = flat_map(map) ? -1 : SAFE_RADIUS;
    for (int dy = -safe; dy <= safe; ++dy)
        for (int dx = -safe; dx <= safe; ++dx)
            if (const int cx = x + dx, cy = y + dy; cx >= 2 && cy >= 2 && cx <= 253 && cy <= 253) g.attr[cell(cx, cy)] = 1;
    // A few trees and stones a little off the start, all of the map's first object types.
    std::vector<Placed> objects;
    for (int i = 0; i < 6; ++i)
        objects.push_back({std::int16_t(i % 3), std::clamp(x + int(9 * std::cos(float(i) * 1.05f)), 3, 252),
                           std::clamp(y + int(9 * std::sin(float(i) * 1.05f)), 3, 252), float(i * 60)});
    if (n == DIZIZI_FOLDER) {
        for (Placed& p : objects) p.still = true;
        objects.push_back({DIZIZI_STATUE, std::clamp(x - 3, 3, 252), std::clamp(y + 3, 3, 252), 0, 1, true});
    }
    for (const MapFxObject& o : map_fx_objects(n, x, y)) objects.push_back({o.type, o.x, o.y, o.turn});
    for (const ExtraObject& e : extra_objects(map)) objects.push_back({e.type, e.x, e.y, e.turn, e.scale});
    if (n == DEVIAS_FOLDER) {
        devias_house(g, objects, x, y);
        out.put(fmt::format("Data/World{}/TileGrass02.OZT", n), tf::ozt(blades()));
        out.put(fmt::format("Data/Object{}/sample_lantern.OZJ", n), tf::ozj(tf::Pic::solid(16, 16, 150, 100, 40)));
    }
    if (n == LOST_TOWER_FOLDER) {
        objects.push_back({LOST_TOWER_BLOCK, std::clamp(x + 3, 3, 252), y, 0, 1, true});
        tf::Pic stones = speckled(32, {120, 110, 100}, 18);  // the cracks between them are clear
        for (std::uint32_t y = 0; y < 32; ++y)
            for (std::uint32_t x = 0; x < 32; ++x)
                if (y % 11 == 5 || (x + 8 * (y / 11)) % 13 == 3) stones.at(x, y)[3] = 0;
        out.put(fmt::format("Data/Object{}/sample_block.OZT", n), tf::ozt(stones));
    }
    if (map == REVAVO) revavo_pool(g, x, y);
    if (map == REVAVO || n == DIZIZI_FOLDER) caustic_frames(out);
    ground(out, n, g, objects);
    objects_of(out, n, objects, {});
    return n;
}

}  // namespace sample::internal
