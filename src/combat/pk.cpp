// The player-killer level frames read (combat::pk_frame): the hero's own, a player coming into
// view with his, and the murderer state changing. Pure: the fight's server system keeps them.
#include "combat/server.hpp"
#include "net/ids.hpp"

namespace combat {

namespace {

std::uint16_t be_id(std::span<const std::uint8_t> f, std::size_t at) {
    return net::id_be(f, at);
}

}  // namespace

std::optional<PkLevel> pk_frame(std::span<const std::uint8_t> f) {
    if (f.size() < 4) return std::nullopt;
    std::optional<PkLevel> got;
    if ((f[0] == 0xC1 || f[0] == 0xC3) && f[2] == 0xF3 && f[3] == 0x08 && f.size() >= 7)
        got = PkLevel{be_id(f, 4), f[6]};
    else if (f[0] == 0xC2 && f[3] == 0x45 && f.size() >= 24 && f[4] != 0)
        got = PkLevel{be_id(f, 5), std::uint8_t(f[23] & 0x0F)};
    else if (f[0] == 0xC2 && f[3] == 0x12 && f.size() >= 11)
        got = PkLevel{net::id_le(f, 4), std::uint8_t(f[10] & 0x0F)};
    if (got && got->id == actors::HERO_ID) return std::nullopt;
    return got;
}

}  // namespace combat
