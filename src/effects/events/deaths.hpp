// effects::castle_deaths: the visible end of a fallen actor. On the Zeruz Ozedar maps every
// death bursts (kind 59); elsewhere the monsters that break apart scatter bones, boulders or ice
// (wearing the giant's own skin, with shards and frost) and play their sound at the body.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "effects/engine/fx.hpp"
#include "effects/engine/fxs.hpp"
#include "engine/ecs/ecs.hpp"
#include "monsters/rules.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"

namespace effects {

// The two models a body breaks into and how many of each.
struct BreakUp {
    monsters::Debris kind;
    std::string_view first;
    int first_count;
    std::string_view second;
    int second_count;
};
inline constexpr BreakUp BREAK_UPS[] = {
    {monsters::Debris::Bones, "Skill/Bone01.bmd", 1, "Skill/Bone02.bmd", 10},
    {monsters::Debris::Stones, "Skill/BigStone01.bmd", 8, "Skill/BigStone02.bmd", 8},
    {monsters::Debris::Ice, "Skill/BigStone01.bmd", 8, "Skill/BigStone02.bmd", 8},
};
static_assert(std::size(BREAK_UPS) == 3, "one row per debris kind");

// The ice skin of a look's model: every ".bmd" in the path turned into ".OZJ".
std::string ice_skin(std::string_view model);

// Update, while playing, in the read phase.
void castle_deaths(Fxs fxs, engine::ecs::ResMut<Roll> roll, engine::ecs::MessageReader<actors::Fell> fell,
                   std::optional<engine::ecs::Res<actors::Actors>> actors, Bodies bodies,
                   engine::ecs::Query<const actors::Actor> records, engine::ecs::MessageWriter<audio::SfxAt> sounds);

}  // namespace effects
