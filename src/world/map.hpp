// The current map as other modules read it: its number, the entity that parents everything
// drawn for it, its terrain, the per-cell light additions of the frame and the light at a
// point; and the switch that hides the ground. Header-only, so the asset code can read the
// map without linking the world module that builds it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "engine/ecs/entity.hpp"
#include "vorn/terrain.hpp"

namespace world {

// A ground cell: column x / 100 and row y / 100.
struct Cell {
    std::int32_t column = 0;
    std::int32_t row = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct CellHash {
    std::size_t operator()(const Cell& c) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t(std::uint32_t(c.column)) << 32) | std::uint32_t(c.row));
    }
};

// Resource: the current map. Absent until the first map is built.
struct Map {
    std::uint16_t number = 0;
    engine::ecs::Entity root;  // parent of everything drawn for the map
    vorn::Terrain terrain;     // heights and light laid out 256 x 256, one per 100 units
    // Light added to single cells this frame (lamps, flashes); empty after a build.
    std::unordered_map<Cell, glm::vec3, CellHash> light_adds;

    // The light plane's value of one cell plus its addition; white off a light plane that is
    // not 256 x 256.
    glm::vec3 cell_light(std::int32_t column, std::int32_t row) const {
        glm::vec3 l{1.0f};
        const std::size_t i = std::size_t(row) * 256 + std::size_t(column);
        if (terrain.light.size() == vorn::CELLS && column >= 0 && row >= 0 && i < vorn::CELLS) l = terrain.light[i];
        if (!light_adds.empty())
            if (auto it = light_adds.find(Cell{column, row}); it != light_adds.end()) l += it->second;
        return l;
    }

    // Ground light at world point (x, y): the four cell corners around it blended, each
    // channel at least 0 (no upper clamp: additions may pass 1).
    glm::vec3 light_at(float x, float y) const {
        auto coord = [](float c) {
            const float u = c / 100.0f;
            return std::isnan(u) ? 0.0f : std::clamp(u, 0.0f, 254.0f);
        };
        const float fx = coord(x), fy = coord(y);
        const float tx = std::trunc(fx), ty = std::trunc(fy);
        const auto cx = static_cast<std::int32_t>(tx), cy = static_cast<std::int32_t>(ty);
        const float ax = fx - tx, ay = fy - ty;
        const glm::vec3 l00 = cell_light(cx, cy), l10 = cell_light(cx + 1, cy);
        const glm::vec3 l01 = cell_light(cx, cy + 1), l11 = cell_light(cx + 1, cy + 1);
        const glm::vec3 l = (1.0f - ay) * ((1.0f - ax) * l00 + ax * l10) + ay * ((1.0f - ax) * l01 + ax * l11);
        return glm::max(l, glm::vec3(0.0f));
    }
};

// Resource: while present and true, models cast no shadow (unless their ground is fixed).
struct GroundHidden {
    bool hidden = false;
};

}  // namespace world
