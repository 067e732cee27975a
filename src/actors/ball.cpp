// The kicked ball: after a kick it bounces on 25 Hz ticks, keeping 40 % of its speed at each
// bounce, and rolls with a spin that dies away.
#include <glm/gtc/quaternion.hpp>

#include "actors/ball.hpp"
#include "actors/rules.hpp"
#include "vocab/world/map.hpp"

namespace actors {

using namespace engine::ecs;
using engine::render::Transform;

void ball_ticks(Ball& b, float dt) {
    b.ticks += dt * 25.0f;
    while (b.ticks >= 1.0f) {
        b.ticks -= 1.0f;
        b.height += b.rise;
        b.rise -= 6.0f;
        if (b.height < 0) {
            b.height = 0;
            b.rise *= -0.4f;
        }
        b.angles[0] += b.spin[0];
        b.angles[1] += b.spin[1];
        b.spin[0] *= 0.8f;
        b.spin[1] *= 0.8f;
    }
}

glm::quat ball_rotation(const Ball& b) {
    const glm::quat rz = glm::angleAxis(b.spin_angle, glm::vec3(0, 0, 1));
    const glm::quat ry = glm::angleAxis(glm::radians(b.angles[1]), glm::vec3(0, 1, 0));
    const glm::quat rx = glm::angleAxis(glm::radians(b.angles[0]), glm::vec3(1, 0, 0));
    return glm::normalize(rz * ry * rx);
}

void balls(Res<engine::time::Time<>> time, std::optional<Res<world::Map>> map, Query<Mut<Ball>, Mut<Transform>> q) {
    const world::Map* m = map ? &map->get() : nullptr;
    const float dt = time->delta_secs();
    for (auto [ball, t] : q) {
        Ball& b = *ball;
        ball_ticks(b, dt);
        t->translation.z = ground(m, t.read().translation.x, t.read().translation.y) + 30.0f + b.height;
        t->rotation = ball_rotation(b);
    }
}

}  // namespace actors
