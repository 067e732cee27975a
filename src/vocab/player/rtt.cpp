// The round-trip record's summary and the answer wait.
#include "vocab/player/rtt.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace player {

namespace {

constexpr std::size_t MAX_SAMPLES = 60;

// Nearest rank without interpolation. The list must be sorted and not empty, as size() - 1 would
// wrap. With 60 samples the median takes index 30 (29.5 rounded up) and q = 0.95 takes index 56.
std::uint32_t at_rank(const std::vector<float>& sorted, double q) {
    const auto i = std::size_t(std::round(double(sorted.size() - 1) * q));
    return std::uint32_t(std::round(sorted[i]));
}

}  // namespace

std::optional<Rtt::Summary> Rtt::summary() const {
    if (samples.empty()) return std::nullopt;
    std::vector<float> s(samples.begin(), samples.end());
    std::sort(s.begin(), s.end());
    return Summary{at_rank(s, 0.5), at_rank(s, 0.95), stalls};
}

bool Rtt::echo(Instant now) {
    // An echo with no step outstanding leaves no sample.
    if (sent.empty()) return false;
    const float ms = std::chrono::duration<float, std::milli>(now - sent.front()).count();
    sent.pop_front();
    samples.push_back(ms);
    if (samples.size() > MAX_SAMPLES) samples.pop_front();
    // The first measured echo is due at once, later ones after 60 seconds.
    if (logged && now - *logged < std::chrono::seconds(60)) return false;
    logged = now;
    return true;
}

float answer_wait(const Rtt& rtt) {
    const auto s = rtt.summary();
    if (!s) return 1.5f;
    // A p95 of 900 ms waits 1.2 s; 200 ms would give 0.5 and is raised to 0.6.
    return std::clamp(float(s->p95) / 1000.0f + 0.3f, 0.6f, 3.0f);
}

}  // namespace player
