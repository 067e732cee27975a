// The world's messages, markers and resources that other modules read or write: MapSwitched,
// ShowMap, MapPart, Ground, WarLight, Undrawn, Fetching. The map itself is vocab/world/map.hpp;
// the bridge's questions about the map are vocab/world/bridge.hpp.
#pragma once

#include <cstdint>

namespace world {

// [SECTION] Messages

// Written after the map changed, and when the hero enters the world again on the map shown.
// Readers take the new map from world::Map.
struct MapSwitched {};

// Shows a map without the server's word (developer tools); taken like a server order.
struct ShowMap {
    std::uint16_t map = 0;
};

// [SECTION] Components

// On every entity of the current map; a map switch despawns them all.
struct MapPart {};
// On every ground mesh entity.
struct Ground {};

// [SECTION] Resources

// The server-wide wars that change the light of two maps.
struct WarLight {
    bool siege = false;          // castle siege under way (C1 B2 17)
    std::uint8_t voveved = 0;    // Voveved occupation state (C1 BD 00)
    friend constexpr bool operator==(const WarLight&, const WarLight&) = default;
};

// The server has put the hero on a map this client cannot draw (the old map stays shown).
struct Undrawn {
    bool shown = false;
    std::uint16_t map = 0;
    friend constexpr bool operator==(const Undrawn&, const Undrawn&) = default;
};

// A map-changing server event is held until its map's files are in (written by the bridge).
struct Fetching {
    bool on = false;
    std::uint16_t map = 0;
    friend constexpr bool operator==(const Fetching&, const Fetching&) = default;
};

}  // namespace world
