// aim_touch::Mesh2: a triangle mesh draped on the ground. Shapes are flat outlines in world
// units on the ground plane, cut into triangles of at most 50 units a side and lifted to the
// ground height plus `lift` at every vertex. The ping ground marks and the touch aiming areas
// use it. Pure: the height source is any function of (x, y).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace aim_touch {

// The ground height at a point (x, y) of the ground plane, world units.
using Height = std::function<float(float, float)>;

struct Mesh2 {
    std::vector<std::array<float, 3>> positions;  // x, y on the ground plane, and the height
    std::vector<std::uint32_t> indices;           // three per triangle; vertices are never shared
    float lift = 0;                               // added above the ground at every vertex

    // One triangle, its longest edge halved while it is over 50 units and `depth` below 7;
    // callers pass depth 0. Cut triangles keep the corners' winding.
    void tri(std::array<glm::vec2, 3> corners, const Height& height, int depth = 0);
    // A strip of half-width `width` tiles along the polyline; segments are not joined.
    void band(std::span<const glm::vec2> points, const Height& height, float width);
    // The convex polygon as a fan from its first point.
    void poly(std::span<const glm::vec2> points, const Height& height);
};

}  // namespace aim_touch
