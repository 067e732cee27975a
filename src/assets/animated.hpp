// Posed figures: assets::Animated (the component of every skinned model: action, frame, blend
// source, bends and the drawn parts), assets::Part (one model file of a figure and how it is
// posed against its owner) and assets::Overlay (an extra drawing pass over one mesh).
// Posing itself is vorn::Bmd::pose_bent; this adds the figure's blend, base and part rules.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "assets/cache.hpp"
#include "assets/shine.hpp"
#include "engine/ecs/entity.hpp"
#include "engine/render/mesh.hpp"
#include "vorn/bmd.hpp"

namespace assets {

using MeshHandle = engine::asset::Handle<engine::render::Mesh>;

struct Animated;

// An action and a frame of it.
struct ActionFrame {
    std::size_t action = 0;
    float frame = 0.0f;
    friend bool operator==(const ActionFrame&, const ActionFrame&) = default;
};

// A colour laid over one mesh of a part, by the part's tint amount.
struct MeshTint {
    std::size_t mesh = 0;
    glm::vec3 colour{1.0f};
    friend bool operator==(const MeshTint&, const MeshTint&) = default;
};

// One drawable model file of a figure.
struct Part {
    std::optional<std::size_t> bone;  // owner's bone it hangs on; none: posed in the owner's space
    glm::mat4 offset{1.0f};           // placement relative to that bone
    std::filesystem::path folder{};   // where the part's textures are looked up
    Shine shine{};                    // item look; the empty shine when the part is no item
    std::shared_ptr<const vorn::Bmd> model{};
    bool own_skeleton = false;  // posed from its own bones; false: borrows the owner's matrices
    // Looks that recolour single meshes (the gold quiver): each listed mesh's colour is
    // multiplied by 1 + amount x (tint - 1); no amount or 0 leaves it as it is.
    std::vector<MeshTint> tints{};
    std::optional<float> tint_amount{};
    // The fortress statue's shield: on (1) or off (0), its fade (0 full, 1 gone) and the two
    // bands that thin out as the shield drops (0..1 each). No value: no shield look.
    std::optional<float> barrier_on{};
    std::optional<float> barrier_level{};
    std::array<float, 2> barrier_bands{};

    // The part's bone matrices from the owner's (`owner`) for its own model at (action, frame):
    // without bone and skeleton the owner's as they are; without bone its own pose; with a
    // bone its own pose carried by that owner bone (identity when out of range) and `offset`.
    std::vector<glm::mat4> posed(std::span<const glm::mat4> owner, std::size_t action, float frame) const;
    // The same into `out` (replaced), so a caller can keep one buffer across frames.
    void posed_into(std::span<const glm::mat4> owner, std::size_t action, float frame,
                    std::vector<glm::mat4>& out) const;
    // The action and frame the part's own model plays for `owner` at time `t` (seconds).
    ActionFrame own_pose(const Animated& owner, float t) const;
    // posed() of the owner's current pose with own_pose(); for effects that follow a part.
    std::vector<glm::mat4> bones(const Animated& owner, float t) const;
};

// One extra drawing pass over one mesh of one part, with its own mesh in the mesh store.
struct Overlay {
    std::vector<bool> mask{};  // per triangle of the source mesh: left out (drawn with colour 0)
    Pass pass{};
    MeshHandle mesh;
    std::size_t part = 0;        // index into Animated::parts
    std::size_t mesh_index = 0;  // mesh of that part's model
    bool keep_uv = false;        // keep the source UVs instead of the pass's mapping
};

// A part with its drawn meshes: one entry per mesh of the part's model, none = not drawn.
// A mesh posed on the GPU (a model mesh shared by every figure, drawn through a Skin) has the
// entity that draws it in `skinned`; one deformed on the CPU each frame has none there.
struct PartMeshes {
    Part part;
    std::vector<std::optional<MeshHandle>> meshes;
    std::vector<std::optional<engine::ecs::Entity>> skinned{};
};

// Component of every skinned model. To change the action, call change_action: when the new
// action differs, it records `previous` (old action, current frame), sets `action` and starts
// at frame 0, so the first frame of the new action blends from the old pose.
struct Animated {
    glm::mat4 base{1.0f};  // body transform: multiplied on the left of every bone matrix
    std::size_t action = 0;  // may exceed the model's actions: action 0 is posed then
    std::shared_ptr<const vorn::Bmd> model;
    std::optional<float> part_frame;  // frame that parts following the owner's action use
    std::optional<float> part_clock;  // seconds that wing parts use instead of the clock (flight clock)
    std::vector<PartMeshes> parts;
    // Per part, per mesh: the alpha-cut texture its shadow is drawn through, if any.
    std::vector<std::vector<std::optional<ImageHandle>>> shadow_pieces;
    std::vector<Overlay> overlays;
    std::vector<engine::ecs::Entity> entities;  // the mesh entities spawned for the model
    std::vector<vorn::Bend> bends;  // the first entry per bone counts
    // Local bone rotations that replace the action's (the first entry per bone counts).
    std::vector<vorn::Override> overrides;
    std::uint32_t flight = 0;  // 1 while a flyer's body transform, clock and overrides are in use
    std::optional<ActionFrame> previous;  // blended from while frame < 1
    float speed = 7.0f;                   // frames per second
    float frame = 0.0f;
    bool looping = true;
    bool trail = false;       // the weapon leaves its motion trail during this action
    float blend_time = 1.0f;  // how long the previous action blends in, as the starter of the action asked

    // The blend source of the current frame: the previous action during the first frame.
    std::optional<vorn::Blend> blend() const;
    // Model-space bone matrices of the current pose, `base` applied.
    std::vector<glm::mat4> pose() const;
    // The same into `out` (replaced), so a caller can keep one buffer across frames.
    void pose_into(std::vector<glm::mat4>& out) const;
    // The same with one bone turned.
    std::vector<glm::mat4> pose_turned(std::optional<vorn::Turn> turn) const;
    // Plays `action` at `speed` frames per second (see above); the speed and looping are always set.
    void change_action(std::size_t to, float new_speed, bool loop) {
        if (action != to) {
            previous = ActionFrame{action, frame};
            action = to;
            frame = 0;
        }
        speed = new_speed;
        looping = loop;
    }
    // Whether a one-shot action has reached its last frame (never for a looping one).
    bool finished() const;
    // The last frame of the current action (0 when the action is out of range).
    float last_frame() const;
    // `frame` within one loop of the current action, as the pose plays it (an action out of
    // range loops action 0): a looping action's frame only grows. `frame` itself when there
    // is no model or no key to loop over.
    float cycle_frame() const;
};

// Component: the opacity of a model, moved toward `target` by `rate` per second. Without it a
// model is fully opaque.
struct Fade {
    float alpha = 1.0f;
    float target = 1.0f;
    float rate = 0.0f;
};

// Colouring of an animated model, multiplied into the light that falls on it. Each is optional.
struct Brightness {
    float value = 1.0f;  // also the grey of a FullBright model
};
// Marker: every mesh drawn in the flat grey of the brightness, no lighting.
struct FullBright {};
// Replaces the light taken from the map (and the shine's own light).
struct GroundLight {
    glm::vec3 colour{1.0f};
};
struct Tint {
    glm::vec3 colour{1.0f};
};
struct AbilityLight {
    glm::vec3 colour{1.0f};
};

// Multiplies every matrix by `base` on the left unless `base` is exactly the identity.
void apply_base(const glm::mat4& base, std::vector<glm::mat4>& bones);

}  // namespace assets
