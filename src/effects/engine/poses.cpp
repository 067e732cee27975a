// Poses::at, effects::bone and effects::chain_matrix.
#include "effects/engine/poses.hpp"
#include "vorn/bmd.hpp"

#include <array>

namespace effects {

// The 1 in w lets the bone's translation count. With a bone matrix that moves by (0, 0, 10), scale
// 2, no rotation and translation (100, 0, 0), the local point (0, 0, 5) becomes 15, then 30 high,
// and ends at (100, 0, 30).
glm::vec3 through(const engine::render::Transform& t, const glm::mat4& m, glm::vec3 local) {
    const glm::vec3 model = glm::vec3(m * glm::vec4(local, 1.0f));
    return t.translation + t.rotation * (t.scale * model);
}

std::optional<glm::vec3> Poses::at(const Anchor& anchor, const Anchors& query, const assets::Skeletons* drawn) {
    auto found = query.try_get(anchor.of());
    if (!found) return std::nullopt;
    const auto& [transform, animated] = *found;
    const auto* b = std::get_if<Anchor::Bone>(&anchor.to);
    if (!b) return transform.translation;
    if (!animated) return std::nullopt;
    if (const auto posed = drawn ? drawn->try_get(b->entity) : std::nullopt) {
        if (b->bone >= posed->size()) return transform.translation;
        return through(transform, (*posed)[std::size_t(b->bone)], b->local);
    }
    // The first ask for an entity poses its whole skeleton and later asks reuse it, until clear()
    // empties the map. Without that call between draws a moving figure would keep its old pose.
    auto it = bones.find(b->entity);
    if (it == bones.end()) {
        if (spare.empty()) {
            it = bones.emplace(b->entity, animated->pose()).first;
        } else {
            // Taking the node out allows its key to be changed and keeps the room of its vector.
            // The matrices in it belong to another entity until pose_into refills them.
            auto node = spare.extract(spare.begin());
            node.key() = b->entity;
            animated->pose_into(node.mapped());
            it = bones.insert(std::move(node)).position;
        }
    }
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

namespace {

}  // namespace

// One bone's model-space matrix as the plain pose gives it, worked out along its parent chain
// only (a parent counts when it comes earlier); identity for a bone out of range.
glm::mat4 chain_matrix(const vorn::Bmd& model, std::size_t bone, std::size_t action, float frame) {
    if (bone >= model.bones.size()) return glm::mat4{1.0f};
    std::array<std::size_t, 64> chain{};
    std::size_t depth = 0;
    for (std::size_t i = bone;;) {
        // A chain of 64 bones fits; a 65th ancestor switches to posing the whole skeleton.
        if (depth == chain.size()) {
            std::vector<glm::mat4> all;
            model.pose_into(all, std::nullopt, action, std::nullopt, {}, frame);
            return all[bone];
        }
        chain[depth++] = i;
        const auto& b = model.bones[i];
        // Parents must have a lower index than their child, so the index falls at every step and
        // the loop ends even on bad parent data.
        if (!b || b->parent < 0 || static_cast<std::size_t>(b->parent) >= i) break;
        i = static_cast<std::size_t>(b->parent);
    }
    glm::mat4 m{1.0f};
    // The chain runs from the bone to its root, so it is multiplied from the back: for bone 5 with
    // parent 2 and root 0 it holds {5, 2, 0} and gives L0 * L2 * L5. A bone without a key counts
    // as identity.
    for (std::size_t k = depth; k-- > 0;) {
        glm::mat4 local{1.0f};
        if (const auto key = model.local(chain[k], action, frame)) {
            local = glm::mat4_cast(key->rotation);
            local[3] = glm::vec4(key->position, 1.0f);
        }
        m = k + 1 < depth ? vorn::affine_mul(m, local) : local;
    }
    return m;
}

}  // namespace effects
