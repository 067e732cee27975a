// Spirit and wisp joints: Spirit flies in wide arcs around its caster within a height band,
// darkening the ground and reporting where it looks for victims; Wisp wanders a smooth path
// around a base, kept alive by its owner's buffs when bound; Soul wanders, drifts over its
// target, sparkles every tick and bursts when its life ends.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "effects/engine/joints/kinds.hpp"

namespace effects::internal {

namespace {

constexpr glm::vec3 Z{0, 0, 1};
constexpr float DEG = 0.017453292f;

// The forward vector of a spirit's pitch and yaw (degrees); 270 pitch points up.
glm::vec3 forward(float pitch, float yaw) {
    const float p = pitch * DEG, y = yaw * DEG;
    return {std::cos(p) * std::sin(y), -std::cos(p) * std::cos(y), -std::sin(p)};
}

// Each sparkle takes two draws, size first and then angle. The flare stands in the table twice, so
// two flares of differing size and turn lie over each other.
void spirit_sparkles(glm::vec3 at, JointStep& s) {
    struct Sparkle {
        std::string_view texture;
        float lo, hi;
    };
    static constexpr Sparkle SPARKLES[] = {
        {"Effect/Shiny02.OZJ", 0.8f, 0.9f}, {"Effect/flare01.OZJ", 1.44f, 1.62f}, {"Effect/flare01.OZJ", 1.44f, 1.62f}};
    for (const Sparkle& k : SPARKLES) {
        Particle p = joint_particle(k.texture, at, 1);
        p.colour = {0.5f, 0.5f, 1.0f};
        p.size = uniform(s.roll, k.lo, k.hi);
        p.angle = uniform(s.roll, 0, 360);
        s.out.particles.push_back(p);
    }
}

}  // namespace

// Gives a point on the unit sphere: the squares of the three components add up to 1 for any
// angles. Callers can therefore scale it and know the exact bounds. It takes no draw, so the same
// seed and stamp give the same point.
glm::vec3 wander(std::int32_t seed, std::uint32_t stamp) {
    // Odd positive seeds run forward in time and the rest backward; a negative odd seed has
    // remainder -1 and runs backward too.
    const double t = seed % 2 == 1 ? double(stamp) : -double(stamp);
    // Doubles matter here: at seed 1000 the sum is near 54 million, where neighbouring floats are
    // 4 apart and the motion would stutter.
    const double h = double(seed) * 53731.0 + t;
    const double s1 = std::sin((h + 55555) * 0.048), c1 = std::cos((h + 55555) * 0.048);
    const double s2 = std::sin(h * 0.0613), c2 = std::cos(h * 0.0613);
    const double s3 = std::sin((h + 11111) * 0.1113), c3 = std::cos((h + 11111) * 0.1113);
    return {float(c3 * s2 * s1 - s3 * c1), float(s3 * s2 * s1 + c3 * c1), float(c2 * s1)};
}

// [SECTION] Spirit

Point step(jk::Spirit& k, Joint& j, std::int32_t old_life, JointStep& s) {
    // The move uses last tick's pitch and yaw; the steering below shows in the position only on
    // the next tick.
    const glm::vec3 p = k.pos + 70.0f * forward(k.pitch, k.yaw);
    if (k.scans && old_life >= 0 && old_life % 15 == 0) s.out.scans.push_back({k.caster, p});
    // Once the caster has no body, the spirit keeps circling the place remembered in caster_pos.
    const glm::vec3 c = body_at(s, k.caster).value_or(k.caster_pos);
    const float ground = ground_at(s, p.x, p.y);
    // A whole number from 0 to 31; the min covers a draw of exactly 1. Less 16, it kicks the drift
    // by -16 to 15 steps.
    const float k1 = std::min(std::trunc(32 * s.roll.draw()), 31.0f);
    const float k2 = std::min(std::trunc(32 * s.roll.draw()), 31.0f);
    const float yaw_t = turn10(k.yaw, heading(c.x - p.x, c.y - p.y));
    const float d = glm::length(glm::vec2(c.x - p.x, c.y - p.y));
    const float pitch_t = turn10(k.pitch, 360 - heading(c.z + 80 - p.z, -d));
    // Drift is damped when stored, so it stays bounded: pitch within 3.2 / (1 - 0.6) = 8 degrees,
    // yaw within 12.8 / (1 - 0.8) = 64.
    const float pd = k.pitch_drift + (k1 - 16) * 0.2f;
    const float yd = k.yaw_drift + (k2 - 16) * 0.8f;
    float pitch = pitch_t + pd;
    const bool low = p.z < ground + 100, high = p.z > ground + 400;
    // Negative pitch climbs: at -5 degrees a move of 70 rises by about 6. Outside the band this
    // replaces the steered pitch, and the stored drift is cleared so that it cannot push back.
    if (low) pitch = -5;
    if (high) pitch = 5;
    k.pitch_drift = low || high ? 0.0f : pd * 0.6f;
    k.yaw_drift = yd * 0.8f;
    k.pitch = pitch;
    k.yaw = yaw_t + yd;
    j.dir = glm::normalize(forward(k.pitch, k.yaw));
    j.head = k.pos = p;
    k.caster_pos = c;
    j.colour = glm::vec3(std::min(float(j.life) * 0.1f, 1.0f));
    const float a = 0.04f + 0.04f * s.roll.draw();
    s.out.lights.push_back({p.x, p.y, s.stamp, glm::vec3(-a), 4.0f});  // its shadow
    if (j.width >= 80 && s.spirits) s.spirits->insert(j.id, {j.head, j.dir, j.colour.r});
    return trail_point(j.head, j.dir, j.width);
}

// [SECTION] Wisp

Point step(jk::Wisp& k, Joint& j, std::int32_t, JointStep& s) {
    // A bound wisp has its life set to 100 every tick, so only a lost body or lost buffs end it.
    // An empty buff list ends it at its first step.
    if (k.owner) {
        const bool kept = body_at(s, *k.owner) &&
                          std::ranges::any_of(k.buffs, [&](std::uint8_t b) { return s.buffs.has(k.owner_id, b); });
        if (!kept) {
            j.life = -1;
            return std::nullopt;
        }
        j.life = 100;
    }
    const glm::vec3 w = wander(k.seed, s.stamp);
    // Placed afresh from the base each tick, so no error builds up; the height stays within bob of
    // base + lift.
    const glm::vec3 head = k.base + glm::vec3(k.reach * w.x, k.reach * w.y, k.lift + k.bob * w.z);
    j.dir = normalize_or(head - j.head, Z);
    j.head = head;
    return trail_point(j.head, j.dir, j.width);
}

// [SECTION] Soul

Point step(jk::Soul& k, Joint& j, std::int32_t old_life, JointStep& s) {
    const glm::vec3 e = body_at(s, k.target).value_or(k.start);
    const float t = float(old_life) * 4 / 3;
    // Both branches give 70 at t = 10, so the blend has no jump there.
    const float kk = t < 10 ? 7 * t : t + 60;
    // A settle of -30 would divide by zero and put the soul nowhere: it counts as -29.
    const std::int64_t div = std::int64_t(k.settle) + 30;
    // f is the percentage of the wandering path and g that of the hover over the target. With
    // settle 0 and old_life 30, t is 40 and f is 100; as life runs out f falls to 0 and the soul
    // is over its target.
    const float f = kk * 30 / float(div == 0 ? 1 : div);
    const float g = 100 - f;
    // At t = 40 the radius is 0, so the path begins exactly at start; it widens to 150 by t = 30.
    const float r = std::min(std::max(40 - t, 0.0f) * 15, 150.0f);
    const float q = float(k.seed) * 512.31f;
    const float time = float(s.stamp) * 0.001f;
    const glm::vec3 w3 = wander(k.seed, s.stamp);
    const glm::vec3 w = k.start + r * w3;
    const glm::vec3 o{e.x + 25 * std::cos(std::fmod(time + q, 1000.0f)),
                      e.y + 25 * std::cos(std::fmod(time + q + 37.11f, 1000.0f)),
                      e.z + 25 * std::cos(std::fmod(time + q + 74.22f, 1000.0f))};
    const glm::vec3 head = (f * w + g * o) * 0.01f + glm::vec3(0, 0, 100);
    j.dir = normalize_or(head - j.head, Z);
    j.head = head;
    spirit_sparkles(j.head, s);
    if (j.life == 29) sound_at(s, METEOR_SOUND, j.head);
    if (j.life == 0) {
        Particle burst = joint_particle("Effect/Explotion01.OZJ", j.head, 20);
        burst.sheet = std::pair{4u, 4u};
        burst.sheet_start = 20;
        burst.sheet_ticks = 2;
        burst.size = 0.6f;
        s.out.particles.push_back(burst);
    }
    return trail_point(j.head, j.dir, j.width);
}

}  // namespace effects::internal
