// What the game-server bridge asks of the map before it hands an event on: the map an event
// takes the hero to (carried, bound_for) and whether the world can take it now (ready). Pure
// functions of net::Event, so the bridge need not link the world.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "net/event.hpp"

namespace world {

// A map-carrying server event: the map and whether it was a move (which shows no fade).
struct Carried {
    std::uint16_t map = 0;
    bool teleport = false;
    friend constexpr bool operator==(const Carried&, const Carried&) = default;
};
// EnteredWorld, Respawn and the map form of Moved; none for any other event.
std::optional<Carried> carried(const net::Event& event);

// The map an event takes the hero to: EnteredWorld, Respawn, the map form of Moved (a move
// to another map), or a raw C3 1C 0F frame with byte 4 equal to 1, whose map is big-endian
// at bytes 5-6. (false, default_map) for every other event.
std::pair<bool, std::uint16_t> bound_for(const net::Event& event, std::uint16_t default_map);

// Whether the world can take `event` now, on map `current`: always, since a map's files are
// read when it is switched to.
bool ready(const net::Event& event, std::uint16_t current);

}  // namespace world
