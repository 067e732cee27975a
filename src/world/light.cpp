// Frame lights on the ground and on the map objects: lamps, per-cell additions, ground light
// passes, object passes, relit batches and the fog exemption of glowing materials. The passes
// are refilled in place from buffers kept between frames, so a changing light allocates nothing
// once the buffers have grown.
#include "world/light.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "vorn/files.hpp"
#include "world/ground.hpp"
#include "vocab/world/world.hpp"

namespace world {

namespace {

using engine::ecs::Entity;
using engine::render::AlphaMode;
using engine::render::Mesh;
using engine::render::StandardMaterial;
using engine::render::Transform;

constexpr float LAMP_REACH = 2400;       // lamps and relit batches farther from the hero rest
constexpr float EASE_FROM = 0.3f;
// Tested as a bit mask against a tile's attribute: a tile with this bit set gets no light pass.
constexpr std::uint8_t NO_GROUND = 0x08;
constexpr std::uint8_t NO_OVERLAY = 255;
constexpr std::uint8_t WATER = 5;
// A tile reaches to the next row and column, so the last one uses corners up to 252. Its largest
// corner index is 251 * 256 + 251 + 257 = 64,764, which stays inside planes of 65,536 cells.
constexpr std::size_t LAST_TILE = 251;
constexpr float PASS_BIAS = 3.0f;
// One step of an 8-bit colour channel. Changes no larger than this are not worth a triangle.
constexpr float STEP = 1.0f / 255.0f;

bool raw_light() {
    // The static is set on the first call, so changing the variable while the program runs has no
    // effect.
    static const bool raw = env::present("VORN_RAW_LIGHT");
    return raw;
}

float env_float(std::string_view name, float fallback) {
    const auto text = env::text(name);
    if (!text) return fallback;
    char* end = nullptr;
    const float v = std::strtof(text->c_str(), &end);
    // The whole text must be a finite number: "1.5" is taken, while "1.5x", "inf" and an empty
    // text give the fallback.
    return end != text->c_str() && *end == '\0' && std::isfinite(v) ? v : fallback;
}

struct Float {
    float lift = 1, jitter = 0;
};
Float pass_float() {
    static const Float f{env_float("VORN_PASS_LIFT", 1.0f), env_float("VORN_PASS_JITTER", 0.0f)};
    return f;
}

// A float as a 32-bit unsigned integer, negative (and NaN) giving 0.
std::uint32_t to_u32(float v) {
    // Written as a negated comparison so that NaN, which fails every comparison, also ends here.
    if (!(v > 0)) return 0;
    // The constant rounds to 2^32 as a float, so whatever passes this line fits. Converting a
    // larger float to an integer would be undefined behaviour.
    if (v >= 4294967295.0f) return 0xFFFFFFFFu;
    return std::uint32_t(v);
}

// A float truncated to an int that stays well inside the grid's neighbourhood.
int clamp_trunc(float v) { return int(std::clamp(std::trunc(v), -100000.0f, 100000.0f)); }

std::optional<glm::vec3> hero_at(const HeroQuery& hero) {
    const Transform* t = hero.try_single();
    if (!t) return std::nullopt;
    return t->translation;
}

// Vertices in lists that stay in step, three per triangle and without indices. Clearing keeps the
// capacity, which is what lets a refill go without allocating.
struct Batch {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colours;
    void clear() {
        positions.clear();
        uvs.clear();
        colours.clear();
    }
    bool empty() const { return positions.empty(); }
};

// Puts a batch into a pass mesh in place: an empty batch is one degenerate triangle; `far`
// adds three invisible vertices far below (the blended ground layers carry them).
void fill(Mesh& mesh, const Batch& b, bool far) {
    // The three vertices share one point and cover no pixels. The mesh thus stays valid and its
    // entity can wait for the next light instead of being despawned.
    if (b.empty()) {
        mesh.positions.assign(3, glm::vec3(0.0f));
        mesh.normals.assign(3, glm::vec3(0, 0, 1));
        mesh.uv0.assign(3, glm::vec2(0.0f));
        mesh.colors.clear();
        mesh.indices.reset();
        return;
    }
    // Copies rather than moves, so both the mesh and the batch keep their buffers for the next
    // refill.
    mesh.positions.assign(b.positions.begin(), b.positions.end());
    mesh.uv0.assign(b.uvs.begin(), b.uvs.end());
    mesh.colors.assign(b.colours.begin(), b.colours.end());
    mesh.normals.clear();
    mesh.indices.reset();
    if (far)
        for (int i = 0; i < 3; ++i) {
            mesh.positions.emplace_back(0.0f, 0.0f, -500'000.0f);
            mesh.uv0.emplace_back(0.0f);
            mesh.colors.emplace_back(0.0f);
        }
}

}  // namespace

// [SECTION] Pure steps

std::uint32_t flicker_seed(float t_ms) { return to_u32(std::trunc(t_ms / 40.0f)) * 0x9E3779B9u ^ 0x2545F491u; }

// A xorshift of the seed mixed with the lamp's index, so lamps differ within one time step while a
// lamp repeats its value until the seed changes. The result is a multiple of 0.0001 from 0 to
// 0.9999.
float flicker_random(std::uint32_t seed, std::size_t i) {
    std::uint32_t x = seed ^ std::uint32_t(i);
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return float(x % 10000) / 10000.0f;
}

// A live lamp gives its full value, never below 0. Another lamp gives only its distance from its
// mean, which may be negative and then darkens. With kind 1, p3 = 1 and p2 = 0.2, a live lamp
// swings between 0.8 and 1.2, another between -0.2 and 0.2. A steady lamp of kind 0 that is not
// live gives 0, and so does an unknown kind.
float lamp_factor(const Lamp& l, float t, float r) {
    float v = 0, mean = 0;
    switch (l.kind) {
    case 0:
        v = l.p1;
        mean = l.p1;
        break;
    case 1:
        v = l.p3 + l.p2 * std::sin(l.p1 * (t + l.az * l.p4));
        mean = l.p3;
        break;
    case 2:
        v = l.p1 + r * (l.p2 - l.p1);
        mean = (l.p1 + l.p2) / 2;
        break;
    case 3:
        // The lamp is on while r is below 1 / p1, and the same r then slides it from p2 to p3.
        // With p1 = 4, r = 0.1 gives p2 + 0.4 * (p3 - p2), and r = 0.3 gives 0. For p1 of 1 or
        // more the mean is therefore the middle value times the chance 1 / p1.
        v = r * l.p1 < 1 ? l.p2 + l.p1 * r * (l.p3 - l.p2) : 0.0f;
        mean = l.p1 != 0 ? (l.p2 + l.p3) / 2 / l.p1 : 0.0f;  // a zero chance would divide by zero
        break;
    default: break;
    }
    return l.live ? std::max(v, 0.0f) : v - mean;
}

// Additions up to 0.3, negative ones included, pass unchanged. Above that the curve leaves with
// the same slope and bends towards 0.6 without passing it: 0.6 becomes 0.3 + 0.3 * (1 - 1/e),
// about 0.49. Overlapping lights thus keep some shading instead of flattening to white.
float ease_light(float a, bool raw) {
    if (raw || a <= EASE_FROM) return a;
    return EASE_FROM + EASE_FROM * (1.0f - std::exp((a - EASE_FROM) / -EASE_FROM));
}

namespace {

// The additions into a dense grid, with the cells touched in the order first reached.
void add_dense(std::vector<glm::vec3>& adds, std::vector<std::uint8_t>& lit, std::vector<std::uint32_t>& cells,
               std::span<const FrameLight> lights) {
    for (const FrameLight& l : lights) {
        // World units to cells: a cell is 100 units wide, while the range is already counted in
        // cells.
        const float px = l.x / 100.0f, py = l.y / 100.0f;
        if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(l.range) || !(l.range > 0)) continue;
        const int n = clamp_trunc(l.range);
        // The box is clipped to the 256 x 256 grid. A light far outside gives a first row or
        // column beyond the last, and the loops do not run.
        const int r0 = std::max(clamp_trunc(py) - n, 0), r1 = std::min(clamp_trunc(py) + n, 255);
        const int c0 = std::max(clamp_trunc(px) - n, 0), c1 = std::min(clamp_trunc(px) + n, 255);
        const float inv = 1.0f / l.range;
        for (int i = r0; i <= r1; ++i) {
            const float dy = float(i) - py;
            for (int j = c0; j <= c1; ++j) {
                const float dx = float(j) - px;
                const float d = std::sqrt(dy * dy + dx * dx);
                if (!(d < l.range)) continue;
                const auto k = std::uint32_t(i * 256 + j);
                // Linear falloff: at range 4 a cell at distance 1 gets 0.75 of the colour, and one
                // at distance 4 gets nothing. Lights add up, and a negative colour takes light
                // away.
                adds[k] += l.colour * ((l.range - d) * inv);
                // A separate flag is needed because additions of opposite sign can sum to zero, so
                // the sum cannot tell whether a cell is already listed.
                if (!lit[k]) {
                    lit[k] = 1;
                    cells.push_back(k);
                }
            }
        }
    }
}

}  // namespace

// Works on buffers of its own and replaces what the map held before. The dense grid takes the
// sums, and only the touched cells are copied out, with k split back into column k % 256 and row k
// / 256.
void add_frame_lights(LightAdds& adds, std::span<const FrameLight> lights) {
    std::vector<glm::vec3> dense(65536, glm::vec3(0.0f));
    std::vector<std::uint8_t> lit(65536, 0);
    std::vector<std::uint32_t> cells;
    add_dense(dense, lit, cells, lights);
    adds.clear();
    for (std::uint32_t k : cells) adds[Cell{std::int32_t(k % 256), std::int32_t(k / 256)}] = dense[k];
}

// The tests run from special to general: 24107 and 24108 must come before the 24000 line, which
// would otherwise swallow them. Type 16500 is tinted warm, 8500 blue, and 500 is left as it is.
glm::vec3 type_factor_of(std::int16_t t) {
    if (t == 24107) return {1.12f, 1.18f, 1.26f};
    if (t == 24108) return {0.68f, 0.66f, 0.62f};
    if (t >= 24000) return glm::vec3(1.0f);
    if (t >= 16000) return {1.06f, 1.0f, 0.9f};
    if (t >= 8000) return {0.72f, 0.9f, 1.3f};
    return glm::vec3(1.0f);
}

// [SECTION] Lamps

void lamps(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<Map> map,
           std::optional<engine::ecs::Res<menu::Menu>> menu, HeroQuery hero,
           engine::ecs::ResMut<TerrainLights> lights, engine::ecs::Local<bool> told) {
    const auto h = hero_at(hero);
    if (!h) return;
    // Without a menu resource the enhanced lights count as switched on.
    const bool enhanced = menu ? (*menu)->enhanced_effects : true;
    const float t = time->elapsed_secs() * 1000.0f;
    // The seed moves on every 40 ms: times from 80 to just under 120 ms share step 2, so a random
    // lamp holds its value in between whatever the frame rate.
    const std::uint32_t seed = flicker_seed(t);
    // The list is reached without marking the resource changed. The mark is set further down, and
    // only if a lamp was added.
    auto& out = lights.bypass_change_detection().lights;
    std::size_t added = 0, live = 0;
    const std::vector<Lamp>& list = map->lamps;
    // The index counts through the whole list, near or far, so a lamp's random values do not jump
    // when another lamp comes into reach.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Lamp& l = list[i];
        if (std::hypot(l.x - h->x, l.y - h->y) > LAMP_REACH) continue;
        if (l.live && !enhanced) continue;
        const float f = lamp_factor(l, t, flicker_random(seed, i));
        out.push_back(FrameLight{l.x, l.y, l.colour * f, l.radius});
        ++added;
        live += l.live;
    }
    if (added > 0) lights.set_changed();
    if (live > 0 && !*told) {
        engine::log::info("world: {} enhanced object lights on the ground (the aurora's violet)", live);
        *told = true;
    }
}

