// Color: four floats that state their colour space (linear or sRGB-encoded), with the standard
// piecewise conversions. Everything the GPU sees is linear; the final pass encodes to sRGB once.
#pragma once

#include <glm/vec4.hpp>

#include <cmath>
#include <cstdint>

namespace engine::render {

inline float srgb_to_linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
inline float linear_to_srgb(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

struct Color {
    enum class Space : uint8_t { Linear, Srgb };
    float r = 1, g = 1, b = 1, a = 1;
    Space space = Space::Linear;

    static constexpr Color linear(float r, float g, float b, float a = 1) { return {r, g, b, a, Space::Linear}; }
    static constexpr Color srgb(float r, float g, float b, float a = 1) { return {r, g, b, a, Space::Srgb}; }
    // From 0-255 channels, each divided by 255 and taken as it is: linear8 keeps them linear
    // (the interface's written colours), srgb8 marks them sRGB-encoded (picked colours, skies).
    static constexpr Color linear8(int r, int g, int b, int a = 255) {
        return linear(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f);
    }
    static constexpr Color srgb8(int r, int g, int b, int a = 255) {
        return srgb(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f);
    }

    // Linear RGB with alpha (alpha is never encoded).
    glm::vec4 to_linear() const {
        if (space == Space::Linear) return {r, g, b, a};
        return {srgb_to_linear(r), srgb_to_linear(g), srgb_to_linear(b), a};
    }
    glm::vec4 to_srgb() const {
        if (space == Space::Srgb) return {r, g, b, a};
        return {linear_to_srgb(r), linear_to_srgb(g), linear_to_srgb(b), a};
    }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color WHITE = Color::linear(1, 1, 1, 1);
inline constexpr Color BLACK = Color::linear(0, 0, 0, 1);
inline constexpr Color NONE = Color::linear(0, 0, 0, 0);

}  // namespace engine::render
