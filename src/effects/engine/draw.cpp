// The sprite batches: the quad builders of particles, ribbons, ground marks, cylinders and
// weapon blurs, the frame's gathering into one list per (texture, blend), and the upkeep of the
// batch entities, whose meshes swap lists with the gathering so a steady frame allocates nothing.
//
// Index: [SECTION] Quads, [SECTION] Particles, [SECTION] Ribbons, marks, cylinders and blurs,
//        [SECTION] Batches, [SECTION] The draw
#include "effects/engine/geometry.hpp"
#include "effects/engine/draw.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "assets/kinds.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "vocab/world/rotation.hpp"
#include "vorn/files.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::GlobalTransform;
using engine::render::Mesh;
using engine::render::Transform;
namespace log = engine::log;

namespace {

constexpr float DEG = 0.017453292f;
constexpr glm::vec2 UNKNOWN_SIZE{64, 64};  // of a texture that cannot be loaded
// Particles with this texture get their cell from drop_window by age, and their own sheet fields
// are ignored.
constexpr std::string_view DROP = "Object8/drop01.OZJ";

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
glm::vec4 opaque(glm::vec3 c) { return {clamp01(c.r), clamp01(c.g), clamp01(c.b), 1.0f}; }

}  // namespace

// [SECTION] Quads

