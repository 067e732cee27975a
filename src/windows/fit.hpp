// Fitting an item model into a window rectangle: the scale at which its posed, turned meshes
// fill the rectangle and the model's centre, for the item pictures.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <span>
#include <utility>

#include "vocab/windows/windows.hpp"
#include "vorn/bmd.hpp"

namespace windows {

// (fit scale, model centre) for the meshes posed by `bones`, scaled by `scale` and seen
// turned by `rotation`; none without meshes or when the turned model has no width or height.
std::optional<std::pair<float, glm::vec3>> fit_in(std::span<const vorn::BmdMesh> meshes, std::span<const glm::mat4> bones,
                                                  const Rect& target, glm::quat rotation, float scale);

}  // namespace windows
