// Transform (local translation, rotation, scale), GlobalTransform (world matrix, computed in
// PostUpdate from the ChildOf chain), Visibility with its inherited result, render layers and
// the switch that exempts an entity from frustum culling.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

#include "engine/ecs/fwd.hpp"

namespace engine::render {

struct Transform {
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // w first, as GLM builds it
    glm::vec3 scale{1.0f};

    static Transform from_xyz(float x, float y, float z) { return {{x, y, z}}; }
    static Transform from_translation(glm::vec3 t) { return {t}; }
    static Transform from_rotation(glm::quat r) { return {glm::vec3(0.0f), r}; }
    static Transform from_scale(glm::vec3 s) { return {glm::vec3(0.0f), glm::quat(1, 0, 0, 0), s}; }
    // Turned so that -Z points at `target` with `up` as near to +Y as it can be.
    Transform looking_at(glm::vec3 target, glm::vec3 up = {0, 1, 0}) const;

    glm::mat4 matrix() const;
    glm::vec3 forward() const { return rotation * glm::vec3(0, 0, -1); }
    glm::vec3 right() const { return rotation * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation * glm::vec3(0, 1, 0); }
    friend bool operator==(const Transform&, const Transform&) = default;
};

// The world matrix of an entity. Written by the transform propagation only.
struct GlobalTransform {
    glm::mat4 matrix{1.0f};
    glm::vec3 translation() const { return glm::vec3(matrix[3]); }
    glm::vec3 transform_point(glm::vec3 p) const { return glm::vec3(matrix * glm::vec4(p, 1.0f)); }
    friend bool operator==(const GlobalTransform&, const GlobalTransform&) = default;
};

// Visible or Hidden override the parent; Inherited follows it (a root counts as visible).
enum class Visibility : uint8_t { Inherited, Hidden, Visible };

// Whether the entity is visible once its ancestors are taken into account. Computed.
struct InheritedVisibility {
    bool visible = true;
    friend bool operator==(const InheritedVisibility&, const InheritedVisibility&) = default;
};

// Which cameras see the entity: it is drawn by cameras whose layers intersect its own.
// Entities and cameras without the component are on layer 0.
struct RenderLayers {
    uint32_t mask = 1;
    static constexpr RenderLayers layer(uint32_t n) { return {n < 32 ? 1u << n : 0u}; }
    constexpr RenderLayers with(uint32_t n) const { return {mask | (n < 32 ? 1u << n : 0u)}; }
    constexpr bool intersects(RenderLayers o) const { return (mask & o.mask) != 0; }
};

// Marker: draw the entity even when its bounds look outside the view (meshes rewritten on the
// CPU every frame, whose bounds are not kept up to date).
struct NoFrustumCulling {};

// Computes GlobalTransform and InheritedVisibility of every entity from its Transform,
// Visibility and ChildOf chain, adding the computed components where missing. Writes only
// where a value changed, so Changed<GlobalTransform> means a real move.
void propagate_transforms(ecs::World& world);

}  // namespace engine::render
