// The current map as every module reads it (world::Map): terrain planes, lamps, seat and lean
// spots, the world record, the root entity, the frame's light additions and the light map in
// use; with the light lookup and the spot hit test. Header-only (types and small inline
// functions), so readers such as the asset code need not link the world module.
#pragma once

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/ecs/entity.hpp"
#include "vorn/terrain.hpp"
#include "worlds/worlds.hpp"

namespace world {

// The map's frame (x, y on the ground, z up) and the engine's (y up): a map point (x, y, z) is
// the engine point (x, z, -y). The map root's rotation does the same for everything below it.
inline glm::vec3 to_engine(glm::vec3 p) { return {p.x, p.z, -p.y}; }
inline glm::vec3 to_game(glm::vec3 p) { return {p.x, -p.z, p.y}; }

// A terrain cell: column x / 100 and row y / 100.
struct Cell {
    std::int32_t col = 0;
    std::int32_t row = 0;
    friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

struct CellHash {
    std::size_t operator()(const Cell& c) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t(std::uint32_t(c.col)) << 32) | std::uint32_t(c.row));
    }
};

// Light added to cells this frame, on top of the baked light plane: a map from cell to light
// that keeps its storage when cleared, so the ground light refills it each frame without
// allocating. Entries iterate in insertion order.
class LightAdds {
public:
    using value_type = std::pair<Cell, glm::vec3>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    const_iterator find(Cell c) const {
        const std::uint32_t i = index(c);
        return i ? items_.begin() + (i - 1) : items_.end();
    }
    iterator find(Cell c) {
        const std::uint32_t i = index(c);
        return i ? items_.begin() + (i - 1) : items_.end();
    }
    bool contains(Cell c) const { return index(c) != 0; }

    // The cell's light, added as zero when missing.
    glm::vec3& operator[](Cell c) {
        if (slots_.empty() || (items_.size() + 1) * 2 > slots_.size()) grow();
        std::size_t s = start(c);
        while (slots_[s] != 0) {
            if (items_[slots_[s] - 1].first == c) return items_[slots_[s] - 1].second;
            s = (s + 1) & (slots_.size() - 1);
        }
        items_.emplace_back(c, glm::vec3(0.0f));
        slots_[s] = std::uint32_t(items_.size());
        return items_.back().second;
    }

