// The weapon looks of the small world (weapons_world.hpp).
#include "support/server/weapons_world.hpp"

#include <algorithm>

namespace testserver {

Bytes fortress_archer_in_view() {
    // Id (little-endian), tile, target tile, direction, name, the class byte (a knight) and the
    // appearance after it, then the buff count and the buffs.
    Bytes body(52, 0);
    body[0] = 0x12;
    body[1] = std::uint8_t(WEAPONS_ARCHER_ID);
    body[2] = std::uint8_t(WEAPONS_ARCHER_ID >> 8);
    body[3] = body[5] = WEAPONS_ARCHER_X;
    body[4] = body[6] = WEAPONS_ARCHER_Y;
    body[7] = 0x03;
    std::copy(WEAPONS_ARCHER_NAME.begin(), WEAPONS_ARCHER_NAME.end(), body.begin() + 13);
    std::fill(body.begin() + 24, body.begin() + 50, 0xFF);
    const std::size_t q = 23;  // slot s at q + 2 + 3 s: group and index high, index low, level code
    body[q] = 0x20;
    const auto put = [&](std::size_t slot, std::uint16_t index) {
        const std::size_t at = q + 2 + 3 * slot;
        body[at] = std::uint8_t(4 << 4 | (index >> 8 & 0x0F));
        body[at + 1] = std::uint8_t(index);
        body[at + 2] = 0x00;
    };
    put(0, WEAPONS_ARROWS);
    put(1, WEAPONS_BOW);
    body[50] = 1;
    body[51] = WEAPONS_BUFF;
    return frame(net::C2, body);
}

}  // namespace testserver
