// What other modules read of the automatic hunting helper (helper::Helper): whether it runs,
// its home and the tiles it roams. The helper's plug-in fills it; until it exists nothing
// inserts it and readers take the helper as stopped. Header-only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace helper {

inline constexpr std::size_t RANGE_TILES = 256 * 256;

// Resource: the hunting helper's state.
struct Helper {
    // One entry per tile of the 256 x 256 map, tile (x, y) at y * 256 + x; present while the
    // helper has a range. A grid of another length is a fault of its maker: readers take the
    // entries it has and the rest as out of range.
    std::optional<std::vector<bool>> range_grid;
    bool running = false;
    std::optional<std::string> pause;     // why it stands paused, while it does
    std::uint16_t home_map = 0;
    std::int32_t home_x = 0, home_y = 0;  // home tile
    std::uint32_t range = 0;              // tiles around the home

    // Running and not paused.
    bool runs() const { return running && !pause; }
};

}  // namespace helper
