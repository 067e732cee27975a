// The server frames the looks read raw, apart from the systems that show them: level-ups of
// others and quest rewards, teleport arrivals and the hero's moves (bursts.hpp). Pure, so they
// can be checked on any bytes.
#include <optional>
#include <span>

#include "effects/looks/bursts.hpp"
#include "net/ids.hpp"

namespace effects {

std::optional<std::uint16_t> levelled(std::span<const std::uint8_t> f) {
    if (f.size() < 6 || f[0] != 0xC1 || f[2] != 0x48 || f[5] != 0x10) return std::nullopt;
    return net::id_be(f, 3);
}

std::optional<std::pair<std::uint16_t, std::uint8_t>> rewarded(std::span<const std::uint8_t> f) {
    if (f.size() < 7 || f[0] != 0xC1 || f[2] != 0xA3 || f[5] < 200 || f[5] > 204) return std::nullopt;
    return std::pair{net::id_be(f, 3), f[5]};
}

std::optional<Arrival> arrived(std::span<const std::uint8_t> f) {
    if (f.size() < 28 || f[0] != 0xC2 || f[3] != 0x12 || (f[27] & 7) != 1) return std::nullopt;
    return Arrival{net::id_le(f, 4), f[6], f[7]};
}

std::optional<HeroMove> hero_moved(std::span<const std::uint8_t> f) {
    if (f.size() < 9 || f[0] != 0xC3 || f[2] != 0x1C || f[3] != 0x0F) return std::nullopt;
    return HeroMove{f[4], std::uint16_t((f[5] << 8) | f[6]), f[7], f[8]};
}

}  // namespace effects
