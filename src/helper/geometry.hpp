// Tile distances and map tests every part of the helper shares: the Euclidean distance rounded
// up to whole tiles (in single precision), the Chebyshev distance, the safe-zone and attribute
// tests of the map's grid (tiles off the grid have no attributes), and the line of the hero.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "vocab/helper/helper.hpp"
#include "vocab/online/online.hpp"
#include "vocab/world/map.hpp"

namespace helper {

// ceil(sqrt(dx² + dy²)).
inline std::int32_t dist(Tile a, Tile b) {
    const float dx = float(std::int64_t(a.x) - b.x), dy = float(std::int64_t(a.y) - b.y);
    return std::int32_t(std::ceil(std::sqrt(dx * dx + dy * dy)));
}
inline std::int32_t cheb(Tile a, Tile b) {
    return std::int32_t(std::max(std::llabs(std::int64_t(a.x) - b.x), std::llabs(std::int64_t(a.y) - b.y)));
}

// The attribute byte of a tile; none off the grid or past the map's table (a negative tile is
// off the grid, never an index before the table).
inline std::optional<std::uint8_t> attr(const world::Map& map, std::int32_t x, std::int32_t y) {
    if (x < 0 || y < 0 || x > 255 || y > 255) return std::nullopt;
    const std::size_t i = std::size_t(x) + 256 * std::size_t(y);
    if (i >= map.terrain.attr.size()) return std::nullopt;
    return map.terrain.attr[i];
}
inline bool safe(const world::Map& map, Tile t) {
    const auto a = attr(map, t.x, t.y);
    return a && (*a & 1);
}

inline net::Net* line_of(const std::optional<engine::ecs::Res<online::Server>>& server) {
    return server && (*server)->line ? (*server)->line.get() : nullptr;
}

}  // namespace helper
