// Texture helpers of the loader that need no engine: the texture file named by a model,
// the pixel variants (additive, mask, alpha cut, inverted, screened) and the sampler each
// loader operation uses. Pixels are vorn::Texture (RGBA8, rows top first).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "vorn/texture.hpp"

namespace assets {

// The texture file of a texture name taken from a model file: the name's file part with
// its extension replaced by "OZT" when it was "tga" (any case), else by "OZJ".
std::filesystem::path texture_path(const std::filesystem::path& folder, std::string_view name);

// True when some component of the path is exactly "Interface" or "Logo".
bool is_interface_path(const std::filesystem::path& path);

// Pixel variants, in place.
void to_additive(vorn::Texture& t);  // (r a/255, g a/255, b a/255, 255)
void to_mask(vorn::Texture& t);      // (L, L, L, 255), L = (30r + 59g + 11b) a / 25500
void cut_alpha(vorn::Texture& t);    // alpha below 64 becomes 0
void invert(vorn::Texture& t);       // 255 - c per colour channel
void screen(vorn::Texture& t);       // c (255 - c) / 255 per colour channel

enum class Filter : std::uint8_t { Linear, Nearest };
enum class Address : std::uint8_t { Repeat, ClampToEdge };

// How a loaded picture is sampled (level-of-detail 0..32, no anisotropy, no comparison).
struct TexSampler {
    Filter magnify = Filter::Linear;
    Filter minify = Filter::Linear;  // also the mip filter
    Address address = Address::Repeat;
    friend constexpr bool operator==(const TexSampler&, const TexSampler&) = default;
};

inline constexpr TexSampler SAMPLE_PLAIN{Filter::Linear, Filter::Linear, Address::Repeat};
inline constexpr TexSampler SAMPLE_RAW{Filter::Linear, Filter::Nearest, Address::Repeat};
inline constexpr TexSampler SAMPLE_CUT{Filter::Nearest, Filter::Nearest, Address::Repeat};
inline constexpr TexSampler SAMPLE_LINEAR_CLAMP{Filter::Linear, Filter::Linear, Address::ClampToEdge};
inline constexpr TexSampler SAMPLE_NEAREST_CLAMP{Filter::Nearest, Filter::Nearest, Address::ClampToEdge};

}  // namespace assets
