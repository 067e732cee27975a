// The model looks of the small world (model_looks_world.hpp).
#include "support/server/model_looks_world.hpp"

#include <algorithm>

#include "support/server/world.hpp"

namespace testserver {

namespace {

// A knight in view with nothing worn but the pet slot (0xFF 0xFF: empty).
Bytes player(std::uint16_t id, std::string_view name, std::uint8_t x, std::uint8_t y, bool rides) {
    Bytes body(50, 0);
    body[0] = 0x12;
    body[1] = std::uint8_t(id), body[2] = std::uint8_t(id >> 8);
    body[3] = body[5] = x;
    body[4] = body[6] = y;
    std::copy(name.begin(), name.end(), body.begin() + 13);
    std::fill(body.begin() + 24, body.end(), 0xFF);
    const std::size_t q = 23;  // the appearance block, from the class byte
    body[q] = 0x20;
    body[q + 1] = 0x00;
    if (rides) {
        body[q + 25] = std::uint8_t(13 << 4 | RIVIDA_VARIANT << 1);  // group 13, the variant's bits
        body[q + 26] = 37;
    }
    return frame(net::C2, body);
}

}  // namespace

Bytes rider_in_view() { return player(RIVIDA_RIDER_ID, RIDER_NAME, RIDER_X, RIDER_Y, true); }
Bytes tinted_in_view() { return player(TINTED_PLAYER_ID, TINTED_NAME, TINTED_X, TINTED_Y, false); }

Bytes look_dwellers_in_view() {
    Bytes body{0x13, std::uint8_t(LOOK_DWELLERS.size())};
    for (const LookDweller& d : LOOK_DWELLERS)
        body.insert(body.end(), {std::uint8_t(d.id >> 8), std::uint8_t(d.id), std::uint8_t(d.number >> 8),
                                 std::uint8_t(d.number), d.x, d.y, d.x, d.y, 0x00, 0x00});
    return frame(net::C2, body);
}

Bytes buff_frame(std::uint16_t id, std::uint8_t buff, bool on) {
    return frame(net::C1, {0x07, std::uint8_t(on ? 1 : 0), std::uint8_t(id >> 8), std::uint8_t(id), buff});
}

void ModelLooksPlay::tick(std::chrono::milliseconds since, std::vector<Bytes>& out) {
    if (!on) return;
    if (!shown) {
        out.push_back(rider_in_view());
        out.push_back(tinted_in_view());
        out.push_back(look_dwellers_in_view());
        shown = true;
    }
    // 55 on, 56 on, 55 off, 56 off: green, bright green, blue, nothing; round and round.
    for (; since >= EVERY * std::int64_t(steps + 1); ++steps) {
        const std::uint8_t buff = steps % 2 == 0 ? 55 : 56;
        out.push_back(buff_frame(TINTED_PLAYER_ID, buff, steps % 4 < 2));
    }
}

}  // namespace testserver
