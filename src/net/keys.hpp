// Build constants of the game-server line: the four cipher key sets, the credentials key,
// the version and serial bytes of the entry and login packets, and the identity tag.
// Every multiplier is chosen so no product wraps 32 bits (checked below); a server needs
// the inverse multipliers of the opposite direction.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vorn/keys.hpp"

namespace net::keys {

// Raw values of one key set; net::Modulus is built from it.
struct KeySet {
    std::array<std::uint8_t, 32> table;
    std::array<std::uint32_t, 4> moduli;
    std::array<std::uint32_t, 4> keys;  // K (outgoing) or D (incoming)
    std::array<std::uint32_t, 4> xors;
};

// clang-format off
inline constexpr KeySet DEFAULT_TO_SERVER{
    {0x4C, 0x73, 0x9A, 0x96, 0xC6, 0xD5, 0x45, 0xF1, 0xCA, 0xFA, 0xBB, 0x1B, 0xBA, 0x10, 0xD1, 0xFE,
     0x12, 0x34, 0x54, 0x96, 0x52, 0xF4, 0x91, 0x18, 0x01, 0x4C, 0xB9, 0x47, 0xF7, 0x9D, 0x5F, 0x1E},
    {0x0003D8F7, 0x00035C39, 0x0003AE11, 0x00019A27},
    {0x00004AA6, 0x0000650E, 0x0000EA2C, 0x00001E91},
    {0x00001D20, 0x00000348, 0x000054F0, 0x00008761},
};
inline constexpr KeySet DEFAULT_FROM_SERVER{
    {0xBE, 0x73, 0xBF, 0xCE, 0x51, 0xB9, 0x98, 0x64, 0x4D, 0x89, 0xE5, 0xD7, 0x27, 0x79, 0xF2, 0x7F,
     0x45, 0x6D, 0x8C, 0x0B, 0xC9, 0xB9, 0xB6, 0xBE, 0x73, 0xAF, 0x8C, 0xEB, 0x45, 0x8D, 0x0B, 0x56},
    {0x00039EF5, 0x00014813, 0x000175D5, 0x000124B1},
    {0x00002C2A, 0x0000117C, 0x000025C8, 0x0000102A},
    {0x00004D46, 0x00009651, 0x0000763E, 0x0000FB65},
};
inline constexpr KeySet PRODUCT_TO_SERVER{
    {0x4C, 0x71, 0x28, 0x6E, 0x10, 0x21, 0xC8, 0x39, 0x1E, 0x7D, 0x7E, 0x66, 0xDF, 0xD8, 0x89, 0x21,
     0x33, 0xCD, 0xD9, 0x3C, 0x69, 0x77, 0x05, 0x53, 0x69, 0x4C, 0x43, 0x81, 0x65, 0xA8, 0xB7, 0x79},
    {0x0002CB4F, 0x0001D8CF, 0x0003F185, 0x00011ABF},
    {0x0000BDE9, 0x0000C51E, 0x0000390A, 0x000082A8},
    {0x0000537C, 0x0000158F, 0x0000FCD1, 0x000095D1},
};
inline constexpr KeySet PRODUCT_FROM_SERVER{
    {0xBB, 0x2A, 0x44, 0x7C, 0x2B, 0x5E, 0x03, 0x1F, 0xC3, 0x46, 0xEE, 0xDB, 0xD4, 0xD6, 0x10, 0xE6,
     0x8C, 0x92, 0x97, 0x05, 0x6E, 0x10, 0x2D, 0x0C, 0x3F, 0xE7, 0x79, 0xC2, 0x46, 0x35, 0xC1, 0x0D},
    {0x00015659, 0x00014813, 0x00031171, 0x0001908B},
    {0x000024BC, 0x00001AD8, 0x00002BC4, 0x00003852},
    {0x0000C067, 0x0000B5BF, 0x000022E3, 0x0000A1DB},
};
// clang-format on

// XORed over account and password bytes in the login packet: the data files' stage-B key.
inline constexpr std::array<std::uint8_t, 3> CREDENTIALS = vorn::keys::XOR3_KEY;

// Entry-server hello: version byte, then the patch number.
inline constexpr std::uint8_t PATCH = 0x07;
inline constexpr std::array<std::uint8_t, 2> VERSION{0x31, PATCH};

// Login packet fields.
inline constexpr std::string_view LOGIN_VERSION = "10407";
inline constexpr std::string_view SERIAL = "kZv7Qm2RxW9tBp4E";

// Product servers answer the version hello with this mark.
inline constexpr std::string_view PRODUCT_MARK = "KESSA";
// Prefix of the message a product server signs in the identity answer.
inline constexpr std::string_view IDENTITY_TAG = "KZVPRF1";

static_assert(LOGIN_VERSION.size() == 5);
static_assert(SERIAL.size() == 16);
static_assert(IDENTITY_TAG.size() == 7);

// Inverse of k modulo m (m prime, k not a multiple of it); 0 when none.
constexpr std::uint32_t inverse(std::uint32_t k, std::uint32_t m) {
    std::int64_t t = 0, nt = 1, r = m, nr = k % m;
    while (nr != 0) {
        std::int64_t q = r / nr;
        std::int64_t a = t - q * nt;
        t = nt;
        nt = a;
        std::int64_t b = r - q * nr;
        r = nr;
        nr = b;
    }
    if (r != 1) return 0;
    return static_cast<std::uint32_t>(t < 0 ? t + m : t);
}

// The same set with every multiplier replaced by its inverse: what the other end uses.
constexpr KeySet inverted(const KeySet& s) {
    KeySet o = s;
    for (int i = 0; i < 4; ++i) o.keys[i] = inverse(s.keys[i], s.moduli[i]);
    return o;
}

// Range rules that keep the 32-bit arithmetic exact: packed values fit 18 bits, a 16-bit
// word times an enciphering multiplier and an 18-bit value times a deciphering multiplier
// both stay below 2^32.
constexpr bool sound(const KeySet& enc) {
    KeySet dec = inverted(enc);
    for (int i = 0; i < 4; ++i) {
        if (enc.moduli[i] <= 0x10000 || enc.moduli[i] > 0x40000) return false;
        if (enc.xors[i] > 0xFFFF) return false;
        if (enc.keys[i] == 0 || dec.keys[i] == 0) return false;
        if (std::uint64_t{0xFFFF} * enc.keys[i] > 0xFFFFFFFFu) return false;
        if (std::uint64_t{enc.moduli[i] - 1} * dec.keys[i] > 0xFFFFFFFFu) return false;
    }
    return true;
}

static_assert(sound(DEFAULT_TO_SERVER));
static_assert(sound(PRODUCT_TO_SERVER));
static_assert(sound(inverted(DEFAULT_FROM_SERVER)));
static_assert(sound(inverted(PRODUCT_FROM_SERVER)));

}  // namespace net::keys
