// Image constructors: pixels from bytes (size checked), solid colours stored linear, and
// render targets whose pixels live on the GPU.
#include "engine/render/image.hpp"

#include <algorithm>
#include <cmath>

namespace engine::render {

// Builds Image values in three ways: from caller bytes, refused with nullopt on a bad size, from
// one repeated colour, or as a target with no pixels on the CPU side. The last two raise a zero
// side to 1 instead of failing.
std::optional<Image> Image::from_rgba(uint32_t width, uint32_t height, std::span<const uint8_t> bytes,
                                      Sampler sampler) {
    // Widened before multiplying: in 32 bits 65536 x 65536 would wrap to 0 and match an empty
    // span. A 2 x 2 image needs exactly 16 bytes.
    if (width == 0 || height == 0 || uint64_t(width) * height * 4 != bytes.size()) return std::nullopt;
    Image im;
    im.width = width;
    im.height = height;
    im.rgba.assign(bytes.begin(), bytes.end());
    im.sampler = sampler;
    return im;
}

std::optional<Image> Image::from_rgba(uint32_t width, uint32_t height, std::vector<uint8_t>&& bytes, Sampler sampler) {
    if (width == 0 || height == 0 || uint64_t(width) * height * 4 != bytes.size()) return std::nullopt;
    Image im;
    im.width = width;
    im.height = height;
    // Moved only after the size check, so a refused caller's vector keeps its contents.
    im.rgba = std::move(bytes);
    im.sampler = sampler;
    return im;
}

Image Image::solid(uint32_t width, uint32_t height, Color color) {
    glm::vec4 c = color.to_linear();
    // Clamped before the cast, since a channel above 1 would not fit a byte; 0.5 gives 127.5,
    // rounded to 128.
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    Image im;
    im.width = std::max(width, 1u);
    im.height = std::max(height, 1u);
    im.rgba.resize(size_t(im.width) * im.height * 4);
    for (size_t i = 0; i < im.rgba.size(); i += 4) {
        im.rgba[i] = byte(c.r);
        im.rgba[i + 1] = byte(c.g);
        im.rgba[i + 2] = byte(c.b);
        im.rgba[i + 3] = byte(c.a);
    }
    return im;
}

Image Image::target(uint32_t width, uint32_t height) {
    Image im;
    im.width = std::max(width, 1u);
    im.height = std::max(height, 1u);
    // rgba stays empty here, so width * height * 4 does not give its size.
    im.render_target = true;
    return im;
}

Image Image::window_stand_in(uint32_t width, uint32_t height) {
    Image im = target(width, height);
    im.stands_for_window = true;
    return im;
}

}  // namespace engine::render
