// The token bucket and the swing watch.
#include "combat/pacing.hpp"

#include <algorithm>
#include <cmath>

#include "engine/log/log.hpp"

namespace combat {

// At speed 0 a token takes 495 ms; from speed 325 up the 60 ms floor applies, giving 66 ms.
float Tokens::interval(std::uint16_t speed) {
    return std::max(450.0f - 1.2f * float(speed), 60.0f) / 1000.0f * 1.1f;
}

bool Tokens::take(std::uint16_t speed, float now) {
    const float gained = std::max(now - last, 0.0f) / interval(speed);
    // A NaN clock gives nothing rather than poisoning the bucket.
    if (std::isfinite(gained)) tokens = std::min(tokens + gained, MOST);
    last = now;
    // Pruning comes before the count, so requests 5 seconds old or more cannot keep the hold; the
    // negated test also drops NaN ages.
    std::erase_if(sent, [&](float t) { return !(now - t < FORGET); });
    if (sent.size() > 1) {
        // Already holding: refuse without logging again, as held_since stays set until an answer.
        if (held_since) return false;
        engine::log::info("combat: {} swings or casts unanswered, holding the next", sent.size());
        held_since = now;
        return false;
    }
    if (tokens < 1.0f) return false;
    tokens -= 1.0f;
    sent.push_back(now);
    ++count;
    return true;
}

void Tokens::answered() {
    held_since.reset();
    sent.clear();
    count = 0;
}

bool Stuck::swing(std::uint16_t id, float now) {
    const std::uint32_t n = ++swings[id];
    if (n <= MOST) return false;
    // The count starts afresh, so it takes eight more swings to bar this target again.
    swings.erase(id);
    std::erase_if(barred, [&](const auto& b) { return !(b.second > now); });
    barred[id] = now + BAR;
    return true;
}

}  // namespace combat
