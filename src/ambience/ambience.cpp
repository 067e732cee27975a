// The ambience's tables, its random draw and gust curve, the raindrop start and the meshes
// that spawning and the weather systems share.
#include "ambience/ambience.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

namespace ambience {

namespace {

// Ranges include both ends and flock_of returns the first row that fits, so map 14 falls under the
// 11 to 17 row and map 5 has no flock. Ranges must not overlap, or the later row is never reached
// for the maps they share.
constexpr FlockRow FLOCKS[] = {
    {0, 0, "Object1/Bird01.bmd", 5, 250, 300, BoidKind::Swooper},        // Dodiduze
    {1, 1, "Object2/Bat01.bmd", 5, 275, 300, BoidKind::Bat},
    {4, 4, "Object2/Bat01.bmd", 5, 275, 300, BoidKind::Bat},
    {3, 3, "Object1/Butterfly01.bmd", 5, 175, 50, BoidKind::Drifter},
    {7, 7, "Object8/Fish04.bmd", 12, 250, 120, BoidKind::Drifter},       // Revavo: Fish04 to Fish07
    {11, 17, "Object12/Crow01.bmd", 5, 250, 300, BoidKind::Swooper},
    {82, 82, "Object12/Crow01.bmd", 5, 250, 300, BoidKind::Swooper},
};
static_assert(std::size(FLOCKS) == 7);

constexpr RainRow RAINS[] = {
    {10, "World1/rain01.OZT", 200, RainLook::Blend},      // Vadur Uvuror
    {11, "World1/rain01.OZT", 80, RainLook::Bright},      // Vazeri
    {19, "World1/rain01.OZT", 80, RainLook::Stretched},   // Zeruz Ozedar
    {35, "World1/rain011.OZT", 60, RainLook::Blend},      // Voveved Fortress
};
static_assert(std::size(RAINS) == 4);

// Unlike the flock ranges, the two map numbers are single maps: the last row serves 2 and 82 and
// nothing between. The half width 4.2426405 is 3 times the square root of 2.
constexpr LeafRow LEAVES[] = {
    {0, 0, "World1/leaf01.OZT", "", {4.2426405f, 3}, {0, 0}, LeafLook::GreyMask, false},
    {3, 3, "World4/leaf01.OZT", "", {4.2426405f, 3}, {0, 0}, LeafLook::GreyMask, false},
    {7, 7, "World8/leaf01.OZJ", "", {4.2426405f, 3}, {0, 0}, LeafLook::White, false},
    {2, 82, "World3/leaf01.OZJ", "World3/leaf02.OZJ", {2.5f, 2.5f}, {5, 5}, LeafLook::White, true},
};
static_assert(std::size(LEAVES) == 4);

constexpr SandRow SANDS[] = {
    {"Object9/sand01.OZJ", {0.3f, 0.3f}, 0.0002f, 0},
    {"Object9/sand02.OZJ", {3.0f, 2.0f}, 0.001f, 1},
};
static_assert(std::size(SANDS) == 2);

// Zero maps to zero, and a non-zero input never gives zero. Callers must keep 0 out: draw swaps in
// its seed, shower_share sets the lowest bit.
std::uint32_t xorshift(std::uint32_t x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// The slope is zero at both ends, so the pieces that gust joins meet without a kink; 0.25 gives
// 0.15625.
float smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

// Corners go round the quad in order, each paired with the uv of the same index; the two triangles
// share the diagonal from corner 0 to corner 2.
engine::render::Mesh strip(std::array<glm::vec3, 4> corners, std::array<glm::vec2, 4> uv) {
    engine::render::Mesh m;
    m.positions.assign(corners.begin(), corners.end());
    m.uv0.assign(uv.begin(), uv.end());
    m.indices = std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3};
    return m;
}

}  // namespace

// The seed must not be 0, or the state stays 0 and each draw returns 0.
float draw(std::uint32_t& state, std::uint32_t seed) {
    if (state == 0) state = seed;
    state = xorshift(state);
    return float(state % 10000) / 10000.0f;
}

// For a period of 120 the air is calm until 42 s, rises to 0.55 at 78 s and to 1 at 90 s, holds
// until 98.4 s and dies down by 120 s.
float gust(float t, float period) {
    const float q = t / period;
    const float f = q - std::floor(q);
    float g;
    if (f < 0.35f) g = 0;
    else if (f < 0.65f) g = 0.55f * smooth((f - 0.35f) / 0.3f);
    else if (f < 0.75f) g = 0.55f + 0.45f * smooth((f - 0.65f) / 0.1f);
    else if (f < 0.82f) g = 1;
    else g = 1 - smooth((f - 0.82f) / 0.18f);
    // The ripple runs on t itself, not on the phase, so successive cycles differ. It can push the
    // sum past either end, hence the clamp; a period of 0 makes the sum NaN, which becomes 0.
    const float r = g + 0.08f * std::sin(0.7f * t) * std::sin(0.23f * t);
    return std::isfinite(r) ? std::clamp(r, 0.0f, 1.0f) : 0.0f;
}

float utc_day_seconds() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // The remainder is taken in double: a float of seconds since 1970 would move in steps of 128
    // s.
    const double s = std::chrono::duration<double>(since).count();
    if (!(s > 0)) return 0;
    return float(std::fmod(s, 86400.0));
}

