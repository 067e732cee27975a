// Mesh checks (attribute lengths, index range, levels) and bounds, and the primitive builders:
// rectangle, quad and UV sphere.
#include "engine/render/mesh.hpp"

#include <fmt/core.h>
#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::render {

// Stops at the first fault found and returns its message. An attribute list of size 0 counts as
// absent and passes; any other size must equal the position count.
std::string Mesh::check() const {
    size_t n = positions.size();
    auto bad = [n](size_t got) { return got != 0 && got != n; };
    if (bad(normals.size())) return fmt::format("{} normals for {} vertices", normals.size(), n);
    if (bad(uv0.size())) return fmt::format("{} UVs for {} vertices", uv0.size(), n);
    if (bad(uv1.size())) return fmt::format("{} second UVs for {} vertices", uv1.size(), n);
    if (bad(colors.size())) return fmt::format("{} colours for {} vertices", colors.size(), n);
    if (bad(joints.size())) return fmt::format("{} joints for {} vertices", joints.size(), n);
    if (indices) {
        for (uint32_t i : *indices)
            if (i >= n) return fmt::format("index {} past {} vertices", i, n);
    }
    // Levels index the same vertices as the full list and are read as separate triangles, so they
    // need an indexed triangle mesh.
    if (!levels.empty() && (!indices || topology != Topology::Triangles))
        return "levels of a mesh without indexed triangles";
    for (size_t l = 0; l < levels.size(); ++l) {
        // Messages number levels from 1, since 0 stands for the full list.
        if (levels[l].size() % 3 != 0)
            return fmt::format("level {} has {} indices, not whole triangles", l + 1, levels[l].size());
        for (uint32_t i : levels[l])
            if (i >= n) return fmt::format("level {} index {} past {} vertices", l + 1, i, n);
    }
    return {};
}

Aabb Mesh::aabb() const {
    if (positions.empty()) return {};
    // Starts from the first vertex, not a zero box, which would pull the origin into the bounds of
    // a mesh lying away from it.
    Aabb b{positions[0], positions[0]};
    for (const glm::vec3& p : positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

Mesh rectangle(float width, float height) { return quad({width, height}, false); }

Mesh quad(glm::vec2 size, bool flip) {
    float x = size.x / 2, y = size.y / 2;
    Mesh m;
    m.positions = {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}};
    // V runs downwards, so the two bottom corners, which come first, take v = 1.
    m.uv0 = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    float nz = flip ? -1.0f : 1.0f;
    m.normals.assign(4, {0, 0, nz});
    // The corners keep their places and UVs; only the winding turns, to match the -Z normal.
    if (flip)
        m.indices = std::vector<uint32_t>{0, 2, 1, 0, 3, 2};
    else
        m.indices = std::vector<uint32_t>{0, 1, 2, 0, 2, 3};
    return m;
}

Mesh uv_sphere(float radius, uint32_t sectors, uint32_t stacks) {
    // The minimums also keep the divisions below from dividing by zero.
    sectors = std::max(sectors, 3u);
    stacks = std::max(stacks, 2u);
    Mesh m;
    const float pi = std::numbers::pi_v<float>;
    for (uint32_t i = 0; i <= stacks; ++i) {
        float phi = pi / 2 - pi * float(i) / float(stacks);  // from the top down
        // One column more than `sectors`: the last repeats the first's positions with u = 1, so
        // the texture does not run backwards across the seam. 32 sectors and 18 stacks give 33 x
        // 19 = 627 vertices.
        for (uint32_t j = 0; j <= sectors; ++j) {
            float theta = 2 * pi * float(j) / float(sectors);
            glm::vec3 n{std::cos(phi) * std::cos(theta), std::sin(phi), -std::cos(phi) * std::sin(theta)};
            m.positions.push_back(n * radius);
            m.normals.push_back(n);
            m.uv0.push_back({float(j) / float(sectors), float(i) / float(stacks)});
        }
    }
    std::vector<uint32_t> idx;
    for (uint32_t i = 0; i < stacks; ++i) {
        for (uint32_t j = 0; j < sectors; ++j) {
            uint32_t a = i * (sectors + 1) + j, b = a + sectors + 1;
            // At a pole a whole row falls on one point, so one triangle of each quad there would
            // be flat and is left out: 32 x 18 gives 2 x 32 x 17 = 1088 triangles.
            if (i != 0) idx.insert(idx.end(), {a, b, a + 1});
            if (i != stacks - 1) idx.insert(idx.end(), {a + 1, b, b + 1});
        }
    }
    m.indices = std::move(idx);
    return m;
}

}  // namespace engine::render
