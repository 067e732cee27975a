// The draped mesh: triangles cut to at most 50 units a side (seven cuts at most), every vertex
// at the ground's height plus the lift, the winding kept, bands and fans.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "vocab/aim_touch/mesh2.hpp"

namespace aim_touch {
namespace {

// A sloping ground, so a vertex off its height shows.
float slope(float x, float y) { return 0.5f * x - 0.25f * y + 7; }

float signed_area(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y); }

glm::vec2 at(const Mesh2& m, std::uint32_t i) { return {m.positions[i][0], m.positions[i][1]}; }

TEST(Mesh2, TriangleCutUntilItsEdgesFitTheGround) {
    struct Case {
        std::array<glm::vec2, 3> corners;
        std::size_t triangles;
    };
    const Case cases[] = {
        {{{{0, 0}, {30, 0}, {0, 40}}}, 1},       // every edge at most 50: as it is
        {{{{0, 0}, {100, 0}, {0, 100}}}, 8},     // the right triangle with legs of 100
        {{{{0, 0}, {0, 100}, {100, 0}}}, 8},     // the same, wound the other way
        {{{{0, 0}, {100000, 0}, {0, 1}}}, 128},  // a sliver: seven cuts, then it stops
    };
    for (const Case& c : cases) {
        Mesh2 m;
        m.lift = 6;
        m.tri(c.corners, slope);
        ASSERT_EQ(m.indices.size(), 3 * c.triangles) << c.corners[1].x;
        ASSERT_EQ(m.positions.size(), m.indices.size()) << "no shared vertices";
        const float winding = signed_area(c.corners[0], c.corners[1], c.corners[2]);
        for (std::size_t t = 0; t < c.triangles; ++t) {
            const std::uint32_t i = m.indices[3 * t];
            EXPECT_EQ(m.indices[3 * t + 1], i + 1);
            EXPECT_EQ(m.indices[3 * t + 2], i + 2);
            EXPECT_GT(signed_area(at(m, i), at(m, i + 1), at(m, i + 2)) * winding, 0) << "cut triangles keep the winding";
            if (c.triangles < 128)
                for (std::uint32_t k = 0; k < 3; ++k) {
                    EXPECT_LE(glm::length(at(m, i + k) - at(m, i + (k + 1) % 3)), 50.0f);
                }
        }
        for (const auto& p : m.positions) EXPECT_FLOAT_EQ(p[2], slope(p[0], p[1]) + 6) << p[0] << "," << p[1];
    }
}

TEST(Mesh2, BandsSkipWhatHasNoDirection) {
    const std::vector<glm::vec2> one{{0, 0}}, same{{5, 5}, {5, 5}}, line{{0, 0}, {40, 0}, {40, 0}, {40, 30}};
    Mesh2 m;
    m.band(one, slope, 0.1f);
    m.band(same, slope, 0.1f);
    EXPECT_TRUE(m.positions.empty());
    m.band(line, slope, 0.1f);
    EXPECT_EQ(m.indices.size(), 4u * 3) << "two segments of two triangles, the repeated point skipped";
    // The first segment runs along x, 10 units to either side (a half-width of 0.1 tile).
    EXPECT_EQ(at(m, 0), glm::vec2(0, 10));
    EXPECT_EQ(at(m, 1), glm::vec2(0, -10));
    EXPECT_EQ(at(m, 2), glm::vec2(40, -10));
}

TEST(Mesh2, APolygonIsAFanFromItsFirstPoint) {
    const std::vector<glm::vec2> square{{0, 0}, {35, 0}, {35, 35}, {0, 35}}, two{{0, 0}, {1, 1}};
    Mesh2 m;
    m.poly(two, slope);
    EXPECT_TRUE(m.positions.empty());
    m.poly(square, slope);
    ASSERT_EQ(m.indices.size(), 6u) << "two fan triangles, small enough to stay whole";
    EXPECT_EQ(at(m, 0), square[0]);
    EXPECT_EQ(at(m, 3), square[0]);
    EXPECT_EQ(at(m, 5), square[3]);
}

}  // namespace
}  // namespace aim_touch
