// The behaviours of the kinds that stay on the ground around their spell (ground_spells.cpp),
// the flat circles, rings, pillars and the move marker (ground_marks.cpp) and the weapon sweeps
// (ground_sweeps.cpp), with the few pieces they share. Private to the effects module: the tick
// driver's table of kinds points at them.
#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "effects/engine/kinds/kinds.hpp"

namespace effects::internal {

// [SECTION] Shared pieces

inline constexpr std::string_view GROUND_STONES[] = {"Skill/Stone01.bmd", "Skill/Stone02.bmd"};

// (0, 1, 0) turned about the vertical by 360 u degrees (one draw).
glm::vec3 random_heading(Roll& roll);
// The storm's puff: a smoke sprite blown along a heading jittered 45 degrees off a random one,
// tinted `colour`.
void blown_smoke(Scene& scene, Roll& roll, glm::vec3 at, glm::vec3 colour);
// Slides the model's texture along u to `offset`: a still model's own materials, a playing
// model's blended meshes. Nothing without a model.
void scroll_model(FxRun& run, const Fx& fx, float offset);
// A decal of this tick at `at`; sizes below 1 are laid at 1.
void decal(Scene& scene, std::string_view texture, glm::vec3 at, float size, glm::vec3 colour, float angle);

// [SECTION] Ground spells, storms and boss models

bool ice_burst(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);      // 3
bool storm(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);          // 5
bool flame_circle(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);   // 6
bool fire_circle(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);    // 7
bool flare(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);          // 8
bool flame(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);          // 10
bool poison_cloud(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);   // 11
bool power_wave(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);     // 12
bool zodo_tornado(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);   // 15
bool zodo_spinner(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);   // 16

// [SECTION] Circles, rings, pillars and the move marker

bool summon_circle(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);  // 9
bool shockwave_ring(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&); // 18
bool scorch_mark(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);    // 19
bool spark_pillar(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);   // 20
bool magic_circle(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);   // 21
bool move_marker(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);    // 22
bool marker_pin(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);     // 23
bool bobbing_pin(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);    // 24
bool impact_rings(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);   // 25

// [SECTION] Weapon sweeps

bool twisting_slash(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&); // 26
bool fury_swing(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);    // 27

// The fury strike's weapon reach and height for the life `l` it had before this tick.
struct Swing {
    float reach = 0;
    float height = 0;
};
Swing swing(std::int32_t l);

}  // namespace effects::internal
