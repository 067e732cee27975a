// Model files (BMD, versions 10 and 12): meshes with per-vertex bones, the bone hierarchy
// with key-framed actions, the card test for small detached pieces of a mesh, and posing
// (key interpolation, parent chaining, blends, turns, bends and overrides; pose.cpp).
// Parsing works on a byte span; version 12 bodies are unscrambled with vorn::decrypt.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/base/bytes.hpp"

namespace vorn {

// Bone-action slots (bones x actions) a model may have beyond one per byte of its body.
// Real models hold at least one 24-byte key per slot; a crafted file of empty bones and
// actions would otherwise make a megabyte of file ask for gigabytes of empty key lists.
inline constexpr std::uint64_t FREE_BONE_ACTIONS = 1u << 16;

struct BmdVertex {
    std::int16_t bone = 0;
    glm::vec3 position{};  // in the bone's space
};

struct BmdNormal {
    std::int16_t bone = 0;
    glm::vec3 normal{};  // in the bone's space
};

// One corner of a triangle: indices into vertices, normals and uvs (not range-checked).
struct Corner {
    std::int16_t vertex = 0;
    std::int16_t normal = 0;
    std::int16_t uv = 0;
    bool operator==(const Corner&) const = default;
};

struct BmdMesh {
    std::vector<BmdVertex> vertices;
    std::vector<BmdNormal> normals;
    std::vector<glm::vec2> uvs;
    std::vector<Corner> corners;  // every three consecutive corners form one triangle
    std::string texture;          // the texture name as stored (see assets::texture_path)
    std::uint16_t texture_id = 0;
    bool hidden = false;  // texture name begins with "hid" (any case): draws nothing

    // One flag per triangle: true for triangles of small pieces (fewer than 3 triangles)
    // not connected to the rest, when the mesh has a big piece and few small ones.
    std::vector<bool> cards() const;
};

struct BoneKey {
    glm::vec3 position{};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // unit
};

struct Bone {
    std::int16_t parent = -1;                // negative for a root
    std::vector<std::vector<BoneKey>> keys;  // per action of the file, per key frame
};

struct Action {
    std::uint32_t keys = 0;  // key count
    bool lock = false;
};

// One bone's interpolated key: rotation and position relative to its parent.
struct LocalKey {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 position{0.0f};
};

// Pose to blend from: weight 0 gives this pose, 1 the current one.
struct Blend {
    std::size_t action = 0;
    float frame = 0.0f;
    float weight = 0.0f;
};

// One bone turned about the model's X and Z axes (degrees), as a head follows a target.
struct Turn {
    std::size_t bone = 0;
    float x_degrees = 0.0f;
    float z_degrees = 0.0f;
};

// A model-space rotation about a bone's own position, applied after parent chaining.
struct Bend {
    std::size_t bone = 0;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A bone's local rotation put in place of the action's (its position stays the action's);
// children follow it. Flyers hold their legs tucked this way.
struct Override {
    std::size_t bone = 0;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct Bmd {
    std::vector<BmdMesh> meshes;
    std::vector<std::optional<Bone>> bones;  // none for a dummy bone
    std::vector<Action> actions;

    // Keys of an action that one loop plays: the key count, one less when the action is
    // locked (its last key repeats the first) and has more than one key. A file may give an
    // action no keys: 0 then, never a wrapped count.
    static std::size_t loop_keys(const Action& a) { return (a.lock && a.keys > 1) ? a.keys - 1 : a.keys; }

    // Bone `bone` at `frame` of `action` (an action out of range plays action 0), wrapped
    // into the action's loop. None for a bone out of range, a dummy, or no keys.
    std::optional<LocalKey> local(std::size_t bone, std::size_t action, float frame) const;
    // Model-space matrix of every bone in bone order; empty for a model without bones.
    // `overrides`: the first entry per bone counts.
    std::vector<glm::mat4> pose_bent(std::optional<Blend> blend, std::size_t action, std::optional<Turn> turn,
                                     std::span<const Bend> bends, float frame,
                                     std::span<const Override> overrides = {}) const;
    // The same into `out` (cleared first), so a caller can keep one buffer across frames.
    void pose_into(std::vector<glm::mat4>& out, std::optional<Blend> blend, std::size_t action,
                   std::optional<Turn> turn, std::span<const Bend> bends, float frame,
                   std::span<const Override> overrides = {}) const;

    // A whole model file (magic, version 10 or 12); none on any problem.
    static std::optional<Bmd> parse(std::span<const std::uint8_t> file);
    // The version-10 layout starting after the 4-byte head (name, counts, ...).
    static std::optional<Bmd> parse_body(std::span<const std::uint8_t> body);
};

// The little sequential reader the parser uses: fails (none) when fewer bytes remain than
// a read needs, and stays failed.
class Rd : public bytes::Reader {
public:
    using bytes::Reader::Reader;
    // A 32-byte name field: text up to the first zero byte, decoded lossily as UTF-8.
    std::optional<std::string> str32();
    std::optional<glm::vec3> vec3();
};

// Euler angles (radians, about x then y then z, fixed axes) -> unit quaternion.
glm::quat angle_quat(glm::vec3 angles);

// Spherical interpolation along the shorter arc, with the polynomial arc cosine below;
// nearly equal rotations are blended linearly and normalised.
glm::quat slerp(glm::quat q0, glm::quat q1, float t);
// Arc cosine by the eight-coefficient polynomial of Abramowitz and Stegun (4.4.46).
float acos_approx(float x);

// The triangle corners of a mesh posed by `bones` (one matrix per bone): positions,
// normals and texture coordinates, one entry each per corner. Out-of-range indices are
// tolerated: a missing vertex is bone 0 at the origin, a missing normal is zero, a missing
// UV is (0, 0), a bone out of range is the identity.
struct Skinned {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
};
Skinned skin(const BmdMesh& mesh, std::span<const glm::mat4> bones);

// a * b for matrices whose last row is (0, 0, 0, 1), as the posing multiplies them: the terms
// the full product would add as zeros are left out, so results match the pose to the bit.
glm::mat4 affine_mul(const glm::mat4& a, const glm::mat4& b);


}  // namespace vorn
