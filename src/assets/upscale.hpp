// Three-fold enlargement of interface pictures that have no high-resolution replacement:
// premultiplied Lanczos (radius 3) resize, unsharp mask (sigma 1.2, threshold 2), then
// back to straight alpha. A small separable filter of our own.
#pragma once

#include "vorn/texture.hpp"

namespace assets {

inline constexpr int UPSCALE = 3;
inline constexpr float LANCZOS_RADIUS = 3.0f;
inline constexpr float UNSHARP_SIGMA = 1.2f;
inline constexpr int UNSHARP_THRESHOLD = 2;

// w x h -> 3w x 3h. The input must hold w * h * 4 bytes.
vorn::Texture upscale3(const vorn::Texture& in);

// The steps, exposed for tests: resize by an integer factor with Lanczos-3, and sharpen.
vorn::Texture lanczos_resize(const vorn::Texture& in, int factor);
void unsharp(vorn::Texture& t, float sigma, int threshold);

}  // namespace assets
