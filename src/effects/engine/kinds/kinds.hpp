// The behaviours of the flying and falling kinds (kinds_flights.cpp), the kinds that drive their model
// (kinds_models.cpp), the fireworks, flames and blasts (kinds_blasts.cpp), the falling projectiles
// (kinds_falls.cpp) and the flights on their own course (kinds_courses.cpp), with the small pieces
// they share: the sprite defaults, the flicker of a terrain light and the model operations.
// Private to the effects module: the tick driver's table of kinds points at them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "effects/engine/fx.hpp"
#include "effects/engine/records.hpp"
#include "effects/engine/scene.hpp"

namespace effects::internal {

// [SECTION] Shared pieces

// A sprite with the kinds' defaults: world anchor, at `at`, white, no motion.
inline Particle sprite(std::string_view texture, glm::vec3 at, std::int32_t life, float size) {
    Particle p;
    p.texture = texture;
    p.pos = at;
    p.life = life;
    p.size = size;
    return p;
}
// The four-frame fire sheet and the four-by-four explosion sheet.
inline void fire_sheet(Particle& p) {
    p.sheet = std::pair<std::uint32_t, std::uint32_t>{4, 1};
    p.sheet_start = 23;
    p.sheet_ticks = 6;
}
inline void blast_sheet(Particle& p) {
    p.sheet = std::pair<std::uint32_t, std::uint32_t>{4, 4};
    p.sheet_start = 20;
    p.sheet_ticks = 2;
}
inline float uniform(Roll& roll, float a, float b) { return a + (b - a) * roll.draw(); }
// A rising, shrinking, spinning flame of the fire sheet at `at`, with its two draws (size,
// then angle).
inline Particle rising_flame(Roll& roll, glm::vec3 at, glm::vec3 colour = glm::vec3(1.0f)) {
    Particle p = sprite("Effect/Fire01.OZJ", at, 24, 0);
    fire_sheet(p);
    p.rise_accel = 0.04f;
    p.size = uniform(roll, 1.28f, 1.91f);
    p.size_step = -0.04f;
    p.angle = 360 * roll.draw();
    p.spin = 5;
    p.colour = colour;
    return p;
}
// The usual flicker of a terrain light, from the tick's draw: 0.7 to 1.
inline float flicker(std::uint32_t roll) { return 0.7f + 0.3f * float(roll % 10000u) / 10000.0f; }
// A terrain light under `at` in this tick.
inline void ground_light(Scene& scene, glm::vec3 at, glm::vec3 colour, float range) {
    scene.light(TerrainLight{at.x, at.y, scene.tick, colour, range});
}
// An explosion's sound point and its sheet sprite of `size` at `at`.
void explosion(Scene& scene, glm::vec3 at, float size);

// Spawns a whole record (its velocity and speed too) as spawn_fx spawns an effect, without Flight.
engine::ecs::Entity spawn_record(Fxs& fxs, Fx fx);

// The effect's model, when it has one that still exists.
using ModelRef = decltype(std::declval<Models&>().try_get(std::declval<engine::ecs::Entity>()));
ModelRef model_of(FxRun& run, const Fx& fx);
// The model operations; each does nothing without a model.
void place(FxRun& run, const Fx& fx, glm::vec3 at);
void size(FxRun& run, const Fx& fx, float s);
void grow(FxRun& run, const Fx& fx, float d);
void light(FxRun& run, const Fx& fx, float level);
// The model's light level (at least 0): a still model's materials, a playing model's brightness.
void set_model_light(FxRun& run, engine::ecs::Entity model, float level);

// [SECTION] Projectiles and falling bodies

bool energy_bolt(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);     // 0
bool fire_ball(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);       // 1
bool debris(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);          // 2 and 4
bool meteor(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);          // 13
bool falling_rock(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);    // 14
bool tanker_shot(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);     // 17

// [SECTION] Kinds that drive their model

bool overhead_model(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);  // 53
bool barrier_capsule(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&); // 55
bool cast_circle(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);     // 56
bool combo_flash(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);     // 58
bool steered_model(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);   // 60
bool swelling_model(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);  // 61
bool drifting_cloud(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);  // 62
bool plunging_model(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);  // 63
bool ice_casing(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);      // 67
bool bone_glow(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);       // 70
bool burst_part(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);      // 73
bool lasting_glow(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);    // 74
bool rising_spinner(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);  // 79
bool raven_swell(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);     // 80
bool flying_saw(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);      // 82

// [SECTION] Fireworks, flames and blasts

bool firework_burst(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);  // 51
bool firecracker_pop(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&); // 52
bool fire_runner(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);     // 57
bool death_blasts(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);    // 59
bool flame_jet(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);       // 83
bool cannon_ball(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);     // 84

// [SECTION] Ribbons, lightning and fireworks

bool converging_lances(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);  // 29
bool target_lightning(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);   // 30
bool spirit_burst(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);       // 42
bool firework_launcher(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);  // 49
bool firework_rocket(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);    // 50

// [SECTION] Glowing models, ground decals and light lanes

bool sinking_crack(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);    // 28
bool ground_glyph(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);     // 31
bool light_lane(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);       // 32
bool piercing_flash(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);   // 43
bool lightning_decal(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);  // 48

// The lightning decal's pictures, one per five ticks of age.
inline constexpr std::string_view LIGHTNING_DECALS[] = {
    "Effect/eff_lightinga01.OZJ", "Effect/eff_lightinga02.OZJ", "Effect/eff_lightinga03.OZJ",
    "Effect/eff_lightinga04.OZJ", "Effect/eff_lightinga05.OZJ",
};

// [SECTION] Lightning, bolts and ribbons

bool lightning_cage(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);  // 54
bool spear_volley(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);    // 64
bool volley_spear(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);    // 65
bool spark_sphere(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);    // 68
bool piercing_bolt(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);   // 69
bool blue_rain(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);       // 76
bool sky_bolt(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);        // 77

// [SECTION] Comet, rings and fliers

bool blue_comet(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);      // 66
bool puff_light(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);      // 71
bool shock_ring(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);      // 72
bool glow_butterfly(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);  // 75
bool water_surge(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);     // 78
bool fire_ring(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);       // 81

// [SECTION] Falling projectiles and their impacts

bool snowball(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);           // 33
bool staff_bolt(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);         // 35
bool bouncing_fireball(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);  // 37
bool falling_star(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);       // 38, 39 and 40
bool ice_remnant(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);        // 41

// [SECTION] Straight, homing and ground-running flights

bool flying_spear(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);  // 36
bool fire_burst(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);    // 45
bool flame_run(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);     // 46

// [SECTION] Monster attack looks and the Rirevo effects

bool monster_attack_look(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);  // 34
bool rirevo_effect(FxRun&, engine::ecs::Entity, Fx&, Fall*, const Trail*, const FxTick&);        // 85

// The firecracker pictures, frame 0 first.
inline constexpr std::string_view FIRECRACKERS[] = {
    "Effect/firecracker0001.OZJ", "Effect/firecracker0002.OZJ", "Effect/firecracker0003.OZJ",
    "Effect/firecracker0004.OZJ", "Effect/firecracker0005.OZJ", "Effect/firecracker0006.OZJ",
    "Effect/firecracker0007.OZJ",
};

}  // namespace effects::internal
