// The two per-actor rules other subsystems call: the next swing and the debris of a death;
// and the registry's forget.
#include "vocab/actors/actor.hpp"

#include "monsters/rules.hpp"

namespace actors {

// The swing is counted before the cases are tried, so the count moves on whichever answers. A
// monster's twin attack goes first and keeps its pick in twin_state for the next call; one number
// is drawn from `roll` for any actor with a kind, even if no twin pick results.
std::pair<std::uint64_t, float> Actor::swing(effects::Roll& roll, std::size_t action_count) {
    const std::uint32_t n = swings++;
    if (kind) {
        const float r = roll.draw();
        if (auto a = monsters::twin_swing(*kind, std::size_t(twin_state), action_count, r)) {
            twin_state = *a;
            return {*a, attack.speed};
        }
    }
    if (look) {
        const std::uint64_t a = player::attack(class_, *look, safe, n);
        return {a, player::action_speed(a, attack_speed, magic_speed).value_or(attack.speed)};
    }
    // With n counted from 0, swings 0, 3 and 6 keep action 3 and the others use 4.
    if (attack.action == 3 && !player_shaped && n % 3 != 0) return {4, attack.speed};
    return {attack.action, attack.speed};
}

std::uint8_t Actor::breaks() const {
    // A worn look wins over the kind.
    if (!kind || look) return 255;
    switch (*kind) {
    case 14: case 15: case 16: case 33: case 34: case 55: case 56: return 0;
    case 32: return 1;
    case 706: case 732: return 2;
    default: return 255;
    }
}

std::vector<std::pair<std::uint16_t, engine::ecs::Entity>> Actors::forget(const std::vector<std::uint16_t>& ids) {
    std::vector<std::pair<std::uint16_t, engine::ecs::Entity>> out;
    out.reserve(4);
    for (std::uint16_t id : ids)
        if (auto it = by_id.find(id); it != by_id.end()) {
            out.emplace_back(id, it->second);
            // Erasing at once means an id listed twice yields one pair.
            by_id.erase(it);
        }
    return out;
}

}  // namespace actors
