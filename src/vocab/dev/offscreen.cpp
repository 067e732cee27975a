// The offscreen picture's colours as a window shows them.
#include "vocab/dev/offscreen.hpp"

#include <array>
#include <cmath>

#include "engine/render/color.hpp"

namespace dev {

void encode_shown(std::span<std::uint8_t> rgba) {
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[std::size_t(i)] = std::uint8_t(std::lround(engine::render::linear_to_srgb(float(i) / 255.0f) * 255.0f));
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c) rgba[i + c] = table[rgba[i + c]];
}

}  // namespace dev
