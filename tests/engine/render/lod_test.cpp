// Levels of detail: the level a draw takes by its height on screen, held within a margin frame
// after frame, and the reduced index lists made of a mesh: valid, coarser level by level, over
// the very vertices of the full mesh, and left out where they cannot be made.
#include "engine/render/lod.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

namespace engine::render {
namespace {

// A figure's height on screen frame by frame, from the full mesh: it moves to a coarser level
// only once it is clearly past the bound, comes back only once clearly above it, and jumps
// several levels at once when its size does.
TEST(LodChoice, HeldWithinAMarginFrameByFrame) {
    const uint8_t last = uint8_t(LOD_STEPS.size());
    const float b1 = LOD_STEPS[0].below, b2 = LOD_STEPS[1].below, bl = LOD_STEPS[last - 1].below;
    const float inside = 1.0f - LOD_MARGIN / 2, past = 1.0f - LOD_MARGIN * 1.5f;
    const float above_in = 1.0f + LOD_MARGIN / 2, above_past = 1.0f + LOD_MARGIN * 1.5f;
    struct Frame {
        const char* what;
        float pixels;
        uint8_t level;
    } frames[] = {
        {"large", 2 * b1, 0},
        {"just under the first bound", b1 * inside, 0},
        {"clearly under it", b1 * past, 1},
        {"back just above it", b1 * above_in, 1},
        {"back at it", b1, 1},
        {"clearly above it", b1 * above_past, 0},
        {"under the second bound at once", b2 * past, 2},
        {"just above the second bound", b2 * above_in, 2},
        {"far under the last bound", bl / 4, last},
        {"just above the last bound", bl * above_in, last},
        {"clearly above the last bound", bl * above_past, uint8_t(last - 1)},
        {"not a number keeps the level", std::numeric_limits<float>::quiet_NaN(), uint8_t(last - 1)},
        {"size unknown: the full mesh", std::numeric_limits<float>::infinity(), 0},
        {"nothing on screen", 0.0f, last},
        {"large again", 10 * b1, 0},
    };
    uint8_t level = 0;
    for (const Frame& f : frames) {
        level = lod_for(f.pixels, level);
        EXPECT_EQ(level, f.level) << f.what;
    }
    EXPECT_EQ(lod_for(2 * b1, 200), 0) << "a level past the last is taken as the last";
}

std::array<uint32_t, 3> triangle(const std::vector<uint32_t>& list, size_t t) {
    return {list[3 * t], list[3 * t + 1], list[3 * t + 2]};
}

std::vector<std::array<uint32_t, 3>> sorted_triangles(const std::vector<uint32_t>& list) {
    std::vector<std::array<uint32_t, 3>> out;
    for (size_t t = 0; t < list.size() / 3; ++t) out.push_back(triangle(list, t));
    std::sort(out.begin(), out.end());
    return out;
}

float area(const std::vector<uint32_t>& list, std::span<const glm::vec3> at) {
    float sum = 0;
    for (size_t t = 0; t < list.size() / 3; ++t) {
        const auto [a, b, c] = triangle(list, t);
        sum += glm::length(glm::cross(at[b] - at[a], at[c] - at[a])) / 2;
    }
    return sum;
}

// Edges of a list by the places of their ends that only one triangle uses: none on a closed
// surface, whatever its seams.
size_t open_edges(const std::vector<uint32_t>& list, std::span<const glm::vec3> at) {
    const auto key = [&](uint32_t v) {
        const glm::vec3 p = glm::round(at[v] * 1e4f);
        return std::array<float, 3>{p.x, p.y, p.z};
    };
    std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, int> uses;
    for (size_t t = 0; t < list.size() / 3; ++t) {
        const auto corners = triangle(list, t);
        for (size_t k = 0; k < 3; ++k) {
            const auto a = key(corners[k]), b = key(corners[(k + 1) % 3]);
            ++uses[std::minmax(a, b)];
        }
    }
    return size_t(std::ranges::count_if(uses, [](const auto& u) { return u.second == 1; }));
}

// A sphere has seams (its first and last columns, its poles) where vertices share a place but
// not their UVs: the levels must neither tear it nor move a vertex.
TEST(LodLevels, ReducedListsAreValidCoarserAndOverTheSameVertices) {
    Mesh m = uv_sphere(1.0f, 48, 32);
    const Mesh before = m;
    make_levels(m, m.positions);
    EXPECT_EQ(m.check(), "");
    EXPECT_EQ(m.positions, before.positions) << "the vertex set is unchanged";
    EXPECT_EQ(m.uv0, before.uv0);
    EXPECT_EQ(sorted_triangles(*m.indices), sorted_triangles(*before.indices))
        << "the full list keeps every triangle, each turned as it was, only in another order";
    ASSERT_EQ(m.levels.size(), LOD_STEPS.size());
    const float full_area = area(*m.indices, m.positions);
    size_t last = m.indices->size();
    for (size_t l = 0; l < m.levels.size(); ++l) {
        const std::vector<uint32_t>& level = m.levels[l];
        SCOPED_TRACE(l + 1);
        EXPECT_EQ(level.size() % 3, 0u);
        EXPECT_TRUE(std::ranges::all_of(level, [&](uint32_t i) { return i < m.positions.size(); }));
        EXPECT_LE(level.size(), last);
        for (size_t t = 0; t < level.size() / 3; ++t) {
            const auto [a, b, c] = triangle(level, t);
            EXPECT_TRUE(a != b && b != c && a != c) << "no degenerate triangle";
        }
        EXPECT_EQ(open_edges(level, m.positions), 0u) << "not torn";
        EXPECT_NEAR(area(level, m.positions), full_area, 0.2f * full_area) << "the same surface";
        last = level.size();
    }
    EXPECT_LT(m.levels.back().size(), m.indices->size() / 4);
}

// A small part of a figure (a round head a tenth of the figure's size) makes its coarser
// levels' errors as a share of the figure, and neither its poles (each a fan of corners at one
// point) nor its seam hold its triangles there; its first level, which figures as near as the
// hero draw, stays as made for the part alone. Every triangle takes at each corner the vertex
// of its side: its UVs lie together, none stretched over the texture across the seam.
TEST(LodLevels, APartsCoarserLevelsAreMadeForItsWholeFigure) {
    Mesh alone = uv_sphere(11.0f, 12, 8);
    Mesh part = alone;
    make_levels(alone, alone.positions);
    make_levels(part, part.positions, 220.0f);
    ASSERT_EQ(part.levels.size(), LOD_STEPS.size());
    EXPECT_EQ(part.levels[0], alone.levels.empty() ? *alone.indices : alone.levels[0]);
    EXPECT_LT(part.levels[1].size(), part.indices->size() / 2);
    const float full_area = area(*part.indices, part.positions);
    for (size_t l = 1; l < part.levels.size(); ++l) {
        const std::vector<uint32_t>& level = part.levels[l];
        SCOPED_TRACE(l + 1);
        EXPECT_LT(level.size(), (alone.levels.empty() ? *alone.indices : alone.levels[l]).size());
        EXPECT_EQ(open_edges(level, part.positions), 0u) << "not torn";
        EXPECT_NEAR(area(level, part.positions), full_area, 0.4f * full_area);
        for (size_t t = 0; t < level.size() / 3; ++t) {
            const auto [a, b, c] = triangle(level, t);
            EXPECT_TRUE(a != b && b != c && a != c);
            for (auto [p, q] : {std::pair{a, b}, {b, c}, {c, a}})
                EXPECT_LE(std::abs(part.uv0[p].x - part.uv0[q].x), 0.5f) << "vertices " << p << " and " << q;
        }
    }
}

// Levels are shaped by the points given, not by the mesh's own positions (a skinned mesh's lie
// in its bones' spaces): a sheet folded flat in its own positions simplifies as the dome its
// shape is, keeping its surface.
TEST(LodLevels, ShapedByTheGivenPoints) {
    Mesh m = uv_sphere(1.0f, 32, 24);
    std::vector<glm::vec3> shape = m.positions;
    for (glm::vec3& p : m.positions) p = glm::vec3(p.x, 0, 0);
    make_levels(m, shape);
    ASSERT_FALSE(m.levels.empty());
    EXPECT_NEAR(area(m.levels.back(), shape), area(*m.indices, shape), 0.2f * area(*m.indices, shape));
}

// A limb as figures are built: two closed tapered tubes, each on its own bone, the second
// beginning at the very ring where the first ends, each with a seam column twice over for its
// UVs, and a flat-faced box (every face its own four corners) on the second bone. Places shared
// by several vertices (seams, the box's corners, the meeting rings) once locked the simplifier.
struct Limb {
    enum Kind : uint8_t { Side, Cap, Box };
    Mesh mesh;
    std::vector<Kind> kind;  // of each vertex

