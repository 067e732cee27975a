// effects::rirevo::tick, the per-tick run of the Rirevo effects (kind 85): the homing skull, the
// falling pieces of his body, his ghost's flight, the phoenixes, the water jets and the dragon
// call with its heads (rirevo_dragons.cpp); and effects::rirevo::dragon, which spawns one head.
#pragma once

#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

#include "effects/engine/fx.hpp"

namespace effects::rirevo {

// The variants by their number (the index of kinds::RirevoEffect's alternative).
enum class RirevoKind : std::uint8_t { Skull, Part, GhostFlight, Phoenix, WaterJet, DragonCall, DragonHead };
inline constexpr std::uint8_t SKULL = std::uint8_t(RirevoKind::Skull);

// The sea surface on his map; his pieces splash and his dragon heads break through it here.
inline constexpr float SEA = 350.0f;

inline constexpr std::string_view DRAGON_HEAD_MODEL = "Skill/dragonhead.bmd";

// One tick of a kind-85 effect from a copy of its fields as they stood before the tick; the
// fields are written back into `fx`. `hero_at` is the hero's position, or the effect's own.
// True ends the effect now.
bool tick(FxRun& run, Fx& fx, kinds::RirevoEffect fields, glm::vec3 hero_at);

// One dragon head near `point` (x and y only) with its starting heading in degrees: its
// playing model (warned when missing), its ribbon and its effect of life 39.
void dragon(Fxs& fxs, Roll& roll, glm::vec3 point, float heading);

namespace internal {
// A water jet (variant WaterJet) of life 10 at `at`.
engine::ecs::Entity water_jet(Fxs& fxs, glm::vec3 at, float angle, float height);
// The red pulse of the eyes at scene tick `stamp`: 0.8 + 0.2 sin(0.12 stamp).
float eye_pulse(std::uint32_t stamp);
// Lightning and shine particles of the eyes at `at`, coloured by `k`.
void eye_glow(Scene& scene, glm::vec3 at, float k);
// The world point of `local` in bone `bone` of an effect model; none beyond its skeleton.
std::optional<glm::vec3> model_bone(const assets::Animated& a, const engine::render::Transform& t, std::size_t bone,
                                    glm::vec3 local);
bool dragon_call(FxRun& run, Fx& fx, kinds::rirevo::DragonCall k);
bool dragon_head(FxRun& run, Fx& fx, kinds::rirevo::DragonHead k);
}  // namespace internal

}  // namespace effects::rirevo
