// The casts of the small world's standing player and Bull Fighter (WorldOptions::cast_every):
// the casts of WORLD_CASTS, then a few skills whose own effects show without model files (evil
// spirit, aqua beam, the spokes of skill 48, fire scream) and the homing fire bursts, decay stars
// and falling ice with the sample's models, all at the Bull Fighter.
#include <array>

#include "support/server/world.hpp"

namespace testserver {

namespace {

constexpr std::array<WorldCast, 7> SKILL_SHOWS = {{
    {9, WORLD_PLAYER_ID, 0x0101, 0},
    {12, WORLD_PLAYER_ID, 0x0101, 0},
    {48, WORLD_PLAYER_ID, 0x0101, 0},
    {78, WORLD_PLAYER_ID, 0x0101, 0},
    {61, WORLD_PLAYER_ID, 0x0101, 0},
    {38, WORLD_PLAYER_ID, 0x0101, 0},
    {39, WORLD_PLAYER_ID, 0x0101, 0},
}};

const WorldCast& cast_number(std::size_t n) {
    n %= WORLD_CASTS.size() + SKILL_SHOWS.size();
    return n < WORLD_CASTS.size() ? WORLD_CASTS[n] : SKILL_SHOWS[n - WORLD_CASTS.size()];
}

}  // namespace

Bytes skill_frame(std::uint16_t skill, std::uint16_t caster, std::uint16_t target) {
    return frame(net::C3, {0x19, std::uint8_t(skill >> 8), std::uint8_t(skill), std::uint8_t(caster >> 8),
                           std::uint8_t(caster), std::uint8_t(target >> 8), std::uint8_t(target)});
}

std::vector<Bytes> world_cast(std::size_t n) {
    const WorldCast& c = cast_number(n);
    std::vector<Bytes> out{skill_frame(c.skill, c.caster, c.target)};
    if (c.damage != 0) out.push_back(hit_frame(c.target, c.damage, 250));
    return out;
}

}  // namespace testserver