std::span<const FlockRow> flock_rows() { return FLOCKS; }
const FlockRow* flock_of(std::uint16_t map) {
    for (const FlockRow& r : FLOCKS)
        if (map >= r.first && map <= r.last) return &r;
    return nullptr;
}

std::span<const RainRow> rain_rows() { return RAINS; }
const RainRow* rain_of(std::int32_t world) {
    for (const RainRow& r : RAINS)
        if (r.world == world) return &r;
    return nullptr;
}

std::span<const LeafRow> leaf_rows() { return LEAVES; }
const LeafRow* leaves_of(std::uint16_t map) {
    for (const LeafRow& r : LEAVES)
        if (map == r.first || map == r.second) return &r;
    return nullptr;
}

std::span<const SandRow> sand_rows() { return SANDS; }

DropStart new_drop(std::uint32_t& state, std::int32_t world) {
    const bool heaven = world == 11;
    float u[6] = {};
    // World 11 uses four draws and the others six, so the meaning of u[2] and u[3] depends on the
    // world.
    for (int i = 0; i < (heaven ? 4 : 6); ++i) u[i] = draw(state, RAIN_SEED);
    // Outside world 11 the tilt lies in 20 to 40 or 30 to 50 degrees: u[2] = 0.7 and u[3] = 0.5
    // give 40.
    const float degrees = heaven ? 30.0f : (u[2] < 0.5f ? 20.0f : 30.0f) + u[3] * 20.0f;
    DropStart d;
    d.rotation = glm::angleAxis(glm::radians(-degrees), glm::vec3(1, 0, 0));
    d.offset = {u[0] * 1600 - 800, u[1] * 1400 - 500};
    d.lift = heaven ? 200 + u[2] * 200 : 300 + u[4] * 200;
    // Speed is per tick, and the 25 below turns it into units per second: u[5] = 0.5 on world 10
    // gives 50 a tick, 1250 a second. The velocity takes the drop's own rotation, so the streak
    // lies along its path.
    const float speed = heaven ? 20 + u[3] * 24 : world == 19 ? 50 + u[5] * 40 : 30 + u[5] * 40;
    d.velocity = d.rotation * glm::vec3(0, 0, -25 * speed);
    return d;
}

engine::render::Mesh rain_plane() {
    return strip({glm::vec3{-1, -1, -20}, {1, 1, -20}, {1, 1, 20}, {-1, -1, 20}},
                 {glm::vec2{0, 1}, {1, 1}, {1, 0}, {0, 0}});
}

engine::render::Mesh sand_quad() {
    return strip({glm::vec3{-0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
                 {glm::vec2{0, 0.25f}, {0, 0.75f}, {1, 1}, {1, 0}});
}

engine::render::Mesh leaf_quad(glm::vec2 h) {
    return strip({glm::vec3{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}},
                 {glm::vec2{0, 1}, {1, 1}, {1, 0}, {0, 0}});
}

float shower_share(float t) {
    const float g = gust(t, 120);
    const auto window = std::uint32_t(std::max(0.0f, std::floor(t / 120)));
    // Hashing the window number gives each 120 s cycle one peak strength, the same for everyone
    // with the same clock. The window length must match the period passed to gust.
    const std::uint32_t x = xorshift((window * 0x9E3779B9u) | 1u);
    const float w = float(x % 10000) / 10000.0f;
    // Calm air leaves half the drops; at full gust the share lies between 0.7 and 1, with w = 0.5
    // giving 0.85.
    return (0.4f + 0.6f * w) * 0.5f * g + 0.5f;
}

}  // namespace ambience
