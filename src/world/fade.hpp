// Map objects in the way fade: an object tall enough to hide the hero is drawn on its own
// (world::Fader) instead of in the shared batches, and world::fade_screens eases it toward
// see-through while its bounds cut the line from the camera to the hero, and back to solid
// once they no longer do.
#pragma once

#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "assets/loader.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/components.hpp"
#include "engine/render/material.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"

namespace world {

inline constexpr float SCREEN_HEIGHT = 250;     // map units: an object at least this tall can hide the hero
inline constexpr float SCREEN_FADED = 0.3f;     // opacity while it stands in the way
inline constexpr float SCREEN_FADE_SECS = 0.3f; // from solid to faded, and back
inline constexpr float HERO_CHEST = 100;        // map units above the hero's feet the line ends at

// Bounds in map coordinates (x, y on the ground, z up).
struct Bounds {
    glm::vec3 lo{0}, hi{0};
};

// One mesh child of a fading object: the material it is drawn with while solid, the private
// one it fades with (the same for an object drawn on its own; a copy for an animated object,
// whose solid material other copies share), and how that one is drawn when solid.
struct FaderMat {
    engine::ecs::Entity child;
    assets::MaterialHandle solid, faded;
    engine::render::AlphaMode kind = engine::render::AlphaMode::Opaque;
    float cutoff = 0.5f;
};

// An object that fades while it stands between the camera and the hero.
struct Fader {
    Bounds bounds;
    std::vector<FaderMat> mats;
    float opacity = 1;    // 1 solid, SCREEN_FADED in the way
    bool in_way = false;  // its bounds cut the line from the camera to the hero this frame
};

// [SECTION] Pure steps

// Whether an object of these bounds can stand between the camera and the hero.
bool screens(const Bounds& b);
// The bounds of points of a model's frame placed by `place` (map coordinates).
Bounds placed_bounds(std::span<const glm::vec3> points, const engine::render::Transform& place, Bounds so_far);
// Whether the segment from `a` to `b` passes through the box.
bool cuts(glm::vec3 a, glm::vec3 b, const Bounds& box);
// One frame of an object's fade: toward SCREEN_FADED while in the way, else toward 1.
float screen_step(float opacity, bool in_way, float delta_secs);

// [SECTION] Systems (Update)

using ScreenCams = engine::ecs::Query<const engine::render::GlobalTransform, engine::ecs::With<player::OrbitCam>>;
using ScreenHero = engine::ecs::Query<const engine::render::Transform, engine::ecs::With<player::Player>>;

// Eases every Fader's materials toward its opacity of the frame; solid ones are drawn as built.
void fade_screens(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<Map> map, ScreenCams cams, ScreenHero hero,
                  engine::ecs::Query<const engine::render::GlobalTransform> placed,
                  engine::ecs::Query<engine::ecs::Mut<Fader>> objects,
                  engine::ecs::Query<engine::ecs::Mut<engine::render::MeshMaterial3d>> children,
                  engine::ecs::ResMut<assets::Materials> materials);

}  // namespace world
