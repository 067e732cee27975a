// The panda's rules: who wears it, its look, clocks, choice of a drop, steering, giving up and
// the glow sprites' colours.
#include "founder_pet/founder_pet.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "worlds/worlds.hpp"

namespace founder_pet {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Row order ties each spot to the row of COLOURS with the same index, so the two tables must be
// reordered together.
constexpr GlowSpot SPOTS[] = {{4, 60}, {4, 100}, {7, 50}};
// By sprite, then by look (Vanilla, Gold, Halo).
constexpr glm::vec3 COLOURS[3][3] = {
    {{0.9f, 0.9f, 0.0f}, {1.0f, 0.8f, 0.2f}, {1.0f, 0.85f, 0.3f}},
    {{0.6f, 1.0f, 0.2f}, {1.0f, 0.65f, 0.1f}, {1.0f, 0.7f, 0.2f}},
    {{0.6f, 1.0f, 0.4f}, {1.0f, 0.85f, 0.4f}, {1.0f, 0.9f, 0.5f}},
};
// A spot added without its row of colours stops the build; the clamp to 2 in glow_colour has to
// grow with them.
static_assert(std::size(SPOTS) == std::size(COLOURS));

// Brings an angle into -PI up to PI, so a difference of headings becomes the shorter way round:
// 3/2 PI comes out as -1/2 PI. fmod keeps the sign of its input, hence the added turn for negative
// remainders.
float wrapped(float a) {
    float d = std::fmod(a + PI, 2 * PI);
    if (d < 0) d += 2 * PI;
    return d - PI;
}

// Angle 0 lies 50 units along +y, and growing angles move towards +x.
glm::vec2 around(glm::vec2 centre, float angle) { return centre + 50.0f * glm::vec2(std::sin(angle), std::cos(angle)); }

}  // namespace

bool wears(const net::WornSet& look) { return look[8] && look[8]->group == GROUP && look[8]->index == INDEX; }

bool hero_has(const net::WornSet& look) {
    if (wears(look)) return true;
    const auto v = env::raw("VORN_FOUNDER");
    return v && *v != "0";
}

Look look_from(std::optional<std::string_view> t) {
    if (!t) return Look::Vanilla;
    const std::string s = text::to_lower(*t);
    if (s == "gold" || s == "b") return Look::Gold;
    if (s == "halo" || s == "c") return Look::Halo;
    return Look::Vanilla;
}

bool zeruz_map(std::uint16_t map) { return worlds::is_event_map(map); }

std::optional<float> parse_angle(std::string_view t) {
    // from_chars takes a minus sign but no plus, so "+90" would be refused without this.
    if (t.starts_with('+')) t.remove_prefix(1);
    float v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The end check refuses trailing text such as "90deg", and isfinite refuses "inf" and "nan",
    // which from_chars accepts.
    if (t.empty() || ec != std::errc{} || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

Clocks clocks(float now, std::optional<float> fixed_degrees) {
    const double t = double(now) * 1000.0;
    Clocks c;
    c.orbit = fixed_degrees ? *fixed_degrees * PI / 180.0f : float(std::fmod(t, 4000.0) * 2 * PI / 4000.0);
    c.hover = float(std::fmod(t, 2000.0) * 2 * PI / 2000.0);
    // Swings between 0.85 and 1.15 once in 6 s.
    c.bob = float(std::sin(t / 3000.0 * std::numbers::pi) * 0.15 + 1.0);
    return c;
}

float tiles_apart(glm::ivec2 a, glm::ivec2 b) {
    const float dx = float(a.x - b.x), dy = float(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

bool may_try(const Tries& tries, std::uint16_t id, float now) {
    const auto it = tries.find(id);
    // An entry with no asks waits out RETRY_SECS just like one with a single ask; after two asks
    // the id stays barred while its entry exists.
    return it == tries.end() || (it->second.asks <= 1 && now - it->second.time >= RETRY_SECS);
}

std::optional<std::size_t> choose(std::span<const Cand> cands, glm::ivec2 hero, const Tries& tries, float now) {
    std::optional<std::size_t> best;
    float best_d = 0;
    for (std::size_t i = 0; i < cands.size(); ++i) {
        const Cand& c = cands[i];
        const float d = tiles_apart(c.tile, hero);
        if (c.ours || !c.fits || !c.wanted || d > REACH_TILES || !may_try(tries, c.id, now)) continue;
        if (best) {
            const Cand& b = cands[*best];
            if (d > best_d) continue;
            // At equal distance the current best stays if it alone is money, or if both are of one
            // kind and its id is lower. Money with id 9 therefore replaces an item with id 4.
            if (d == best_d && (b.zen > c.zen || (b.zen == c.zen && b.id < c.id))) continue;
        }
        best = i;
        best_d = d;
    }
    return best;
}

// Phase 2 leaves factor at 0, so the panda gets a goal and a turn rate but no speed. Without a
// target, phases 1 and 2 fall back on the owner.
Steer steer(std::uint8_t phase, glm::vec2 at, glm::vec2 owner, std::optional<glm::vec2> target, const Clocks& c) {
    Steer s;
    float factor = 0, stop = 10;
    switch (phase) {
        case 1:
            s.goal = around(target.value_or(owner), c.hover);
            factor = 2.5f, stop = 20, s.turn = 20;
            break;
        case 2:
            s.goal = target.value_or(owner);
            s.turn = 10;
            break;
        case 3:
            s.goal = around(owner, c.orbit);
            factor = 2.5f, s.turn = 20;
            break;
        default:
            s.goal = around(owner, c.orbit);
            factor = 2.3f, s.turn = 8;
            break;
    }
    const float d = glm::length(s.goal - at);
    // The logarithm slows the approach gently: 100 units away in phase 0 gives 4.6 * 2.3, about
    // 10.6. The stop distance also keeps log away from values under 1, where speed would turn
    // negative.
    s.speed = d > stop ? std::log(d) * factor : 0.0f;
    return s;
}

float turned(float heading, glm::vec2 offset, float limit) {
    if (glm::length(offset) < 10) return heading;
    // Inverse of the flight direction (sin, -cos): an offset along -y gives 0, one along +x gives
    // PI / 2.
    const float want = std::atan2(offset.x, -offset.y);
    // The limit is in radians while Steer::turn is in degrees, and it must not be negative. The
    // sum is left unwrapped, since the next call wraps the difference again.
    return heading + std::clamp(wrapped(want - heading), -limit, limit);
}

// The first reason that holds is returned, so the order decides which text is given when several
// apply.
std::optional<std::string_view> give_up(const Situation& s) {
    if (s.mine && s.owner_dead) return "its owner died";
    if (s.mine && s.hero_tiles > REACH_TILES) return "its owner walked out of reach";
    if (s.from_owner > FAR_GIVE_UP) return "too far from its owner";
    if (s.phase == 2 && s.in_phase >= 3) return "no answer";
    if (s.phase == 1 && s.in_phase > 5) return "never got there";
    return std::nullopt;
}

glm::vec3 glow_colour(Look look, std::size_t i) { return COLOURS[std::min<std::size_t>(i, 2)][std::size_t(look)]; }

std::span<const GlowSpot> glow_spots() { return SPOTS; }

// A zero state is replaced by a fixed seed first. The upper 24 bits fit a float exactly and are
// scaled to between 0.75 and 1.
float flicker(std::uint32_t& state) {
    if (state == 0) state = 0x5EEDBA5E;
    const float f = float(state >> 8) / 16777216.0f * 0.25f + 0.75f;
    state = state * 0x19660Du + 0x3C6EF35Fu;
    return f;
}

}  // namespace founder_pet
