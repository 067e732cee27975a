// Builds a player figure (the hero's or another player's) from a look block, on the plan of
// vocab/player/outfit.hpp.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/ecs/fwd.hpp"
#include "net/event.hpp"

namespace assets {
struct Loader;
struct Animated;
}  // namespace assets

namespace actors {

// Builds the figure under `parent` from the plan and sets action 1 at 7.0 looping. None when
// "Player/player.bmd" cannot be loaded.
std::optional<assets::Animated> outfit(engine::ecs::Commands& commands, assets::Loader& loader,
                                       engine::ecs::Entity parent, std::uint32_t class_, std::uint8_t step,
                                       const net::WornSet& look, bool on_back);

}  // namespace actors
