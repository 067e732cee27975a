// The winged flyers: how fast they move sets a blend that deepens their lean, quickens their
// wings and relaxes their tucked legs; a dead flyer drops the flight pose once.
#include "actors/fly.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace actors {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

constexpr float MOVING_SPEED = 30.0f;  // units a second above which a flyer counts as moving

glm::quat about_x(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
glm::quat about_y(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

}  // namespace

std::vector<vorn::Override> flight_pose(std::span<const std::pair<std::uint32_t, float>> bones, float blend, float t) {
    std::vector<vorn::Override> out;
    out.reserve(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const auto [bone, fold] = bones[i];
        const float angle = fold * (1.0f - 0.3f * blend) + 6.0f * std::sin(1.3f * float(i) + 2.4f * t);
        out.push_back({bone, about_x(angle)});
    }
    return out;
}

glm::mat4 flight_body(float blend, float t, float scale_z, float pivot) {
    const float bob = std::sin(1.6f * t) * 20.0f / std::max(scale_z, 0.01f);
    const float pitch = blend * 12.0f + std::sin(1.6f * t + 1.0f) * 2.5f;
    const float roll = std::sin(1.1f * t) * 4.0f;
    const glm::mat4 turn = glm::mat4_cast(about_x(pitch) * about_y(roll));
    return glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, bob + pivot)) * turn *
           glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -pivot));
}

void fly_one(Flying& f, const Actor& a, assets::Animated& anim, const Transform& t, float dt, float elapsed) {
    const glm::vec2 at(t.translation.x, t.translation.y);
    const float moved = glm::length(at - glm::vec2(f.previous[0], f.previous[1]));
    const float moving = dt > 0 && moved / dt > MOVING_SPEED ? 1.0f : 0.0f;
    f.previous[0] = at.x, f.previous[1] = at.y;
    f.blend += std::min(3.0f * dt, 1.0f) * (moving - f.blend);
    if (a.dead) {
        if (anim.flight != 0) {
            anim.base = glm::mat4(1.0f);
            anim.flight = 0;
            anim.overrides.clear();
        }
        return;
    }
    f.clock += dt * (f.blend * 0.55f + 0.45f);
    const float s = elapsed + f.phase;
    anim.base = flight_body(f.blend, s, t.scale.z, f.pivot);
    anim.overrides = flight_pose(f.legs, f.blend, s);
    anim.flight = 1;
    anim.part_clock = f.clock;
}

void fly(Res<engine::time::Time<>> time, Query<const Actor, Mut<assets::Animated>, const Transform, Mut<Flying>> flyers) {
    const float dt = time->delta_secs(), elapsed = time->elapsed_secs();
    for (auto [a, anim, t, f] : flyers) {
        // A dead flyer already on the ground pose writes nothing, so nothing is marked changed.
        if (a.dead && anim.read().flight == 0) {
            fly_one(*f, a, anim.bypass_change_detection(), t, dt, elapsed);
            continue;
        }
        fly_one(*f, a, *anim, t, dt, elapsed);
    }
}

}  // namespace actors
