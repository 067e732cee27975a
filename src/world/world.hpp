// What the world maps offer the game-server bridge so far: which map a server event is bound
// for (world::bound_for), whether the world can take it now (world::ready), and the map whose
// files the bridge waits for (world::Fetching).
#pragma once

#include <cstdint>
#include <optional>

#include "net/event.hpp"

namespace world {

// Resource: the map whose files are wanted before a held server event can go on; written by
// the bridge (online::pump) only when it changes.
struct Fetching {
    std::optional<std::uint16_t> map;
    bool operator==(const Fetching&) const = default;
};

// The map an event takes the hero to: EnteredWorld, Respawn, or a raw C3 1C 0F frame with
// byte 4 equal to 1 (the server's zone move), whose map is big-endian at offsets 5-6.
std::optional<std::uint16_t> bound_for(const net::Event& event);

// Whether the world can take `event` now, on map `current`. Every map is taken at once.
bool ready(const net::Event& event, std::uint16_t current);

}  // namespace world