void Quads::quad(const glm::vec3 (&p)[4], const glm::vec2 (&uv)[4], const glm::vec4 (&c)[4]) {
    // Index of the first new vertex, so it must be read before the append. The corners run around
    // the outline and both triangles share the first-to-third diagonal: with 8 vertices stored,
    // the indices are 8, 9, 10 and 8, 10, 11.
    const auto b = std::uint32_t(positions.size());
    positions.insert(positions.end(), std::begin(p), std::end(p));
    uvs.insert(uvs.end(), std::begin(uv), std::end(uv));
    colours.insert(colours.end(), std::begin(c), std::end(c));
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

// Clearing the vectors keeps their capacity for the next gathering. The filled flag is left alone
// here; draw sets it again after gathering.
void Quads::clear() {
    positions.clear();
    uvs.clear();
    colours.clear();
    indices.clear();
}

// Dark sprites carry their strength in alpha, the others in the colour itself. A Dark colour of
// (0.2, 0.6, 0.1) becomes white with alpha 0.6, its strongest channel.
glm::vec4 vertex_colour(glm::vec3 c, Blend blend) {
    if (blend == Blend::Dark) return {1, 1, 1, clamp01(std::max({c.r, c.g, c.b}))};
    return opaque(c);
}

// [SECTION] Particles

namespace {

// The frame size on the quad and the texture window of a particle's current frame.
struct Window {
    // In texture pixels, before the particle's own size is applied.
    glm::vec2 frame;
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
};

// The falling drop's nine cells in a 3 x 3 block of a 4 x 4 grid, stretched to a power of two.
Window drop_window(const Particle& p, glm::vec2 tex) {
    // The cells are quarters of the power-of-two height, so v is scaled back to the real one. A
    // height of 96 rounds up to 128 and k is 1.333; cell 4 (column 1, row 1) then starts at u
    // 0.255 and v 0.34. A height that is already a power of two gives k = 1.
    const auto h = std::uint32_t(std::max(tex.y, 0.0f));
    const float pow2 = h < 2 ? 1.0f : float(std::bit_ceil(h));
    const float k = pow2 / std::max(tex.y, 1.0f);
    // The second modulo keeps the cell within 0 to 8 even if the age is negative.
    const std::int32_t frame = ((p.age % 9) + 9) % 9;
    Window w{{tex.x, tex.y * k}};
    w.u0 = float(frame % 3) * 0.25f + 0.005f;
    w.u1 = w.u0 + 0.24f;
    w.v0 = k * (float(frame / 3) * 0.25f + 0.005f);
    w.v1 = k * (float(frame / 3) * 0.25f + 0.005f + 0.24f);
    return w;
}

Window sheet_window(const Particle& p, glm::vec2 tex) {
    Window w{tex};
    if (p.sheet) {
        const std::uint32_t c = std::max(p.sheet->first, 1u), r = std::max(p.sheet->second, 1u);
        // Only a single row or column shrinks the quad to one cell: a 256 x 64 strip of four draws
        // at 64 x 64. A grid with several rows and columns keeps the whole texture's size on the
        // quad, while the window below still shows one cell.
        if (c == 1 || r == 1) w.frame = {tex.x / float(c), tex.y / float(r)};
        const std::int64_t last = std::int64_t(c) * r - 1;
        // Life counts down, so the cell advances as it drops below sheet_start: start 20, life 14
        // and 2 ticks a cell give cell 3. The clamp holds the first cell while life is above the
        // start and the last cell once the sheet has run out.
        const std::int64_t f =
            std::clamp<std::int64_t>((std::int64_t(p.sheet_start) - p.life) / std::max(p.sheet_ticks, 1), 0, last);
        const auto col = std::uint32_t(f % c), row = std::uint32_t(f / c);
        w.u0 = float(col) / float(c), w.u1 = w.u0 + 1.0f / float(c);
        w.v0 = float(row) / float(r), w.v1 = w.v0 + 1.0f / float(r);
    }
    // Half a texel is taken off each side so that filtering at the edge does not pull in the
    // neighbouring cell.
    const float du = 0.5f / std::max(tex.x, 1.0f), dv = 0.5f / std::max(tex.y, 1.0f);
    w.u0 += du, w.u1 -= du, w.v0 += dv, w.v1 -= dv;
    return w;
}

}  // namespace

// The fades multiply. With fade_out 20, a life of 5 gives 0.25. A float_up particle starts at 0.1,
// is full from age 23 to 150, then loses 0.025 per tick until it rests at 0.1 from age 186.
float brightness(const Particle& p) {
    float f = 1;
    if (p.fade_out > 0) f = clamp01(float(p.life) / p.fade_out);
    if (p.fade_in >= 1) f *= std::min(float(p.age) / float(p.fade_in), 1.0f);
    if (p.float_up)
        f *= p.age < 151 ? std::min(float(p.age) * 0.04f + 0.1f, 1.0f) : std::max(float(p.age - 150) * -0.025f + 1, 0.1f);
    return f;
}

void particle_quad(Quads& q, const Particle& p, glm::vec3 anchor, glm::vec2 tex, const View& v) {
    const Window w = p.texture == DROP ? drop_window(p, tex) : sheet_window(p, tex);
    const glm::vec4 c = vertex_colour(p.colour * brightness(p), p.blend);
    const float a = p.angle * DEG;
    // The camera's right and up axes turned by the particle's angle, so the quad keeps facing the
    // camera while it spins.
    const glm::vec3 r = v.right * std::cos(a) + v.up * std::sin(a);
    const glm::vec3 u = v.up * std::cos(a) - v.right * std::sin(a);
    const glm::vec3 hw = r * (w.frame.x * p.size * 0.5f), hh = u * (w.frame.y * p.size * 0.5f);
    // Batch entities stand at the hero's position, so vertices are stored relative to it. The same
    // v.hero must be used here and for the batch transforms in draw, or the sprites shift.
    const glm::vec3 centre = anchor + p.pos - v.hero;
    q.quad({centre - hw + hh, centre + hw + hh, centre + hw - hh, centre - hw - hh},
           {{w.u0, w.v0}, {w.u1, w.v0}, {w.u1, w.v1}, {w.u0, w.v1}}, {c, c, c, c});
}

// [SECTION] Ribbons, marks, cylinders and blurs

void ribbon_quads(Quads& q, const Joint& j, glm::vec3 anchor, float phase, const View& v) {
    const std::size_t n = j.trail.size();
    if (n < 2) return;
    // Texture coordinates are spread over the ribbon's full capacity, not its present length, so a
    // growing ribbon does not stretch its texture. With max_points 11 and 3 points, t runs 0.3,
    // 0.2, 0.1. The floor of 2 avoids dividing by zero.
    const float m = float(std::max<std::uint64_t>(j.max_points, 2) - 1);
    const glm::vec4 base = vertex_colour(j.colour, j.blend);
    // The taper divides by n - 2, so it needs at least three points. With five points the
    // strengths are 0, 1, 2/3, 1/3 and 0: the newest end is dark too, not just the tail.
    const bool taper = j.taper && n >= 3;
    const auto colour_at = [&](std::size_t k) {
        if (!taper) return base;
        if (k == 0) return j.blend == Blend::Dark ? glm::vec4(1, 1, 1, 0) : glm::vec4(0, 0, 0, 1);
        return vertex_colour(j.colour * (float(n - 1 - k) / float(n - 2)), j.blend);
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        float t0 = float(n - i) / m, t1 = float(n - i - 1) / m;
        // Scrolling repeats the texture twice as often and slides it by phase. When phase falls
        // from 1 back to 0 the shift is one whole texture, which does not show on a repeating one.
        if (j.scroll) t0 = 2 * t0 - phase, t1 = 2 * t1 - phase;
        const TrailPoint &a = j.trail[i], &b = j.trail[i + 1];
        const glm::vec3 p = anchor + a.point - v.hero, pq = anchor + b.point - v.hero;
        const glm::vec4 ca = colour_at(i), cb = colour_at(i + 1);
        q.quad({p - a.side, p + a.side, pq + b.side, pq - b.side}, {{t0, 0}, {t0, 1}, {t1, 1}, {t1, 0}}, {ca, ca, cb, cb});
        // A second strip along the up vectors crosses the first, so the ribbon keeps some width
        // when the first is seen edge-on.
        if (!j.flat)
            q.quad({p - a.up, p + a.up, pq + b.up, pq - b.up}, {{t0, 0}, {t0, 1}, {t1, 1}, {t1, 0}}, {ca, ca, cb, cb});
    }
}

void mark_quads(Quads& q, const GroundMark& m, const vorn::Terrain& terrain, const View& v) {
    constexpr int CELLS = 8;
    const float s = std::sin(m.angle * DEG), c = std::cos(m.angle * DEG);
    const glm::vec4 colour = opaque(m.colour);
    // The 9 x 9 corners, each on the ground 4 units up, with its turned texture coordinate.
    glm::vec3 at[CELLS + 1][CELLS + 1];
    glm::vec2 uv[CELLS + 1][CELLS + 1];
    for (int i = 0; i <= CELLS; ++i)
        for (int k = 0; k <= CELLS; ++k) {
            const float x = float(k) / CELLS - 0.5f, y = float(i) / CELLS - 0.5f;
            const float wx = m.centre.x + x * m.size, wy = m.centre.y + y * m.size;
            at[i][k] = glm::vec3(wx, wy, terrain.height_at(wx, wy) + 4) - v.hero;
            // The square stays aligned with the ground axes and the picture turns inside it. At 45
            // degrees the first corner reads (0.5, -0.207), so coordinates do leave the 0 to 1
            // range.
            uv[i][k] = {c * x - s * y + 0.5f, s * x + c * y + 0.5f};
        }
    for (int i = 0; i < CELLS; ++i)
        for (int k = 0; k < CELLS; ++k)
            q.quad({at[i][k], at[i][k + 1], at[i + 1][k + 1], at[i + 1][k]},
                   {uv[i][k], uv[i][k + 1], uv[i + 1][k + 1], uv[i + 1][k]}, {colour, colour, colour, colour});
}

void cylinder_quads(Quads& q, const Cylinder& cy, const View& v) {
    // Angle 0 points along +y and growing angles turn towards -x.
    const auto ring = [&](float deg, float radius, float z) {
        const float a = deg * DEG;
        return glm::vec3(cy.centre.x - radius * std::sin(a), cy.centre.y + radius * std::cos(a), z) - v.hero;
    };
    // The top ring is black, which adds nothing under additive blending, so the wall fades out
    // upwards.
    const glm::vec4 white{1, 1, 1, 1}, black{0, 0, 0, 1};
    const float top = cy.centre.z + cy.height;
    for (int k = 0; k < 12; ++k) {
        const float a0 = 30.0f * float(k) + cy.angle, a1 = 30.0f * float(k + 1) + cy.angle;
        const float s0 = float(k) / 12, s1 = float(k + 1) / 12;
        q.quad({ring(a0, cy.bottom_radius, cy.centre.z), ring(a1, cy.bottom_radius, cy.centre.z),
                ring(a1, cy.top_radius, top), ring(a0, cy.top_radius, top)},
               {{s0, 1}, {s1, 1}, {s1, 0}, {s0, 0}}, {white, white, black, black});
    }
}

void blur_quads(Quads& q, const Blur& b, const View& v) {
    const std::size_t count = b.trail.size();
    // The floor of 1 guards the divisions for an empty trail. Four entries get strengths 1, 0.75,
    // 0.5 and 0.25 from the front of the trail back.
    const float n = float(std::max<std::size_t>(count, 1));
    const auto colour = [&](std::size_t i) { return opaque(b.colour * (float(n) - float(i)) / n); };
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const auto &p = b.trail[i], &pn = b.trail[i + 1];
        const float u0 = float(i) / n, u1 = float(i + 1) / n;
        const glm::vec4 c0 = colour(i), c1 = colour(i + 1);
        q.quad({p[0] - v.hero, p[1] - v.hero, pn[1] - v.hero, pn[0] - v.hero}, {{u0, 1}, {u0, 0}, {u1, 0}, {u1, 1}},
               {c0, c0, c1, c1});
    }
}

