// Outlines: the coloured rim around an actor under the pointer, made of two grown copies
// (shells) of every drawn mesh, drawn additively and pushed away from the camera so only the
// band past the silhouette shows. Loader::edge builds them (edges.cpp); the component
// assets::Edge lists them and the system assets::edges re-poses them every frame.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "assets/animate.hpp"
#include "assets/animated.hpp"

namespace assets {

// One shell of an outline.
struct EdgeShell {
    MeshHandle mesh;              // the shell's own mesh
    engine::ecs::Entity entity;   // the child that draws it
    std::size_t part = 0;         // index into the owner's Animated::parts
    std::size_t mesh_index = 0;   // mesh of that part's model
    float scale = 1.0f;           // uniform scale in bone space
};

// Component on the outlined entity (the owner, which carries Animated): its shells in order.
// The caller that removes an outline despawns the shell entities and removes this.
struct Edge {
    std::vector<EdgeShell> shells;
};

// The two shells of a colour kind, outer first: (scale, linear colour).
struct ShellLook {
    float scale = 1.0f;
    glm::vec3 colour{0.0f};
};
// Kind 0 red, 1 green, anything else gold; `scale` is the owner's (raised to at least 0.3,
// NaN counting as 0.3), which green ignores.
std::array<ShellLook, 2> shell_looks(std::uint8_t kind, float scale);

using PushCamera = engine::ecs::Query<const engine::render::GlobalTransform, engine::ecs::With<player::OrbitCam>>;

// PostUpdate, after animate and still_shine: re-poses every shell, pushed 45 units along the
// orbit camera's view; does nothing without that camera.
void edges(engine::ecs::Res<Time> time, engine::ecs::ResMut<engine::asset::Assets<engine::render::Mesh>> meshes,
           engine::ecs::Query<const Animated, const Edge, const engine::render::GlobalTransform> outlined,
           PushCamera camera, engine::ecs::Local<deform::Posed> scratch);

}  // namespace assets
