// Object ids on the wire: 15 bits in two bytes, the top bit a flag of the frame's own (net::id_be
// high byte first, net::id_le low byte first), and the id by which the server names the hero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace net {

// The object id by which the server names the hero himself in every frame.
inline constexpr std::uint16_t HERO_ID = 512;

// The 15-bit id of a high and a low byte (the high byte's top bit dropped).
constexpr std::uint16_t id_of(std::uint8_t high, std::uint8_t low) { return std::uint16_t((high & 0x7F) << 8 | low); }

// The id at `at`, high byte first. Precondition: at + 2 <= f.size().
constexpr std::uint16_t id_be(std::span<const std::uint8_t> f, std::size_t at) { return id_of(f[at], f[at + 1]); }
// The id at `at`, low byte first. Precondition: at + 2 <= f.size().
constexpr std::uint16_t id_le(std::span<const std::uint8_t> f, std::size_t at) { return id_of(f[at + 1], f[at]); }

}  // namespace net
