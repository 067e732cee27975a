// The phases of the effect module's frame, the screens it runs on and the resource rule its
// plug-ins share. Every effect system sits in one phase; the engine plug-in chains them.
#pragma once

#include "engine/app/app.hpp"
#include "engine/ecs/schedule.hpp"

namespace effects {

namespace phases {
// Update, in this order:
// The wipe on a map switch, then the 25 Hz clock that every later phase counts ticks by.
inline constexpr engine::ecs::SystemSet Clock{"effects::Clock"};
// What the server, the player and the developer ask for this frame: the skill files read
// ahead, buffs, queued casts, the developer's casts and samples, the tanker shots, arrivals,
// the golden quiver and the ground marker.
inline constexpr engine::ecs::SystemSet Read{"effects::Read"};
// Queued casts released at their frame.
inline constexpr engine::ecs::SystemSet Release{"effects::Release"};
// The looks that follow characters, gear and arrows, the explosions asked for by message, the
// bursts the server reports, and the effects of bosses, event maps and places: what they spawn
// runs in this frame's ticks.
inline constexpr engine::ecs::SystemSet Looks{"effects::Looks"};
// The tick driver runs every effect entity, then the free sprites that ride on its ticks.
inline constexpr engine::ecs::SystemSet Tick{"effects::Tick"};
// Particles and joints age; the blurs sample the poses the frame ends with; buff tints.
inline constexpr engine::ecs::SystemSet Age{"effects::Age"};
// PostUpdate, after the animation and before Draw: what follows this frame's poses (Rirevo's
// wards and his ghost's shading).
inline constexpr engine::ecs::SystemSet Posed{"effects::Posed"};
// PostUpdate, after the animation and before the transforms propagate: the camera shake, then
// the sprite batches.
inline constexpr engine::ecs::SystemSet Draw{"effects::Draw"};
}  // namespace phases

// Playing, or the title showcase runs, or a character is being chosen: tested in that order.
engine::ecs::Condition effects_on();

// Inserts the resource unless a test or another plug-in put one there first.
template <class R>
void keep_or_init(engine::app::App& app) {
    if (!app.world().has_resource<R>()) app.init_resource<R>();
}

}  // namespace effects
