/*
 * Plays the boss from his coming into view through attacks and death to his return. tick() does
 * all that depends on time and hit() takes the hero's damage; both share life and the flags.
 */
#include "support/server/rirevo_world.hpp"

#include <algorithm>

namespace testserver {

Bytes rirevo_in_view() {
    const Dweller& d = RIREVO_BOSS;
    return frame(net::C2, {0x13, 1, std::uint8_t(d.id >> 8), std::uint8_t(d.id), std::uint8_t(d.number >> 8),
                           std::uint8_t(d.number), d.x, d.y, d.x, d.y, 0x00, 0x00});
}

void RirevoPlay::tick(std::chrono::milliseconds since, std::vector<Bytes>& out) {
    if (every.count() <= 0 || since.count() < 0) return;
    if (!shown) {
        out.push_back(rirevo_in_view());
        shown = true;
        came = since;
        attacks = 0;
    }
    if (!fell && dies_after.count() > 0 && since - came >= dies_after) {
        life = 0;
        fell = true;
        out.push_back(death_frame(RIREVO_BOSS.id));
    }
    // hit() knows no time, so a death by the hero is dated at the next tick.
    if (fell && !died) died = since;
    if (died) {
        if (!gone && since - *died >= RIREVO_GONE_AFTER) {
            out.push_back(gone_frame(RIREVO_BOSS.id));
            gone = true;
        }
        // Keeps only the two settings; with shown false again, the next tick brings him back with
        // full life.
        if (since - *died >= RIREVO_BACK_AFTER) *this = RirevoPlay{every, dies_after};
        return;
    }
    for (; since - came >= every * (attacks + 1); ++attacks) out.push_back(attack_frame(RIREVO_BOSS.id, WORLD_HERO_ID));
}

void RirevoPlay::hit(std::uint32_t damage, std::vector<Bytes>& out) {
    if (!living(RIREVO_BOSS.id)) return;
    // Capped at the life left, so the subtraction cannot wrap.
    damage = std::min(damage, life);
    life -= damage;
    // Life is sent in parts of 250: 75 of 150 left gives 125.
    out.push_back(hit_frame(RIREVO_BOSS.id, damage, std::uint8_t(std::max<std::uint32_t>(life * 250 / RIREVO_LIFE, life > 0))));
    if (life > 0) return;
    fell = true;
    out.push_back(death_frame(RIREVO_BOSS.id));
    out.push_back(exp_frame(RIREVO_EXP));
}

}  // namespace testserver
