// Builders of the server's chat frames for the chat tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace chat_test {

using Bytes = std::vector<std::uint8_t>;

// A name of ten bytes or more fills the field with no zero after it; a shorter one is padded with
// zeros.
inline Bytes name10(std::string_view n) {
    Bytes b(10, 0);
    std::copy_n(n.begin(), std::min<std::size_t>(n.size(), 10), b.begin());
    return b;
}

// C1 frame: header, length, head code, then the body; the length byte counts the whole frame.
inline Bytes c1(std::uint8_t code, const Bytes& body) {
    Bytes f{0xC1, 0, code};
    f.insert(f.end(), body.begin(), body.end());
    // Set last, once the body is in. One byte holds at most 255, which leaves room for a body of
    // 252 bytes.
    f[1] = static_cast<std::uint8_t>(f.size());
    return f;
}
inline Bytes said(std::uint8_t code, std::string_view name, std::string_view text) {
    Bytes body = name10(name);
    body.insert(body.end(), text.begin(), text.end());
    // The closing zero brings a frame with empty text to 3 + 10 + 1 = 14 bytes.
    body.push_back(0);
    return c1(code, body);
}
inline Bytes notice(std::uint8_t type, std::string_view text) {
    Bytes body(10, 0);
    body[0] = type;
    body.insert(body.end(), text.begin(), text.end());
    return c1(0x0D, body);
}
inline Bytes speaks(std::uint16_t id, std::string_view text) {
    // High byte first, with its top bit set: 0x1234 goes out as 0x92 0x34.
    Bytes body{static_cast<std::uint8_t>(id >> 8 | 0x80), static_cast<std::uint8_t>(id)};
    body.insert(body.end(), text.begin(), text.end());
    return c1(0x01, body);
}
inline Bytes in_view(std::string_view name, Bytes buffs, std::optional<std::uint8_t> count = std::nullopt) {
    Bytes f(54, 0);
    // The length of a C2 frame takes two bytes, which moves the head code from index 2 to 3.
    f[0] = 0xC2, f[3] = 0x12;
    auto n = name10(name);
    std::copy(n.begin(), n.end(), f.begin() + 16);
    // A given count replaces the real number of buffs, so a test can claim more than follow.
    f[53] = count.value_or(static_cast<std::uint8_t>(buffs.size()));
    f.insert(f.end(), buffs.begin(), buffs.end());
    f[1] = static_cast<std::uint8_t>(f.size() >> 8), f[2] = static_cast<std::uint8_t>(f.size());
    return f;
}

}  // namespace chat_test
