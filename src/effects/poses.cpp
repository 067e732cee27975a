// Poses::at and effects::bone.
#include "effects/poses.hpp"

namespace effects {

// Turns a point in a bone's space into a world position, taking the bone matrix first and then the
// entity's scale, rotation and translation. Poses::at and bone both finish here and differ in
// where the bone matrices come from.
glm::vec3 through(const engine::render::Transform& t, const glm::mat4& m, glm::vec3 local) {
    const glm::vec3 model = glm::vec3(m * glm::vec4(local, 1.0f));
    return t.translation + t.rotation * (t.scale * model);
}

std::optional<glm::vec3> Poses::at(const Anchor& anchor, const Anchors& query) {
    auto found = query.try_get(anchor.of());
    if (!found) return std::nullopt;
    const auto& [transform, animated] = *found;
    const auto* b = std::get_if<Anchor::Bone>(&anchor.to);
    if (!b) return transform.translation;
    if (!animated) return std::nullopt;
    // The pose is worked out once per entity and kept in bones, so further anchors on the same
    // entity reuse it for as long as the entry stays.
    auto it = bones.find(b->entity);
    if (it == bones.end()) it = bones.emplace(b->entity, animated->pose()).first;
    // A bone number past the end of the pose falls back to the entity's own position, while a
    // missing entity or animation gives no position at all.
    if (b->bone >= it->second.size()) return transform.translation;
    return through(transform, it->second[std::size_t(b->bone)], b->local);
}

glm::vec3 bone(const assets::Animated& animated, const engine::render::Transform& transform, std::size_t bone,
               glm::vec3 local) {
    if (!animated.model) return transform.translation;
    const auto bones = animated.model->pose_bent(std::nullopt, animated.action, std::nullopt, {}, animated.frame);
    if (bone >= bones.size()) return transform.translation;
    return through(transform, bones[bone], local);
}

}  // namespace effects
