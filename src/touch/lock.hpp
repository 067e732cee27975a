// touch::draw_lock: the gold mark on the ground under the actor the touch scheme has locked as
// its target, or under the actor a Target-pad drag points at: a faint disc, a thin ring and
// four arrowheads turning round it, draped on the terrain under the map's root. It fades in
// and out, glides after its actor, pops in when the actor changes and breathes while the lock
// holds. The motion (lock_step), the size, the pulse and the shapes are pure functions.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/asset/assets.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/color.hpp"
#include "engine/render/components.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "touch/fingers.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/aim_touch/mesh2.hpp"
#include "vocab/world/map.hpp"

namespace touch {

// Component of one of the mark's three parts: 0 the disc, 1 the ring, 2 the arrowheads.
struct LockMark {
    std::uint8_t part = 0;
};

struct LockPartRow {
    std::uint8_t part;
    float weight;  // the part's alpha at full strength
    float lift;    // world units above the terrain
};
inline constexpr LockPartRow LOCK_PARTS[] = {{0, 0.08f, 4}, {1, 0.85f, 6}, {2, 0.9f, 6}};
static_assert(std::size(LOCK_PARTS) == 3, "the mark has three parts");
inline constexpr engine::render::Color LOCK_COLOUR = engine::render::Color::srgb8(255, 207, 90);

// The actor to mark: the one a Target-pad drag points at (`pointing`), else the locked one.
struct Marked {
    std::uint16_t id = 0;
    bool pointing = false;
};
std::optional<Marked> marked(const Fingers& fingers);

// The mark's memory between frames. `at` is in the map frame, `since` the clock when the
// current actor was first marked, `v` how present the mark is (0 to 1).
struct LockMemory {
    std::optional<std::uint16_t> actor;
    glm::vec2 at{0};
    float since = 0;
    float v = 0;
};
// The named actor where it was found this frame.
struct Found {
    std::uint16_t id = 0;
    glm::vec2 at{0};
};
// One frame of the mark's motion: fades in, glides and pops for a found actor (jumping to it
// while the mark is faint), fades out without one. `dt` the frame delta, `t` the clock.
void lock_step(LockMemory& memory, std::optional<Found> found, float dt, float t);

// The mark's radius in world units: 1.7 times its rest size when the actor is new, easing
// down to the rest size within 0.2 s.
float lock_radius(float t, float since);
// The strength the parts are drawn at: steady while pointing, breathing otherwise.
float lock_pulse(bool pointing, float t);
// The three parts round ground point `c` with radius `radius` at clock `t`, draped by `height`.
std::array<aim_touch::Mesh2, 3> lock_geometry(glm::vec2 c, float radius, float t, const aim_touch::Height& height);

using LockParts = engine::ecs::Query<const LockMark, const engine::render::Mesh3d, const engine::render::MeshMaterial3d,
                                     engine::ecs::Mut<engine::render::Visibility>>;
using LockActors = engine::ecs::Query<const actors::Actor, const engine::render::GlobalTransform>;
using LockGlobals = engine::ecs::Query<const engine::render::GlobalTransform>;

// What draw_lock reads of the world besides the fingers and its parts.
struct LockWorld {
    std::optional<engine::ecs::Res<engine::time::Time<>>> time;
    std::optional<engine::ecs::Res<world::Map>> map;
    LockGlobals globals;
    LockActors actors;
    static LockWorld from_params(std::optional<engine::ecs::Res<engine::time::Time<>>> time,
                                 std::optional<engine::ecs::Res<world::Map>> map, LockGlobals globals, LockActors actors) {
        return {time, map, globals, actors};
    }
};

// Update, every frame: makes the three parts under the map's root once, then shows, moves,
// rewrites and hides them.
void draw_lock(engine::ecs::Commands commands, engine::ecs::Res<Fingers> fingers, LockWorld world,
               std::optional<engine::ecs::ResMut<engine::asset::Assets<engine::render::Mesh>>> meshes,
               std::optional<engine::ecs::ResMut<engine::asset::Assets<engine::render::StandardMaterial>>> materials,
               LockParts parts, engine::ecs::Local<LockMemory> memory);

}  // namespace touch
