// Lanczos-3 resize and unsharp mask, both as two one-dimensional passes over float rows.
#include "assets/upscale.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace assets {

namespace {

float sinc(float x) {
    if (x == 0.0f) return 1.0f;
    const float px = std::numbers::pi_v<float> * x;
    return std::sin(px) / px;
}

float lanczos(float x) {
    return std::abs(x) < LANCZOS_RADIUS ? sinc(x) * sinc(x / LANCZOS_RADIUS) : 0.0f;
}


// For every destination index along an axis of `n` source samples scaled by `factor`, the
// source taps (clamped to the edge, folded into the edge sample's weight).
std::vector<std::vector<std::pair<std::size_t, float>>> resize_taps(std::size_t n, int factor) {
    std::vector<std::vector<std::pair<std::size_t, float>>> out(n * factor);
    for (std::size_t d = 0; d < out.size(); ++d) {
        const float centre = (static_cast<float>(d) + 0.5f) / static_cast<float>(factor) - 0.5f;
        const auto lo = static_cast<long>(std::floor(centre - LANCZOS_RADIUS)) + 1;
        const auto hi = static_cast<long>(std::floor(centre + LANCZOS_RADIUS));
        float sum = 0.0f;
        for (long s = lo; s <= hi; ++s) {
            const float w = lanczos(centre - static_cast<float>(s));
            if (w == 0.0f) continue;
            const auto at = static_cast<std::size_t>(std::clamp<long>(s, 0, static_cast<long>(n) - 1));
            out[d].push_back({at, w});
            sum += w;
        }
        if (sum != 0.0f)
            for (auto& tap : out[d]) tap.second /= sum;
    }
    return out;
}

// One pass along x (horizontal) or y over a float picture of 4 channels.
std::vector<float> pass(const std::vector<float>& src, std::size_t w, std::size_t h, bool along_x,
                        const std::vector<std::vector<std::pair<std::size_t, float>>>& taps) {
    const std::size_t ow = along_x ? taps.size() : w;
    const std::size_t oh = along_x ? h : taps.size();
    std::vector<float> out(ow * oh * 4, 0.0f);
    for (std::size_t y = 0; y < oh; ++y) {
        for (std::size_t x = 0; x < ow; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const auto& [s, wgt] : taps[along_x ? x : y]) {
                const std::size_t i = along_x ? (y * w + s) * 4 : (s * w + x) * 4;
                for (int c = 0; c < 4; ++c) acc[c] += src[i + c] * wgt;
            }
            float* o = &out[(y * ow + x) * 4];
            for (int c = 0; c < 4; ++c) o[c] = acc[c];
        }
    }
    return out;
}

std::uint8_t to_byte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<std::uint8_t>(std::lround(v));
}

std::vector<float> to_float(const vorn::Texture& t) {
    return {t.rgba.begin(), t.rgba.end()};
}

}  // namespace

vorn::Texture lanczos_resize(const vorn::Texture& in, int factor) {
    const std::size_t w = in.width, h = in.height;
    const auto fx = resize_taps(w, factor), fy = resize_taps(h, factor);
    const auto wide = pass(to_float(in), w, h, true, fx);
    const auto tall = pass(wide, w * factor, h, false, fy);
    vorn::Texture out;
    out.width = static_cast<std::uint32_t>(w * factor);
    out.height = static_cast<std::uint32_t>(h * factor);
    out.alpha = in.alpha;
    out.rgba.resize(tall.size());
    std::transform(tall.begin(), tall.end(), out.rgba.begin(), to_byte);
    return out;
}

void unsharp(vorn::Texture& t, float sigma, int threshold) {
    const std::size_t w = t.width, h = t.height;
    if (w == 0 || h == 0) return;
    const int radius = static_cast<int>(std::ceil(3.0f * sigma));
    std::vector<float> kernel;
    float sum = 0.0f;
    for (int i = -radius; i <= radius; ++i) {
        kernel.push_back(std::exp(-static_cast<float>(i * i) / (2.0f * sigma * sigma)));
        sum += kernel.back();
    }
    for (auto& k : kernel) k /= sum;
    auto blur_taps = [&](std::size_t n) {
        std::vector<std::vector<std::pair<std::size_t, float>>> taps(n);
        for (std::size_t d = 0; d < n; ++d)
            for (int i = -radius; i <= radius; ++i) {
                const long s = std::clamp<long>(static_cast<long>(d) + i, 0, static_cast<long>(n) - 1);
                taps[d].push_back({static_cast<std::size_t>(s), kernel[static_cast<std::size_t>(i + radius)]});
            }
        return taps;
    };
    const auto blurred = pass(pass(to_float(t), w, h, true, blur_taps(w)), w, h, false, blur_taps(h));
    for (std::size_t i = 0; i < t.rgba.size(); ++i) {
        const int orig = t.rgba[i];
        const int diff = orig - static_cast<int>(std::lround(blurred[i]));
        if (std::abs(diff) > threshold) t.rgba[i] = static_cast<std::uint8_t>(std::clamp(orig + diff, 0, 255));
    }
}

vorn::Texture upscale3(const vorn::Texture& in) {
    vorn::Texture pre = in;
    for (std::size_t i = 0; i + 3 < pre.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c) pre.rgba[i + c] = static_cast<std::uint8_t>(pre.rgba[i + c] * pre.rgba[i + 3] / 255);
    vorn::Texture out = lanczos_resize(pre, UPSCALE);
    unsharp(out, UNSHARP_SIGMA, UNSHARP_THRESHOLD);
    for (std::size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
        const unsigned a = out.rgba[i + 3];
        if (a == 0) continue;
        for (int c = 0; c < 3; ++c)
            out.rgba[i + c] = static_cast<std::uint8_t>(std::min(out.rgba[i + c] * 255u / a, 255u));
    }
    return out;
}

}  // namespace assets
