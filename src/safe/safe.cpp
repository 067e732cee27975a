// The split column, the eased keyboard height and the readers of VORN_SAFE and VORN_KEYBOARD.
#include "safe/safe.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"

namespace safe {

namespace {

// A finite 32-bit float with an optional leading "+"; nothing else around it.
std::optional<float> parse_float(std::string_view s) {
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '-' || s.front() == '+')) return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || p != s.data() + s.size()) return std::nullopt;
    // An infinite or NaN length would poison every transform of the screen.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// Cubic Bezier from (0, 0) to (1, 1) with control points (x1, y1) and (x2, y2), at parameter s.
float bezier(float p1, float p2, float s) {
    float r = 1 - s;
    return 3 * p1 * s * r * r + 3 * p2 * s * s * r + s * s * s;
}

struct Curve {
    float x1, y1, x2, y2;
};
constexpr Curve OPENING{0.259f, 0.971f, 0.308f, 0.993f};
constexpr Curve CLOSING{0.374f, 0.976f, 0.52f, 1.146f};

// Y of the curve where X equals x, X solved by 24 halvings.
float ease(const Curve& c, float x) {
    float lo = 0, hi = 1;
    for (int i = 0; i < 24; ++i) {
        float m = (lo + hi) * 0.5f;
        if (bezier(c.x1, c.x2, m) < x) lo = m;
        else hi = m;
    }
    float s = (lo + hi) * 0.5f;
    return bezier(c.y1, c.y2, s);
}

}  // namespace

// [SECTION] Keyboard

void set_split(Areas& areas, float width) {
    if (!(std::fabs(areas.split - width) > 0.5f)) return;
    areas.split = width;
    engine::log::info("safe: split column {:.0f} wide", width);
}

std::pair<bool, float> keyboard_live(const Areas& areas, float lead) {
    if (const std::optional<Move>& move = areas.move) {
        float t = std::chrono::duration<float>(std::chrono::steady_clock::now() - move->start).count();
        if (auto h = internal::moving_height(*move, t, lead)) return {true, *h};
    }
    return {areas.live.live, areas.live.height};
}

namespace internal {

std::optional<float> moving_height(const Move& move, float t, float lead) {
    // A movement without a duration is over at once (and would divide by zero below).
    if (!(move.duration > 0)) return std::nullopt;
    float p = t / move.duration;
    if (p >= 1) return std::nullopt;
    bool opening = move.to > move.from;
    float ahead = opening ? std::min(lead, t) : lead;
    float x = std::clamp(p + ahead / move.duration, 0.0f, 1.0f);
    float eased = std::min(ease(opening ? OPENING : CLOSING, x), 1.0f);
    return move.from + (move.to - move.from) * eased;
}

std::optional<float> parse_keyboard(std::string_view value) { return parse_float(text::trim(value)); }

std::optional<Insets> parse_insets(std::string_view value) {
    std::vector<float> numbers;
    for (std::size_t start = 0;;) {
        std::size_t comma = value.find(',', start);
        std::string_view piece = value.substr(start, comma == std::string_view::npos ? value.npos : comma - start);
        if (auto n = parse_float(text::trim(piece))) numbers.push_back(*n);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (numbers.size() != 4) return std::nullopt;
    return Insets{numbers[0], numbers[1], numbers[2], numbers[3]};
}

}  // namespace internal

}  // namespace safe
