// The effect clock and the camera shake.
#include "effects/engine/clock.hpp"

#include <cmath>

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;

void tick_clock(Clock& c, Scene& scene, float delta) {
    advance(c, delta);
    if (c.ticks == 0) return;
    scene.tick = c.total;
    scene.marks.clear();
    scene.cylinders.clear();
    scene.lights.clear();
}

void clock(Res<engine::time::Time<>> time, ResMut<Clock> c, ResMut<Scene> scene) {
    tick_clock(*c, scene.bypass_change_detection(), time->delta_secs());
    if (c.read().ticks > 0) scene.set_changed();
}

float settle(float degrees, float delta) { return degrees * std::pow(0.2f, delta * 25.0f); }

glm::quat tilted(glm::quat rotation, float degrees) {
    return rotation * glm::angleAxis(degrees * (3.14159265f / 180.0f), glm::vec3(1, 0, 0));
}

void quake(Res<engine::time::Time<>> time, ResMut<Quake> amount, Query<Mut<Transform>, With<player::OrbitCam>> camera,
           Local<ShakeMemory> memory) {
    const float degrees = amount.read().degrees;
    if (auto cam = camera.try_single()) {
        Mut<Transform>& t = *cam;
        ShakeMemory& m = *memory;
        // The camera's own placement runs each frame in play; where nothing places it (the
        // select screen), last frame's tilt is taken off before this frame's goes on.
        const glm::quat now = t.read().rotation;
        const glm::quat base = m.shown && *m.shown == now && m.placed ? *m.placed : now;
        const glm::quat shown = degrees == 0.0f ? base : tilted(base, degrees);
        if (shown != now) t->rotation = shown;
        m.placed = base;
        m.shown = shown;
    }
    if (degrees != 0.0f) amount->degrees = settle(degrees, time->delta_secs());
}

}  // namespace effects
