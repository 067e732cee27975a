// glm's mat4 product written out, with its sums in glm's order (the same bits): glm's own is
// not inlined in our builds, and the transform walk and the culling make many a frame.
#pragma once

#include <glm/mat4x4.hpp>

namespace engine::render {

inline glm::mat4 product(const glm::mat4& a, const glm::mat4& b) {
    glm::mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) r[c][k] = a[0][k] * b[c][0] + a[1][k] * b[c][1] + a[2][k] * b[c][2] + a[3][k] * b[c][3];
    return r;
}

}  // namespace engine::render
