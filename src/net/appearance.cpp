// The appearance block of worn pieces, as both the account's character list and the players
// coming into view carry it (net::appearance_equip, declared in net/session.hpp).
#include "net/session.hpp"

namespace net {

WornSet appearance_equip(std::span<const std::uint8_t> q) {
    WornSet out{};
    for (std::size_t slot = 0; slot < 7; ++slot) {
        std::size_t at = 2 + 3 * slot;
        if (q.size() < at + 3) break;
        std::uint8_t a = q[at], b = q[at + 1], c = q[at + 2];
        if (a == 0xFF && b == 0xFF) continue;
        out[slot] = Worn{std::uint16_t(((a & 0x0F) << 8) | b), std::uint8_t(a >> 4),
                         std::uint8_t(c >= 16 ? ((c >> 3) | 1) : 0), 0, (c & 0x08) != 0};
    }
    if (q.size() >= 25 && !(q[23] == 0xFF && q[24] == 0xFF))
        out[7] = Worn{std::uint16_t(((q[23] & 0x0F) << 8) | q[24]), std::uint8_t(q[23] >> 4), 0, 0, false};
    if (q.size() >= 27 && !(q[25] == 0xFF && q[26] == 0xFF))
        out[8] = Worn{q[26], std::uint8_t(q[25] >> 4), 0, std::uint8_t((q[25] >> 1) & 7), false};
    return out;
}

}  // namespace net
