// Guild frames as the server sends them, for the guild's tests.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "guild/guild.hpp"

namespace guild_test {

using Bytes = std::vector<std::uint8_t>;

// Builds guild frames as plain byte vectors that the tests hand to the reader. A body is put
// together from fixed-width, zero-padded texts and numbers, and the header's length counts the
// whole frame, header included. Guild numbers and scores go low byte first, while player ids and
// the two-byte length go high byte first.
inline Bytes c1(std::initializer_list<std::uint8_t> body) {
    Bytes f{0xC1, std::uint8_t(body.size() + 2)};
    f.insert(f.end(), body);
    return f;
}
inline void text(Bytes& f, std::string_view s, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) f.push_back(i < s.size() ? std::uint8_t(s[i]) : 0);
}
inline void le32(Bytes& f, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f.push_back(std::uint8_t(v >> (8 * i)));
}
inline Bytes c2(std::uint8_t code, Bytes body) {
    Bytes f{0xC2, 0, 0, code};
    f.reserve(f.size() + body.size());
    f.insert(f.end(), body.begin(), body.end());
    // Filled in last, since the size is known only now: one assignment gives 4 + 1 + 12 = 17,
    // stored as 0, 17.
    f[1] = std::uint8_t(f.size() >> 8), f[2] = std::uint8_t(f.size());
    return f;
}

struct Assign {
    std::uint32_t number;
    std::uint8_t role;
    std::uint16_t id;
};
inline Bytes assignments(const std::vector<Assign>& rows) {
    Bytes b{std::uint8_t(rows.size())};
    for (const Assign& a : rows) {
        le32(b, a.number);
        b.insert(b.end(), {a.role, 0, 0, std::uint8_t(a.id >> 8), std::uint8_t(a.id), 0, 0, 0});
    }
    return c2(0x65, b);
}
inline Bytes info(std::uint32_t number, std::string_view name, std::string_view alliance, std::uint8_t mark_byte = 0x4F) {
    // The fixed length 57 is 4 + 4 + 1 + 8 + 8 + 32, so a change to a field's width must change it
    // too.
    Bytes f{0xC1, 57, 0x66, 0};
    le32(f, number);
    f.push_back(0);
    text(f, name, 8);
    text(f, alliance, 8);
    f.insert(f.end(), 32, mark_byte);
    return f;
}
inline Bytes members(const std::vector<guild::Member>& rows, std::string_view rival = "", std::uint32_t score = 0) {
    Bytes b{1, std::uint8_t(rows.size()), 0, 0};
    le32(b, score);
    b.push_back(0);
    text(b, rival, 8);
    b.insert(b.end(), 3, 0);
    for (const guild::Member& m : rows) {
        text(b, m.name, 10);
        b.push_back(0);
        // Online state and index share a byte: online with index 3 gives 0x83.
        b.push_back(std::uint8_t((m.online ? 0x80 : 0) | (m.index & 0x7F)));
        b.push_back(m.role);
    }
    return c2(0x52, b);
}

}  // namespace guild_test
