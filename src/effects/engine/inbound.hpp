// effects::inbound: how many spells are still on their way to each object (queued casts, spells
// in flight, bodies a twisting slash has yet to pass), for the damage numbers that wait for them.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "effects/engine/fx.hpp"
#include "effects/engine/queue.hpp"
#include "engine/ecs/ecs.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/player/player.hpp"

namespace effects {

// Whether an effect counts as a spell on its way to its target: the flying spells (kinds 0 and
// 1), the snowball (33) and a fire burst (45) that has not set off (speed 0).
bool on_its_way(const Fx& fx);

// Whether a twisting slash of `radius` whose sweep started at `angle` degrees and has turned for
// `age` ticks has yet to pass a body at ground offset (dx, dy) from the body it circles.
bool slash_ahead(float radius, float angle, std::int32_t age, float dx, float dy);

// The counts as a log shows them, by object id: "{300: 3, 512: 1}".
std::string counts_text(const std::unordered_map<std::uint16_t, std::uint32_t>& counts);

using Targets = engine::ecs::Query<engine::ecs::Entity, const engine::render::Transform, engine::ecs::Opt<const actors::Actor>,
                                   engine::ecs::Or<engine::ecs::With<player::Player>, engine::ecs::With<actors::Actor>>>;

// The counts being made, kept between frames: their table keeps its room.
struct InboundScratch {
    std::unordered_map<std::uint16_t, std::uint32_t> counts;
};

// Update, in the effect chain after the tick driver. Leaves the resource untouched (unmarked)
// when nothing changed.
void inbound(engine::ecs::Query<const Pending> pending, engine::ecs::Query<const Fx> effects, Heroes heroes,
             Targets targets, engine::ecs::ResMut<Inbound> out, engine::ecs::Local<InboundScratch> scratch);

}  // namespace effects
