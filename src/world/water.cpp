// Water and sea: flowing water texture, caustic frames and overlay slides, rippling water
// tiles, the 25 Hz wave simulation and the sea sheets rebuilt around the hero every frame.
// Materials and meshes are changed in place in the stores; nothing is spawned here.
#include "world/water.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "worlds/worlds.hpp"

namespace world {

namespace {

using engine::render::Color;
using engine::render::Mesh;
using engine::render::StandardMaterial;

// The value of map->info.world for which the sea is simulated and drawn. In any other world
// sea_waves only clears leftovers and sea returns at once.
constexpr std::uint32_t DIZIZI = 25;
constexpr float STEP_SECS = 0.04f;
constexpr int SEA_SIDE = 50;

// glm matrices are indexed column first, so column 2 holds the translation: a coordinate (x, y)
// comes out as (x + u, y + v).
glm::mat3 slide(float u, float v) {
    glm::mat3 m(1.0f);
    m[2][0] = u;
    m[2][1] = v;
    return m;
}

// Without a Menu resource the effects count as switched on.
bool enhanced(const std::optional<engine::ecs::Res<menu::Menu>>& menu) { return menu ? (*menu)->enhanced_effects : true; }

// Caustics and ripples read this clock, so the offset shifts both together. The flow, the overlay
// slides and the sea use the plain elapsed time.
double water_clock(const engine::time::Time<>& time) { return time.elapsed_secs_f64() + water_secs(); }

// Points a caustic layer at a frame with a weight, writing only what changed.
void show_frame(assets::Materials& materials, assets::MaterialHandle h, assets::ImageHandle frame, float weight) {
    const StandardMaterial* m = materials.try_get(h);
    if (!m) return;
    const Color want = Color::linear(weight, weight, weight, 1.0f);
    if (m->base_color_texture == frame && m->base_color == want) return;
    StandardMaterial& w = *materials.try_get_mut(h);
    w.base_color_texture = frame;
    w.base_color = want;
}

}  // namespace

// [SECTION] Pure steps

double water_secs() {
    // The static is initialised on the first call, so a later change of the variable goes
    // unnoticed.
    static const double offset = [] {
        const auto text = env::text("VORN_WATER_AT");
        if (!text) return 0.0;
        char* end = nullptr;
        const double v = std::strtod(text->c_str(), &end);
        // The whole text has to be a finite number: "12.5" is taken, while "12s" and "inf" give 0.
        return end != text->c_str() && *end == '\0' && std::isfinite(v) ? v : 0.0;
    }();
    return offset;
}

void apply_drop(std::vector<std::int32_t>& grid, const WaveDrop& d) {
    // Widened to 64 bits so that the bounds, the squares and rx * ry below cannot overflow for any
    // 32-bit input.
    const std::int64_t a = d.strength, cx = d.centre[0], cy = d.centre[1], rx = d.reach[0], ry = d.reach[1];
    if (a == 0 || rx <= 0 || ry <= 0 || grid.size() < WAVE_CELLS) return;
    const double k = 1024.0 / double(rx);
    // The bounds keep cy + l and cx + m within 1 to 254, so a drop near the edge is cut off and
    // one far outside leaves the loops empty.
    for (std::int64_t l = std::max(1 - cy, -ry); l < std::min(255 - cy, ry); ++l)
        for (std::int64_t m = std::max(1 - cx, -rx); m < std::min(255 - cx, rx); ++m) {
            const std::int64_t d2 = l * l + m * m;
            // The limit is a circle of radius sqrt(rx * ry), cut by the loop's box. A reach of
            // {20, 2} gives 40: up to 6 columns either side of the centre, but only rows -2 to 1.
            if (d2 >= rx * ry) continue;
            // The cosine is tiny beside 65535, so the push is nearly even over the whole area.
            // Strength 2000 at the centre gives 65536 * 2000 = 131072000, which the shift by 19
            // turns into 250; the cells around it get 249. The clamp below limits one drop to
            // between -4096 and 4095 per cell.
            const double v = (std::cos(std::sqrt(k * k * double(d2))) + 65535.0) * double(a);
            const auto add = std::int64_t(std::clamp(v, -2147483648.0, 2147483647.0)) >> 19;
            std::int32_t& cell = grid[std::size_t((cy + l) * 256 + cx + m)];
            cell = std::int32_t(std::int64_t(cell) + add);
        }
}

void propagate(SeaWaves& w) {
    // s is the latest grid. After the flip d is the other one, which still holds the heights of
    // the step before; the loop needs those old values and overwrites them in place.
    const std::vector<std::int32_t>& s = w.grids[w.current];
    w.current ^= 1;
    std::vector<std::int32_t>& d = w.grids[w.current];
    // The outermost rows and columns are never written and stay 0. That keeps the four neighbour
    // reads inside the grid.
    for (std::size_t y = 1; y <= 254; ++y)
        for (std::size_t x = 1; x <= 254; ++x) {
            const std::size_t i = y * 256 + x;
            const std::int64_t sum = std::int64_t(s[i - 256]) + s[i + 256] + s[i - 1] + s[i + 1];
            // Half the neighbours' sum minus the cell's previous height carries the wave on, and
            // the next line takes a sixteenth off so that it dies down. Beside a lone 250 on a
            // flat grid: 250 >> 1 = 125, minus 0, then 125 - 7 = 118.
            const std::int64_t n = (sum >> 1) - d[i];
            d[i] = std::int32_t(n - (n >> 4));
        }
}

float sea_height(const std::vector<std::int32_t>& grid, std::int32_t r, std::int32_t u, double t) {
    // Off the grid the sea is flat at its rest height, so callers may ask for any row and column.
    if (r < 0 || r > 255 || u < 0 || u > 255) return 350.0f;
    const double rd = r, ud = u;
    // The swell is cut to whole numbers here and in b, so it moves in quarter units, at most 37.5
    // either way. The simulated part counts half: a cell of 250 lifts the surface by 125.
    const auto a = std::int32_t(float(50 * std::sin(0.005 * t + 0.1 * rd + 0.1 * ud)) -
                                float(50 * std::sin(0.5 * rd + 0.003 * t + 0.1 * ud)));
    const auto b = std::int32_t(float(25 * std::sin(0.001 * t + 0.5 * rd + 0.5 * ud)) -
                                float(25 * std::sin(0.3 * rd + 0.002 * t + ud)));
    return 350.0f + 0.5f * float(grid[std::size_t(r) * 256 + std::size_t(u)]) + float(a + b) / 4.0f;
}

// [SECTION] Flowing water, caustics and overlays

void flow_water(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<Map> map, engine::ecs::Res<Water> water,
                std::optional<engine::ecs::Res<LightPass>> pass, MaterialsMut materials) {
    const std::uint16_t n = map->info.map;
    const float period = n == worlds::MAP_DERORI ? 40.0f : n == worlds::MAP_VIDAZOZ_REFUGE ? 50.0f : 20.0f;
    const float x = time->elapsed_secs() / period;
    // Only the fraction of the period is kept: 30 s at a period of 20 s is 1.5, a shift of half a
    // texture.
    float f = x - std::trunc(x);
    if (n == worlds::MAP_VALLEY_OF_LOREN) f = -f;
    // The materials are written every frame without marking the store as changed, so systems that
    // watch it for changes are not set off by the flow.
    assets::Materials& store = materials.bypass_change_detection();
    const auto flow = [&](assets::MaterialHandle h) {
        if (StandardMaterial* m = store.try_get_mut(h)) m->uv_transform = slide(f, 0.0f);
    };
    for (assets::MaterialHandle h : water->materials) flow(h);
    // The light pass's water gets the same shift, so that it stays aligned with the water batches.
    if (pass && (*pass)->water_pass) flow(*(*pass)->water_pass);
}

void caustics(engine::ecs::Res<engine::time::Time<>> time, std::optional<engine::ecs::Res<menu::Menu>> menu,
              engine::ecs::Res<Caustics> caustics, std::optional<engine::ecs::Res<Overlays>> overlays,
              MaterialsMut materials) {
    assets::Materials& store = materials.bypass_change_detection();
    const float t = time->elapsed_secs();
    const Overlays* over = overlays ? &**overlays : nullptr;
    if (over && over->fire)
        if (StandardMaterial* m = store.try_get_mut(*over->fire)) m->uv_transform = slide(-std::fmod(t, 1.0f), 0.0f);
    if (over) {
        // A ten-second loop from 0 to 1: at 2.5 s the shift is (0.25, 0.5). By the end u has moved
        // one whole texture and v two, so a repeating texture shows no jump.
        const float s = std::fmod(t * 1000.0f, 10000.0f) * 0.0001f;
        for (assets::MaterialHandle h : over->chrome)
            if (StandardMaterial* m = store.try_get_mut(h)) m->uv_transform = slide(s, 2 * s);
    }
    const auto& frames = caustics->frames;
    // Fire and chrome need no frames and have already moved. Everything below does, and the modulo
    // would divide by zero on an empty list.
    if (frames.empty()) return;
    // 25 frames a second. With 32 frames, a clock of 1.5 s gives q = 37.5: frame 5 on the base and
    // frame 6 on the twin, each at weight 0.5.
    const double q = water_clock(*time) * 25.0;
    // A negative clock counts as frame 0, without a blend.
    const std::uint64_t whole = q > 0 ? std::uint64_t(std::min(q, 1e18)) : 0;
    const std::size_t i = std::size_t(whole % frames.size());
    const std::size_t j = i + 1 == frames.size() ? 0 : i + 1;
    // With the effects off the weight stays 0: the base shows its frame in full, the twin is black
    // and the frames step instead of blending.
    const float b = enhanced(menu) && q > 0 ? float(q - std::trunc(q)) : 0.0f;
    if (caustics->base) show_frame(store, *caustics->base, frames[i], 1.0f - b);
    if (over && over->glaze)
        if (const StandardMaterial* m = store.try_get(*over->glaze); m && m->base_color_texture != frames[i])
            store.try_get_mut(*over->glaze)->base_color_texture = frames[i];
    if (caustics->twin) show_frame(store, *caustics->twin, frames[j], b);
    if (over && over->glaze)
        if (StandardMaterial* m = store.try_get_mut(*over->glaze)) {
            // The brightness swings between 0.2 and 0.4 about every 3.1 s; alpha stays at 0.3.
            const float v = 0.3f + 0.1f * std::sin(2 * t);
            m->base_color = Color::linear(v, v, v, 0.3f);
        }
}

// [SECTION] Ripples

void ripple_water(engine::ecs::Res<engine::time::Time<>> time, std::optional<engine::ecs::Res<menu::Menu>> menu,
                  engine::ecs::ResMut<assets::Meshes> meshes,
                  engine::ecs::Query<const engine::render::Mesh3d, const Ripple> ripples,
                  engine::ecs::Local<RippleClock> clock) {
    clock->ticks += time->delta_secs();
    // With the effects off the ripples move at most once per 0.04 s; with them on, every frame.
    if (clock->ticks < STEP_SECS && !enhanced(menu)) return;
    // A long frame leads to one update, not several. Nothing is lost, since the phase comes from
    // the clock and not from the number of updates.
    clock->ticks = std::fmod(clock->ticks, STEP_SECS);
    const double now = water_clock(*time);
    constexpr double TWO_PI = 2 * std::numbers::pi;
    // Reduced to one turn in double precision before the cast, because a float would lose the fine
    // steps of a large clock value. fmod keeps the sign, hence the correction for a negative
    // clock.
    double p = std::fmod(2 * now, TWO_PI);
    if (p < 0) p += TWO_PI;
    const float phase = float(p);
    if (env::present("VORN_WATER_AT") && now - clock->said_at >= 0.5) {
        engine::log::info("world: water clock {:.3f} s, ripple phase {:.4f}", now, phase);
        clock->said_at = now;
    }
    assets::Meshes& store = meshes.bypass_change_detection();
    for (auto [handle, ripple] : ripples) {
        Mesh* mesh = store.try_get_mut(handle.mesh);
        if (!mesh) continue;
        // The shorter list decides, so neither is read past its end. The wave is added to the
        // stored coordinates, not to the mesh's last ones, and so cannot drift.
        const std::size_t n = std::min(ripple.uvs.size(), ripple.phases.size());
        mesh->uv0.resize(n);
        for (std::size_t k = 0; k < n; ++k)
            mesh->uv0[k] = {ripple.uvs[k].x, ripple.uvs[k].y + std::sin(ripple.phases[k] * 5.0f + phase) * 10.0f * 0.002f};
    }
}

// [SECTION] Sea

void sea_waves(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<Map> map, HeroQuery hero,
               engine::ecs::ResMut<SeaWaves> waves_res) {
    const engine::render::Transform* h = hero.try_single();
    if (!h) return;
    if (map->info.world != DIZIZI) {
        const SeaWaves& w = waves_res.read();
        const auto stirred = [](const std::vector<std::int32_t>& g) {
            return std::any_of(g.begin(), g.end(), [](std::int32_t v) { return v != 0; });
        };
        // Away from the sea, leftover waves or queued drops are discarded by a full reset, which
        // also restores the seed. Grids that are already flat only lose the stepped flag, so they
        // are not scanned again next frame.
        if (!w.drops.empty() || (w.stepped && (stirred(w.grids[0]) || stirred(w.grids[1])))) *waves_res = SeaWaves{};
        else if (w.stepped) waves_res.bypass_change_detection().stepped = false;
        return;
    }
    SeaWaves& w = *waves_res;
    // The cap limits a slow frame to about five steps; time beyond it is dropped, not caught up.
    w.step_clock = std::min(w.step_clock + time->delta_secs(), 0.2f);
    // The hero's tile, 100 units wide. The clamp keeps the cast and the doubled cell numbers below
    // within 32 bits.
    const auto gx = std::int32_t(std::clamp(std::floor(h->translation.x / 100.0f), -1e6f, 1e6f));
    const auto gy = std::int32_t(std::clamp(std::floor(h->translation.y / 100.0f), -1e6f, 1e6f));
    while (w.step_clock >= STEP_SECS) {
        w.step_clock -= STEP_SECS;
        w.stepped = true;
        w.drop_clock += STEP_SECS;
        if (w.drop_clock >= 1.6f) {
            w.drop_clock = 0;
            // A xorshift generator: a seed of 0 would stay 0 for good, so the seed must start out
            // non-zero.
            w.seed ^= w.seed << 13;
            w.seed ^= w.seed >> 17;
            w.seed ^= w.seed << 5;
            const auto j = std::int32_t(float(w.seed % 10000) / 10000.0f * 30.0f);
            // Two grid cells make one tile. The drop lands 25 rows up from the hero's tile, in a
            // column from 15 below to 14 above it, which is inside the sheet that sea draws.
            apply_drop(w.grids[w.current], WaveDrop{{2 * gx - 15 + j, 2 * gy + 25}, {20, 2}, 2000});
        }
        // Queued drops wait for a step and all go into the first one, before propagate, so they
        // start spreading at once.
        while (!w.drops.empty()) {
            const WaveDrop d = w.drops.front();
            w.drops.pop_front();
            engine::log::info("world: a wave of {} at point [{}, {}] (range {})", d.strength, d.centre[0], d.centre[1],
                              d.reach[0]);
            apply_drop(w.grids[w.current], d);
        }
        propagate(w);
    }
}

// Kept between frames so that the vectors reuse their memory.
struct SeaScratch {
    std::vector<float> heights;  // (SEA_SIDE + 2)^2, one cell of border
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<float> shade, fade;
    std::vector<std::uint32_t> indices;
};
// Constructor and destructor are defined here because unique_ptr needs the complete SeaScratch to
// delete it.
SeaScratchBox::SeaScratchBox() : s(std::make_unique<SeaScratch>()) {}
SeaScratchBox::~SeaScratchBox() = default;

namespace {

std::vector<std::uint32_t> sea_indices() {
    std::vector<std::uint32_t> out;
    out.reserve(std::size_t(SEA_SIDE - 1) * (SEA_SIDE - 1) * 6);
    for (std::uint32_t k = 0; k + 1 < SEA_SIDE; ++k)
        for (std::uint32_t i = 0; i + 1 < SEA_SIDE; ++i) {
            const std::uint32_t a = SEA_SIDE * k + i, b = a + 1, c = a + SEA_SIDE, d = c + 1;
            // The diagonal alternates like a chessboard, so that the folds do not all run one way.
            // Both splits wind counter-clockwise seen from above.
            if ((k + i) % 2 == 0) out.insert(out.end(), {a, b, d, a, d, c});
            else out.insert(out.end(), {a, b, c, b, d, c});
        }
    return out;
}

}  // namespace

void sea(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<Map> map, engine::ecs::Res<SeaWaves> waves,
         HeroQuery hero, engine::ecs::Query<const engine::render::Mesh3d, const Sea> sheets,
         engine::ecs::ResMut<assets::Meshes> meshes, engine::ecs::Local<SeaScratchBox> scratch) {
    if (map->info.world != DIZIZI || sheets.begin() == sheets.end()) return;
    const engine::render::Transform* h = hero.try_single();
    if (!h) return;
    SeaScratch& g = *scratch->s;
    if (g.indices.empty()) g.indices = sea_indices();
    const double t = time->elapsed_secs_f64() * 1000.0;
    const auto gx = std::int32_t(std::clamp(std::floor(h->translation.x / 100.0f), -1e6f, 1e6f));
    const auto gy = std::int32_t(std::clamp(std::floor(h->translation.y / 100.0f), -1e6f, 1e6f));
    // The sheet follows the hero by whole tiles, which is two cells, so its vertices stay on grid
    // points and the waves do not slide along with him.
    const std::int32_t r0 = 2 * gy - 19, u0 = 2 * gx - 29;
    const std::vector<std::int32_t>& grid = waves->grids[waves->current];
    constexpr int SIDE = SEA_SIDE + 2;
    g.heights.resize(std::size_t(SIDE) * SIDE);
    for (int k = 0; k < SIDE; ++k)
        for (int i = 0; i < SIDE; ++i) g.heights[std::size_t(k * SIDE + i)] = sea_height(grid, r0 + k - 1, u0 + i - 1, t);
    // Takes -1 to SEA_SIDE, so the slopes at the rim can use the border cells.
    const auto height = [&](int k, int i) { return g.heights[std::size_t((k + 1) * SIDE + i + 1)]; };
    g.positions.clear();
    g.uvs.clear();
    g.shade.clear();
    g.fade.clear();
    for (int k = 0; k < SEA_SIDE; ++k)
        for (int i = 0; i < SEA_SIDE; ++i) {
            const float z = height(k, i);
            g.positions.emplace_back(50.0f * float(u0 + i), 50.0f * float(r0 + k), z);
            // Differences across two cells, or 100 units, give the normal (dx, dy, 100) before
            // scaling. The 10000 is 100 squared and keeps the root above zero.
            const float dx = height(k, i - 1) - height(k, i + 1), dy = height(k - 1, i) - height(k + 1, i);
            const float w = 1.0f / std::sqrt(dx * dx + dy * dy + 10000.0f);
            const float nx = dx * w, ny = dy * w, nz = 100.0f * w;
            g.uvs.emplace_back(0.5f * ny + 0.5f, 0.5f * nz + 0.1f);
            // Flat water gives 0. With dx = -100 and dy = 0, nx is -0.707 and nz 0.707, which
            // gives 1.
            g.shade.push_back(std::clamp(1.0f - (nz + nx - ny), 0.0f, 1.0f));
            const float edge = float(std::min({i, SEA_SIDE - 1 - i, k, SEA_SIDE - 1 - k}));
            // Opacity rises smoothly from 0 at the rim to 1 nine cells in; three cells in it is
            // about 0.26.
            const float f = std::clamp(edge / 9.0f, 0.0f, 1.0f);
            g.fade.push_back(f * f * (3 - 2 * f));
        }
    assets::Meshes& store = meshes.bypass_change_detection();
    for (auto [handle, sheet] : sheets) {
        Mesh* mesh = store.try_get_mut(handle.mesh);
        if (!mesh) continue;
        mesh->topology = engine::render::Topology::Triangles;
        mesh->positions.assign(g.positions.begin(), g.positions.end());
        // No triangle uses this extra vertex, as the indices end at 2499. It only counts where all
        // positions are read, such as for bounds. The coordinates and colours get a matching last
        // entry so that the lengths agree.
        mesh->positions.emplace_back(h->translation.x, h->translation.y, sheet.shaded ? 1'100'000.0f : 1'000'000.0f);
        mesh->normals.assign(mesh->positions.size(), glm::vec3(0, 0, 1));
        mesh->uv0.assign(g.uvs.begin(), g.uvs.end());
        mesh->uv0.emplace_back(0.0f);
        mesh->uv1.clear();
        mesh->colors.resize(g.positions.size());
        for (std::size_t v = 0; v < g.positions.size(); ++v) {
            const float e = g.fade[v], l = g.shade[v];
            // The shaded sheet's colour is already multiplied by the fade, the plain one carries
            // it in alpha only. A shade of 0.4 at full fade gives (0.4, 1, 1, 1).
            mesh->colors[v] = sheet.shaded ? glm::vec4(l * e, std::min(2.5f * l, 1.0f) * e, std::min(3.0f * l, 1.0f) * e, e)
                                           : glm::vec4(1, 1, 1, e);
        }
        mesh->colors.emplace_back(0.0f);
        if (!mesh->indices) mesh->indices.emplace();
        mesh->indices->assign(g.indices.begin(), g.indices.end());
    }
}

}  // namespace world
