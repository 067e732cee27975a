#include "support/server/map_fx_world.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "support/server/world_items.hpp"

namespace testserver {

namespace {

std::uint8_t off(std::uint8_t v, int d) { return std::uint8_t(std::clamp(int(v) + d, 2, 253)); }

Bytes monster_in_view(std::uint16_t id, std::uint16_t number, std::uint8_t x, std::uint8_t y) {
    return frame(net::C2, {0x13, 1, std::uint8_t(id >> 8), std::uint8_t(id), std::uint8_t(number >> 8), std::uint8_t(number),
                           x, y, x, y, 0x00, 0x00});
}

// Corvan, nothing worn but the raven (item 13/5) in his left hand.
Bytes corvan_in_view(std::uint8_t x, std::uint8_t y) {
    constexpr std::string_view NAME = "Corvan";
    Bytes body(50, 0);
    body[0] = 0x12;
    body[1] = std::uint8_t(FX_CORVAN_ID), body[2] = std::uint8_t(FX_CORVAN_ID >> 8);
    body[3] = body[5] = x;
    body[4] = body[6] = y;
    std::copy(NAME.begin(), NAME.end(), body.begin() + 13);
    std::fill(body.begin() + 24, body.end(), 0xFF);
    const std::size_t q = 23;  // the appearance block, from the class byte
    body[q] = 0x20;
    body[q + 1] = 0x00;
    body[q + 5] = 13 << 4, body[q + 6] = 5, body[q + 7] = 0;
    return frame(net::C2, body);
}

// The raven's strike (C1 A8 00): a dive, or its burst when `area`.
Bytes raven_strike(std::uint16_t target, bool area) {
    return frame(net::C1, {0xA8, 0x00, std::uint8_t(area ? 1 : 0), std::uint8_t(FX_CORVAN_ID >> 8), std::uint8_t(FX_CORVAN_ID),
                           std::uint8_t(target >> 8), std::uint8_t(target)});
}

// A medal (item 14/11, level 5) falling in on tile (x, y).
Bytes medal_falls(std::uint16_t id, std::uint8_t x, std::uint8_t y) {
    Bytes body{0x20, 1, std::uint8_t(0x80 | id >> 8), std::uint8_t(id), x, y};
    const Bytes item = Stock::wire({14, 11, 5, 1});
    body.insert(body.end(), item.begin(), item.end());
    return frame(net::C2, body);
}

}  // namespace

void MapFxPlay::tick(std::chrono::milliseconds since, std::vector<Bytes>& out) {
    if (every.count() <= 0 || since.count() < 0) return;
    // The steps of a round, in steps of `every`: they come, the dive, the burst, the medal, they
    // fall, they leave, a new round.
    constexpr std::array<std::int64_t, 7> AT = {0, 1, 2, 3, 4, 6, 7};
    const std::uint16_t medal = std::uint16_t(FX_FIRST_MEDAL + rounds % 256);
    for (; step < AT.size() && since - began >= every * AT[step]; ++step) {
        switch (step) {
        case 0:
            out.push_back(monster_in_view(FX_SKELETON_ID, FX_SKELETON, off(x, 4), off(y, 2)));
            out.push_back(monster_in_view(FX_GOLEM_ID, FX_GOLEM, off(x, 4), off(y, -2)));
            if (rounds == 0) out.push_back(corvan_in_view(off(x, 2), off(y, 3)));
            break;
        case 1: out.push_back(raven_strike(FX_SKELETON_ID, false)); break;
        case 2: out.push_back(raven_strike(FX_GOLEM_ID, true)); break;
        case 3: out.push_back(medal_falls(medal, off(x, 1), off(y, -1))); break;
        case 4:
            out.push_back(death_frame(FX_SKELETON_ID));
            out.push_back(death_frame(FX_GOLEM_ID));
            break;
        case 5:
            out.push_back(gone_frame(FX_SKELETON_ID));
            out.push_back(gone_frame(FX_GOLEM_ID));
            out.push_back(gone_frame(medal));
            break;
        default:
            began = since;
            step = 0;
            ++rounds;
            return;
        }
    }
}

}  // namespace testserver
