// The two unscrambling stages of scrambled data files, with their inverses for writers of
// test data. Both keep the length. Constants come from vorn/keys.hpp.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vorn {

// Stage A: byte i becomes (s ^ T[i % 16]) - r, then r = s + A (from the scrambled byte);
// r starts at its start value for every span.
std::vector<std::uint8_t> decrypt(std::span<const std::uint8_t> scrambled);
// The inverse of decrypt.
std::vector<std::uint8_t> encrypt(std::span<const std::uint8_t> plain);

// Stage B: byte i becomes s ^ K[i % 3]; its own inverse. Files made of fixed-size records
// call it once per record, so the key restarts at each record's first byte.
std::vector<std::uint8_t> xor3(std::span<const std::uint8_t> scrambled);
void xor3_in_place(std::span<std::uint8_t> bytes);

}  // namespace vorn
