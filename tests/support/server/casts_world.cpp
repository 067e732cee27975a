// The casts of the small world's standing player and Bull Fighter (WorldOptions::cast_every).
#include "support/server/world.hpp"

namespace testserver {

Bytes skill_frame(std::uint16_t skill, std::uint16_t caster, std::uint16_t target) {
    return frame(net::C3, {0x19, std::uint8_t(skill >> 8), std::uint8_t(skill), std::uint8_t(caster >> 8),
                           std::uint8_t(caster), std::uint8_t(target >> 8), std::uint8_t(target)});
}

std::vector<Bytes> world_cast(std::size_t n) {
    const WorldCast& c = WORLD_CASTS[n % WORLD_CASTS.size()];
    std::vector<Bytes> out{skill_frame(c.skill, c.caster, c.target)};
    if (c.damage != 0) out.push_back(hit_frame(c.target, c.damage, 250));
    return out;
}

}  // namespace testserver
