// The game server's friend and letter frames as the friends tests build them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace friends_test {

using Bytes = std::vector<std::uint8_t>;

inline void put_field(Bytes& b, std::string_view s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) b.push_back(i < s.size() ? std::uint8_t(s[i]) : 0);
}
inline Bytes c1(std::initializer_list<std::uint8_t> head, std::string_view name = {}, std::size_t n = 0,
                std::initializer_list<std::uint8_t> tail = {}) {
    Bytes f{0xC1, 0};
    f.insert(f.end(), head);
    put_field(f, name, n);
    f.insert(f.end(), tail);
    f[1] = std::uint8_t(f.size());
    return f;
}
struct Listed {
    std::string_view name;
    std::uint8_t state;
};
// C2 C0: the letters count, the box size and the friend list.
inline Bytes init_frame(std::uint8_t letters, std::uint8_t box, const std::vector<Listed>& list, std::size_t announced) {
    Bytes f{0xC2, 0, 0, 0xC0, letters, box, std::uint8_t(announced)};
    for (const Listed& l : list) {
        put_field(f, l.name, 10);
        f.push_back(l.state);
    }
    f[1] = std::uint8_t(f.size() >> 8), f[2] = std::uint8_t(f.size());
    return f;
}
// C3 C6: one letter of the box.
inline Bytes letter_frame(std::uint16_t key, std::string_view from, std::string_view date, std::string_view subject,
                          std::uint8_t state) {
    Bytes f{0xC3, 0, 0xC6, 0, std::uint8_t(key), std::uint8_t(key >> 8)};
    put_field(f, from, 10);
    put_field(f, date, 30);
    put_field(f, subject, 32);
    f.push_back(state);
    f[1] = std::uint8_t(f.size());
    return f;
}
// C4 C7: a letter's body.
inline Bytes body_frame(std::uint16_t key, std::string_view body) {
    Bytes f{0xC4, 0, 0, 0xC7, std::uint8_t(key), std::uint8_t(key >> 8)};
    f.resize(50, 0);
    f.insert(f.end(), body.begin(), body.end());
    f.push_back(0);
    f[1] = std::uint8_t(f.size() >> 8), f[2] = std::uint8_t(f.size());
    return f;
}

}  // namespace friends_test
