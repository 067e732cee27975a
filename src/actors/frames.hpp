// The raw server frames the actors read themselves, beside the typed events net::parse gives:
// the map move, the fresh marks of the viewport frames, another actor's action and the event
// maps' pose call. Pure: bytes in, a record out; the actors' intake (actors/frame.hpp) acts on it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace actors {

// The fresh ids flagged by a raw C2 12, C2 13 or C2 1F frame (empty for other or short frames).
std::vector<std::uint16_t> fresh_ids(std::span<const std::uint8_t> frame);

// Whether a raw frame is the map move C3 1C 0F with byte 4 set.
bool map_move(std::span<const std::uint8_t> frame);

// C1 18: an actor acts (an attack swing or a gesture), maybe at a target.
struct ActionFrame {
    std::uint16_t id = 0;                 // 15 bits
    std::uint8_t dir = 0, code = 0;
    std::optional<std::uint16_t> target;  // 15 bits, never 0
    friend bool operator==(const ActionFrame&, const ActionFrame&) = default;
};
// None for other frames and for a C1 18 shorter than 7 bytes.
std::optional<ActionFrame> action_frame(std::span<const std::uint8_t> frame);

// C1 9B: the state byte of an event map's call (0 and 5 turn the players to pose); none for
// other frames.
std::optional<std::uint8_t> event_pose_frame(std::span<const std::uint8_t> frame);

}  // namespace actors
