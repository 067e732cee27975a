// Party frames as the server sends them, for the party's tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace party_test {

using Bytes = std::vector<std::uint8_t>;

struct Listed {
    std::string name;
    std::uint8_t slot = 0, map = 0, x = 0, y = 0;
    std::uint32_t life = 0, max = 0;
};

inline void put_u32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

// C1 42 01: the records of `members`; `count` overrides the count byte, `cut` drops bytes at
// the end.
inline Bytes list_frame(const std::vector<Listed>& members, int count = -1, std::size_t cut = 0) {
    Bytes f{0xC1, 0, 0x42, 0x01, std::uint8_t(count < 0 ? members.size() : std::size_t(count))};
    for (const Listed& m : members) {
        Bytes name(10, 0);
        for (std::size_t i = 0; i < m.name.size() && i < 10; ++i) name[i] = std::uint8_t(m.name[i]);
        f.insert(f.end(), name.begin(), name.end());
        f.insert(f.end(), {m.slot, m.map, m.x, m.y, 0, 0});
        put_u32(f, m.life);
        put_u32(f, m.max);
    }
    f.resize(f.size() - cut);
    f[1] = std::uint8_t(f.size());
    return f;
}

inline Bytes life_frame(std::vector<std::uint8_t> bytes) {
    Bytes f{0xC1, std::uint8_t(4 + bytes.size()), 0x44, std::uint8_t(bytes.size())};
    f.insert(f.end(), bytes.begin(), bytes.end());
    return f;
}

inline Bytes left_frame(std::uint8_t slot) { return {0xC1, 4, 0x43, slot}; }
inline Bytes result_frame(std::uint8_t code) { return {0xC1, 4, 0x41, code}; }
inline Bytes invite_request(std::uint16_t id) { return {0xC1, 5, 0x40, std::uint8_t(id >> 8), std::uint8_t(id)}; }

// A server notice (C1 0D 01) whose text starts at byte 13.
inline Bytes notice(std::string_view text) {
    Bytes f{0xC1, 0, 0x0D, 0x01};
    f.resize(13, 0);
    f.insert(f.end(), text.begin(), text.end());
    f.push_back(0);
    f[1] = std::uint8_t(f.size());
    return f;
}

}  // namespace party_test
