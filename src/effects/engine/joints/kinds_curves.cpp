// Curve joints: Helix winds around an advancing axis, Spiral circles a centre while rising and
// growing, Sway rises while swinging sideways, Glide moves from one point to another over ten
// ticks of its life while it thins.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "effects/engine/joints/kinds.hpp"

namespace effects::internal {

namespace {

// Places each head from stored curve parameters instead of integrating the joint's speed. Helix
// lays several trail points per tick itself; the others return one point, with the direction taken
// from the old head to the new, so it must be computed before the head is overwritten. X and Z
// stand in for directions of no length.
constexpr glm::vec3 X{1, 0, 0}, Z{0, 0, 1};

}  // namespace

Point step(jk::Helix& k, Joint& j, std::int32_t, JointStep&) {
    // A vertical axis makes this cross product zero, so X is used and p2 becomes (0, -1, 0).
    const glm::vec3 p1 = normalize_or(glm::cross(k.axis, Z), X);
    const glm::vec3 p2 = normalize_or(glm::cross(p1, k.axis), Z);
    // The guard keeps the unsigned subtraction from wrapping at 0; with hold, a limit of 10 stops
    // laying points at 9 while the head moves on.
    const std::uint64_t full = j.max_points == 0 ? 0 : j.max_points - 1;
    for (std::uint32_t n = 0; n < k.steps; ++n) {
        k.angle += k.spin;
        k.origin += k.axis * k.advance;
        j.head = k.origin + k.radius * (p1 * std::cos(k.angle) + p2 * std::sin(k.angle));
        if (!(k.hold && j.trail.size() >= full)) j.trail.push_front({j.head, p1 * (j.width / 2), p2 * (j.width / 2)});
    }
    j.trail.trim(j.max_points);
    k.radius *= k.growth;
    return std::nullopt;
}

Point step(jk::Spiral& k, Joint& j, std::int32_t, JointStep&) {
    // The angle follows the falling life, so the circle needs no stored angle.
    const float a = k.spin * ((k.phase + float(j.life) * k.phase_rate) * 0.1f);
    k.height += k.rise;
    const glm::vec3 head{k.centre.x + std::cos(a) * k.radius, k.centre.y - std::sin(a) * k.radius,
                         k.centre.z + k.height};
    j.dir = normalize_or(head - j.head, Z);
    j.head = head;
    j.width += k.width_rate;
    if (j.head_glow) j.head_scale += k.scale_rate;
    k.radius += k.radius_rate;
    return trail_point(j.head, j.dir, j.width);
}

Point step(jk::Sway& k, Joint& j, std::int32_t, JointStep&) {
    k.height += k.rise;
    const glm::vec3 head{k.base.x + std::sin(float(j.life) / 2.5f) * k.amplitude, k.base.y, k.base.z + k.height};
    j.dir = normalize_or(head - j.head, Z);
    j.head = head;
    // Neither value has a floor: a rise of 1 is spent after about ten ticks, then the height
    // falls.
    k.amplitude -= 0.1f;
    k.rise -= 0.1f;
    return trail_point(j.head, j.dir, j.width);
}

Point step(jk::Glide& k, Joint& j, std::int32_t old_life, JointStep&) {
    // The head waits at the start down to an old life of 21, is halfway at 16 and arrives at 11.
    const float t = std::clamp((float(old_life) - 11) / 10.0f, 0.0f, 1.0f);
    const glm::vec3 head = k.from * t + k.to * (1 - t);
    j.dir = normalize_or(head - j.head, j.dir);
    j.head = head;
    j.width = float(std::max(j.life, 0)) * 3;
    return trail_point(j.head, j.dir, j.width);
}

}  // namespace effects::internal
