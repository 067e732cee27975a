// Wings zones: areas a hero may only cross flying (wings, a cape or a flying mount).
// `flies` reads a look block, `allowed` tests a tile, and Refusals throttles the chat line
// that tells the player why a click into the ice was refused.
// No plug-in.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "net/event.hpp"

namespace wings_zones {

// Whether a look block can fly: wings slot (7) holding 12/0-6, 12/36-43, 12/49, 12/50,
// 12/130-135 or 13/30, or pet slot (8) holding 13/3. Empty slots never fly.
bool flies(const net::WornSet& look);

// Whether tile (x, y) of a map may be entered: always when flying, else when no ice span
// of that map covers it.
bool allowed(std::uint16_t map, std::int32_t x, std::int32_t y, bool flies);

namespace internal {
// One ice span, field order as the game keeps it; bounds inclusive.
struct Span {
    std::int32_t x_from;
    std::int32_t y_from;
    std::int32_t x_to;
    std::uint16_t map;
    std::int32_t y_to;
};
// Every span in its listed order (for the table test).
std::span<const Span> spans();
}  // namespace internal

inline constexpr std::string_view REFUSAL_LINE = "You need wings to cross the ice.";
inline constexpr std::array<std::uint8_t, 3> REFUSAL_COLOUR_SRGB = {100, 150, 255};  // alpha 1
inline constexpr double REFUSAL_GAP_SECONDS = 5.0;

// State of the refusal line between frames: at most one line every 5 seconds.
struct Refusals {
    std::optional<double> last;  // elapsed seconds of the last printed line

    // `refused`: the hero's refusal flag of this frame (the caller clears it either way).
    // True when the line is to be printed now; a refusal within 5 s of the last line is
    // swallowed.
    bool take(bool refused, double now);
};

}  // namespace wings_zones
