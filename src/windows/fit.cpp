// windows::fit_in: the model's extent, turned, against the rectangle.
#include "windows/fit.hpp"

#include <algorithm>
#include <limits>

namespace windows {

namespace {

// Poses and scales the meshes, then measures them twice: unturned for the centre and turned for
// the size on screen. The centre is therefore in scaled model space, before the rotation, and the
// fit factor comes on top of the scale passed in.
constexpr float PIXELS_PER_UNIT = 137.5f;  // the item views' projection of one model unit

}  // namespace

std::optional<std::pair<float, glm::vec3>> fit_in(std::span<const vorn::BmdMesh> meshes, std::span<const glm::mat4> bones,
                                                  const Rect& target, glm::quat rotation, float scale) {
    if (meshes.empty()) return std::nullopt;
    constexpr float BIG = std::numeric_limits<float>::max();
    glm::vec3 lo{BIG}, hi{-BIG};
    glm::vec2 rlo{BIG}, rhi{-BIG};
    for (const vorn::BmdMesh& mesh : meshes)
        for (const glm::vec3& p : vorn::skin(mesh, bones).positions) {
            const glm::vec3 k = p * scale, r = rotation * k;
            lo = glm::min(lo, k), hi = glm::max(hi, k);
            rlo = glm::min(rlo, glm::vec2(r)), rhi = glm::max(rhi, glm::vec2(r));
        }
    const glm::vec2 extent = (rhi - rlo) * PIXELS_PER_UNIT;
    // Written as a negated test so that NaN fails too, as do meshes without points.
    if (!(extent.x > 0 && extent.y > 0)) return std::nullopt;
    // The tighter side decides: ratios 0.8 and 0.4 give 0.4.
    const float fit = std::min(target.width() / extent.x, target.height() / extent.y);
    return std::pair{fit, (lo + hi) * 0.5f};
}

}  // namespace windows
