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
    std::vector<uint32_t> place;   // each vertex's first vertex of its place (point and bones)
    std::vector<uint32_t> points;  // the full list over each place's first vertex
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
    s.place = place;
    for (uint32_t v = 0; v < n; ++v)
        if (s.place[v] >= n) s.place[v] = v;  // a vertex no corner names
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
// triangle is to be turned, and the part (triangles joined by edges) each lies in.
struct Alike {
    std::vector<uint8_t> flip;
    std::vector<uint32_t> part;
    uint32_t parts = 0;
};

Alike turned_alike(std::vector<uint32_t> list) {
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
    std::vector<uint8_t> seen(tris, 0);
    Alike out;
    out.flip.assign(tris, 0);
    out.part.assign(tris, 0);
    std::vector<uint32_t> todo;
    for (uint32_t start = 0; start < tris; ++start) {
        if (seen[start]) continue;
        seen[start] = 1;
        out.part[start] = out.parts;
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
                    out.part[e->tri] = out.parts;
                    if (runs(e->tri, a, b)) {
                        std::swap(list[3 * e->tri + 1], list[3 * e->tri + 2]);
                        out.flip[e->tri] = 1;
                    }
                    todo.push_back(e->tri);
                }
            }
        }
        ++out.parts;
    }
    return out;
}

// The vertices of each place, by the place's first vertex: [first[p], first[p + 1]) in `of`.
struct Wedges {
    std::vector<uint32_t> first, of;
    std::span<const uint32_t> at(uint32_t p) const { return {of.data() + first[p], first[p + 1] - first[p]}; }
};

Wedges wedges_of(const std::vector<uint32_t>& place) {
    Wedges w;
    w.first.assign(place.size() + 1, 0);
    for (const uint32_t p : place) ++w.first[p + 1];
    for (size_t p = 0; p < place.size(); ++p) w.first[p + 1] += w.first[p];
    w.of.resize(place.size());
    std::vector<uint32_t> next(w.first.begin(), w.first.end() - 1);
    for (uint32_t v = 0; v < place.size(); ++v) w.of[next[place[v]]++] = v;
    return w;
}

// A list simplified over places (a seam's two columns, a pole's fan of corners, a box's three
// faces at a corner all one vertex there, so none of them holds its triangles) given back its
// vertices: at each corner the vertex of the place that belongs to the triangle's side, the one
// whose own triangles faced as this one lies (a box's face), then whose UVs lie nearest to the
// other corners' (the side of a seam or of a pole the triangle stands on).
void give_sides(std::vector<uint32_t>& list, const Wedges& wedges, std::span<const glm::vec3> shape,
                const std::vector<glm::vec3>& facing, std::span<const glm::vec2> uv) {
    constexpr float FACING = 4.0f;  // a face's worth over any UV distance
    constexpr size_t MOST = 1024;   // combinations weighed; past them each corner by its facing
    const auto facing_off = [&](uint32_t v, glm::vec3 face) {
        const float len = glm::length(facing[v]);
        return len > 0 ? FACING * (1.0f - std::abs(glm::dot(facing[v] / len, face))) : FACING;
    };
    const auto uv_of = [&](uint32_t v) { return v < uv.size() ? uv[v] : glm::vec2(0); };
    for (size_t t = 0; t + 2 < list.size(); t += 3) {
        const std::array<std::span<const uint32_t>, 3> c{wedges.at(list[t]), wedges.at(list[t + 1]), wedges.at(list[t + 2])};
        glm::vec3 face = glm::cross(shape[list[t + 1]] - shape[list[t]], shape[list[t + 2]] - shape[list[t]]);
        const float len = glm::length(face);
        face = len > 0 ? face / len : glm::vec3(0);
        std::array<uint32_t, 3> best{list[t], list[t + 1], list[t + 2]};
        if (c[0].size() * c[1].size() * c[2].size() > MOST) {
            for (size_t k = 0; k < 3; ++k)
                for (const uint32_t v : c[k])
                    if (facing_off(v, face) < facing_off(best[k], face)) best[k] = v;
        } else {
            float least = std::numeric_limits<float>::infinity();
            for (const uint32_t a : c[0])
                for (const uint32_t b : c[1])
                    for (const uint32_t d : c[2]) {
                        const float cost = facing_off(a, face) + facing_off(b, face) + facing_off(d, face) +
                                           glm::length(uv_of(a) - uv_of(b)) + glm::length(uv_of(b) - uv_of(d)) +
                                           glm::length(uv_of(d) - uv_of(a));
                        if (cost < least) {
                            least = cost;
                            best = {a, b, d};
                        }
                    }
        }
        std::copy(best.begin(), best.end(), list.begin() + std::ptrdiff_t(t));
    }
}

