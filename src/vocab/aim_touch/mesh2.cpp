// The draped mesh's shapes: cut triangles, bands and fans.
#include "vocab/aim_touch/mesh2.hpp"

#include <cmath>

#include <glm/geometric.hpp>

namespace aim_touch {

namespace {

// Longest edge left uncut, in world units: an edge of 100 is halved to 50 and stops there.
constexpr float MAX_EDGE = 50.0f;
constexpr int MAX_DEPTH = 7;

}  // namespace

void Mesh2::tri(std::array<glm::vec2, 3> c, const Height& height, int depth) {
    const auto edge = [&](int k) { return glm::length(c[std::size_t((k + 1) % 3)] - c[std::size_t(k)]); };
    // Edge k runs from corner k to the next one; on a tie the later edge is cut.
    int k = edge(1) >= edge(0) ? 1 : 0;
    if (!(edge(k) > edge(2))) k = 2;
    if (depth < MAX_DEPTH && edge(k) > MAX_EDGE) {
        const glm::vec2 a = c[std::size_t(k)], b = c[std::size_t((k + 1) % 3)], o = c[std::size_t((k + 2) % 3)];
        const glm::vec2 m = (a + b) * 0.5f;
        // Each half swaps one end of the cut edge for its midpoint, which keeps the turning order
        // of a, b, o.
        tri({a, m, o}, height, depth + 1);
        tri({m, b, o}, height, depth + 1);
        return;
    }
    // Read before the vertices go in, so the indices point at this triangle's own three.
    const auto n = std::uint32_t(positions.size());
    for (const glm::vec2& p : c) positions.push_back({p.x, p.y, height(p.x, p.y) + lift});
    indices.insert(indices.end(), {n, n + 1, n + 2});
}

void Mesh2::band(std::span<const glm::vec2> points, const Height& height, float width) {
    if (points.size() < 2) return;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec2 p0 = points[i], p1 = points[i + 1];
        const float len = glm::length(p1 - p0);
        // A repeated point gives length 0, and the division below would turn it into NaN.
        if (!(len > 0) || !std::isfinite(len)) continue;
        const glm::vec2 d = (p1 - p0) / len;
        // Sideways offset: a width of 0.5 reaches 50 units to each side.
        const glm::vec2 s = glm::vec2(-d.y, d.x) * width * 100.0f;
        tri({p0 + s, p0 - s, p1 - s}, height);
        tri({p0 + s, p1 - s, p1 + s}, height);
    }
}

void Mesh2::poly(std::span<const glm::vec2> points, const Height& height) {
    if (points.size() < 3) return;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) tri({points[0], points[i], points[i + 1]}, height);
}

}  // namespace aim_touch