// [SECTION] Ground light

struct GroundScratch {
    // The grids are indexed by row * 256 + column. Between frames they are zero except at the
    // entries named in cells and tiles, which is why every write to a grid must also list its
    // index.
    std::vector<glm::vec3> adds = std::vector<glm::vec3>(65536, glm::vec3(0.0f));
    std::vector<std::uint8_t> lit = std::vector<std::uint8_t>(65536, 0);
    std::vector<std::uint32_t> cells;
    std::vector<std::uint8_t> marked = std::vector<std::uint8_t>(65536, 0);
    std::vector<std::uint32_t> tiles;
    std::array<Batch, 256> bright;
    // One batch serves all tiles, since darkening multiplies what is already drawn and needs no
    // texture.
    Batch dark;
    // The tile textures of the map they were loaded for.
    std::optional<std::pair<std::uint16_t, std::uint32_t>> textures_of;
    TileTextures textures;

    // Clears only what the last lights touched instead of 65,536 entries per grid. It must run
    // before new lights are added, because cells and tiles are the only record of what to clear.
    void reset_cells() {
        for (std::uint32_t k : cells) {
            adds[k] = glm::vec3(0.0f);
            lit[k] = 0;
        }
        cells.clear();
        for (std::uint32_t k : tiles) marked[k] = 0;
        tiles.clear();
    }
};
// Constructor and destructor stand below the struct because unique_ptr needs the complete type to
// delete it.
GroundScratchBox::GroundScratchBox() : s(std::make_unique<GroundScratch>()) {}
GroundScratchBox::~GroundScratchBox() = default;