    uint32_t vertex(uint16_t bone, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        mesh.uv0.push_back(uv);
        mesh.joints.push_back({bone, bone});
        kind.push_back(making);
        return uint32_t(mesh.positions.size() - 1);
    }
    Kind making = Side;
    void tri(uint32_t a, uint32_t b, uint32_t c) { mesh.indices->insert(mesh.indices->end(), {a, b, c}); }
    void tube(uint16_t bone, float z0, float length, float r0, float r1, int sides, int rings) {
        std::vector<uint32_t> ring_at;
        for (int r = 0; r <= rings; ++r) {
            const float t = float(r) / float(rings), radius = r0 + (r1 - r0) * t;
            ring_at.push_back(uint32_t(mesh.positions.size()));
            for (int k = 0; k <= sides; ++k) {
                const float a = 2 * 3.14159265f * float(k) / float(sides);
                const glm::vec3 n{std::cos(a), std::sin(a), 0};
                vertex(bone, n * radius + glm::vec3(0, 0, z0 - length * t), n, {float(k) / float(sides), t});
            }
        }
        for (int r = 0; r < rings; ++r)
            for (int k = 0; k < sides; ++k) {
                const uint32_t a = ring_at[size_t(r)] + uint32_t(k), c = ring_at[size_t(r) + 1] + uint32_t(k);
                tri(a, c, a + 1);
                tri(a + 1, c, c + 1);
            }
        making = Cap;
        for (int end = 0; end < 2; ++end) {
            const uint32_t centre = vertex(bone, {0, 0, z0 - (end ? length : 0)}, {0, 0, end ? -1 : 1}, {0.5f, 0.5f});
            const uint32_t first = ring_at[end ? size_t(rings) : 0];
            for (int k = 0; k < sides; ++k)
                end ? tri(centre, first + uint32_t(k), first + uint32_t(k) + 1) : tri(centre, first + uint32_t(k) + 1, first + uint32_t(k));
        }
        making = Side;
    }
    void box(uint16_t bone, glm::vec3 lo, glm::vec3 hi) {
        making = Box;
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-1.0f, 1.0f}) {
                glm::vec3 n(0);
                n[axis] = side;
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                uint32_t at[4];
                for (int k = 0; k < 4; ++k) {
                    glm::vec3 p;
                    p[axis] = side > 0 ? hi[axis] : lo[axis];
                    p[u] = (k == 1 || k == 2) ? hi[u] : lo[u];
                    p[v] = k >= 2 ? hi[v] : lo[v];
                    at[k] = vertex(bone, p, n, {k == 1 || k == 2 ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f});
                }
                side > 0 ? (tri(at[0], at[1], at[2]), tri(at[0], at[2], at[3]))
                         : (tri(at[0], at[2], at[1]), tri(at[0], at[3], at[2]));
            }
    }
    Limb() {
        mesh.indices.emplace();
        tube(0, 0, 44, 9, 7, 12, 4);
        tube(1, -44, 42, 7, 5, 12, 4);
        box(1, {-6, -14, -94}, {6, 4, -86});
    }
};

