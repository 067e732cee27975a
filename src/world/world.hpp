// The world maps: world::WorldPlugin and the types other modules use: the map's messages
// (MapSwitched, ShowMap), its markers (MapPart, Ground), the resources of map switching,
// the loading screen and the ground (WarLight, Undrawn, Fetching, Water, Caustics), and the
// answers to the game-server bridge (bound_for, ready). The map itself is world/map.hpp;
// loading, ground and screens are declared in load.hpp, ground.hpp and screens.hpp.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "assets/cache.hpp"
#include "engine/app/fwd.hpp"
#include "net/event.hpp"
#include "world/map.hpp"

namespace world {

struct WorldPlugin {
    void build(engine::app::App& app) const;
};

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
// On a water batch: its texture coordinates as built and each vertex's cell column.
struct Ripple {
    std::vector<glm::vec2> uvs;
    std::vector<float> phases;
};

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

// The materials of the water batches of the current ground.
struct Water {
    std::vector<assets::MaterialHandle> materials;
};

// The caustic frames and, on Revavo, the water overlay and its crossfade twin.
struct Caustics {
    std::vector<assets::ImageHandle> frames;
    std::optional<assets::MaterialHandle> base;
    std::optional<assets::MaterialHandle> twin;
};

// [SECTION] The bridge's questions

// The map an event takes the hero to: EnteredWorld, Respawn, the map form of Moved (a move
// to another map), or a raw C3 1C 0F frame with byte 4 equal to 1, whose map is big-endian
// at bytes 5-6. (false, default_map) for every other event.
std::pair<bool, std::uint16_t> bound_for(const net::Event& event, std::uint16_t default_map);

// Whether the world can take `event` now, on map `current`: always, since a map's files are
// read when it is switched to.
bool ready(const net::Event& event, std::uint16_t current);

}  // namespace world
