// The effect clock's step and the buff lists' rules.
#include "vocab/effects/effects.hpp"

#include <algorithm>
#include <cmath>

namespace effects {

namespace {

constexpr float TICK = 0.04f;
constexpr std::uint32_t MOST = 5;

}  // namespace

void advance(Clock& c, float delta) {
    c.carry += delta;
    const float n = std::floor(c.carry / TICK);
    // A negative or NaN sum gives no tick.
    const std::uint32_t ticks = n >= 1.0f ? std::uint32_t(std::min(n, float(MOST))) : 0;
    c.ticks = ticks;
    c.carry = std::min(c.carry - float(ticks) * TICK, TICK);
    // A NaN or negative frame time must not stop the clock for the rest of the run.
    if (!(c.carry >= 0.0f)) c.carry = 0.0f;
    c.total += ticks;
}

bool Buffs::has(std::uint16_t id, std::uint8_t buff) const {
    auto it = lists.find(id);
    return it != lists.end() && std::find(it->second.begin(), it->second.end(), buff) != it->second.end();
}

void Buffs::add(std::uint16_t id, std::uint8_t buff) {
    std::vector<std::uint8_t>& l = lists[id];
    std::erase(l, buff);
    l.push_back(buff);
}

void Buffs::remove(std::uint16_t id, std::uint8_t buff) {
    std::erase(lists[id], buff);
}

void Buffs::whole(std::uint16_t id, std::span<const std::uint8_t> buffs) {
    if (id == HERO) {
        for (std::uint8_t b : buffs) add(id, b);
        return;
    }
    lists[id].assign(buffs.begin(), buffs.end());
}

}  // namespace effects
