// Tall map objects between the camera and the hero fade while they are in the way.
#include "world/fade.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "engine/log/log.hpp"

namespace world {

// Fades each tall object by one small step per frame. fade_screens builds one line from the camera
// to the hero's chest in map coordinates, cuts tests it against a Fader's bounds, screen_step
// moves the opacity, and draw_at writes the result into the materials. Opacity stays in the Fader
// between frames, so a fade can turn back half way.
bool screens(const Bounds& b) { return b.hi.z - b.lo.z >= SCREEN_HEIGHT; }

// Grows the box passed in, so calls can be chained over several meshes; an empty span returns it
// unchanged.
Bounds placed_bounds(std::span<const glm::vec3> points, const engine::render::Transform& place, Bounds b) {
    for (const glm::vec3& p : points) {
        const glm::vec3 at = place.rotation * (p * place.scale) + place.translation;
        b.lo = glm::min(b.lo, at);
        b.hi = glm::max(b.hi, at);
    }
    return b;
}

// Clips the segment against the box one axis at a time. From x 0 to 10 with a box from 4 to 6, the
// x axis leaves 0.4 to 0.6; a box wholly past `b` gives an enter above 1 and misses.
bool cuts(glm::vec3 a, glm::vec3 b, const Bounds& box) {
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = b[axis] - a[axis];
        // The segment hardly moves on this axis, so the division below would blow up; it misses
        // only if it starts outside the box here.
        if (std::abs(d) < 1e-6f) {
            if (a[axis] < box.lo[axis] || a[axis] > box.hi[axis]) return false;
            continue;
        }
        float t0 = (box.lo[axis] - a[axis]) / d, t1 = (box.hi[axis] - a[axis]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

float screen_step(float opacity, bool in_way, float delta_secs) {
    const float target = in_way ? SCREEN_FADED : 1.0f;
    // The whole way of 0.7 takes 0.3 seconds, so a frame of 0.03 seconds moves 0.07. A negative
    // delta counts as zero.
    const float s = std::max(delta_secs, 0.0f) * (1.0f - SCREEN_FADED) / SCREEN_FADE_SECS;
    // Stops exactly on the target, which lets fade_screens compare opacities with == and draw_at
    // test for 1.
    return target <= opacity ? std::max(opacity - s, target) : std::min(opacity + s, target);
}

namespace {

void draw_at(assets::Materials& store, engine::ecs::Query<engine::ecs::Mut<engine::render::MeshMaterial3d>>& children,
             const Fader& s) {
    const bool solid = s.opacity >= 1;
    for (const FaderMat& sm : s.mats) {
        if (auto m = children.try_get(sm.child)) {
            const assets::MaterialHandle want = solid ? sm.solid : sm.faded;
            if (!(m->read().material == want)) (*m)->material = want;
        }
        auto* m = store.try_get_mut(sm.faded);
        if (!m) continue;
        m->base_color.a = s.opacity;
        // The faded material may also be the solid one, so the blending set during the fade has to
        // be undone here.
        if (solid) {
            m->alpha_mode = sm.kind;
            m->alpha_cutoff = sm.cutoff;
        } else {
            m->alpha_mode = engine::render::AlphaMode::Blend;
        }
    }
}

}  // namespace

void fade_screens(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<Map> map, ScreenCams cams, ScreenHero hero,
                  engine::ecs::Query<const engine::render::GlobalTransform> placed,
                  engine::ecs::Query<engine::ecs::Mut<Fader>> objects,
                  engine::ecs::Query<engine::ecs::Mut<engine::render::MeshMaterial3d>> children,
                  engine::ecs::ResMut<assets::Materials> materials) {
    const engine::render::Transform* h = hero.try_single();
    const engine::render::GlobalTransform* root = placed.try_get(map->root);
    const engine::render::GlobalTransform* cam = nullptr;
    for (const engine::render::GlobalTransform& g : cams) cam = &g;
    // Without a hero or a camera nothing is in the way.
    std::optional<std::pair<glm::vec3, glm::vec3>> line;
    if (h && root && cam) {
        // Bounds and hero are in map coordinates, so the camera's world position is brought into
        // the root's frame first.
        const glm::vec4 eye = glm::inverse(root->matrix) * glm::vec4(cam->translation(), 1.0f);
        line = std::pair{glm::vec3(eye), h->translation + glm::vec3(0, 0, HERO_CHEST)};
    }
    assets::Materials& store = materials.bypass_change_detection();
    const float dt = time->delta_secs();
    for (auto s : objects) {
        const bool in_way = line && cuts(line->first, line->second, s.read().bounds);
        if (in_way != s.read().in_way) {
            s->in_way = in_way;
            const Bounds& b = s.read().bounds;
            engine::log::info("world: the object at {:.0f},{:.0f} {} the hero", (b.lo.x + b.hi.x) / 2, (b.lo.y + b.hi.y) / 2,
                              in_way ? "fades, it stands in front of" : "comes back, it no longer hides");
        }
        const float o = screen_step(s.read().opacity, in_way, dt);
        // An object at rest gets the same opacity back and skips the material writes.
        if (o == s.read().opacity) continue;
        s->opacity = o;
        draw_at(store, children, s.read());
    }
}

}  // namespace world
