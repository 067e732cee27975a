/*
 * Brings one monster into view once and then has it strike the hero at a steady period.
 */
#include "support/server/monster_looks_world.hpp"

namespace testserver {

Bytes knight_in_view() {
    const Dweller& d = LOOKS_KNIGHT;
    return frame(net::C2, {0x13, 1, std::uint8_t(d.id >> 8), std::uint8_t(d.id), std::uint8_t(d.number >> 8),
                           std::uint8_t(d.number), d.x, d.y, d.x, d.y, 0x00, 0x00});
}

void MonsterLooksPlay::tick(std::chrono::milliseconds since, std::vector<Bytes>& out) {
    if (every.count() <= 0 || since.count() < 0) return;
    if (!shown) out.push_back(knight_in_view());
    shown = true;
    // The first attack falls due one period in; a late first tick catches up, sending two at 2.5
    // periods.
    for (; since >= every * (attacks + 1); ++attacks) out.push_back(attack_frame(LOOKS_KNIGHT.id, WORLD_HERO_ID));
}

}  // namespace testserver
