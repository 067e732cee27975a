// Transform maths and the propagation of world matrices and visibility down the ChildOf
// hierarchy, written only on a real change.
#include "engine/render/transform.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <vector>

#include "engine/ecs/query.hpp"
#include "engine/render/product.hpp"

namespace engine::render {

glm::mat4 Transform::matrix() const {
    glm::mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(translation, 1.0f);
    return m;
}

Transform Transform::looking_at(glm::vec3 target, glm::vec3 up_hint) const {
    Transform t = *this;
    glm::vec3 back = translation - target;
    if (glm::length(back) == 0) return t;
    back = glm::normalize(back);
    glm::vec3 right = glm::cross(up_hint, back);
    if (glm::length(right) < 1e-6f) right = glm::cross(glm::abs(back.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), back);
    right = glm::normalize(right);
    glm::vec3 up = glm::cross(back, right);
    t.rotation = glm::quat_cast(glm::mat3(right, up, back));
    return t;
}

namespace {

void visit(ecs::World& w, ecs::Entity e, const glm::mat4& parent, bool parent_visible) {
    glm::mat4 m = parent;
    if (const Transform* t = w.try_get<Transform>(e)) {
        m = product(parent, t->matrix());
        if (auto g = w.try_get_mut<GlobalTransform>(e)) g->set_if_neq(GlobalTransform{m});
    }
    bool visible = parent_visible;
    if (const Visibility* v = w.try_get<Visibility>(e)) {
        visible = *v == Visibility::Visible || (*v == Visibility::Inherited && parent_visible);
        if (auto iv = w.try_get_mut<InheritedVisibility>(e)) iv->set_if_neq(InheritedVisibility{visible});
    }
    for (ecs::Entity c : w.children(e)) visit(w, c, m, visible);
}

}  // namespace

void propagate_transforms(ecs::World& w) {
    // Plain data terms only (Has<T>), so the scans do not depend on filter support. The lists
    // are scratch that keeps its room between frames, so a steady frame allocates nothing.
    thread_local std::vector<ecs::Entity> add_global, add_visible, roots;
    add_global.clear();
    add_visible.clear();
    roots.clear();
    for (auto [e, t, g, parent] : w.query<ecs::Entity, ecs::Has<Transform>, ecs::Has<GlobalTransform>, ecs::Has<ecs::ChildOf>>()) {
        if (t && !g) add_global.push_back(e);
        if (t && !parent) roots.push_back(e);
    }
    for (auto [e, v, iv, parent, t] :
         w.query<ecs::Entity, ecs::Has<Visibility>, ecs::Has<InheritedVisibility>, ecs::Has<ecs::ChildOf>, ecs::Has<Transform>>()) {
        if (v && !iv) add_visible.push_back(e);
        if (v && !parent && !t) roots.push_back(e);
    }
    for (ecs::Entity e : add_global) w.insert(e, GlobalTransform{});
    for (ecs::Entity e : add_visible) w.insert(e, InheritedVisibility{});
    for (ecs::Entity e : roots) visit(w, e, glm::mat4(1.0f), true);
}

}  // namespace engine::render
