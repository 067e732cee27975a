// effects::buff_state, the buff reader: keeps effects::Buffs in step with the server's buff
// frames (one buff on or off, whole lists of characters and summons, the hero's own buff, a
// skill's buff ending, the Nova stages), with objects leaving view and deaths.
#pragma once

#include <span>

#include "engine/ecs/ecs.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/online/online.hpp"

namespace effects {

// One server event's effect on the buffs.
void read_buffs(Buffs& buffs, const net::Event& event);
// One whole frame's (head byte first).
void read_buff_frame(Buffs& buffs, std::span<const std::uint8_t> frame);

// Update, second of the effect chain.
void buff_state(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::ResMut<Buffs> buffs);

}  // namespace effects
