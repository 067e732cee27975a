// Joints that move without steering: Straight flies along its direction, Driven is moved from
// outside (Scene::drive), Column waits and then shoots up, Slide lays its whole length at once
// and slides it forward, slowing, Beam grows by a growing number of segments a tick (a
// corkscrew when twisted), Crawl runs along the ground ever faster.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "effects/engine/joints/kinds.hpp"

namespace effects::internal {

namespace {

constexpr glm::vec3 Z{0, 0, 1};

// The point `limit` less one, without wrapping below 0.
std::uint64_t one_short(std::uint64_t limit) { return limit == 0 ? 0 : limit - 1; }

}  // namespace

Point step(jk::Straight&, Joint& j, std::int32_t, JointStep&) {
    j.head += j.dir * j.speed;
    return trail_point(j.head, j.dir, j.width);
}

Point step(jk::Driven&, Joint&, std::int32_t, JointStep&) { return std::nullopt; }

Point step(jk::Column& k, Joint& j, std::int32_t, JointStep&) {
    if (j.life > k.start) return std::nullopt;
    j.head.z += j.speed;
    j.speed += 5;
    // A cross lying flat in the ground plane.
    return TrailPoint{j.head, {j.width / 2, 0, 0}, {0, -j.width / 2, 0}};
}

Point step(jk::Slide& k, Joint& j, std::int32_t, JointStep&) {
    if (j.trail.empty()) {
        for (std::uint64_t i = 0; i < j.max_points; ++i)
            j.trail.push_back(trail_point(j.head + j.dir * (k.spacing * float(i)), j.dir, j.width));
        return std::nullopt;
    }
    for (std::size_t i = 0; i < j.trail.size(); ++i) j.trail[i].point += j.dir * j.speed;
    j.speed = std::max(j.speed - 2, 0.0f);
    return std::nullopt;
}

Point step(jk::Beam& k, Joint& j, std::int32_t, JointStep&) {
    if (k.delay > 0) {
        k.delay -= 1;
    } else {
        if (j.trail.size() < one_short(j.max_points) && k.segments >= 2) {
            for (std::uint32_t n = 0; n + 1 < k.segments; ++n) {
                glm::vec3 offset{0.0f};
                if (k.twist) {
                    const glm::vec3 travel = normalize_or(glm::vec3(j.dir.x, j.dir.y, 0), j.dir);
                    offset = glm::angleAxis(glm::radians(k.angle), travel) * Z * k.radius;
                }
                j.trail.push_front(trail_point(j.head + offset, j.dir, j.width));
                j.head += j.dir * j.speed;
                j.speed += 2;
                if (k.twist) k.radius -= 2.5f, k.angle += k.angle_step;
            }
            j.trail.trim(j.max_points);
        }
        k.segments += 2;
    }
    if (j.life < 10) j.colour /= 1.3f;
    return std::nullopt;
}

Point step(jk::Crawl& k, Joint& j, std::int32_t, JointStep& s) {
    j.head += j.dir * j.speed;
    j.head.z = ground_at(s, j.head.x, j.head.y) + 3;
    j.speed += k.gain;
    k.gain += 0.5f;
    if (j.trail.size() < one_short(j.max_points)) return trail_point(j.head, j.dir, j.width);
    return std::nullopt;
}

}  // namespace effects::internal
