// The pacing of attack and cast requests (combat::Tokens, a token bucket that also holds while
// more than one request is unanswered) and the swing watch (combat::Stuck, which bars a target
// that never answers). Skill casting takes from the same bucket; only the server's answers
// (server.cpp) release a hold.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace combat {

// Resource.
struct Tokens {
    std::vector<float> sent;          // times of requests sent and not answered yet
    std::optional<float> held_since;  // pacing holds back requests since then
    float tokens = 3.0f;              // never above MOST
    float last = 0.0f;                // time of the last refill
    std::uint64_t count = 0;          // requests let through since the last answer

    static constexpr float MOST = 4.0f;
    static constexpr float FORGET = 5.0f;  // unanswered requests older than this are forgotten (s)

    // Seconds one token is worth at attack speed `speed`: max(450 - 1.2 s, 60) ms x 1.1.
    static float interval(std::uint16_t speed);
    // Whether a request may go now (time `now`, seconds since start); records it when it may.
    bool take(std::uint16_t speed, float now);
    // A server answer: the hold ends and the unanswered requests are forgotten.
    void answered();
};

// Resource.
struct Stuck {
    std::unordered_map<std::uint16_t, std::uint32_t> swings;  // target -> swings since its last hit
    std::unordered_map<std::uint16_t, float> barred;          // target -> left alone until then

    static constexpr std::uint32_t MOST = 7;        // the eighth swing without an answer bars
    static constexpr float BAR = 30.0f;             // seconds a barred target is left alone

    // One more swing at `id` at time `now`; true when this swing bars it.
    bool swing(std::uint16_t id, float now);
};

}  // namespace combat
