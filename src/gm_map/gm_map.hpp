// The game masters' players overlay: while a GM has the world map open the server is asked
// every 1.5 s for the players of the current map (C1 04 7D 00) and its C2 7D 00 answer fills
// gm_map::GmPlayers (vocab/gm_map), which the world map draws. gm_map::GmMapPlugin.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "vocab/gm_map/players.hpp"

namespace engine::app {
class App;
}
namespace engine::window {
struct Window;
}
namespace hud {
struct Display;
}

namespace gm_map {

inline constexpr double EVERY = 1.5;  // s between requests
inline constexpr std::uint8_t GM_MARK = 28;
inline constexpr std::uint16_t HERO = 512;

// Player `i` of an answer frame (13 bytes from offset 9); none when the frame ends before it.
std::optional<Listed> decode(std::span<const std::uint8_t> frame, std::size_t i);
// A whole answer (map and players); none for another frame or one cut short.
std::optional<GmPlayers> read_answer(std::span<const std::uint8_t> frame);
// A phone-sized touch screen: touch play and a logical game height below 460.
bool phone_sized(const engine::window::Window& window, const hud::Display& display);

struct GmMapPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace gm_map