// Every level of the limb is far coarser than the full mesh, over valid corners, and each of
// its triangles takes, at every corner, the vertex of its own side: a box's triangle the
// corners of one face, the one it lies in (not a corner of the face beside it, which lit the
// face wrongly), and a tube's the UVs beside its others (a triangle by a seam does not stretch
// over the whole texture).
TEST(LodLevels, SeamsAndMeetingRingsDoNotHoldTriangles) {
    Limb limb;
    Mesh& m = limb.mesh;
    ASSERT_EQ(m.check(), "");
    make_levels(m, m.positions);
    ASSERT_EQ(m.levels.size(), LOD_STEPS.size());
    const size_t full = m.indices->size() / 3;
    EXPECT_LT(m.levels[1].size() / 3, full * 2 / 5) << "the tubes' seams and meeting rings let go";
    EXPECT_LT(m.levels.back().size() / 3, full / 5);
    for (size_t l = 0; l < m.levels.size(); ++l) {
        const std::vector<uint32_t>& level = m.levels[l];
        SCOPED_TRACE(l + 1);
        ASSERT_EQ(level.size() % 3, 0u);
        EXPECT_EQ(open_edges(level, m.positions), 0u) << "not torn";
        for (size_t t = 0; t < level.size() / 3; ++t) {
            const auto [a, b, c] = triangle(level, t);
            ASSERT_TRUE(a < m.positions.size() && b < m.positions.size() && c < m.positions.size());
            EXPECT_TRUE(a != b && b != c && a != c);
            const glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
            const auto k = limb.kind;
            if (k[a] == Limb::Box && k[b] == Limb::Box && k[c] == Limb::Box && glm::length(n) > 0) {
                EXPECT_TRUE(m.normals[a] == m.normals[b] && m.normals[b] == m.normals[c]) << a << " " << b << " " << c;
                EXPECT_GT(std::abs(glm::dot(m.normals[a], glm::normalize(n))), 0.99f) << a << " " << b << " " << c;
            }
            // A tube's wall (a coarse level may lay a cap over the ring's vertices instead).
            const bool wall = glm::length(n) > 0 && std::abs(glm::normalize(n).z) < 0.5f;
            for (auto [p, q] : {std::pair{a, b}, {b, c}, {c, a}}) {
                if (wall && k[p] == Limb::Side && k[q] == Limb::Side) {
                    EXPECT_LE(std::abs(m.uv0[p].x - m.uv0[q].x), 0.5f) << "vertices " << p << " and " << q;
                }
            }
        }
    }
}