namespace {

// The tiles that share a corner with a lit cell, each once.
void affected_tiles(GroundScratch& g) {
    for (std::uint32_t k : g.cells) {
        const int j = int(k % 256), i = int(k / 256);
        // A cell value sits on a grid corner and shows in the four tiles that meet there. Cell
        // 5130 (column 10, row 20) marks tiles 5130, 5129, 4874 and 4873.
        for (auto [c, r] : {std::pair{j, i}, {j - 1, i}, {j, i - 1}, {j - 1, i - 1}}) {
            if (c < 0 || r < 0 || c > int(LAST_TILE) || r > int(LAST_TILE)) continue;
            const auto t = std::uint32_t(r * 256 + c);
            if (g.marked[t]) continue;
            g.marked[t] = 1;
            g.tiles.push_back(t);
        }
    }
}

// The later steps index these planes without further checks. The attribute plane is left out
// because it may be shorter and is tested where it is read.
bool full_planes(const vorn::Terrain& t) {
    return t.height.size() >= vorn::CELLS && t.light.size() >= vorn::CELLS && t.alpha.size() >= vorn::CELLS &&
           t.layer1.size() >= vorn::CELLS && t.layer2.size() >= vorn::CELLS;
}

// The corners of one tile, counter-clockwise from its own: where they stand (relative to the
// hero) and how the frame light brightens and darkens each.
struct TileCorners {
    // Column and row of each corner, and its index in the terrain planes.
    std::uint32_t cx[4], cy[4], m[4];
    glm::vec3 pos[4], bright[4], dark[4];
    bool brightens = false, darkens = false;
};

// The two triangles of a tile over its corners.
constexpr std::size_t ORDER[6] = {0, 1, 2, 0, 2, 3};

// The corners of tile k; `u` seeds the jitter that keeps the passes off the ground.
TileCorners tile_corners(const GroundScratch& g, const vorn::Terrain& t, std::uint32_t k, glm::vec3 hero,
                         std::uint32_t u, bool raw, Float lift) {
    const std::uint32_t c = k % 256, r = k / 256;
    // Tile 5130 gets the corners 5130, 5131, 5387 and 5386, in the order that ORDER turns into two
    // triangles.
    TileCorners tc{{c, c + 1, c + 1, c}, {r, r, r + 1, r + 1}, {k, k + 1, k + 257, k + 256}, {}, {}, {}};
    for (int i = 0; i < 4; ++i) {
        // The hash depends on the corner and u but not on the tile, so neighbouring tiles give a
        // shared corner the same height and no crack opens. q runs from -1 to 1 in steps of 0.001
        // and has no effect while the jitter is 0.
        const std::uint32_t hash = ((tc.cx[i] * 73856093u) ^ (tc.cy[i] * 19349663u) ^ (u * 83492791u)) >> 8;
        const float q = float(hash % 2001) / 1000.0f - 1.0f;
        // Positions are kept relative to the hero, whose place the pass entity takes. The numbers
        // stay small, and the sum of both is the world position.
        tc.pos[i] = {100.0f * float(tc.cx[i]) - hero.x, 100.0f * float(tc.cy[i]) - hero.y,
                     t.height[tc.m[i]] + lift.lift + lift.jitter * q - hero.z};
        const glm::vec3 base = t.light[tc.m[i]];
        const glm::vec3 add = g.lit[tc.m[i]] ? g.adds[tc.m[i]] : glm::vec3(0.0f);
        for (int ch = 0; ch < 3; ++ch) {
            const float l1 = std::min(base[ch], 1.0f);
            const float s = std::clamp(base[ch] + ease_light(add[ch], raw), 0.0f, 1.0f);
            // The ground shows texture times l1. Adding texture times (s - l1), or multiplying by
            // s / l1, brings it to texture times s. With base 0.5, an addition of 0.2 gives bright
            // 0.2 and dark 1, while -0.2 gives bright 0 and dark 0.6. The floor of 0.004 keeps a
            // black corner from dividing by zero.
            tc.bright[i][ch] = std::max(s - l1, 0.0f);
            tc.dark[i][ch] = std::min(s / std::max(l1, 0.004f), 1.0f);
            // One corner with one changed channel is enough for the whole tile to be drawn.
            // Different channels can set both flags.
            tc.brightens = tc.brightens || tc.bright[i][ch] > STEP;
            tc.darkens = tc.darkens || tc.dark[i][ch] < 254.0f / 255.0f;
        }
    }
    return tc;
}

// The brightening of tile k into the batch of each ground layer that shows there, weighed by
// the blend alpha; Revavo's water overlay is left alone.
void add_bright(GroundScratch& g, const Map& map, std::uint32_t k, const TileCorners& tc) {
    const vorn::Terrain& t = map.terrain;
    const std::uint8_t a[4] = {t.alpha[tc.m[0]], t.alpha[tc.m[1]], t.alpha[tc.m[2]], t.alpha[tc.m[3]]};
    // The AND is 255 only if every corner is fully covered, so the lower layer is hidden. The OR
    // is 0 only if no corner shows the upper layer.
    const bool covered = (a[0] & a[1] & a[2] & a[3]) == 255;
    const bool bare = (a[0] | a[1] | a[2] | a[3]) == 0;
    const auto add_layer = [&](std::uint8_t tile, bool layer2) {
        const auto& tex = g.textures[tile];
        if (!tex || tex->width == 0) return;
        if (layer2 && tile == WATER && map.info.map == worlds::MAP_REVAVO) return;
        // A texture pixel keeps its size whatever the texture's width: 64 pixels fill one tile,
        // and a 256-pixel texture spans four. Using grid coordinates below lets the pattern run on
        // across tile borders.
        const float s = 64.0f / float(tex->width);
        Batch& b = g.bright[tile];
        for (std::size_t i : ORDER) {
            // The two weights sum to 1: alpha 51 gives the upper layer 0.2 and the lower 0.8 of
            // the brightening.
            const float w = layer2 ? a[i] / 255.0f : 1.0f - a[i] / 255.0f;
            b.positions.push_back(tc.pos[i]);
            b.uvs.emplace_back(s * float(tc.cx[i]), s * float(tc.cy[i]));
            b.colours.emplace_back(tc.bright[i] * w, 1.0f);
        }
    };
    if (!covered) add_layer(t.layer1[k], false);
    if (!bare && t.layer2[k] != NO_OVERLAY) add_layer(t.layer2[k], true);
}

// Fills the brightening batches (per tile texture) and the darkening batch of the affected
// tiles; positions are relative to the hero.
void pass_batches(GroundScratch& g, const Map& map, glm::vec3 hero) {
    // The batches are emptied before the early return, so a map without ground also empties the
    // passes drawn earlier.
    for (Batch& b : g.bright) b.clear();
    g.dark.clear();
    const vorn::Terrain& t = map.terrain;
    if (!map.info.ground || !full_planes(t)) return;
    const bool raw = raw_light();
    const Float lift = pass_float();
    const std::uint32_t u = to_u32(7.0f * hero.x + 13.0f * hero.y);
    for (std::uint32_t k : g.tiles) {
        // A tile beyond the end of the attribute plane counts as drawable.
        if (k < t.attr.size() && (t.attr[k] & NO_GROUND)) continue;
        const TileCorners tc = tile_corners(g, t, k, hero, u, raw, lift);
        if (tc.brightens) add_bright(g, map, k, tc);
        if (tc.darkens)
            for (std::size_t i : ORDER) {
                g.dark.positions.push_back(tc.pos[i]);
                g.dark.uvs.emplace_back(0.0f);
                g.dark.colours.emplace_back(tc.dark[i], 1.0f);
            }
    }
}

StandardMaterial pass_material(std::optional<assets::ImageHandle> texture, AlphaMode mode) {
    StandardMaterial m;
    m.base_color = engine::render::WHITE;
    m.base_color_texture = texture;
    // The vertex colours already hold the finished light difference, so scene lighting must not be
    // applied again.
    m.unlit = true;
    m.alpha_mode = mode;
    m.depth_bias = PASS_BIAS;
    return m;
}

}  // namespace

