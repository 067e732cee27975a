// The effect clock's step, the buff lists' rules and the random and homing turns.
#include "vocab/effects/effects.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace effects {

namespace {

// Steps a fixed-tick clock, keeps per-object buff lists and turns direction vectors. Jitter takes
// its angles from the shared random state, while the homing turn is deterministic and tests its
// limit through the arc cosine approximation here. Both turns rotate through one quaternion
// helper, and the functions keep no state beyond the objects passed to them.
constexpr float TICK = 0.04f;
constexpr std::uint32_t MOST = 5;
constexpr float DEGREE = 0.017453292f;  // radians in a degree, as the homing turn converts
constexpr glm::vec3 UP{0.0f, 0.0f, 1.0f};

glm::vec3 turned(glm::vec3 v, float radians, glm::vec3 axis) { return glm::angleAxis(radians, axis) * v; }

}  // namespace

glm::vec3 jitter(Roll& roll, glm::vec3 v, float spread) {
    // Both draws come before the early return, so a call moves the shared sequence on by two even
    // when the vector is zero.
    const float a = (2.0f * roll.draw() - 1.0f) * spread;
    const float b = (2.0f * roll.draw() - 1.0f) * spread;
    if (glm::length(v) == 0.0f || !std::isfinite(glm::length(v))) return v;
    const glm::vec3 across = glm::cross(v, UP);
    const float len = glm::length(across);
    const glm::vec3 h = len > 0.0f && std::isfinite(len) ? across / len : glm::vec3(1.0f, 0.0f, 0.0f);
    return glm::normalize(turned(turned(v, glm::radians(b), h), glm::radians(a), UP));
}

float acos_approx(float x) {
    // A normalised dot product can round slightly past 1, and the clamp keeps the square root's
    // argument from going negative.
    const float t = std::min(std::abs(x), 1.0f);
    const float p =
        1.5707963f +
        t * (-0.2145988f +
             t * (0.08897899f + t * (-0.050174303f + t * (0.03089188f + t * (-0.017088126f + t * (0.00667009f - 0.0012624911f * t))))));
    const float r = std::sqrt(1.0f - t) * p;
    // The polynomial covers 0 to 1 only; negative x is mirrored, so -1 gives p * 0 = 0 and then
    // pi.
    return x < 0.0f ? 3.14159265f - r : r;
}

glm::vec3 home(glm::vec3 current, glm::vec3 wanted, float limit) {
    const float inverse = 1.0f / glm::length(wanted);
    if (!std::isfinite(inverse)) return current;
    const glm::vec3 w = wanted * inverse;
    const float len = glm::length(current);
    // A current vector without a usable length counts as 90 degrees away from the wanted one.
    const float cosine = len > 0.0f && std::isfinite(len) ? glm::dot(current, w) / len : 0.0f;
    if (acos_approx(cosine) <= limit * DEGREE) return w;
    const glm::vec3 across = glm::cross(current, w);
    const float across_len = glm::length(across);
    const glm::vec3 axis = across_len > 0.0f && std::isfinite(across_len) ? across / across_len : UP;
    return turned(current, limit * DEGREE, axis);
}

void advance(Clock& c, float delta) {
    c.carry += delta;
    // The cap applies before the conversion, since a float too large for the integer type has no
    // defined result. A delta of 0.1 from an empty carry gives 2 ticks and leaves 0.02.
    const float n = std::floor(c.carry / TICK);
    // A negative or NaN sum gives no tick.
    const std::uint32_t ticks = n >= 1.0f ? std::uint32_t(std::min(n, float(MOST))) : 0;
    c.ticks = ticks;
    // Time beyond the cap is dropped: a 0.5 s frame runs 5 ticks and keeps 0.04 of the remaining
    // 0.3, so a stall causes no long catch-up.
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
    // Erasing first moves a buff that is set again to the end of the list.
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