// [SECTION] Batches

assets::MaterialHandle batch_material(assets::Loader& loader, std::string_view texture, Blend blend) {
    using engine::render::AlphaMode;
    const auto path = vorn::data_dir() / texture;
    const BlendRow& row = blend_row(blend);
    std::optional<assets::Tex> tex;
    if (row.texture == TexVariant::Inverted) tex = loader.inverted(path);
    else if (row.texture == TexVariant::Screened) tex = loader.screened(path);
    else tex = loader.load(path, false);
    // A missing texture is not fatal: the material is still made, without an image. fill_batch
    // asks for a material just once per key, so its warning does not repeat each frame.
    if (!tex) log::warn("effects: missing sprite texture {}", path.string());
    engine::render::StandardMaterial m = assets::common_material();
    if (tex) m.base_color_texture = tex->image;
    switch (row.blending) {
        case Blending::Additive: m.alpha_mode = AlphaMode::Add; break;
        case Blending::Multiplied: m.alpha_mode = AlphaMode::Multiply; break;
        case Blending::Cut:
            m.alpha_mode = AlphaMode::Mask;
            m.alpha_cutoff = 0.25f;
            break;
        case Blending::Blended: m.alpha_mode = AlphaMode::Blend; break;
    }
    return loader.materials.add(std::move(m));
}

