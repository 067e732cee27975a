// Levels of detail: meshoptimizer's simplifier and vertex-cache order over the mesh's indices.
// The simplifier is shown the mesh as it stands (its seams where their vertices meet, on a
// fine grid, and apart where they lie on other bones) and with its triangles turned alike, so
// neither rounding errors nor a part wound the other way hold its triangles.
#include "engine/render/lod.hpp"

#include <meshoptimizer.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

namespace engine::render {

namespace {

constexpr float SLOPPY_SURFACE = 0.1f;  // share of the surface a grid's list may gain or lose

std::vector<uint32_t> cache_ordered(const std::vector<uint32_t>& list, size_t vertices) {
    std::vector<uint32_t> out(list.size());
    meshopt_optimizeVertexCache(out.data(), list.data(), list.size(), vertices);
    return out;
}

bool finite(std::span<const glm::vec3> shape) {
    return std::ranges::all_of(shape, [](const glm::vec3& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    });
}

// Where a vertex stands in the shape on a fine grid (a seam's last column, made at an angle of
// a whole turn, lies a rounding error from its first), with the bones that pose it: vertices on
// other bones part when the figure moves.
struct Place {
    glm::i32vec3 at;
    glm::u16vec2 joints;
};
static_assert(sizeof(Place) == 16, "no padding: places are compared byte by byte");

// Each vertex's first vertex alike to it in `key` (one of `stride` bytes per vertex).
std::vector<uint32_t> firsts(std::span<const uint32_t> full, const void* key, size_t n, size_t stride) {
    std::vector<uint32_t> shadow(full.size()), first(n, std::numeric_limits<uint32_t>::max());
    meshopt_generateShadowIndexBuffer(shadow.data(), full.data(), full.size(), key, n, stride, stride);
    for (size_t i = 0; i < full.size(); ++i) first[full[i]] = shadow[i];
    return first;
}

// The mesh as the simplifier is to see it: the corners of a point (on the grid) in one place,
// that of the point's first vertex, and the points of further bones there moved a hair apart
// (a tube on the thigh ending where the shin's begins), as the simplifier welds by position
// alone and locks a place it finds joined more than twice; and the list over the points.
struct Seen {
    std::vector<glm::vec3> at;
    std::vector<uint32_t> points;  // the full list over each point's first vertex
};

Seen seen_by_simplifier(const Mesh& m, std::span<const glm::vec3> shape, const std::vector<uint32_t>& full) {
    const size_t n = shape.size();
    const float scale = meshopt_simplifyScale(&shape[0].x, n, sizeof(glm::vec3));
    std::vector<Place> places(n);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 cell = scale > 0 ? glm::round(shape[i] / (1e-5f * scale)) : glm::vec3(0);
        places[i] = {glm::i32vec3(cell), m.joints.empty() ? glm::u16vec2(0) : m.joints[i]};
    }
    std::vector<glm::i32vec3> grid(n);
    for (size_t i = 0; i < n; ++i) grid[i] = places[i].at;
    const std::vector<uint32_t> point = firsts(full, grid.data(), n, sizeof(glm::i32vec3));
    const std::vector<uint32_t> place = firsts(full, places.data(), n, sizeof(Place));
    std::vector<uint32_t> places_at(n, 0), nth(n, 0);
    for (uint32_t v = 0; v < n; ++v)
        if (place[v] == v) nth[v] = places_at[point[v]]++;
    Seen s;
    s.at.assign(shape.begin(), shape.end());
    for (uint32_t v = 0; v < n; ++v)
        if (point[v] < n) s.at[v] = shape[point[v]] + glm::vec3(1e-4f * scale * float(nth[place[v]]), 0, 0);
    s.points.resize(full.size());
    for (size_t i = 0; i < full.size(); ++i) s.points[i] = place[full[i]];
    return s;
}

// Each vertex's facing in the shape as the mesh was wound: the sum of its triangles' area normals.
std::vector<glm::vec3> facings(std::span<const glm::vec3> shape, const std::vector<uint32_t>& full) {
    std::vector<glm::vec3> out(shape.size(), glm::vec3(0));
    for (size_t t = 0; t + 2 < full.size(); t += 3) {
        const uint32_t a = full[t], b = full[t + 1], c = full[t + 2];
        const glm::vec3 area = glm::cross(shape[b] - shape[a], shape[c] - shape[a]);
        out[a] += area;
        out[b] += area;
        out[c] += area;
    }
    return out;
}

float area(const std::vector<uint32_t>& list, size_t count, std::span<const glm::vec3> at) {
    float sum = 0;
    for (size_t t = 0; t + 2 < count; t += 3)
        sum += glm::length(glm::cross(at[list[t + 1]] - at[list[t]], at[list[t + 2]] - at[list[t]]));
    return sum / 2;
}

// A simplified list turned back, triangle by triangle, as the surface it stands for faced.
void turned_as_faced(std::vector<uint32_t>& list, std::span<const glm::vec3> shape, const std::vector<glm::vec3>& facing) {
    for (size_t t = 0; t + 2 < list.size(); t += 3) {
        const uint32_t a = list[t], b = list[t + 1], c = list[t + 2];
        const glm::vec3 face = glm::cross(shape[b] - shape[a], shape[c] - shape[a]);
        if (glm::dot(face, facing[a] + facing[b] + facing[c]) < 0) std::swap(list[t + 1], list[t + 2]);
    }
}

// The welded list's triangles turned alike, each as the first of its neighbours it is reached
// from: the simplifier takes an edge met twice in one direction for two open edges and locks
// its ends (a tube whose one cap was wound the other way kept all its sides). Whether each
// triangle is to be turned.
std::vector<uint8_t> turned_alike(std::vector<uint32_t> list) {
    const size_t tris = list.size() / 3;
    struct Edge {
        uint32_t lo, hi;
        uint32_t tri;
        bool operator<(const Edge& o) const { return std::tie(lo, hi, tri) < std::tie(o.lo, o.hi, o.tri); }
    };
    std::vector<Edge> edges;
    edges.reserve(list.size());
    for (uint32_t t = 0; t < tris; ++t)
        for (int k = 0; k < 3; ++k) {
            const uint32_t a = list[3 * t + size_t(k)], b = list[3 * t + size_t(k + 1) % 3];
            edges.push_back({std::min(a, b), std::max(a, b), t});
        }
    std::sort(edges.begin(), edges.end());
    // Whether triangle t runs from a to b.
    const auto runs = [&](uint32_t t, uint32_t a, uint32_t b) {
        for (int k = 0; k < 3; ++k)
            if (list[3 * t + size_t(k)] == a && list[3 * t + size_t(k + 1) % 3] == b) return true;
        return false;
    };
    std::vector<uint8_t> seen(tris, 0), flip(tris, 0);
    std::vector<uint32_t> todo;
    for (uint32_t start = 0; start < tris; ++start) {
        if (seen[start]) continue;
        seen[start] = 1;
        todo.push_back(start);
        while (!todo.empty()) {
            const uint32_t t = todo.back();
            todo.pop_back();
            for (int k = 0; k < 3; ++k) {
                const uint32_t a = list[3 * t + size_t(k)], b = list[3 * t + size_t(k + 1) % 3];
                const Edge key{std::min(a, b), std::max(a, b), 0};
                for (auto e = std::lower_bound(edges.begin(), edges.end(), key);
                     e != edges.end() && e->lo == key.lo && e->hi == key.hi; ++e) {
                    if (seen[e->tri]) continue;
                    seen[e->tri] = 1;
                    if (runs(e->tri, a, b)) {
                        std::swap(list[3 * e->tri + 1], list[3 * e->tri + 2]);
                        flip[e->tri] = 1;
                    }
                    todo.push_back(e->tri);
                }
            }
        }
    }
    return flip;
}

}  // namespace

