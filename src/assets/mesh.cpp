// tri_mesh, skinned_mesh and the glow-mesh table of item kinds.
#include "assets/mesh.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "assets/deform.hpp"
#include "engine/base/env.hpp"
#include "engine/log/log.hpp"

namespace assets {

namespace {

// Group and index together name an item kind; blend_mesh compares both.
struct GlowRow {
    std::uint8_t group;
    std::uint16_t index;
    BlendMesh glow;
};

// ONE0 means mesh 0 glows, which is not the same as none(): both hold mesh 0 and only the kind
// tells them apart.
constexpr auto ONE0 = BlendMesh::one(0);
constexpr auto ONE1 = BlendMesh::one(1);
constexpr auto ONE2 = BlendMesh::one(2);
constexpr auto ALL = BlendMesh::all();

// clang-format off
constexpr std::array GLOW_ROWS{
    GlowRow{0, 5, ONE1}, GlowRow{0, 10, ONE1}, GlowRow{0, 13, ONE1}, GlowRow{0, 14, ONE1},
    GlowRow{2, 4, ONE1}, GlowRow{2, 6, ONE1},
    GlowRow{2, 5, ONE0},
    GlowRow{3, 0, ONE1},
    GlowRow{4, 6, ALL}, GlowRow{4, 13, ALL}, GlowRow{4, 14, ALL}, GlowRow{4, 16, ALL},
    GlowRow{5, 0, ONE2}, GlowRow{5, 5, ONE2}, GlowRow{5, 11, ONE2},
    GlowRow{5, 7, ONE1}, GlowRow{5, 9, ONE1},
    GlowRow{5, 6, ALL}, GlowRow{5, 8, ALL},
    GlowRow{6, 11, ONE1}, GlowRow{6, 12, ONE1}, GlowRow{6, 13, ONE1}, GlowRow{6, 14, ONE1},
    GlowRow{12, 0, ONE0}, GlowRow{12, 3, ONE0}, GlowRow{12, 8, ONE0}, GlowRow{12, 9, ONE0},
    GlowRow{12, 10, ONE0}, GlowRow{12, 11, ONE0}, GlowRow{12, 20, ONE0}, GlowRow{12, 132, ONE0},
    GlowRow{13, 0, ONE1},
};
// clang-format on
static_assert(GLOW_ROWS.size() == 32);

}  // namespace

// The lengths are not checked: normals and UVs are copied at whatever size they have, and only the
// colours are sized from the positions. The caller gives three spans of equal length, a multiple
// of three.
engine::render::Mesh tri_mesh(std::span<const glm::vec3> positions,
                              std::span<const glm::vec3> normals,
                              std::span<const glm::vec2> uvs) {
    engine::render::Mesh m;
    m.topology = engine::render::Topology::Triangles;
    m.positions.assign(positions.begin(), positions.end());
    m.normals.assign(normals.begin(), normals.end());
    m.uv0.assign(uvs.begin(), uvs.end());
    m.colors.assign(positions.size(), glm::vec4{1.0f});
    return m;
}

// Corners that agree in vertex, normal and UV share one output vertex. Two triangles with a common
// edge and equal attributes along it have six corners but give four vertices and six indices.
engine::render::Mesh skinned_mesh(const vorn::BmdMesh& mesh) {
    engine::render::Mesh m;
    m.topology = engine::render::Topology::Triangles;
    const std::size_t vs = mesh.vertices.size(), ns = mesh.normals.size(), us = mesh.uvs.size();
    std::unordered_map<std::uint64_t, std::uint32_t> at;
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.corners.size());
    for (const vorn::Corner& c : mesh.corners) {
        const std::uint32_t v = deform::at(c.vertex, vs), n = deform::at(c.normal, ns);
        // A negative or too large UV index becomes 0xFFFF, so all bad ones fall on the same key
        // and later read as (0, 0).
        const std::uint32_t u = c.uv >= 0 && static_cast<std::size_t>(c.uv) < us ? std::uint32_t(c.uv) : 0xFFFFu;
        // Vertex 5, normal 7 and UV 2 pack to 0x500070002. The fields stay apart as long as normal
        // and UV indices fit in 16 bits.
        const std::uint64_t key = (std::uint64_t{v} << 32) | (std::uint64_t{n} << 16) | u;
        // The position count before the push is the index the new vertex will get, so this must
        // come before the push_backs below.
        const auto [it, fresh] = at.try_emplace(key, static_cast<std::uint32_t>(m.positions.size()));
        if (fresh) {
            // A bone that cannot be one (negative) reads as a joint past every pose: the identity.
            m.positions.push_back(v < vs ? mesh.vertices[v].position : glm::vec3(0.0f));
            m.normals.push_back(n < ns ? mesh.normals[n].normal : glm::vec3(0.0f));
            m.uv0.push_back(u < us ? mesh.uvs[u] : glm::vec2(0.0f));
            // The first joint moves the position and the second the normal, since the model gives
            // each its own bone.
            m.joints.push_back({static_cast<std::uint16_t>(v < vs ? mesh.vertices[v].bone : 0),
                                static_cast<std::uint16_t>(n < ns ? mesh.normals[n].bone : 0)});
        }
        indices.push_back(it->second);
    }
    m.indices = std::move(indices);
    return m;
}

// Only the position's joint is used. A single vertex with a bone past the span voids the whole
// result, and so does a mesh whose joints do not match its positions, such as a non-empty one from
// tri_mesh.
std::optional<std::vector<glm::vec3>> rest_shape(const engine::render::Mesh& m, std::span<const glm::mat4> bones) {
    if (m.joints.size() != m.positions.size()) return std::nullopt;
    std::vector<glm::vec3> out(m.positions.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (m.joints[i].x >= bones.size()) return std::nullopt;
        out[i] = glm::vec3(bones[m.joints[i].x] * glm::vec4(m.positions[i], 1.0f));
    }
    return out;
}

float figure_size(const vorn::Bmd& model, std::span<const glm::mat4> bones) {
    // The box starts inside out, so the first vertex sets both corners.
    glm::vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
    for (const vorn::BmdMesh& mesh : model.meshes)
        for (const vorn::BmdVertex& v : mesh.vertices) {
            // The sign is tested before the cast, which would turn a negative bone into a huge
            // index.
            if (v.bone < 0 || static_cast<std::size_t>(v.bone) >= bones.size()) continue;
            const glm::vec3 p(bones[static_cast<std::size_t>(v.bone)] * glm::vec4(v.position, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    const glm::vec3 size = hi - lo;
    const float out = std::max({size.x, size.y, size.z});
    // With no usable vertex the extents are minus infinity, and a single point gives 0; both
    // return 0. A box of 40 by 30 by 180 returns 180.
    return std::isfinite(out) && out > 0.0f ? out : 0.0f;
}

// Only the exact value "0" turns levels off; unset or any other text leaves them on. The static
// also keeps the log line to one per run.
bool levels_on() {
    static const bool ON = [] {
        const auto v = env::raw("VORN_LOD");
        if (!v || *v != "0") return true;
        engine::log::info("assets: every figure drawn in full, without levels of detail (VORN_LOD=0)");
        return false;
    }();
    return ON;
}

// The first row that fits wins. Kind (2, 5) gives mesh 0, while (2, 7) has no row and gives none.
BlendMesh blend_mesh(std::uint8_t group, std::uint16_t index) {
    for (const auto& row : GLOW_ROWS)
        if (row.group == group && row.index == index) return row.glow;
    return BlendMesh::none();
}

}  // namespace assets
