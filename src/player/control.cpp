// The pure parts of player::control: camera bounds, wheel, far plane, float height, stance and
// idle turning. The system that feeds them is in systems.cpp.
#include "player/control.hpp"

#include <algorithm>
#include <cmath>

#include "assets/animated.hpp"
#include "engine/log/log.hpp"
#include "player/actions.hpp"
#include "player/internal.hpp"
#include "vocab/player/stance.hpp"

namespace player {

using namespace internal;
namespace log = engine::log;

// Starts from the default 1300 to 1800, then lets touch size, map, fixed zoom and the wheel option
// adjust it in that order. The result keeps lower <= upper, which the std::clamp calls in wheel
// and settle_camera require.
CamBounds cam_bounds(const BoundsInput& in) {
    CamBounds b;
    if (in.touch) {
        float s = in.height;
        // An upright screen is judged by a height derived from its width: a 390 x 844 phone gives
        // round(219.4) = 219, below 460, so it takes the touch bounds.
        if (in.upright) s = std::min(std::round(in.width * (in.tablet ? 0.75f : 0.5625f)), in.height);
        if (s < 460) b = {TOUCH_LOWER, TOUCH_UPPER};
    }
    if (in.map == worlds::MAP_ARENA) b.upper += 400;
    if (in.zoom) b.lower = *in.zoom;
    // With wheel zoom off both bounds meet at lower, so clamping pins the camera there. With it
    // on, the max covers a zoom above the usual upper bound.
    b.upper = in.wheel_zoom ? std::max(b.upper, b.lower) : b.lower;
    return b;
}

// A distance of 2200 gives 2200 / 1800 * 3500, about 4278; anything nearer than 1800 stays at
// 3500.
float far_plane(float distance) { return std::max(distance / 1800.0f, 1.0f) * 3500.0f; }

float rider_float(std::uint16_t map, const net::WornSet& look, bool safe) {
    const auto& pet = look[PET];
    if (!pet || pet->group != 13 || pet->index != 3 || safe) return 0;
    return worlds::is_horn_flight_map(map) ? 90.0f : 30.0f;
}

void wheel(ControlMemory& mem, float& distance, const CamBounds& b, float notches, std::optional<std::string> block) {
    if (notches == 0) return;
    if (block) {
        // The same reason is logged once, not on each notch; a different reason is logged again.
        if (mem.wheel_block == block) return;
        mem.wheel_block = block;
        log::info("player: the wheel does not zoom: {} (camera {} of {} to {})", *block, distance, b.lower, b.upper);
        return;
    }
    if (mem.wheel_block) {
        mem.wheel_block.reset();
        log::info("player: the wheel zooms again (camera {} of {} to {})", distance, b.lower, b.upper);
    }
    const float old = distance;
    // Forward notches bring the camera closer: two from 1500 give 1420.
    distance = std::clamp(distance - WHEEL_STEP * notches, b.lower, b.upper);
    log::info("player: wheel {:.2f} notches, camera {} -> {}", notches, old, distance);
}

std::optional<float> settle_camera(ControlMemory& mem, float& distance, const CamBounds& b, float far_now,
                                   std::uint16_t map) {
    // The bounds can change without a wheel turn, for example on a map change, so the distance is
    // clamped here too.
    distance = std::clamp(distance, b.lower, b.upper);
    std::optional<float> far;
    const float f = far_plane(distance);
    if (f != far_now) {
        far = f;
        if ((far_now > 3500) != (f > 3500))
            log::info("player: far plane {} at camera {} on map {} (wheel out to {})", std::round(f), distance, map,
                      b.upper);
    }
    // Zero means no bound has been reported yet, so the first one is not announced as a change.
    if (mem.reported_upper != 0 && mem.reported_upper != b.upper) {
        log::info("player: map {} lets the wheel out to {} (was {})", map, b.upper, mem.reported_upper);
        mem.reported_upper = b.upper;
    }
    // Only arrival at an end of the range is logged; positions between leave the memory alone, so
    // returning to the same end stays silent.
    if ((b.upper != mem.reported_upper || distance != mem.reported_distance) &&
        (distance == b.lower || distance == b.upper)) {
        mem.reported_distance = distance;
        mem.reported_upper = b.upper;
        log::debug("player: camera at {} ({} to {})", distance, b.lower, b.upper);
    }
    return far;
}

namespace {

Stance stance_of(const Player& p, std::uint16_t map) {
    return stance_on(map, p.class_, p.look, p.safe, unarmed_on(map, p.safe));
}

float count_of(const assets::Animated& a) { return a.last_frame() + 1; }

}  // namespace

void choose_stance(assets::Animated& a, const Player& p, std::uint16_t map, bool moved, bool ran, bool swim_log,
                   double elapsed) {
    if (p.dead || p.pose) return;
    const Stance s = stance_of(p, map);
    const Act chosen = moved ? (ran ? s.run : s.walk) : s.idle;
    bool apply;
    // A looping action gives way at once, except 72 while the hero stands. A one-shot is cut short
    // by movement, otherwise it plays out first; 72 holds even when finished until the hero moves.
    if (a.looping) apply = !(a.action == 72 && !moved);
    else apply = moved || (a.action != 72 && a.finished());
    if (!apply) return;
    if (a.action >= 38 && a.action <= 156 && a.action != chosen.action)
        log::info("player: action {} ended at frame {:.1f} of {:.0f} at {:.3f} s, stance {} starts", a.action, a.frame,
                  count_of(a), elapsed, chosen.action);
    if (chosen.action != a.action) {
        if (swim_log) log::info("player: stance {} (Revavo swim)", chosen.action);
        if (chosen.action >= 142 && chosen.action <= 144)
            log::info("player: stance {} (the gladiator's blade: two-hand-two)", chosen.action);
    }
    switch_action(a, std::size_t(chosen.action), chosen.speed, true);
}

void glide_stance(assets::Animated& a, const Player& p, std::uint16_t map, double elapsed) {
    // Looping actions carry on through the slide; only a finished one-shot is replaced.
    if (p.dead || p.pose || a.looping || !a.finished()) return;
    const Act idle = stance_of(p, map).idle;
    log::info("player: action {} ended at frame {:.1f} of {:.0f} at {:.3f} s, stance {} starts in the slide (glide "
              "{:.2f} s left)",
              a.action, a.frame, count_of(a), elapsed, idle.action, p.glide);
    switch_action(a, std::size_t(idle.action), idle.speed, true);
}

// The pointer must stay in one facing direction for IDLE_TURN_DELAY before the hero turns;
// idle_dir and idle_for carry that wait between frames.
std::optional<IdleTurn> idle_turn(Player& p, glm::quat& rotation, std::optional<glm::vec3> way, bool blocked,
                                  float dt) {
    if (blocked || !way || std::hypot(way->x, way->y) < IDLE_TURN_MIN_WAY) {
        p.idle_for = 0;
        p.idle_dir.reset();
        return std::nullopt;
    }
    const glm::quat r = facing_way(way->x, way->y);
    const std::uint8_t d = facing(r);
    if (p.idle_dir != d) {
        p.idle_for = 0;
        p.idle_dir = d;
        return std::nullopt;
    }
    p.idle_for += dt;
    const std::uint8_t now = facing(rotation);
    // The timer keeps running while the hero already faces the pointer.
    if (d == now || p.idle_for < IDLE_TURN_DELAY) return std::nullopt;
    p.idle_for = 0;
    // Taken before rotation is overwritten, then wrapped to the short way round: from yaw 170 to
    // -170 gives -340, which becomes 20.
    float delta = (yaw_of(r) - yaw_of(rotation)) * 180.0f / PI;
    while (delta > 180) delta -= 360;
    while (delta < -180) delta += 360;
    rotation = r;
    return IdleTurn{facing(r), now, delta};
}

}  // namespace player
