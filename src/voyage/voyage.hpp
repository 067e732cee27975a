// The sea voyage: when the map changes from 0 to 83 or back, a full-screen picture with a
// caption covers the screen, holds 2 s and fades out over 0.6 s (voyage::set_sail spawns it,
// voyage::sail fades it). Plug-in: voyage/plugin.hpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace voyage {

inline constexpr float HOLD = 2.0f, FADE = 0.6f, MOST_PER_FRAME = 0.05f;
inline constexpr std::uint16_t HOME = 0, PROMISED = 83;

// Resource: the map seen in the previous frame.
struct Was {
    std::uint16_t seen = 0;  // 1: a map was seen since entering play
    std::uint16_t map = 0;
};

// Component on the overlay's root.
struct Voyage {
    float elapsed = 0;  // counted seconds
};

// The caption key of a change from `prev` to `cur`; none for any other change.
std::optional<std::string_view> caption_key(std::uint16_t prev, std::uint16_t cur);
// The overlay's alpha after `elapsed` counted seconds.
float alpha_at(float elapsed);
// The picture node's aspect ratio: width / max(height, 1).
float aspect(std::uint32_t width, std::uint32_t height);

}  // namespace voyage
