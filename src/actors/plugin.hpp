// The actors' plug-in: the registry, the death message, and the frame's order of the actor
// systems (the build step is actors/plugin.cpp). `on_server` is the one system that turns server events into actors: it keeps an
// event whose actor is not in the world for one more frame, clears the view on a respawn or
// a map move, and removes the actors that leave view.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "actors/frames.hpp"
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
    std::unordered_set<std::uint16_t> no_model;          // monster types whose missing model was said
};

// Whether an id may name an actor: 15 bits and not the hero's key.
bool in_range(std::uint16_t id);

struct ActorsPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace actors