    // Empties the map; its storage stays for the next fill.
    void clear() {
        if (items_.empty()) return;
        std::fill(slots_.begin(), slots_.end(), 0u);
        items_.clear();
    }

private:
    std::size_t start(Cell c) const {
        const std::uint64_t k = (std::uint64_t(std::uint32_t(c.col)) << 32) | std::uint32_t(c.row);
        return std::size_t((k * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
    }
    // The item's position plus one; 0 when the cell has no entry.
    std::uint32_t index(Cell c) const {
        if (items_.empty()) return 0;
        for (std::size_t s = start(c);; s = (s + 1) & (slots_.size() - 1)) {
            const std::uint32_t i = slots_[s];
            if (i == 0 || items_[i - 1].first == c) return i;
        }
    }
    void grow() {
        slots_.assign(std::max<std::size_t>(64, slots_.size() * 2), 0u);
        for (std::size_t i = 0; i < items_.size(); ++i) {
            std::size_t s = start(items_[i].first);
            while (slots_[s] != 0) s = (s + 1) & (slots_.size() - 1);
            slots_[s] = std::uint32_t(i + 1);
        }
    }

    std::vector<value_type> items_;
    std::vector<std::uint32_t> slots_;  // item position plus one, 0 empty; a power of two long
};

// A map light that changes over time (placed by the map build with the map objects).
struct Lamp {
    std::uint8_t kind = 0;        // flicker kind 0..3
    float p1 = 0, p2 = 0, p3 = 0, p4 = 0;
    float x = 0, y = 0;           // world units
    glm::vec3 colour{0.0f};
    float az = 0;                 // the object's third angle, degrees
    float radius = 0;             // terrain cells
    bool live = false;            // not baked into the terrain light
};

// A spot where the hero can sit, lean, heal or take the throne.
struct Operate {
    bool directed = false;   // the hero faces the object's angle
    float angle = 0;         // the object's third rotation angle, degrees
    Cell cell;               // the object position / 100, rounded down
    glm::vec3 position{0.0f};
    float height = 80;       // of the spot's box: 80 or 160
    worlds::Pose pose = worlds::Pose::Sit;
};

// Resource: the current map. Inserted at start-up and replaced whole by every map switch and
// war relight; never absent after the first frame of a run that has its data.
struct Map {
    vorn::Terrain terrain;          // as loaded and lit: heights with raised cells, shaded light
    std::vector<Lamp> lamps;
    std::vector<Operate> operates;
    worlds::WorldInfo info;         // info.map is the map number, info.world its world number
    engine::ecs::Entity root;       // every entity of the map hangs below it; lives for the run
    LightAdds light_adds;           // empty after a build; the ground light refills it each frame
    std::string_view light_map = "TerrainLight";  // the light map built with; a static text
    std::uint16_t number = 0;       // the map number, always info.map (read by many modules)

    // The plane light of a cell plus its addition; full light when the plane is missing.
    glm::vec3 light_cell(std::int32_t col, std::int32_t row) const {
        const std::size_t i = std::size_t(row) * 256 + std::size_t(col);
        glm::vec3 l = i < terrain.light.size() ? terrain.light[i] : glm::vec3(1.0f);
        if (!light_adds.empty())
            if (auto it = light_adds.find(Cell{col, row}); it != light_adds.end()) l += it->second;
        return l;
    }

    // The ground light at world point (x, y): the four corners of the cell blended, each
    // channel at least 0 (no upper limit: additions may pass 1).
    glm::vec3 light_at(float x, float y) const {
        const auto coord = [](float v) {
            const float f = v / 100.0f;
            return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 254.0f);
        };
        const float fx = coord(x), fy = coord(y);
        const float tx = std::trunc(fx), ty = std::trunc(fy);
        const auto cx = std::int32_t(tx), cy = std::int32_t(ty);
        const float ax = fx - tx, ay = fy - ty;
        const glm::vec3 l00 = light_cell(cx, cy), l10 = light_cell(cx + 1, cy);
        const glm::vec3 l01 = light_cell(cx, cy + 1), l11 = light_cell(cx + 1, cy + 1);
        const glm::vec3 l = (1 - ay) * ((1 - ax) * l00 + ax * l10) + ay * ((1 - ax) * l01 + ax * l11);
        return glm::max(l, glm::vec3(0.0f));
    }

    // The first spot, in list order, whose box the ray from `o` along `d` meets (a box reaches
    // 40 units around the spot and its height up from it). Any NaN in the test is a miss.
    std::optional<Operate> operate_hit(glm::vec3 o, glm::vec3 d) const {
        for (const Operate& s : operates) {
            const glm::vec3 lo = s.position - glm::vec3(40, 40, 0);
            const glm::vec3 hi = s.position + glm::vec3(40, 40, s.height);
            float tmin = -INFINITY, tmax = INFINITY;
            bool nan = false;
            for (int a = 0; a < 3; ++a) {
                const float t1 = (lo[a] - o[a]) / d[a], t2 = (hi[a] - o[a]) / d[a];
                if (std::isnan(t1) || std::isnan(t2)) nan = true;
                tmin = std::max(tmin, std::min(t1, t2));
                tmax = std::min(tmax, std::max(t1, t2));
            }
            if (!nan && tmin <= tmax && tmax >= 0) return s;
        }
        return std::nullopt;
    }
};

// Resource: while present and true the ground, grass and light passes are hidden, and models
// cast no shadow (unless their ground is fixed).
struct GroundHidden {
    bool hidden = false;
};

}  // namespace world