namespace {

// A new batch for a key, or the lists of this frame into its mesh (swapped, so the
// gathering gets last frame's room back).
void fill_batch(Commands& commands, assets::Loader& loader, Scene& scene, const world::Map& map, const BatchKey& key,
                Quads& q, glm::vec3 hero) {
    auto it = scene.batches.find(key);
    if (it == scene.batches.end()) {
        const assets::MaterialHandle material = batch_material(loader, key.texture, key.blend);
        const auto mesh = loader.meshes.add(degenerate());
        const Entity e = commands
                             .spawn(engine::render::Mesh3d{mesh}, engine::render::MeshMaterial3d{material},
                                    Transform::from_translation(hero), engine::render::Visibility::Inherited,
                                    engine::render::NoFrustumCulling{}, Batch{}, ChildOf{map.root})
                             .id();
        // The entry starts unused and is marked used below, once its mesh is found.
        it = scene.batches.emplace(key, BatchEntry{e, mesh, false}).first;
    }
    Mesh* mesh = loader.meshes.try_get_mut(it->second.mesh);
    if (!mesh) return;
    it->second.used = true;
    mesh->topology = engine::render::Topology::Triangles;
    mesh->normals.clear();
    // After these swaps q holds the mesh's previous lists, so its contents no longer tell whether
    // this frame had quads; blank_unused must rely on the filled flag.
    mesh->positions.swap(q.positions);
    mesh->uv0.swap(q.uvs);
    mesh->colors.swap(q.colours);
    if (!mesh->indices) mesh->indices.emplace();
    mesh->indices->swap(q.indices);
}

// Where a record's points are measured from: the origin without an anchor; none when its
// anchor cannot be resolved this frame (the record is skipped).
std::optional<glm::vec3> anchor_point(const std::optional<Anchor>& anchor, Poses& poses, const AnchorInputs& anchors) {
    if (!anchor) return glm::vec3(0.0f);
    return poses.at(*anchor, anchors.entities, anchors.skeletons());
}

// Every particle is drawn (its texture size filled once) and gets its quad.
void gather_particles(Scene& scene, assets::Loader& loader, DrawScratch& s, const AnchorInputs& anchors,
                      const View& v) {
    for (Particle& p : scene.particles) {
        // Set before the anchor is resolved, so a particle skipped below for want of its anchor
        // counts as drawn too.
        p.drawn = true;
        if (p.tex_size) continue;
        auto known = s.tex_sizes.find(p.texture);
        if (known == s.tex_sizes.end()) {
            const auto tex = loader.load(vorn::data_dir() / p.texture, false);
            // A failed load is remembered as well, with the fallback size, so it is not tried
            // again for each particle.
            known = s.tex_sizes.emplace(p.texture, tex ? glm::vec2(float(tex->width), float(tex->height)) : UNKNOWN_SIZE)
                        .first;
        }
        p.tex_size = known->second;
    }
    for (Joint& j : scene.joints) j.drawn = true;
    BatchKey last{};
    Quads* q = nullptr;
    for (const Particle& p : scene.particles) {
        const auto a = anchor_point(p.anchor, s.poses, anchors);
        if (!a) continue;
        const BatchKey key{p.texture, p.blend};
        // Neighbouring particles with the same key skip the map lookup. The pointer is renewed at
        // each key change, the one point in this loop where the map can grow.
        if (!q || !(key == last)) q = &s.quads[key], last = key;
        particle_quad(*q, p, *a, p.tex_size.value_or(UNKNOWN_SIZE), v);
    }
}

void gather_rest(const Scene& scene, const Query<const Blur>& blurs, DrawScratch& s, const AnchorInputs& anchors,
                 const View& v, const world::Map& map, std::uint32_t total, float phase) {
    for (const Joint& j : scene.joints)
        if (const auto a = anchor_point(j.anchor, s.poses, anchors))
            ribbon_quads(s.quads[BatchKey{j.texture, j.blend}], j, *a, phase, v);
    // These lists are emptied only on frames with ticks, so a mark stamped with tick 100 is drawn
    // on each frame until the total moves on.
    for (const GroundMark& m : scene.marks)
        if (m.tick == total) mark_quads(s.quads[BatchKey{m.texture, Blend::Add}], m, map.terrain, v);
    for (const Cylinder& c : scene.cylinders)
        if (c.tick == total) cylinder_quads(s.quads[BatchKey{c.texture, Blend::Add}], c, v);
    for (const Blur& b : blurs) blur_quads(s.quads[BatchKey{b.texture, Blend::Add}], b, v);
}

// A batch that had quads last time and none now shows nothing.
void blank_unused(assets::Loader& loader, Scene& scene, DrawScratch& s) {
    for (auto& [key, entry] : scene.batches) {
        if (!entry.used) continue;
        auto it = s.quads.find(key);
        if (it != s.quads.end() && it->second.filled) continue;
        entry.used = false;
        if (Mesh* mesh = loader.meshes.try_get_mut(entry.mesh)) blank(*mesh);
    }
}

}  // namespace

