// The actors' plug-in: the registry, the death message, and the frame's order of the actor
// systems (the build step is actors/plugin.cpp). `on_server` is the one system that turns server events into actors: it keeps an
// event whose actor is not in the world for one more frame, clears the view on a respawn or
// a map move, and removes the actors that leave view.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/app/fwd.hpp"
#include "vocab/actors/sets.hpp"
#include "net/event.hpp"

namespace actors {

// The system-local memories of on_server; they live for the run.
struct Intake {
    std::vector<net::Event> held;                        // found no actor; retried next frame only
    std::vector<std::uint16_t> fresh;                    // flagged newly created, not spawned yet
    std::unordered_map<std::uint16_t, std::string> owners;  // summon owners awaiting the spawn
    std::unordered_map<std::uint16_t, float> left;       // when a summon left view (elapsed seconds)
};

// Whether an id may name an actor: 15 bits and not the hero's key.
bool in_range(std::uint16_t id);

// The fresh ids flagged by a raw C2 12, C2 13 or C2 1F frame (empty for other or short frames).
std::vector<std::uint16_t> fresh_ids(const std::vector<std::uint8_t>& frame);

// Whether a raw frame is the map move C3 1C 0F with byte 4 set.
bool map_move(const std::vector<std::uint8_t>& frame);

struct ActorsPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace actors
