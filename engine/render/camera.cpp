// Projection matrices, sub-views, and the conversions between viewport points and world
// rays or points (GL clip conventions, viewport y from the top).
#include "engine/render/camera.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include <cmath>

namespace engine::render {

// Aspect comes from `size`, not from `Perspective::aspect_ratio`; clamping both sides to 1 keeps a
// zero-sized viewport from dividing by zero.
glm::mat4 Projection::matrix(glm::vec2 size) const {
    float w = std::max(size.x, 1.0f), h = std::max(size.y, 1.0f);
    if (auto* p = std::get_if<Perspective>(&kind)) return glm::perspective(p->fov_y, w / h, p->near, p->far);
    const auto& o = std::get<Orthographic>(kind);
    // A fixed height makes the width follow the aspect: 10 units on 800x600 gives hh 5 and hw
    // about 6.67, whatever `scale` is.
    float hh = o.fixed_height > 0 ? o.fixed_height / 2 : h * o.scale / 2;
    float hw = o.fixed_height > 0 ? hh * w / h : w * o.scale / 2;
    return glm::ortho(-hw, hw, -hh, hh, o.near, o.far);
}

glm::mat4 sub_view_projection(const glm::mat4& projection, const SubCameraView& sub) {
    glm::vec2 full = glm::max(sub.full_size, glm::vec2(1)), size = glm::max(sub.size, glm::vec2(1));
    float sx = full.x / size.x, sy = full.y / size.y;
    float cx = -1 + (2 * sub.offset.x + size.x) / full.x;  // centre of the rectangle in full NDC
    float cy = 1 - (2 * sub.offset.y + size.y) / full.y;
    glm::mat4 s(1.0f);
    s[0][0] = sx;
    s[1][1] = sy;
    // The translation column is multiplied by clip w, so the shift survives the perspective
    // divide. For the right half of a 200x100 view, sx is 2 and cx 0.5, so full NDC x 0..1 becomes
    // -1..1.
    s[3][0] = -sx * cx;
    s[3][1] = -sy * cy;
    return s * projection;
}

std::optional<Ray> viewport_to_world(const glm::mat4& projection, const glm::mat4& camera_world,
                                     glm::vec2 size, glm::vec2 point) {
    if (size.x <= 0 || size.y <= 0) return std::nullopt;
    glm::vec2 ndc{point.x / size.x * 2 - 1, 1 - point.y / size.y * 2};
    glm::mat4 inv = camera_world * glm::inverse(projection);
    glm::vec4 n = inv * glm::vec4(ndc, -1, 1);
    glm::vec4 f = inv * glm::vec4(ndc, 1, 1);
    if (n.w == 0 || f.w == 0) return std::nullopt;
    glm::vec3 a = glm::vec3(n) / n.w, b = glm::vec3(f) / f.w;
    glm::vec3 d = b - a;
    float len = glm::length(d);
    if (!std::isfinite(len) || len == 0) return std::nullopt;
    // The origin lies on the near plane, not at the camera, so distances along the ray start
    // there.
    return Ray{a, d / len};
}

std::optional<glm::vec2> world_to_viewport(const glm::mat4& projection, const glm::mat4& camera_world,
                                           glm::vec2 size, glm::vec3 world) {
    glm::vec4 clip = projection * glm::inverse(camera_world) * glm::vec4(world, 1);
    // Tested before the divide, as a negative w would mirror the point into view.
    if (clip.w <= 0) return std::nullopt;
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Only depth is bounded; x and y may land outside the viewport.
    if (ndc.z < -1 || ndc.z > 1) return std::nullopt;
    return glm::vec2{(ndc.x + 1) / 2 * size.x, (1 - ndc.y) / 2 * size.y};
}

}  // namespace engine::render
