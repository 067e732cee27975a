// Skinning into kept storage, for meshes re-posed every frame.
#pragma once

#include <span>

#include <glm/mat4x4.hpp>

#include "vorn/bmd.hpp"

namespace vorn {

// vorn::skin into `out`, its lists' room kept, so a mesh re-posed every frame allocates
// nothing; the same arithmetic, so the same vertices to the bit.
void skin_into(const BmdMesh& mesh, std::span<const glm::mat4> bones, Skinned& out);

}  // namespace vorn
