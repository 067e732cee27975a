// Helpers the hero's systems share inside the player module: rotations about the up axis,
// the animation switch, tile tests and the figure's ground placement.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "assets/animated.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"
#include "worlds/worlds.hpp"

namespace player::internal {

inline constexpr float PI = std::numbers::pi_v<float>;

// A turn of `radians` about the up axis (z).
inline glm::quat turn(float radians) { return glm::angleAxis(radians, glm::vec3(0, 0, 1)); }
// The angle about the up axis of a rotation (the first of its Z-Y-X Euler angles), radians.
inline float yaw_of(const glm::quat& q) {
    return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}
// The rotation of a figure that faces the ground direction (dx, dy).
inline glm::quat facing_way(float dx, float dy) { return turn(std::atan2(dy, dx) + PI / 2); }

// Switches to `action` at `speed`: a different action keeps the old one as the blend source
// and starts at frame 0; the speed is always set.
inline void switch_action(assets::Animated& a, std::size_t action, float speed, bool looping) {
    a.change_action(action, speed, looping);
}

inline bool tile_safe(const world::Map& map, Tile t) {
    if (t.x < 0 || t.y < 0 || t.x > 255 || t.y > 255) return false;
    const std::size_t i = std::size_t(t.x) + 256 * std::size_t(t.y);
    return i < map.terrain.attr.size() && (map.terrain.attr[i] & 1);
}

inline float ground(const world::Map* map, float x, float y) { return map ? map->terrain.height_at(x, y) : 0.0f; }

}  // namespace player::internal
