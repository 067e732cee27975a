// Image: RGBA8 pixels sampled exactly as stored (no sRGB decoding), with its sampler (linear or
// nearest, repeat or clamp, mip-maps on request); or a render target that cameras draw into
// and that other materials sample. Rows are stored top first.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/color.hpp"

namespace engine::render {

enum class Filter : uint8_t { Linear, Nearest };
enum class Wrap : uint8_t { Clamp, Repeat, Mirror };

struct Sampler {
    Filter filter = Filter::Linear;
    Wrap wrap_u = Wrap::Clamp;
    Wrap wrap_v = Wrap::Clamp;
    bool mipmaps = false;  // build mip-maps on upload and sample them trilinearly

    static constexpr Sampler linear_clamp() { return {}; }
    static constexpr Sampler linear_repeat() { return {Filter::Linear, Wrap::Repeat, Wrap::Repeat, false}; }
    static constexpr Sampler nearest_clamp() { return {Filter::Nearest, Wrap::Clamp, Wrap::Clamp, false}; }
    static constexpr Sampler nearest_repeat() { return {Filter::Nearest, Wrap::Repeat, Wrap::Repeat, false}; }
    friend constexpr bool operator==(const Sampler&, const Sampler&) = default;
};

struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first; unused for targets
    Sampler sampler;
    bool render_target = false;  // cameras may draw into it; its pixels live on the GPU
    // A target that stands in for the window (offscreen runs): views are drawn into it as into
    // the window, a smoothed view's pass covering its whole viewport instead of what it drew.
    bool stands_for_window = false;

    // Pixels from bytes; none when the byte count is not width * height * 4 (or a size is 0).
    [[nodiscard]] static std::optional<Image> from_rgba(uint32_t width, uint32_t height, std::span<const uint8_t> bytes,
                                          Sampler sampler = {});
    // The same, taking the bytes over instead of copying them.
    [[nodiscard]] static std::optional<Image> from_rgba(uint32_t width, uint32_t height, std::vector<uint8_t>&& bytes,
                                          Sampler sampler = {});
    // One colour, width x height (sRGB-space colours are converted to linear, then stored).
    static Image solid(uint32_t width, uint32_t height, Color color);
    // A render target of the given size (cleared by the cameras that draw into it).
    static Image target(uint32_t width, uint32_t height);
    // A render target that stands in for the window.
    static Image window_stand_in(uint32_t width, uint32_t height);
};

}  // namespace engine::render