namespace {

// The frame's lights become the dense additions and the map's per-cell additions; the
// applied list is kept to notice the next change.
void take_frame_lights(GroundScratch& g, Map& m, LightPass& pass, std::vector<FrameLight>& frame) {
    // The order matters: reset first, then sum, then copy to the map. The map receives the full
    // sums, and easing is applied later, for the ground alone.
    g.reset_cells();
    add_dense(g.adds, g.lit, g.cells, frame);
    m.light_adds.clear();
    for (std::uint32_t k : g.cells) m.light_adds[Cell{std::int32_t(k % 256), std::int32_t(k / 256)}] = g.adds[k];
    if (!pass.told_sum) {
        engine::log::info("world: frame lights light models at their full sum, the ground eased past {} "
                          "(VORN_RAW_LIGHT: both full)",
                          EASE_FROM);
        pass.told_sum = true;
    }
    // The copy is taken before the list is emptied for the next frame. light_ground compares
    // against it to skip unchanged lights.
    pass.lights.assign(frame.begin(), frame.end());
    frame.clear();
    if (!pass.told_float) {
        const Float f = pass_float();
        engine::log::info("world: light passes float {} over the ground (jitter {}, VORN_PASS_LIFT / VORN_PASS_JITTER)",
                          f.lift, f.jitter);
        pass.told_float = true;
    }
}

// The tile textures, loaded once per map.
void load_tile_textures(GroundScratch& g, const Map& m, assets::Loader& loader) {
    const auto key = std::pair{m.info.map, m.info.world};
    // An unset key equals no map, so the first map with ground always loads. On a map without
    // ground the old textures and key stay.
    if (!m.info.ground || g.textures_of == key) return;
    g.textures = tile_textures(m.info.tiles, vorn::data_dir() / fmt::format("World{}", worlds::folder_of(m.info)),
                               vorn::data_dir() / fmt::format("World{}", m.info.world), loader);
    g.textures_of = key;
}

// Where a ground pass goes: the map, the hero it follows, and how to spawn one.
struct PassSink {
    engine::ecs::Commands& commands;
    assets::Loader& loader;
    GroundPasses::Transforms& transforms;
    Entity root;
    glm::vec3 hero;
};

// Refills a pass mesh in place and moves it to the hero; the first time, spawns it with the
// material `material()` makes.
template <class MakeMaterial>
void put_pass(PassSink& sink, const Batch& batch, std::optional<PassMesh>& slot, MakeMaterial&& material) {
    // A filled slot means the entity exists: its vertices are replaced and `material` is not
    // called. A mesh or transform that cannot be found is passed over.
    if (slot) {
        if (Mesh* mesh = sink.loader.meshes.try_get_mut(slot->mesh)) fill(*mesh, batch, true);
        if (auto t = sink.transforms.try_get(slot->entity)) **t = Transform::from_translation(sink.hero);
        return;
    }
    Mesh mesh;
    fill(mesh, batch, true);
    const auto handle = sink.loader.meshes.add(std::move(mesh));
    // With culling off, visibility does not depend on bounds taken from vertices that have since
    // been replaced.
    const auto e = sink.commands
                       .spawn(engine::render::Mesh3d{handle}, engine::render::MeshMaterial3d{material()},
                              Transform::from_translation(sink.hero), engine::render::Visibility::Inherited,
                              engine::render::NoFrustumCulling{}, engine::ecs::ChildOf{sink.root}, MapPart{}, LitPass{})
                       .id();
    slot = PassMesh{e, handle};
}

// One additive pass per tile texture that brightens now or did before; the water's material
// is kept so that it flows with the water.
void put_bright_passes(PassSink& sink, GroundScratch& g, LightPass& pass) {
    for (std::size_t t = 0; t < g.bright.size(); ++t) {
        const auto tile = std::uint8_t(t);
        auto it = pass.brighten.find(tile);
        // An empty batch is skipped only if the tile never had a pass. An existing pass must be
        // refilled even with nothing, or its last light would stay on the ground.
        if (g.bright[t].empty() && it == pass.brighten.end()) continue;
        std::optional<PassMesh> slot;
        if (it != pass.brighten.end()) slot = it->second;
        put_pass(sink, g.bright[t], slot, [&] {
            const auto& tex = g.textures[t];
            const auto mat = sink.loader.materials.add(
                pass_material(tex ? std::optional(tex->image) : std::nullopt, AlphaMode::Add));
            if (tile == WATER) pass.water_pass = mat;
            return mat;
        });
        if (it == pass.brighten.end()) pass.brighten.emplace(tile, *slot);
    }
}

}  // namespace

