// The fortress-defence event's effects on map 34: effects::voveved_fx lays each Wolf Altar's two
// magic circles on the ground, tinted and turning by the altar's buffs (21 to 25), and
// effects::voveved_skills strikes the ground when Vidazoz or a Darez reaches its blow in an
// attack, and flashes each dark elf red at the start of the battle.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

#include <glm/vec3.hpp>

#include "assets/animated.hpp"
#include "effects/engine/fxs.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/voveved/voveved.hpp"

namespace effects {

// [SECTION] Altar circles

// One of an altar's two ground circles.
struct Circle {
    float size = 0;
    glm::vec3 colour{0.0f};
    float angle = 0;  // degrees, within a turn either way
    bool operator==(const Circle&) const = default;
};
// The altar's buffs 21 to 25 (b[0] is buff 21).
using AltarBuffs = std::array<bool, 5>;
// The two circles of an altar at `ms` milliseconds of effect time; none without a buff that
// draws them.
std::optional<std::pair<Circle, Circle>> altar_circles(const AltarBuffs& b, float ms);

using Altars = engine::ecs::Query<const actors::Actor, const engine::render::Transform>;
// Update, while playing, in the tick phase.
void voveved_fx(Fxs fxs, engine::ecs::Res<Clock> clock, std::optional<engine::ecs::Res<Buffs>> buffs, Altars altars);

// [SECTION] Monster skill effects

// An action and frame as a monster was last seen playing.
struct Seen {
    std::size_t action = 0;
    float frame = 0;
};
// The run's own values: each watched monster's last action and frame, and whether the last run
// saw the battle (state 4).
struct SkillWatch {
    std::unordered_map<engine::ecs::Entity, Seen> seen;
    bool battle = false;
};
// Whether a swing trigger (action `action` reaching `frame`) fires now, given what was seen last
// (null: never seen).
bool swing_fires(std::size_t action, float frame, Seen now, const Seen* before);

using Striking = engine::ecs::Query<engine::ecs::Entity, const actors::Actor, const engine::render::Transform, const assets::Animated>;
// Update, while playing, in the tick phase.
void voveved_skills(Fxs fxs, engine::ecs::Res<Clock> clock, engine::ecs::ResMut<Roll> roll,
                    std::optional<engine::ecs::Res<voveved::Voveved>> fortress, Striking monsters,
                    engine::ecs::Local<SkillWatch> watch);

}  // namespace effects
