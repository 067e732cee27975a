// effects::StillWing: the wing marks and links of a decorated wing as textured quads in the
// wing model's own space, facing the viewer; one mesh per (texture, blend) kept as a child of
// the viewed model and refilled on every draw.
#include "effects/looks/still_wing.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "vorn/files.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Mesh;
using engine::render::Transform;
namespace log = engine::log;

namespace {

// Turns a wing's marks and links into quads grouped by texture and blend, then hands each group to
// a mesh. A draw asks for the marks at its own time, places them on the stored bone matrices and
// then, group by group, either overwrites a mesh it already has or spawns a child entity for a new
// one. The geometry is built afresh each time, while the mesh handles and texture sizes stay in
// the component between draws. The bones and the name are fixed when the component is made.
glm::vec3 point_of(const glm::mat4& m) { return glm::vec3(m[3]); }

// Whole-texture coordinates, or one cell of a sheet; the pixel size of a cell only shrinks when
// the sheet is a single row or column.
struct Cell {
    glm::vec2 lo{0.0f}, hi{1.0f};
    glm::vec2 px{0.0f};
};
// The cell follows the particle's age and holds on the last one instead of wrapping. On a 4 x 2
// sheet with 3 ticks a cell, age 14 gives k = 13 / 3 = 4: column 0, row 1, so lo is (0, 0.5) and
// hi is (0.25, 1). The clamp also covers age 0, where k could be negative.
Cell cell_of(const Particle& p, glm::vec2 px) {
    Cell c{{0, 0}, {1, 1}, px};
    if (!p.sheet) return c;
    const auto [cols, rows] = *p.sheet;
    const std::int64_t cc = std::max<std::uint32_t>(cols, 1), rr = std::max<std::uint32_t>(rows, 1);
    const std::int64_t per = std::max<std::int32_t>(p.sheet_ticks, 1);
    const std::int64_t k = std::clamp<std::int64_t>((std::int64_t(p.age) - 1) / per, 0, cc * rr - 1);
    c.lo = {float(k % cc) / float(cc), float(k / cc) / float(rr)};
    c.hi = c.lo + glm::vec2(1.0f / float(cc), 1.0f / float(rr));
    // A 256 x 64 strip of four cells gives 64 x 64 here, while a 4 x 4 sheet of 256 x 256 keeps
    // 256 x 256 as its drawn size.
    if (cc == 1 || rr == 1) c.px = {px.x / float(cc), px.y / float(rr)};
    return c;
}

void mark_quad(Quads& q, glm::vec3 k, const Particle& p, glm::vec2 px, glm::vec3 xa, glm::vec3 ya) {
    const Cell c = cell_of(p, px);
    const float rho = glm::radians(p.angle);
    // a and b are half the quad's sides, turned by the particle's angle in the view plane: size 2
    // on 64 pixels gives a half side of 64 units.
    const glm::vec3 a = (xa * std::cos(rho) + ya * std::sin(rho)) * p.size * c.px.x / 2.0f;
    const glm::vec3 b = (ya * std::cos(rho) - xa * std::sin(rho)) * p.size * c.px.y / 2.0f;
    const glm::vec4 col = vertex_colour(p.colour, p.blend);
    // Half a texel of the whole texture, taken off each side so that filtering does not blend in
    // the neighbouring cell. The max keeps a zero size from dividing by zero.
    const float es = 0.5f / std::max(px.x, 1.0f), et = 0.5f / std::max(px.y, 1.0f);
    const glm::vec3 pts[4] = {k - a + b, k + a + b, k + a - b, k - a - b};
    const glm::vec2 uv[4] = {{c.lo.x + es, c.lo.y + et}, {c.hi.x - es, c.lo.y + et}, {c.hi.x - es, c.hi.y - et},
                             {c.lo.x + es, c.hi.y - et}};
    const glm::vec4 cols[4] = {col, col, col, col};
    q.quad(pts, uv, cols);
}

// Two crossed ribbons in eight segments, 16 quads in all. They cover the stretch from one tenth to
// nine tenths of the way between the points, so both ends stay short of the bones. Unlike the
// marks, they do not turn with the view.
void link_quads(Quads& q, const WingLink& l, glm::vec3 pa, glm::vec3 pb, float t_ms) {
    const glm::vec3 d = pb - pa;
    const float e = l.width / 2;
    const glm::vec3 n = normalize_or(d, {0, 0, 1});
    // Lies in the xy plane at a right angle to the link. A link straight along z leaves nothing to
    // normalise here, and the x axis, still perpendicular to it, stands in.
    const glm::vec3 s1 = normalize_or({n.y, -n.x, 0}, {1, 0, 0});
    const glm::vec3 s2 = normalize_or(glm::cross(s1, n), {0, 0, 1});
    const float sigma = std::fmod(t_ms, 1000.0f) / 1000.0f;
    // Scrolling runs u from 2.25 down to 0.25, less sigma. Sigma drops back after a whole texture
    // width each second, so the jump does not show on a repeating texture.
    const auto u = [&](int j) { return l.scroll ? float(9 - j) / 4.0f - sigma : float(9 - j) / 8.0f; };
    const auto at = [&](int j) { return pa + d * (float(j + 1) / 10.0f); };
    const glm::vec4 col(glm::clamp(l.colour, 0.0f, 1.0f), 1.0f);
    const glm::vec4 cols[4] = {col, col, col, col};
    for (int j = 0; j < 8; ++j) {
        const glm::vec3 a = at(j), b = at(j + 1);
        const glm::vec2 uv[4] = {{u(j), 0}, {u(j), 1}, {u(j + 1), 1}, {u(j + 1), 0}};
        for (const glm::vec3& s : {s1, s2}) {
            const glm::vec3 pts[4] = {a - e * s, a + e * s, b + e * s, b - e * s};
            q.quad(pts, uv, cols);
        }
    }
}

}  // namespace