TEST(LodLevels, LeftOutWhereTheyCannotBeMade) {
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(Mesh&, std::vector<glm::vec3>&)> edit;
    } cases[] = {
        {"no indices", [](Mesh& m, auto&) { m.indices.reset(); }},
        {"a strip", [](Mesh& m, auto&) { m.topology = Topology::TriangleStrip; }},
        {"a shape short of a point", [](Mesh&, auto& shape) { shape.pop_back(); }},
        {"a shape not finite", [nan](Mesh&, auto& shape) { shape[3].y = nan; }},
        {"an index past the vertices", [](Mesh& m, auto&) { (*m.indices)[4] = uint32_t(m.positions.size()); }},
    };
    for (const Case& c : cases) {
        Mesh m = uv_sphere(1.0f, 16, 12);
        std::vector<glm::vec3> shape = m.positions;
        c.edit(m, shape);
        const auto indices = m.indices;
        make_levels(m, shape);
        EXPECT_TRUE(m.levels.empty()) << c.what;
        EXPECT_EQ(m.indices, indices) << c.what;
    }
    Mesh square = rectangle(1, 1);
    make_levels(square, square.positions);
    EXPECT_TRUE(square.levels.empty()) << "nothing to save in one square";
}

// [SECTION] Closed lists

// Triangles of `list` that do not face away from the centre of the convex part they lie on.
size_t facing_in(const std::vector<uint32_t>& list, std::span<const glm::vec3> at,
                 const std::function<glm::vec3(uint32_t)>& centre) {
    size_t n = 0;
    for (size_t t = 0; t < list.size() / 3; ++t) {
        const auto [a, b, c] = triangle(list, t);
        const glm::vec3 face = glm::cross(at[b] - at[a], at[c] - at[a]);
        n += glm::length(face) > 0 && !(glm::dot(face, (at[a] + at[b] + at[c]) / 3.0f - centre(a)) > 0);
    }
    return n;
}