// The list's triangles over places turned to face outwards when, welded, it is a closed
// surface: each directed edge met once and once the other way, every part (triangles joined by
// edges) enclosing a volume of its own. Triangles with two corners in one place have no area
// and are passed over. Whether it is; a list that is not is left as it was.
bool closed_outwards(std::vector<uint32_t>& list, const std::vector<uint32_t>& place, std::span<const glm::vec3> at,
                     float scale) {
    std::vector<uint32_t> tris, welded;  // the triangles with area, and their places
    for (uint32_t t = 0; 3 * size_t(t) + 2 < list.size(); ++t) {
        const uint32_t a = place[list[3 * t]], b = place[list[3 * t + 1]], c = place[list[3 * t + 2]];
        if (a == b || b == c || c == a) continue;
        tris.push_back(t);
        welded.insert(welded.end(), {a, b, c});
    }
    if (tris.empty()) return false;
    const Alike alike = turned_alike(welded);
    for (size_t k = 0; k < tris.size(); ++k)
        if (alike.flip[k]) std::swap(welded[3 * k + 1], welded[3 * k + 2]);
    std::vector<std::pair<uint32_t, uint32_t>> edges;
    edges.reserve(welded.size());
    for (size_t k = 0; k < welded.size(); k += 3)
        for (size_t e = 0; e < 3; ++e) edges.emplace_back(welded[k + e], welded[k + (e + 1) % 3]);
    std::sort(edges.begin(), edges.end());
    if (std::adjacent_find(edges.begin(), edges.end()) != edges.end()) return false;
    for (const auto& [a, b] : edges)
        if (!std::binary_search(edges.begin(), edges.end(), std::pair{b, a})) return false;
    // Each part's volume as the triangles now run: a part wound inwards is turned whole, and one
    // without volume (two sheets back to back) shows both its faces.
    std::vector<double> volume(alike.parts, 0.0);
    for (size_t k = 0; k < tris.size(); ++k) {
        const glm::dvec3 a(at[welded[3 * k]]), b(at[welded[3 * k + 1]]), c(at[welded[3 * k + 2]]);
        volume[alike.part[k]] += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    const double least = 1e-6 * double(scale) * double(scale) * double(scale);
    if (std::ranges::any_of(volume, [&](double v) { return !(std::abs(v) > least); })) return false;
    for (size_t k = 0; k < tris.size(); ++k)
        if ((alike.flip[k] != 0) != (volume[alike.part[k]] < 0))
            std::swap(list[3 * size_t(tris[k]) + 1], list[3 * size_t(tris[k]) + 2]);
    return true;
}

}  // namespace

void orient_closed(Mesh& m, std::span<const glm::vec3> shape) {
    m.closed = 0;
    if (m.topology != Topology::Triangles || !m.indices || m.indices->size() < 3 ||
        shape.size() != m.positions.size() || !finite(shape) || !m.check().empty())
        return;
    const Seen seen = seen_by_simplifier(m, shape, *m.indices);
    const float scale = meshopt_simplifyScale(&shape[0].x, shape.size(), sizeof(glm::vec3));
    // closed_outwards turns a list only once it has found it closed.
    const auto close = [&](std::vector<uint32_t>& list, size_t bit) {
        if (bit < 32 && closed_outwards(list, seen.place, shape, scale)) m.closed |= 1u << bit;
    };
    close(*m.indices, 0);
    for (size_t l = 0; l < m.levels.size(); ++l) close(m.levels[l], l + 1);
}

void make_levels(Mesh& m, std::span<const glm::vec3> shape, float figure) {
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
    // The list as the simplifier sees it: each triangle turned alike, over the mesh's vertices
    // (where seams and poles hold their triangles, so the first level, which figures as near as
    // the hero draw, keeps every one of their sides) and, for the coarser levels, over places.
    std::vector<uint32_t> alike = full, welded = seen.points;
    const std::vector<uint8_t> flip = turned_alike(seen.points).flip;
    for (size_t t = 0; t < flip.size(); ++t)
        if (flip[t]) {
            std::swap(alike[3 * t + 1], alike[3 * t + 2]);
            std::swap(welded[3 * t + 1], welded[3 * t + 2]);
        }
    const Wedges wedges = wedges_of(seen.place);
    std::vector<uint32_t> simple(full.size()), rougher(full.size());
    const float full_area = area(full, full.size(), seen.at);
    // The simplifier takes errors as a share of the mesh's own size.
    const float own = meshopt_simplifyScale(&seen.at[0].x, n, sizeof(glm::vec3));
    const float grow = figure > own && own > 0 && std::isfinite(figure) ? figure / own : 1.0f;
    for (const LodStep& step : LOD_STEPS) {
        const std::vector<uint32_t>& before = m.levels.empty() ? full : m.levels.back();
        const size_t target = size_t(float(full.size() / 3) * step.share) * 3;
        const bool first = &step == &LOD_STEPS[0];
        const float error = first ? step.error : step.error * grow;
        size_t got = meshopt_simplify(simple.data(), alike.data(), alike.size(), &seen.at[0].x, n, sizeof(glm::vec3),
                                      target, error, 0, nullptr);
        if (step.sloppy) {
            const size_t rough = meshopt_simplifySloppy(rougher.data(), alike.data(), alike.size(), &seen.at[0].x, n,
                                                        sizeof(glm::vec3), target, error, nullptr);
            // The grid is blind to the surface: where it loses much of it (a thin plate folded
            // into a few slivers), the surface-keeping list stays.
            const float kept = area(rougher, rough, seen.at) / full_area;
            if (rough > 0 && rough < got && kept > 1.0f - SLOPPY_SURFACE && kept < 1.0f + SLOPPY_SURFACE) {
                std::swap(simple, rougher);
                got = rough;
            }
        }
        // Over places, where that is coarser (poles and boxes, which the vertices' list holds).
        bool by_place = false;
        if (!first) {
            const size_t welded_got = meshopt_simplify(rougher.data(), welded.data(), welded.size(), &seen.at[0].x, n,
                                                       sizeof(glm::vec3), target, error, 0, nullptr);
            if (welded_got > 0 && welded_got < got) {
                std::swap(simple, rougher);
                got = welded_got;
                by_place = true;
            }
        }
        if (got == 0 || float(got) > LOD_KEEP_MAX * float(before.size())) {
            m.levels.push_back(before);
            continue;
        }
        std::vector<uint32_t> level(simple.begin(), simple.begin() + std::ptrdiff_t(got));
        if (by_place) give_sides(level, wedges, shape, facing, m.uv0);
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
