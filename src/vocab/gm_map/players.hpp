// The players a game master's players list names on a map (gm_map::GmPlayers), which the world
// map shows beside the party. The game-master tools fill it from the server's answer; a client
// without them inserts none and readers find no list. Header-only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gm_map {

// One listed player.
struct Listed {
    std::string name;
    std::int32_t x = 0, y = 0;  // tile
    bool ai = false;            // played by the hunting helper
    bool orange = false;        // the state drawn in orange
    bool grey = false;          // the state drawn in grey
    friend bool operator==(const Listed&, const Listed&) = default;
};

// Resource: the last players answer: its map and its players in the answer's order.
struct GmPlayers {
    std::uint16_t map = 0;
    std::vector<Listed> players;
    friend bool operator==(const GmPlayers&, const GmPlayers&) = default;
};

}  // namespace gm_map
