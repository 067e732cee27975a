// The NPC lists of the web front as plain data: the answer's line format read into marks.
// The request threads and the systems that ask and take are in served.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "mapview/mapview.hpp"

namespace mapview {

// Gates to these maps are not shown while the content of switch 3 is off.
inline constexpr std::array<std::uint16_t, 6> HIDDEN_TARGETS{51, 56, 57, 58, 62, 63};
// A list keeps at most this many marks, each name at most this many bytes: every mark becomes
// a picture of the window, and a front that sends more is not telling of one map.
inline constexpr std::size_t SERVED_MOST = 500;
inline constexpr std::size_t SERVED_NAME_BYTES = 100;
// Bytes of an answer: SERVED_MOST lines of the longest names and then some.
inline constexpr std::size_t SERVED_ANSWER = 128u << 10;
// Seconds before a map whose list failed is asked for again.
inline constexpr float RETRY_AFTER = 5.0f;

// Reads an answer: lines "npc\tname\tx\ty" and "gate\tname\tx\ty\tmap", any other line skipped.
// `later_content`: content switch 3 is on (gates to HIDDEN_TARGETS are kept).
ServedList parse_served(std::string_view text, bool later_content);

}  // namespace mapview
