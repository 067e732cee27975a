// The local hero's share of the client so far: the hero's marker, the orbit camera, and the
// plug-in that spawns both under the map root at start-up, stands the hero on the tile the
// server names and keeps the camera behind him, so the map he is on can be seen. Walking,
// looks and the camera's controls come with the hero's own parts.
#pragma once

#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/app/fwd.hpp"
#include "engine/render/transform.hpp"

namespace player {

// Component marking the local hero.
struct Player {};

// Component of the main 3D camera that orbits the hero.
struct OrbitCam {
    float yaw = -0.78539819f;  // radians, about the vertical axis; -pi/4 in the world
    float distance = 1300;     // world units from the hero
};

struct PlayerPlugin {
    void build(engine::app::App& app) const;
};

// The camera distance: VORN_ZOOM when it holds a decimal number, else 1300.
float zoom(std::optional<std::string_view> value);

// Where the orbit camera stands for a hero at `hero` (map frame, z up): `distance` away in
// the ground plane along the yaw and distance - 150 above the feet, looking down at him.
engine::render::Transform cam_at(glm::vec3 hero, float yaw, float distance);

// The centre of tile (x, y) in world units.
inline glm::vec3 tile_centre(int x, int y, float height) {
    return {(float(x) + 0.5f) * 100.0f, (float(y) + 0.5f) * 100.0f, height};
}

}  // namespace player
