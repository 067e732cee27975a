// The progress and gear looks of the small world (looks2_world.hpp).
#include "support/server/looks2_world.hpp"

#include <algorithm>

#include "support/server/people.hpp"
#include "support/server/cards_world.hpp"
#include "support/server/world.hpp"

namespace testserver {

namespace {

constexpr std::uint8_t hi(std::uint16_t v) { return std::uint8_t(v >> 8); }
constexpr std::uint8_t lo(std::uint16_t v) { return std::uint8_t(v); }

}  // namespace

Bytes level_up_frame(std::uint16_t level) {
    Bytes body(14, 0);
    body[0] = 0xF3, body[1] = 0x05, body[2] = lo(level), body[3] = hi(level);
    // The new most life and mana: those of the scripted level-up. Lower ones (they were 200
    // and 100) left the hunt's refilled life above the maximum: "Life: 500/200".
    for (int i = 0; i < 4; ++i) {
        body[6 + i] = std::uint8_t(LEVEL_UP_LIFE >> (8 * i));
        body[10 + i] = std::uint8_t(LEVEL_UP_MANA >> (8 * i));
    }
    return frame(net::C1, body);
}

Bytes player_level_up_frame(std::uint16_t id) { return frame(net::C1, {0x48, hi(id), lo(id), 0x10}); }

Bytes quest_reward_frame(std::uint16_t id, std::uint8_t kind) { return frame(net::C1, {0xA3, hi(id), lo(id), kind, 0}); }

Bytes hero_teleport_frame(std::uint8_t x, std::uint8_t y) {
    return frame(net::C3, {0x1C, 0x0F, 0, hi(WORLD_MAP), lo(WORLD_MAP), x, y});
}

Bytes geared_player_in_view(std::uint8_t x, std::uint8_t y) {
    Bytes body(50, 0);
    body[0] = 0x12;
    body[1] = lo(WORLD_PLAYER_ID);
    body[2] = hi(WORLD_PLAYER_ID);
    body[3] = body[5] = x;
    body[4] = body[6] = y;
    body[7] = 0x03;
    std::copy(WORLD_PLAYER_NAME.begin(), WORLD_PLAYER_NAME.end(), body.begin() + 13);
    std::fill(body.begin() + 24, body.end(), 0xFF);
    // The appearance block from the class byte: its second byte's low bits 1 say "came by
    // teleport"; slot s at 2 + 3 s (group and index high, index low, level code).
    const std::size_t q = 23;
    body[q] = ROSK.view_class();
    body[q + 1] = 0x01;
    const auto put = [&](std::size_t slot, std::uint8_t group, std::uint16_t index) {
        const std::size_t at = q + 2 + 3 * slot;
        body[at] = std::uint8_t(group << 4 | (index >> 8 & 0x0F));
        body[at + 1] = lo(index);
        body[at + 2] = std::uint8_t(LOOKS_LEVEL << 3);
    };
    put(0, 0, LOOKS_SWORD);
    for (std::uint8_t slot = 2; slot <= 6; ++slot) put(slot, std::uint8_t(5 + slot), LOOKS_SET_INDEX);
    // and the archer's bow (not raised) and wings, so he still shoots in the developer's world
    body[q + 5] = 0x40;
    body[q + 6] = std::uint8_t(WORLD_ARCHER_BOW);
    body[q + 7] = 0x00;
    body[q + 23] = 0xC0;
    body[q + 24] = std::uint8_t(WORLD_ARCHER_WINGS);
    return frame(net::C2, body);
}

void LooksPlay::levelled(const Bytes& f) {
    if (f.size() >= 6 && f[0] == net::C1 && f[2] == 0xF3 && f[3] == 0x05) level = std::uint16_t(f[4] | f[5] << 8);
}

void LooksPlay::tick(std::chrono::milliseconds since, std::vector<Bytes>& out) {
    if (every.count() <= 0) return;
    if (steps == 0) {
        out.push_back(geared_player_in_view());
        ++steps;
    }
    for (; since >= every * std::int64_t(steps); ++steps) {
        switch ((steps - 1) % 6) {
            case 0: out.push_back(level_up_frame(++level)); break;
            case 1: out.push_back(player_level_up_frame(WORLD_PLAYER_ID)); break;
            case 2: out.push_back(quest_reward_frame(WORLD_HERO_ID, LOOKS_REWARD)); break;
            case 3: out.push_back(geared_player_in_view(LOOKS_PLAYER_X - LOOKS_HOP)); break;
            case 4: out.push_back(geared_player_in_view()); break;
            default: out.push_back(attack_frame(WORLD_PLAYER_ID, WORLD_DWELLERS[0].id)); break;
        }
    }
}

}  // namespace testserver
