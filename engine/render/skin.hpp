// Skinned drawing: a mesh with joints drawn by an entity with a Skin is posed on the GPU by the
// bone matrices of its owner's Pose, then shaped by a vertex stage of the app's own (SkinStages)
// from the draw's parameters. The same mesh drawn by many entities costs its upload once, and
// the renderer draws the entities that share mesh and material in one instanced draw.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/asset/handle.hpp"
#include "engine/ecs/entity.hpp"
#include "engine/render/image.hpp"

namespace engine::render {

inline constexpr size_t SKIN_PARAMS = 12;  // parameters a skinned draw hands its vertex stage

// Component of the entity that owns bone matrices: model-space bones, as many runs of them as
// its skinned draws need (one per posed part).
// `level`: the level of detail its skinned draws take of their meshes (see lod.hpp).
struct Pose {
    std::vector<glm::mat4> bones;
    uint8_t level = 0;
};

// Component of an entity that draws its Mesh3d skinned: by bones [bones_at, bones_at +
// bones_count) of `owner`'s Pose, then through vertex stage `stage` (0: none) with `params`.
// Not drawn while the owner has no Pose or the range lies past its bones.
struct Skin {
    ecs::Entity owner;
    uint32_t bones_at = 0;
    uint32_t bones_count = 0;
    uint8_t stage = 0;
    uint8_t param_count = 0;
    std::array<glm::vec4, SKIN_PARAMS> params{};
};

// Resource: the vertex stages skinned draws may name, by index from 1. Each is GLSL 330 for the
// vertex shader that defines
//     void skin_stage(inout vec3 position, inout vec3 normal, inout vec4 color, inout vec2 uv)
// called on the posed vertex (model space), where `color` is the vertex colour and `uv` UV set
// 0. It may call vec4 skin_param(int i) for the draw's parameters, sample its textures as
// u_stage_tex0, u_stage_tex1, and declare a value PRECISE where its arithmetic must be taken
// as written (the compiler may otherwise reorder sums and products).
struct SkinStages {
    struct Stage {
        std::string source;
        std::vector<asset::Handle<Image>> textures;  // at most two
    };
    std::vector<Stage> stages;  // stage i + 1
    uint64_t version = 0;       // bumped by add

    // The new stage's index.
    uint8_t add(Stage s) {
        stages.push_back(std::move(s));
        ++version;
        return uint8_t(stages.size());
    }
};

}  // namespace engine::render