void light_ground(engine::ecs::Commands commands, assets::Loader loader, engine::ecs::ResMut<Map> map,
                  engine::ecs::ResMut<TerrainLights> lights, GroundPasses passes, HeroQuery hero,
                  engine::ecs::Local<GroundScratchBox> scratch) {
    const auto h = hero_at(hero);
    if (!h) return;
    auto& frame = lights.bypass_change_detection().lights;
    if (!passes.pass) {
        frame.clear();
        return;
    }
    LightPass& pass = passes.pass->bypass_change_detection();
    // Equal lists in equal order mean the passes still hold. They also stay right while the hero
    // walks, since entity and vertices were placed together and keep their world positions.
    if (frame == pass.lights) {
        frame.clear();
        return;
    }
    GroundScratch& g = *scratch->s;
    Map& m = *map;  // marks the map changed: its additions are rebuilt
    take_frame_lights(g, m, pass, frame);
    // Each step feeds the next: the lit cells give the tiles, and the texture widths must be
    // loaded before the batches compute their uvs.
    affected_tiles(g);
    load_tile_textures(g, m, loader);
    pass_batches(g, m, *h);

    PassSink sink{commands, loader, passes.transforms, m.root, *h};
    put_bright_passes(sink, g, pass);
    // The darkening pass is spawned when first needed and from then on refilled even when empty,
    // so that old shade goes away.
    if (!g.dark.empty() || pass.darken)
        put_pass(sink, g.dark, pass.darken,
                 [&] { return loader.materials.add(pass_material(std::nullopt, AlphaMode::Multiply)); });
}

