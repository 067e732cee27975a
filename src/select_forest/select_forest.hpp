// The forest clearing behind the character-select screen: its ribbon meshes and unlit
// materials, the soft light-shaft picture, the clearing's layout (spawn) and the per-frame
// shimmer of rays and motes in the vanilla or enhanced style. Depends on assets and menu.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "assets/cache.hpp"
#include "engine/app/fwd.hpp"
#include "engine/ecs/fwd.hpp"
#include "engine/render/image.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace assets {
struct Loader;
}

namespace select_forest {

// [SECTION] Components and resources

// Resource: true while the create-character window is open (the shafts go out behind it).
struct Dim {
    bool on = false;
};

// Resource: the generated soft ray picture.
struct SoftRay {
    assets::ImageHandle image;
};

// Component of a light shaft.
struct Ray {
    assets::MaterialHandle material;          // the ray's own material (its colour is set per ray)
    std::optional<assets::ImageHandle> texture;  // the vanilla style's picture; none when it did not load
    float strength = 1;                       // brightness factor
    float phase = 0;                          // flicker offset, radians
};

// Component of a floating mote (moved only when its entity has no Ray).
struct Mote {
    glm::vec3 to{0.0f};    // where the drift ends (world)
    glm::vec3 from{0.0f};  // where it begins
    float phase = 0;       // drift offset in cycles; also shifts the sway
    float sway = 0;        // sideways amplitude along x
};

// [SECTION] Building blocks

// One point of a ribbon: its height along the ribbon, brightness and texture v.
struct Point {
    float z = 0, brightness = 1, v = 0;
};

// A flat ribbon in the plane y = 0, `width` wide along x, through the points along z; 6 (n - 1)
// vertices, no indices. Precondition: at least two points.
engine::render::Mesh strip(std::span<const Point> points, float width);

// An unlit, double-sided, fog-free material of the picture `name` in the data folder's "Logo"
// folder (untextured when it does not load), in linear `colour`, tiled by `uv_scale`.
assets::MaterialHandle material(assets::Loader& loader, std::string_view name, glm::vec3 colour,
                                engine::render::AlphaMode mode, float cutoff, glm::vec2 uv_scale);

// The 128 x 1 soft band of the enhanced rays.
engine::render::Image soft_ray_picture();

// Where a mote stands at time `t` (seconds) and its uniform scale.
struct MotePlace {
    glm::vec3 at{0.0f};
    float scale = 0;
};
MotePlace mote_at(const Mote& mote, float t);

// [SECTION] The clearing

struct Counts {
    std::size_t trunks = 0, rays = 0, ferns = 0, branches = 0, bushes = 0, blades = 0, stones = 0, motes = 0;
};
// Spawns the clearing under `stage` (mesh entities with their materials and transforms).
Counts spawn(engine::ecs::Commands& commands, assets::Loader& loader, engine::ecs::Entity stage);

}  // namespace select_forest
