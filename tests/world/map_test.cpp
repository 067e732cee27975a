// The map resource's answers: the light at a point (clamped cells, bilinear blend, frame
// additions, no negative light) and the first seat or lean spot a ray meets.
#include <gtest/gtest.h>

#include <cmath>

#include "vocab/world/map.hpp"

namespace {

// A map whose light plane holds column / 255 in red and nothing else.
world::Map ramp() {
    // The plane is 256 by 256 cells stored row after row, so i % 256 is the column and the light
    // changes along x alone.
    world::Map m;
    m.terrain.light.resize(65536);
    for (std::size_t i = 0; i < 65536; ++i) m.terrain.light[i] = {float(i % 256) / 255.0f, 0, 0};
    return m;
}

TEST(LightAt, CellsAreClampedToTheGrid) {
    const world::Map m = ramp();
    EXPECT_FLOAT_EQ(m.light_at(-500, 700).r, 0.0f);
    EXPECT_FLOAT_EQ(m.light_at(30000, 700).r, 254 / 255.0f) << "column 254 at fraction 0";
    EXPECT_FLOAT_EQ(m.light_at(25450, 700).r, 254 / 255.0f) << "the clamp holds column 254";
    // A cell is 100 units wide, so x 25350 is column 253.5 and the blend weighs columns 253 and
    // 254 by half each.
    EXPECT_FLOAT_EQ(m.light_at(25350, 700).r, 253.5f / 255.0f) << "blending 253 and 254";
    EXPECT_FLOAT_EQ(m.light_at(NAN, 700).r, 0.0f);
}

TEST(LightAt, CornerAdditionsAddInsideTheCell) {
    world::Map m;
    m.terrain.light.assign(65536, glm::vec3(0.25f));
    // These are the four corners of the cell that holds x 300 to 399 at y 470. With the same
    // addition on each corner the blend weights cancel out, and red is 0.25 + 0.5 wherever the
    // point lies between them.
    for (auto c : {world::Cell{3, 4}, world::Cell{4, 4}, world::Cell{3, 5}, world::Cell{4, 5}})
        m.light_adds[c] = {0.5f, 0, 0};
    for (float x : {300.0f, 333.0f, 399.0f}) {
        const glm::vec3 l = m.light_at(x, 470);
        EXPECT_FLOAT_EQ(l.r, 0.75f) << x;
        EXPECT_FLOAT_EQ(l.g, 0.25f) << x;
    }
    EXPECT_EQ(m.light_cell(3, 4), glm::vec3(0.75f, 0.25f, 0.25f));
    EXPECT_EQ(m.light_cell(9, 9), glm::vec3(0.25f));
    m.light_adds[{5, 5}] = {2, 2, 2};
    EXPECT_GT(m.light_at(500, 500).r, 1.0f) << "no upper limit";
}

TEST(LightAt, NegativeLightIsZero) {
    world::Map m;
    m.terrain.light.assign(65536, glm::vec3(-0.2f, 0.5f, -0.2f));
    EXPECT_EQ(m.light_at(1234, 5678), glm::vec3(0, 0.5f, 0));
}

TEST(LightAt, MissingPlaneIsFullLight) {
    const world::Map m;
    EXPECT_EQ(m.light_at(100, 100), glm::vec3(1));
}

world::Operate spot(glm::vec3 at, float height = 80) {
    world::Operate s;
    s.position = at;
    s.height = height;
    return s;
}

TEST(OperateHit, FirstInListOrderNotTheNearest) {
    world::Map m;
    // The ray runs at z 40 along +y, inside both boxes' heights of 0 to 80. It reaches the spot at
    // y 500 first, yet the one at y 1000 must win; the Lean pose tells them apart.
    m.operates = {spot({0, 1000, 0}), spot({0, 500, 0})};
    m.operates[0].pose = worlds::Pose::Lean;
    const auto hit = m.operate_hit({0, 0, 40}, {0, 1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->pose, worlds::Pose::Lean);
}

TEST(OperateHit, BoxesAndMisses) {
    world::Map m;
    // The box spans 960 to 1040 in x and y and 100 to 260 in z, base plus height, so a level ray
    // at z 250 hits and one at 270 passes over.
    m.operates = {spot({1000, 1000, 100}, 160)};
    struct Case {
        glm::vec3 o, d;
        bool hit;
        const char* what;
    } cases[] = {
        {{1000, 1000, 500}, {0, 0, -1}, true, "straight down"},
        {{1000, 1000, 500}, {0, 0, 1}, false, "box behind the origin"},
        {{1039, 1000, 500}, {0, 0, -1}, true, "inside 40 units"},
        {{1041, 1000, 500}, {0, 0, -1}, false, "outside 40 units"},
        {{0, 1000, 250}, {1, 0, 0}, true, "within the height"},
        {{0, 1000, 270}, {1, 0, 0}, false, "above the box"},
        {{1000, 1000, 150}, {0, 0, 0}, true, "no direction, inside the box"},
        {{1000, 1000, 100}, {0, 0, 0}, false, "no direction, on its floor: 0 / 0 is a NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(m.operate_hit(c.o, c.d).has_value(), c.hit) << c.what;
}

}  // namespace
