// The round trip of the hero's steps (player::Rtt) and how long a request waits for its answer
// (player::answer_wait): the hero's walk records the echoes, casting and fighting wait by them.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

namespace player {

// Resource: the round-trip record: send times of unanswered steps and the measured round trips.
struct Rtt {
    using Instant = std::chrono::steady_clock::time_point;
    std::deque<Instant> sent;      // oldest first
    std::deque<float> samples;     // milliseconds, at most 60, oldest first
    std::optional<Instant> logged; // when the summary line was last written
    std::uint32_t stalls = 0;      // times the walk began to wait for echoes

    struct Summary {
        std::uint32_t median = 0, p95 = 0, stalls = 0;
        bool operator==(const Summary&) const = default;
    };
    // Median and 95th percentile of the samples (whole ms) with the stall count; none without samples.
    std::optional<Summary> summary() const;
    // An echo came: the oldest send time becomes a sample. True when the summary line is due.
    bool echo(Instant now);
};

// Seconds to wait for a server answer: p95 / 1000 + 0.3 within [0.6, 3.0]; 1.5 without samples.
float answer_wait(const Rtt& rtt);

}  // namespace player
