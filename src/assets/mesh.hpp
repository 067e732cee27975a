// The one builder of meshes the client rewrites on the CPU every frame (plain triangle
// lists), the builder of a model mesh as the GPU poses it, and the table of item kinds whose
// models have glow meshes. Depends on engine/render's Mesh and the model format.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/mesh.hpp"
#include "vorn/bmd.hpp"

namespace assets {

// Triangle list without indices: every three positions form one triangle. Normals and UVs
// are taken as given (one per position); every vertex colour is (1, 1, 1, 1).
engine::render::Mesh tri_mesh(std::span<const glm::vec3> positions,
                              std::span<const glm::vec3> normals,
                              std::span<const glm::vec2> uvs);

// A model mesh as the GPU poses it: one vertex per distinct (vertex, normal, UV) of its corners
// at rest in its bones' spaces with their bones as joints, and the corners as indices. Indices
// out of range read what the CPU's posing reads for them: the origin on bone 0, a zero normal,
// UV (0, 0). No colours: the draw's vertex stage makes them.
engine::render::Mesh skinned_mesh(const vorn::BmdMesh& mesh);
// Where each vertex of a mesh posed on the GPU stands when posed by `bones`, for shaping its
// levels of detail (engine/render/lod.hpp); none when a vertex's bone lies past them (a part
// posed by another model's skeleton), whose shape cannot be told.
std::optional<std::vector<glm::vec3>> rest_shape(const engine::render::Mesh& m, std::span<const glm::mat4> bones);
// The largest extent of the box round every mesh of `model` posed by `bones` (vertices whose
// bone lies past them left out): the figure's size its meshes' levels are made for.
float figure_size(const vorn::Bmd& model, std::span<const glm::mat4> bones);

// Whether figure meshes posed on the GPU get levels of detail, and only the hero and the nearest
// few figures cast their full shadows (shadow.hpp): not with VORN_LOD=0, which draws every
// figure in full as before there were levels, for comparing looks and costs. Read once per run.
bool levels_on();

// Which meshes of an item model are glow meshes (drawn blended, casting no shadow).
struct BlendMesh {
    enum class Kind : std::uint8_t { None, All, One };
    Kind kind = Kind::None;
    std::uint8_t mesh = 0;  // One only
    friend constexpr bool operator==(const BlendMesh&, const BlendMesh&) = default;

    static constexpr BlendMesh none() { return {}; }
    static constexpr BlendMesh all() { return {Kind::All, 0}; }
    static constexpr BlendMesh one(std::uint8_t m) { return {Kind::One, m}; }
};

// The glow meshes of item kind (group, index); None for every kind not in the table.
BlendMesh blend_mesh(std::uint8_t group, std::uint16_t index);

}  // namespace assets