void turn(std::vector<uint32_t>& list, size_t from, size_t to) {
    for (size_t t = from; t < to; ++t) std::swap(list[3 * t + 1], list[3 * t + 2]);
}

// A sphere (its seam's columns and its poles' fans each one place), the same wound inwards,
// and the limb with one of its caps wound the other way, with its levels: every list closed
// and each of its triangles turned to face out of its own part.
TEST(ClosedLists, ClosedPartsAreTurnedToFaceOutwards) {
    const auto origin = [](uint32_t) { return glm::vec3(0); };
    {
        Mesh m = uv_sphere(1.0f, 16, 12);
        orient_closed(m, m.positions);
        EXPECT_EQ(m.closed, 1u);
        EXPECT_EQ(facing_in(*m.indices, m.positions, origin), 0u);
    }
    {
        Mesh m = uv_sphere(1.0f, 16, 12);
        turn(*m.indices, 0, m.indices->size() / 3);
        orient_closed(m, m.positions);
        EXPECT_EQ(m.closed, 1u) << "wound inwards";
        EXPECT_EQ(facing_in(*m.indices, m.positions, origin), 0u) << "wound inwards";
    }
    Limb limb;
    Mesh& m = limb.mesh;
    // The first tube's first cap: its twelve triangles follow its 4 x 12 x 2 sides.
    turn(*m.indices, 96, 108);
    make_levels(m, m.positions);
    orient_closed(m, m.positions);
    ASSERT_EQ(m.levels.size(), LOD_STEPS.size());
    EXPECT_EQ(m.closed & 3u, 3u) << "the full list and the first level";
    const auto part = [&](uint32_t v) {
        if (limb.kind[v] == Limb::Box) return glm::vec3(0, -5, -90);
        return m.joints[v].x == 0 ? glm::vec3(0, 0, -22) : glm::vec3(0, 0, -65);
    };
    for (size_t l = 0; l <= m.levels.size(); ++l) {
        if (m.closed >> l & 1u) {
            EXPECT_EQ(facing_in(l ? m.levels[l - 1] : *m.indices, m.positions, part), 0u) << "list " << l;
        }
    }
}

// Lists that are not closed surfaces keep their winding and are not marked: an open square, a
// sphere with a hole, a sphere with a triangle twice over, a card of two sheets back to back
// (closed over its places, holding no volume) and two spheres on two bones meeting at a seam
// only where the bones would part it.
TEST(ClosedLists, OpenOrFlatListsAreLeftAsTheyWere) {
    struct Case {
        const char* what;
        std::function<void(Mesh&)> make;
    } cases[] = {
        {"an open square", [](Mesh& m) { m = rectangle(1, 1); }},
        {"a sphere with a hole", [](Mesh& m) { m.indices->resize(m.indices->size() - 3); }},
        {"a triangle twice over",
         [](Mesh& m) { m.indices->insert(m.indices->end(), m.indices->begin(), m.indices->begin() + 3); }},
        {"two sheets back to back",
         [](Mesh& m) {
             m = rectangle(1, 1);
             m.indices = std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 1, 0, 3, 1, 3, 2};
         }},
        {"a seam between two bones",
         [](Mesh& m) {
             m.joints.assign(m.positions.size(), glm::u16vec2(0));
             for (size_t v = 0; v < m.positions.size(); ++v)
                 if (m.uv0[v].x > 0.99f) m.joints[v] = glm::u16vec2(1);
         }},
    };
    for (const Case& c : cases) {
        Mesh m = uv_sphere(1.0f, 16, 12);
        c.make(m);
        ASSERT_EQ(m.check(), "") << c.what;
        const auto indices = m.indices;
        orient_closed(m, m.positions);
        EXPECT_EQ(m.closed, 0u) << c.what;
        EXPECT_EQ(m.indices, indices) << c.what;
    }
}

}  // namespace
}  // namespace engine::render
