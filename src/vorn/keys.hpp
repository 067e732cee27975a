// Build constants of the data-file scrambling stages (and of other scrambled texts).
// They are format constants, not secrets: the data writers in the tests use them too.
// A data set scrambled with another set of constants needs these changed at build time.
#pragma once

#include <array>
#include <cstdint>

namespace vorn::keys {

// Stage A (vorn::decrypt): XOR table, addend of the running byte, its start value.
inline constexpr std::array<std::uint8_t, 16> DECRYPT_TABLE = {
    0x87, 0xAF, 0xA0, 0x2E, 0xB9, 0x0A, 0x96, 0x28, 0x41, 0x5C, 0x05, 0x46, 0x8F, 0x30, 0xD8, 0x0F,
};
static_assert(DECRYPT_TABLE.size() == 16);
inline constexpr std::uint8_t DECRYPT_ADD = 0x47;
inline constexpr std::uint8_t DECRYPT_START = 0xD7;

// Stage B (vorn::xor3). The login packet hides the account name and password with this
// same key (net::keys::CREDENTIALS is this constant).
inline constexpr std::array<std::uint8_t, 3> XOR3_KEY = {0x67, 0xC7, 0xAA};
static_assert(XOR3_KEY.size() == 3);

}  // namespace vorn::keys
