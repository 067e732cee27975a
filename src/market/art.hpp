// The generation of the market window's background picture (market::Art): value noise on
// lattices that wrap with their period, so that each noise tiles, mixed into a dark brown-grey.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace market {

inline constexpr std::uint32_t ART_SIZE = 384;  // pixels each way

// One octave of the base noise: its frequency (also its period) and weight. Its seed is the
// frequency times OCTAVE_SEED (32-bit, wrapping).
struct Octave {
    std::uint32_t frequency = 0;
    double weight = 0;
};
inline constexpr std::array<Octave, 6> OCTAVES = {{{3, 0.42}, {6, 0.24}, {12, 0.14}, {24, 0.08}, {48, 0.06}, {96, 0.04}}};
static_assert(OCTAVES.size() == 6, "six octaves");
inline constexpr std::uint32_t OCTAVE_SEED = 2246822519u;
inline constexpr std::uint32_t BLOTCH_SEED = 0xB54A1E2F;  // period 4 at (4x, 4y)
inline constexpr std::uint32_t GRAIN_SEED = 0xA9728941;   // period 64 at (64(x + 0.35y), 64y)
inline constexpr std::uint32_t FINE_SEED = 0x91C35F65;    // period 192 at (192x, 192y)

// The value 0..1 at lattice corner (i, j) of a noise (indices wrap with the period).
double lattice(std::int64_t i, std::int64_t j, std::uint32_t period, std::uint32_t seed);
// The smoothly blended value at (u, v).
double noise(double u, double v, std::uint32_t period, std::uint32_t seed);
// RGBA of one pixel.
std::array<std::uint8_t, 4> art_pixel(std::uint32_t row, std::uint32_t column);
// All of them, top row first, 589,824 bytes.
std::vector<std::uint8_t> art_pixels();

}  // namespace market
