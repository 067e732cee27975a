// Anchors turned into world points: effects::Poses (the bone poses of animated entities: the
// skeleton animate drew them with this frame, or posed at most once per draw) with Poses::at,
// and effects::bone, the world point of a point in one bone's space posed afresh. Points are
// in the map root's frame.
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "assets/animated.hpp"
#include "assets/skeletons.hpp"
#include "effects/engine/records.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"

namespace effects {

// Marker of a sprite batch entity (draw.hpp); anchors never name one.
struct Batch {};

// The entities an anchor may name: their transform and, if any, their animated model.
using Anchors = engine::ecs::Query<const engine::render::Transform, engine::ecs::Opt<const assets::Animated>,
                                   engine::ecs::Without<Batch>>;

// What anchors are resolved against in a draw: the entities and, when animate runs, the
// skeletons it posed this frame.
struct AnchorInputs {
    Anchors entities;
    std::optional<engine::ecs::Res<assets::Skeletons>> drawn;
    static AnchorInputs from_params(Anchors entities, std::optional<engine::ecs::Res<assets::Skeletons>> drawn) {
        return {entities, drawn};
    }
    const assets::Skeletons* skeletons() const { return drawn ? &drawn->get() : nullptr; }
};

// A bone-space point through bone matrix `m` and the entity's transform: T + Q (S * (M p)).
glm::vec3 through(const engine::render::Transform& t, const glm::mat4& m, glm::vec3 local);

// Bone matrices of animated entities, for one draw.
struct Poses {
    std::unordered_map<engine::ecs::Entity, std::vector<glm::mat4>> bones;

    // Where `anchor` stands now: none when its entity is gone, has no transform, or a bone is
    // asked of an entity without an animated model; a bone beyond the skeleton gives the
    // entity's translation. A bone sits on the skeleton the figure is drawn with this frame
    // (`drawn`), or, for a figure animate has not posed this frame, on its pose now.
    std::optional<glm::vec3> at(const Anchor& anchor, const Anchors& query,
                                const assets::Skeletons* drawn = nullptr);
    // Forgets the poses, keeping the room: the entries wait in `spare` for the next draw's
    // entities, so a steady draw allocates nothing.
    void clear() {
        while (!bones.empty()) spare.insert(bones.extract(bones.begin()));
    }

private:
    std::unordered_map<engine::ecs::Entity, std::vector<glm::mat4>> spare;
};

// The world point of `local` in bone `bone` of the entity's model at its current action and
// frame (no blend, bends or base matrix); the entity's translation for a bone beyond the
// skeleton. Poses the whole skeleton on every call.
glm::vec3 bone(const assets::Animated& animated, const engine::render::Transform& transform, std::size_t bone,
               glm::vec3 local);

// One bone's model-space matrix as the plain pose gives it (the action at the frame, no
// blend, turn, bends, overrides or base matrix), worked out along the bone's parent chain only;
// identity for a bone out of range. The same arithmetic as vorn::Bmd::pose_into, so the same
// matrix to the bit.
glm::mat4 chain_matrix(const vorn::Bmd& model, std::size_t bone, std::size_t action, float frame);

}  // namespace effects