// [SECTION] Object light

struct ObjectScratch {
    std::vector<std::uint32_t> candidates;
    std::unordered_map<std::string, Batch> batches;  // by texture path
};
ObjectScratchBox::ObjectScratchBox() : s(std::make_unique<ObjectScratch>()) {}
ObjectScratchBox::~ObjectScratchBox() = default;

namespace {

// The pass vertices of one object that gains `gain` over its base colour.
void object_vertices(ObjectScratch& g, const StaticObj& o, const std::vector<TypeMesh>& meshes, glm::vec3 base,
                     glm::vec3 gain, glm::vec3 hero) {
    const glm::vec3 lit = base + gain;
    for (std::uint8_t b : o.meshes) {
        if (b >= meshes.size()) continue;
        const TypeMesh& m = meshes[b];
        auto it = g.batches.find(m.texture.native());
        if (it == g.batches.end()) it = g.batches.emplace(m.texture.native(), Batch{}).first;
        Batch& batch = it->second;
        for (std::size_t k = 0; k < m.positions.size(); ++k) {
            // The normal is rotated and scaled with the object, so a larger object gets a stronger
            // slope term. A vertex without a normal gets the plain shade 0.4.
            const glm::vec3 n = o.scale * (o.rotation * (k < m.normals.size() ? m.normals[k] : glm::vec3(0.0f)));
            // At scale 1 a normal pointing straight up gives 2.0 * 0.8 + 0.4 = 2.0, and one
            // pointing down is held at 0.2.
            const float a = std::max((1.3f * n.x + 2.0f * n.z) * 0.8f + 0.4f, 0.2f);
            batch.positions.push_back(o.rotation * (o.scale * m.positions[k]) + o.position - hero);
            // Both colours are capped at 1 before subtracting, so the pass adds only what can
            // still show. With a = 2, base 0.3 and gain 0.1 add 0.8 - 0.6 = 0.2, while base 0.6 is
            // already white and adds 0.
            batch.colours.emplace_back(glm::min(lit * a, glm::vec3(1.0f)) - glm::min(base * a, glm::vec3(1.0f)), 1.0f);
            batch.uvs.push_back(k < m.uvs.size() ? m.uvs[k] : glm::vec2(0.0f));
        }
    }
}

}  // namespace

