// Sample effects: one effect of each kind made to show beside the hero, laid again as soon as it
// ends, so that every kind can be looked at without a server (the developer switch
// VORN_FX_KINDS) and checked on offscreen screenshots.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "effects/engine/fx.hpp"
#include "effects/engine/fxs.hpp"
#include "engine/ecs/ecs.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/player/player.hpp"

namespace effects {

// The kinds a VORN_FX_KINDS value names: "all" for every kind 0 to 85, else numbers separated
// by commas (others are skipped); in the order given, without repeats.
std::vector<std::uint8_t> fx_kinds(std::string_view list);

// A sample effect of `kind` at the ground point `spot`, made as its creators make it where they
// are few (a meteor, debris, a tanker shot), else with the kind's plain fields, a model where
// the kind drives one, and the hero as its target; its entity.
engine::ecs::Entity sample_fx(Fxs& fxs, Roll& roll, std::uint8_t kind, glm::vec3 spot, engine::ecs::Entity hero,
                              glm::vec3 hero_at);

// What the switch keeps: the kinds, and each kind's spot and live sample.
struct FxSamples {
    bool read = false;
    std::vector<std::uint8_t> kinds;
    std::vector<std::optional<engine::ecs::Entity>> live;
};

// Update, while playing, before the tick driver: every listed kind keeps one sample on a grid
// around the hero.
void fx_samples(Fxs fxs, engine::ecs::Query<const Fx> effects,
                engine::ecs::Query<engine::ecs::Entity, const engine::render::Transform, engine::ecs::With<player::Player>> hero,
                engine::ecs::ResMut<Roll> roll, engine::ecs::Local<FxSamples> state);

}  // namespace effects

namespace effects {

// The sample of a falling, thrown or self-steering kind (33, 35 to 41, 45, 46) as its creator
// makes it, with its model and fall; none for the other kinds.
std::optional<engine::ecs::Entity> fall_sample(Fxs& fxs, Roll& roll, std::uint8_t kind, glm::vec3 spot,
                                               engine::ecs::Entity hero);

}  // namespace effects
