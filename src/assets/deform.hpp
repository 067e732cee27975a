// CPU skinning of one model mesh into the unrolled triangle corners of its drawn mesh. Each
// vertex and normal of the model is posed once, then every corner copies its own; the values
// are those of vorn::skin to the bit (the same arithmetic per vertex), at a fraction of the
// work where corners share vertices. Used by the animation system and the outlines.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "vorn/bmd.hpp"

namespace assets::deform {

// One mesh posed, per model vertex and per model normal; each list has one more entry at the
// end, which every out-of-range corner index reads.
struct Posed {
    std::vector<glm::vec3> pos;    // bone 0 at the origin for the extra entry
    std::vector<glm::vec3> nrm;    // unit, or zero when it has no finite length
    std::vector<glm::vec3> world;  // nrm turned by the entity's rotation (turn() fills it)
};

// Index of a corner's vertex, normal or UV into a posed list of `size` + 1 entries.
inline std::uint32_t at(std::int16_t index, std::size_t size) {
    return std::min<std::uint32_t>(static_cast<std::uint16_t>(index), static_cast<std::uint32_t>(size));
}

// Poses the mesh's vertices and normals by `bones` (identity for a bone out of range).
void pose(const vorn::BmdMesh& mesh, std::span<const glm::mat4> bones, Posed& out);
// Positions only.
void pose_positions(const vorn::BmdMesh& mesh, std::span<const glm::mat4> bones, Posed& out);
// World normals from the posed normals.
void turn(const glm::mat3& rotation, Posed& p);
// `bones` each multiplied on the right by a uniform scale, into `out`.
void scaled(std::span<const glm::mat4> bones, float scale, std::vector<glm::mat4>& out);

// [SECTION] Corners. Each out span has one entry per corner of the mesh.

void corner_positions(const vorn::BmdMesh& mesh, const Posed& p, std::span<glm::vec3> out);
void corner_positions(const vorn::BmdMesh& mesh, const Posed& p, glm::vec3 add, std::span<glm::vec3> out);
void corner_normals(const vorn::BmdMesh& mesh, const Posed& p, std::span<glm::vec3> out);
// Positions, normals and colours in one pass: the colour of each corner is its normal's
// entry of `by_normal`, or `flat` when that is empty.
void corners(const vorn::BmdMesh& mesh, const Posed& p, std::span<const glm::vec4> by_normal, glm::vec4 flat,
             std::span<glm::vec3> pos, std::span<glm::vec3> nrm, std::span<glm::vec4> colour);
// The model's UVs, (0, 0) for an index out of range.
void corner_uvs(const vorn::BmdMesh& mesh, std::span<glm::vec2> out);
// Per-normal values (one per model normal, plus the extra) spread over the corners.
void corner_by_normal(const vorn::BmdMesh& mesh, std::span<const glm::vec4> by_normal, std::span<glm::vec4> out);
void corner_by_normal(const vorn::BmdMesh& mesh, std::span<const glm::vec2> by_normal, std::span<glm::vec2> out);

}  // namespace assets::deform