void make_levels(Mesh& m, std::span<const glm::vec3> shape) {
    m.levels.clear();
    if (m.topology != Topology::Triangles || !m.indices || m.indices->size() < 3 ||
        shape.size() != m.positions.size() || !finite(shape) || !m.check().empty())
        return;
    const size_t n = m.positions.size();
    std::vector<uint32_t>& full = *m.indices;
    full.resize(full.size() - full.size() % 3);
    full = cache_ordered(full, n);
    const Seen seen = seen_by_simplifier(m, shape, full);
    const std::vector<glm::vec3> facing = facings(shape, full);
    std::vector<uint32_t> alike = full;
    const std::vector<uint8_t> flip = turned_alike(seen.points);
    for (size_t t = 0; t < flip.size(); ++t)
        if (flip[t]) std::swap(alike[3 * t + 1], alike[3 * t + 2]);
    std::vector<uint32_t> simple(full.size()), rougher(full.size());
    const float full_area = area(full, full.size(), seen.at);
    for (const LodStep& step : LOD_STEPS) {
        const std::vector<uint32_t>& before = m.levels.empty() ? full : m.levels.back();
        const size_t target = size_t(float(full.size() / 3) * step.share) * 3;
        size_t got = meshopt_simplify(simple.data(), alike.data(), alike.size(), &seen.at[0].x, n, sizeof(glm::vec3),
                                      target, step.error, 0, nullptr);
        if (step.sloppy) {
            const size_t rough = meshopt_simplifySloppy(rougher.data(), alike.data(), alike.size(), &seen.at[0].x, n,
                                                        sizeof(glm::vec3), target, step.error, nullptr);
            // The grid is blind to the surface: where it loses much of it (a thin plate folded
            // into a few slivers), the surface-keeping list stays.
            const float kept = area(rougher, rough, seen.at) / full_area;
            if (rough > 0 && rough < got && kept > 1.0f - SLOPPY_SURFACE && kept < 1.0f + SLOPPY_SURFACE) {
                std::swap(simple, rougher);
                got = rough;
            }
        }
        if (got == 0 || float(got) > LOD_KEEP_MAX * float(before.size())) {
            m.levels.push_back(before);
            continue;
        }
        std::vector<uint32_t> level(simple.begin(), simple.begin() + std::ptrdiff_t(got));
        turned_as_faced(level, shape, facing);
        m.levels.push_back(cache_ordered(level, n));
    }
    // Levels that all stand for the full list are no levels.
    if (std::ranges::all_of(m.levels, [&](const auto& l) { return l.size() == full.size(); })) m.levels.clear();
}

uint8_t lod_for(float pixels, uint8_t current) {
    size_t level = std::min<size_t>(current, LOD_STEPS.size());
    while (level < LOD_STEPS.size() && pixels < LOD_STEPS[level].below * (1.0f - LOD_MARGIN)) ++level;
    while (level > 0 && pixels > LOD_STEPS[level - 1].below * (1.0f + LOD_MARGIN)) --level;
    return uint8_t(level);
}

}  // namespace engine::render