void still_geometry(const WingMarks& marks, std::span<const glm::mat4> bones, const glm::quat& view, float t_ms,
                    const TexSize& tex_size, StillGeometry& out) {
    out.clear();
    // All marks share these two axes, so their quads lie parallel to the view plane.
    const glm::vec3 xa = view * glm::vec3(1, 0, 0), ya = view * glm::vec3(0, 1, 0);
    for (const auto& [bone, p] : marks.marks) {
        if (bone >= bones.size()) continue;
        mark_quad(out[BatchKey{p.texture, p.blend}], point_of(bones[bone]), p, tex_size(p.texture), xa, ya);
    }
    for (const WingLink& l : marks.links) {
        if (l.a >= bones.size() || l.b >= bones.size()) continue;
        // Links are always additive, so they share a batch with additive marks of the same
        // texture.
        link_quads(out[BatchKey{l.texture, Blend::Add}], l, point_of(bones[l.a]), point_of(bones[l.b]), t_ms);
    }
}

std::optional<StillWing> StillWing::make(const assets::Shine& shine, std::vector<glm::mat4> bones) {
    const auto name = wing_model_name(shine);
    // Time 0 only probes whether the name has marks; draw asks again with the real time.
    if (!name || wing_marks(*name, 0).marks.empty()) return std::nullopt;
    log::info("effects: {} drawn still on its {} bones", *name, bones.size());
    return StillWing{std::move(bones), *name, {}};
}

void StillWing::draw(Commands& commands, assets::Loader& loader, Entity parent, const glm::quat& view,
                     const engine::render::RenderLayers& layers, float t_ms) {
    // Each texture's size is looked up once, not for every mark of every frame.
    const auto px = [&](std::string_view texture) {
        auto known = tex_sizes.find(texture);
        if (known == tex_sizes.end()) {
            // A failed load is remembered as 64 x 64 too, so it is not tried again on later draws.
            const auto tex = loader.load(vorn::data_dir() / texture, false);
            known = tex_sizes.emplace(texture, tex ? glm::vec2(float(tex->width), float(tex->height)) : glm::vec2(64.0f))
                        .first;
        }
        return known->second;
    };
    StillGeometry geometry;
    still_geometry(wing_marks(name, t_ms), bones, view, t_ms, px, geometry);
    for (auto& [key, q] : geometry) {
        Mesh mesh;
        mesh.positions = std::move(q.positions);
        mesh.uv0 = std::move(q.uvs);
        mesh.colors = std::move(q.colours);
        mesh.indices = std::move(q.indices);
        if (auto it = meshes.find(key); it != meshes.end()) {
            // Replacing the contents behind the handle keeps the entity and its material as they
            // are.
            if (Mesh* old = loader.meshes.try_get_mut(it->second)) *old = std::move(mesh);
            continue;
        }
        const auto material = batch_material(loader, key.texture, key.blend);
        const auto handle = loader.meshes.add(std::move(mesh));
        // The transform is the identity because the vertices are already in the model's space.
        commands.spawn(engine::render::Mesh3d{handle}, engine::render::MeshMaterial3d{material}, Transform{},
                       engine::render::Visibility::Inherited, engine::render::NoFrustumCulling{}, layers,
                       ChildOf{parent});
        meshes.emplace(key, handle);
    }
}

}  // namespace effects
