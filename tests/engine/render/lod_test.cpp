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

namespace engine::render {
namespace {

// A figure's height on screen frame by frame, from the full mesh: it moves to a coarser level
// only once it is clearly past the bound, comes back only once clearly above it, and jumps
// several levels at once when its size does.
TEST(LodChoice, HeldWithinAMarginFrameByFrame) {
    const float b1 = LOD_STEPS[0].below, b2 = LOD_STEPS[1].below, b3 = LOD_STEPS[2].below;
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
        {"far under the last bound", b3 / 4, 3},
        {"just above the last bound", b3 * above_in, 3},
        {"clearly above the last bound", b3 * above_past, 2},
        {"not a number keeps the level", std::numeric_limits<float>::quiet_NaN(), 2},
        {"size unknown: the full mesh", std::numeric_limits<float>::infinity(), 0},
        {"nothing on screen", 0.0f, 3},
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
        EXPECT_LE(float(level.size()), 1.5f * LOD_STEPS[l].share * float(m.indices->size()))
            << "near the share the level aims at";
        for (size_t t = 0; t < level.size() / 3; ++t) {
            const auto [a, b, c] = triangle(level, t);
            EXPECT_TRUE(a != b && b != c && a != c) << "no degenerate triangle";
        }
        EXPECT_NEAR(area(level, m.positions), full_area, 0.1f * full_area) << "the same surface, not torn";
        last = level.size();
    }
    EXPECT_LT(m.levels.back().size(), m.indices->size() / 4);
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
    EXPECT_NEAR(area(m.levels.back(), shape), area(*m.indices, shape), 0.1f * area(*m.indices, shape));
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

}  // namespace
}  // namespace engine::render
