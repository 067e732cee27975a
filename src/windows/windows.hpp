// The game windows' systems so far: the NPC talk answers and the developer census of
// leftover window entities. Their state is in vocab/windows/windows.hpp; the plug-in is in
// windows/plugin.hpp.
#pragma once

#include <string>

#include "engine/ecs/fwd.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/windows/on_top.hpp"

namespace online {
struct NetEvent;
}

namespace windows {

// Update: the server's answers to an NPC talk: the window kind it names, and the store list
// that opens the docked window (for the NPC being talked to only).
void npc_window(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::ResMut<Open> open);

// The windows' UI entities left over, for the developer census. The item windows that own such
// entities are not built yet, so every count is 0 for now.
std::string leftovers(engine::ecs::World& world);

}  // namespace windows
