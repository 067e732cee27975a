// Party frames as the server sends them, for the party's tests: the test server's builders,
// and the malformed shapes the tests need besides.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/server/party.hpp"

namespace party_test {

using Bytes = std::vector<std::uint8_t>;
using testserver::Listed;

// C1 42 01 with the records of `members`; `count` overrides the count byte, `cut` drops bytes
// at the end (the length byte follows).
inline Bytes list_frame(const std::vector<Listed>& members, int count = -1, std::size_t cut = 0) {
    Bytes f = testserver::party_list_frame(members);
    if (count >= 0) f[4] = std::uint8_t(count);
    f.resize(f.size() - cut);
    f[1] = std::uint8_t(f.size());
    return f;
}

// C1 44 with the life bytes as they are (slot in the high nibble).
inline Bytes life_frame(std::vector<std::uint8_t> bytes) {
    Bytes f{0xC1, std::uint8_t(4 + bytes.size()), 0x44, std::uint8_t(bytes.size())};
    f.insert(f.end(), bytes.begin(), bytes.end());
    return f;
}

inline Bytes left_frame(std::uint8_t slot) { return testserver::party_left_frame(slot); }
inline Bytes result_frame(std::uint8_t code) { return testserver::party_result_frame(code); }
inline Bytes invite_request(std::uint16_t id) { return {0xC1, 5, 0x40, std::uint8_t(id >> 8), std::uint8_t(id)}; }
inline Bytes notice(std::string_view text) { return testserver::notice_frame(text); }

}  // namespace party_test