namespace {

// The static objects in or beside a lit cell, and those in the hovered seat's cell; each once.
void gather_candidates(ObjectScratch& g, const ObjectLight& light, const Map& m, std::optional<glm::vec3> spot) {
    g.candidates.clear();
    const auto gather = [&](Cell c) {
        if (auto it = light.cells.find(c); it != light.cells.end())
            g.candidates.insert(g.candidates.end(), it->second.begin(), it->second.end());
    };
    // The same four neighbours as in affected_tiles: a lit corner reaches objects standing in any
    // tile that meets there.
    for (const auto& [c, add] : m.light_adds) {
        gather(c);
        gather({c.col - 1, c.row});
        gather({c.col, c.row - 1});
        gather({c.col - 1, c.row - 1});
    }
    if (spot) gather({std::int32_t(spot->x / 100.0f), std::int32_t(spot->y / 100.0f)});
    // unique removes only neighbouring duplicates, so the indices must be sorted first. An object
    // counted twice would be brightened twice.
    std::sort(g.candidates.begin(), g.candidates.end());
    g.candidates.erase(std::unique(g.candidates.begin(), g.candidates.end()), g.candidates.end());
}

// The most strongly lit objects of this frame: how many and by how much at most.
struct Strong {
    std::uint64_t objects = 0;
    float largest = 0;
};

// Each candidate's gain over its built colour goes into its textures' batches; seats gain a
// little, the hovered one more.
Strong object_batches(ObjectScratch& g, const ObjectLight& light, const Map& m, std::optional<glm::vec3> spot,
                      glm::vec3 hero) {
    // The entries stay with empty batches, which is how put_object_passes learns that an old pass
    // must be emptied.
    for (auto& [path, batch] : g.batches) batch.clear();
    Strong out;
    for (std::uint32_t index : g.candidates) {
        if (index >= light.objects.size()) continue;
        const StaticObj& o = light.objects[index];
        float bonus = 0;
        // The hovered seat is found by exact equality of positions, so the spot must be an
        // unaltered copy of the object's position.
        if (worlds::operate(m.info.world, o.type)) bonus = spot && *spot == o.position ? 1.5f : 0.2f;
        const glm::vec3 l = m.light_at(o.position.x, o.position.y);
        const glm::vec3 target = bonus + (o.brightness + l) * type_factor_of(o.type);
        const glm::vec3 base{o.red, o.green, o.blue};
        // An additive pass cannot darken, so a target below the built colour counts as no gain.
        const glm::vec3 gain = glm::max(target - base, glm::vec3(0.0f));
        const float most = std::max({gain.r, gain.g, gain.b});
        const auto meshes = light.type_meshes.find(o.type);
        if (most < STEP || meshes == light.type_meshes.end()) continue;
        if (most > 0.05f) {
            ++out.objects;
            out.largest = std::max(out.largest, most);
        }
        object_vertices(g, o, meshes->second, base, gain, hero);
    }
    return out;
}

// One line per episode of strong light, once it ends.
void note_episode(ObjectLight& light, Strong strong) {
    // While strong light lasts, the largest values are kept. The first frame without it writes the
    // line and resets them, so a flickering lamp does not fill the log.
    if (strong.objects > 0) {
        light.episode_objects = std::max(light.episode_objects, strong.objects);
        light.episode_gain = std::max(light.episode_gain, strong.largest);
    } else if (light.episode_objects != 0) {
        engine::log::info("world: dynamic light on up to {} objects, up to +{:.2f}", light.episode_objects,
                          light.episode_gain);
        light.episode_objects = 0;
        light.episode_gain = 0;
    }
}

// Refills each texture's pass in place; a new one gets an additive copy of the texture's
// material (none over a material that adds already).
void put_object_passes(engine::ecs::Commands& commands, assets::Loader& loader, ObjectScratch& g, ObjectLight& light,
                       ObjectPasses::Transforms& transforms, Entity root, glm::vec3 hero) {
    for (auto& [path, batch] : g.batches) {
        auto pass = light.passes.find(path);
        if (batch.empty() && pass == light.passes.end()) continue;
        if (pass != light.passes.end()) {
            if (Mesh* mesh = loader.meshes.try_get_mut(pass->second.second)) fill(*mesh, batch, false);
            if (auto t = transforms.try_get(pass->second.first)) **t = Transform::from_translation(hero);
            continue;
        }
        const auto own = loader.material(path);
        const StandardMaterial* src = loader.materials.try_get(own);
        // No pass is stored in this case, so the texture is looked up again the next time its
        // batch has vertices.
        if (!src || src->alpha_mode == AlphaMode::Add) continue;
        // The copy keeps the texture and other settings of the original, which itself stays
        // unchanged for the objects drawn with it.
        StandardMaterial copy = *src;
        copy.alpha_mode = AlphaMode::Add;
        copy.depth_bias = PASS_BIAS;
        const auto material = loader.materials.add(std::move(copy));
        Mesh mesh;
        fill(mesh, batch, false);
        const auto handle = loader.meshes.add(std::move(mesh));
        const auto e = commands
                           .spawn(engine::render::Mesh3d{handle}, engine::render::MeshMaterial3d{material},
                                  Transform::from_translation(hero), engine::render::Visibility::Inherited,
                                  engine::render::NoFrustumCulling{}, engine::ecs::ChildOf{root}, MapPart{})
                           .id();
        light.passes.emplace(path, std::pair{e, handle});
    }
}

}  // namespace

