// The effect clock's step and the buff look-up.
#include "vocab/effects/effects.hpp"

#include <algorithm>
#include <cmath>

namespace effects {

namespace {

constexpr float TICK = 0.04f;
constexpr std::uint32_t MOST = 5;

}  // namespace

void advance(Clock& c, float delta) {
    c.carried += delta;
    const float n = std::floor(c.carried / TICK);
    // A negative or NaN sum gives no tick.
    const std::uint32_t ticks = n >= 1.0f ? std::uint32_t(std::min(n, float(MOST))) : 0;
    c.ticks = ticks;
    c.carried = std::min(c.carried - float(ticks) * TICK, TICK);
    if (!(c.carried >= 0.0f)) c.carried = 0.0f;
    c.total += ticks;
}

bool Buffs::has(std::uint16_t id, std::uint8_t buff) const {
    auto it = by_id.find(id);
    return it != by_id.end() && std::find(it->second.begin(), it->second.end(), buff) != it->second.end();
}

}  // namespace effects
