// The rotation part of a world matrix, for turning sprites and creatures under the map root to
// face a camera. Header-only.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

namespace world {

// The columns are normalised first, so a scaled root still turns right; a column of zero
// length (a flattened axis) is left as it is rather than made NaN.
inline glm::quat rotation_of(const glm::mat4& m) {
    glm::mat3 r(m);
    for (int i = 0; i < 3; ++i) {
        const float len = glm::length(r[i]);
        if (len > 0) r[i] /= len;
    }
    return glm::normalize(glm::quat_cast(r));
}

}  // namespace world