// [SECTION] The draw

View DrawView::view(const world::Map& map) {
    const GlobalTransform* root = globals.try_get(map.root);
    const glm::quat from_root = root ? world::rotation_of(root->matrix) : glm::quat(1, 0, 0, 0);
    // Batches are children of the map root, so the camera's axes are brought into the root's space
    // by undoing its rotation.
    const glm::quat q = glm::conjugate(from_root) * world::rotation_of(camera->matrix);
    return View{q * glm::vec3(1, 0, 0), q * glm::vec3(0, 1, 0), hero->translation};
}

void draw(Commands commands, assets::Loader loader, DrawClocks clocks, Res<world::Map> map, ResMut<Scene> scene_,
          Query<const Blur> blurs, DrawView view, AnchorInputs anchors, DrawOut out, Local<DrawScratch> scratch) {
    Scene& scene = *scene_;
    DrawScratch& s = *scratch;
    const std::uint32_t total = clocks.clock->total;
    if (out.lights)
        for (const TerrainLight& l : scene.lights)
            if (l.tick == total) (*out.lights)->lights.push_back({l.x, l.y, l.colour, l.range});

    // Keys stay in the map with empty lists, so a texture no longer in use is still visited below
    // and gets filled = false.
    for (auto& [key, q] : s.quads) q.clear();
    s.poses.clear();
    const View v = view.view(*map);
    // The remainder is taken in double precision before narrowing to float, so the scroll stays
    // smooth after a long run. At 2.75 s the phase is 0.75.
    const float phase = float(std::fmod(clocks.time->elapsed_secs_f64() * 1000.0, 1000.0) / 1000.0);

    gather_particles(scene, loader, s, anchors, v);
    gather_rest(scene, blurs, s, anchors, v, *map, total, phase);

    for (auto& [key, quads] : s.quads) {
        quads.filled = !quads.empty();
        if (quads.filled) fill_batch(commands, loader, scene, *map, key, quads, v.hero);
    }
    // Writing only on a difference leaves the transforms unchanged while the hero stands still.
    // Batches spawned this frame already start at his position.
    for (auto t : out.batches) t.set_if_neq(Transform::from_translation(v.hero));
    // Must follow the fill loop, which sets the filled flags this reads.
    blank_unused(loader, scene, s);
}

}  // namespace effects