void light_objects(engine::ecs::Commands commands, assets::Loader loader, engine::ecs::Res<Map> map,
                   ObjectPasses passes, HeroQuery hero, std::optional<engine::ecs::Res<player::HoveredOperate>> hovered,
                   engine::ecs::Local<ObjectScratchBox> scratch) {
    const auto h = hero_at(hero);
    if (!h || !passes.objects) return;
    // light_ground marks the map changed when the lights differ, and that mark brings this system
    // to work. Otherwise only a change of the hovered seat does.
    if (!map.is_changed() && !(hovered && hovered->is_changed())) return;
    ObjectLight& light = passes.objects->bypass_change_detection();
    ObjectScratch& g = *scratch->s;
    const Map& m = *map;
    std::optional<glm::vec3> spot;
    if (hovered && (*hovered)->hovered) spot = (*hovered)->hovered->first.position;
    gather_candidates(g, light, m, spot);
    note_episode(light, object_batches(g, light, m, spot, *h));
    put_object_passes(commands, loader, g, light, passes.transforms, m.root, *h);
}

// [SECTION] Relit batches

void relight(engine::ecs::Res<Map> map, HeroQuery hero, assets::Loader loader,
             engine::ecs::Query<engine::ecs::Mut<Relit>, engine::ecs::Opt<engine::ecs::Mut<engine::render::MeshMaterial3d>>>
                 batches,
             engine::ecs::Local<RelitCache> cache) {
    const auto h = hero_at(hero);
    if (!h) return;
    const Map& m = *map;
    for (auto [relit, material] : batches) {
        // Reading through read() does not mark the component changed. That happens only at the
        // write below, once the steps differ.
        const Relit& r = relit.read();
        if (std::hypot(r.point.x - h->x, r.point.y - h->y) > LAMP_REACH) continue;
        const glm::vec3 l = m.light_at(r.point.x, r.point.y);
        std::array<std::uint8_t, 3> q{};
        for (int c = 0; c < 3; ++c) {
            const float now = std::min(r.brightness + l[c], 1.0f);
            // The floor keeps a channel built black from dividing by zero.
            const float was = std::max(std::min(r.built[c], 1.0f), 0.004f);
            float ratio = now / was;
            ratio = ratio >= 0 ? std::min(ratio, 1.0f) : 0.0f;  // NaN counts as dark
            // Rounding to sixteenths leaves 17 values per channel, 0 to 16, which limits how many
            // tinted materials can arise. A light that flickers within one step changes nothing:
            // ratios 0.5 and 0.52 both give 8.
            q[std::size_t(c)] = std::uint8_t(std::min(std::round(ratio * 16.0f), 255.0f));
        }
        if (q == r.steps) continue;
        relit->steps = q;
        // The three steps are packed into one number, eight bits each: 16, 8 and 4 give 0x100804.
        // Batches with the same source material and steps share one tinted copy.
        const std::pair key{r.material.id(), std::uint32_t(q[0]) << 16 | std::uint32_t(q[1]) << 8 | q[2]};
        auto it = cache->tints.find(key);
        if (it == cache->tints.end()) {
            assets::MaterialHandle tinted = r.material;
            if (const StandardMaterial* src = loader.materials.try_get(r.material)) {
                StandardMaterial copy = *src;
                copy.base_color = engine::render::Color::linear(q[0] / 16.0f, q[1] / 16.0f, q[2] / 16.0f, 1.0f);
                tinted = loader.materials.add(std::move(copy));
            }
            it = cache->tints.emplace(key, ObjMat::make(loader, tinted, true)).first;
        }
        if (material) material->material = it->second.material;
    }
}

// [SECTION] Fog exemption

void unfog_blends(std::optional<engine::ecs::Res<Map>> map,
                  engine::ecs::MessageReader<engine::asset::AssetEvent<engine::render::StandardMaterial>> events,
                  engine::ecs::ResMut<assets::Materials> materials) {
    if (!map || !(*map)->info.fog) {
        // Unread events are dropped, so they do not pile up and get handled late on a map with
        // fog.
        events.clear();
        return;
    }
    using Kind = engine::asset::AssetEvent<StandardMaterial>::Kind;
    for (const auto& e : events.read()) {
        if (e.kind == Kind::Removed) continue;
        const StandardMaterial* m = materials.read().try_get(e.id);
        // A material already exempted stops here, so an event caused by the write below would not
        // lead to another write.
        if (!m || !m->fog_enabled) continue;
        // These modes combine their output with what is behind them, so fog colour mixed into a
        // surface would be added or multiplied onto the background. Materials in other modes keep
        // their fog.
        if (m->alpha_mode != AlphaMode::Premultiplied && m->alpha_mode != AlphaMode::Add &&
            m->alpha_mode != AlphaMode::Multiply)
            continue;
        if (StandardMaterial* w = materials.bypass_change_detection().try_get_mut(e.id)) w->fog_enabled = false;
    }
}

}  // namespace world
