// Item models drawn by themselves (on the ground, placed in a map, in a window): the component
// that every spawned item mesh carries (assets::StillShine), the marker of a picked item and
// the system that recolours and re-maps those meshes every frame so their glows pulse.
// Spawning is assets::Loader::lit_item and still_item (still.cpp).
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "assets/animate.hpp"
#include "assets/shine.hpp"

namespace assets {

// Component on each spawned item mesh; never changes after spawning.
struct StillShine {
    std::optional<std::pair<glm::vec3, glm::quat>> light;  // lit_item: light at the place, item rotation
    std::optional<Pass> pass;       // the pass this mesh draws; none for the model's own mesh
    std::vector<bool> mask;         // per triangle: drawn black in this pass; empty for base meshes
    std::vector<glm::vec3> normals;  // the posed mesh's normals, per corner
    std::vector<glm::vec2> uvs;      // the posed mesh's own UVs, per corner
    Shine shine;                     // the shine of the item view
    float alpha = 1.0f;              // vertex alpha of a base mesh; 1 for pass meshes
    bool masked = false;             // the pass draws through the texture's alpha on the own UVs
    DrawClass cls = DrawClass::Plain;  // the base mesh's draw class
};

// Marker: the item mesh is drawn brighter (under the pointer).
struct Picked {};

// The colours (and, where they move, UVs) of one item mesh at t ms; pure. `base` is the light
// colour (white without one) and `picked` brightens it; `rotation` turns the stored normals.
void still_look(const StillShine& s, bool picked, glm::quat rotation, float ms, std::vector<glm::vec4>& colours,
                std::vector<glm::vec2>& uvs, bool& uvs_moved);

// PostUpdate, after fades: recolours every item mesh.
void still_shine(engine::ecs::Res<Time> time, engine::ecs::ResMut<engine::asset::Assets<engine::render::Mesh>> meshes,
                 engine::ecs::Query<const engine::render::Mesh3d, const StillShine, const engine::ecs::ChildOf,
                                    engine::ecs::Has<Picked>> items,
                 engine::ecs::Query<const engine::render::Transform> transforms);

}  // namespace assets
