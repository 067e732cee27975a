// Posing of model files on the CPU: one bone's key interpolation (Bmd::local), the whole
// parent-chained pose with blend, turn, bends and overrides (Bmd::pose_bent), and corner unrolling of a
// mesh by bone matrices (skin). Results must match across platforms to the bit, so the
// arithmetic is spelled out (no library slerp, no fused multiply-add).
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "vorn/bmd.hpp"
#include "vorn/skin.hpp"

namespace vorn {

namespace {

glm::quat scaled_sum(glm::quat a, float wa, glm::quat b, float wb) {
    return glm::quat{a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb};
}

glm::vec3 mix3(glm::vec3 a, glm::vec3 b, float t) {
    return a * (1.0f - t) + b * t;
}

glm::mat4 rigid(glm::quat r, glm::vec3 p) {
    glm::mat4 m = glm::mat4_cast(r);
    m[3] = glm::vec4(p, 1.0f);
    return m;
}

glm::quat about(glm::vec3 axis, float degrees) {
    const float half = degrees * (std::numbers::pi_v<float> / 180.0f) * 0.5f;
    const float s = std::sin(half);
    return glm::quat{std::cos(half), axis.x * s, axis.y * s, axis.z * s};
}

[[gnu::always_inline]] inline float acos_poly(float x) {
    const bool nonnegative = x >= 0.0f;
    const float a = std::fabs(x);
    const float root = std::sqrt(std::max(1.0f - a, 0.0f));
    float r = -0.0012624911f;
    r = r * a + 0.0066700901f;
    r = r * a - 0.0170881256f;
    r = r * a + 0.0308918810f;
    r = r * a - 0.0501743046f;
    r = r * a + 0.0889789874f;
    r = r * a - 0.2145988016f;
    r = r * a + 1.5707963050f;
    r *= root;
    return nonnegative ? r : std::numbers::pi_v<float> - r;
}

[[gnu::always_inline]] inline glm::quat slerp_q(glm::quat q0, glm::quat q1, float t) {
    float d = q0.w * q1.w + q0.x * q1.x + q0.y * q1.y + q0.z * q1.z;
    if (d < 0.0f) {
        q1 = -q1;
        d = -d;
    }
    if (d > 1.0f - std::numeric_limits<float>::epsilon()) return glm::normalize(scaled_sum(q0, 1.0f - t, q1, t));
    const float theta = acos_poly(d);
    const glm::quat q = scaled_sum(q0, std::sin((1.0f - t) * theta), q1, std::sin(t * theta));
    const float s = std::sin(theta);
    return glm::quat{q.w / s, q.x / s, q.y / s, q.z / s};
}

// Where a frame falls in a list of k keys: the two keys around it and the weight between.
struct Span {
    std::size_t k = 0;  // key count this was worked out for; 0: none yet
    std::size_t i0 = 0, i1 = 0;
    float t = 0.0f;
};

Span span_of(std::size_t k, bool lock, float frame) {
    const std::size_t n = (lock && k != 1) ? k - 1 : k;
    const float nf = static_cast<float>(n);
    // Any frame wraps into [0, n); a NaN or infinite frame plays the first key.
    float f = std::fmod(frame, nf);
    if (!std::isfinite(f)) f = 0.0f;
    if (f < 0.0f) f += nf;
    const float whole = std::trunc(f);
    Span s;
    s.k = k;
    s.i0 = static_cast<std::size_t>(whole) % n;
    s.i1 = s.i0 + 1 == n ? 0 : s.i0 + 1;
    s.t = f - whole;
    return s;
}

// One action as posing reads it: the index actually played, its lock, the frame, and the
// last key span worked out (bones of one model nearly always share their key count).
struct Play {
    std::size_t action = 0;
    bool lock = false;
    float frame = 0.0f;
    Span span;

    Play(const Bmd& m, std::size_t a, float f) : action(a < m.actions.size() ? a : 0), frame(f) {
        lock = action < m.actions.size() && m.actions[action].lock;
    }

    std::optional<LocalKey> key(const Bmd& m, std::size_t bone) {
        if (bone >= m.bones.size() || !m.bones[bone]) return std::nullopt;
        const auto& lists = m.bones[bone]->keys;
        if (action >= lists.size() || lists[action].empty()) return std::nullopt;
        const auto& keys = lists[action];
        if (span.k != keys.size()) span = span_of(keys.size(), lock, frame);
        const BoneKey& a = keys[span.i0];
        const BoneKey& b = keys[span.i1];
        LocalKey out;
        out.position = mix3(a.position, b.position, span.t);
        if (bone == 0 && lock) {
            // The root keeps its ground position; only its height follows the keys.
            out.position.x = keys[0].position.x;
            out.position.y = keys[0].position.y;
        }
        out.rotation = slerp_q(a.rotation, b.rotation, span.t);
        return out;
    }
};

// Each bone's key chained to its parent, as pose_into does when nothing blends, turns, bends or
// overrides: the same arithmetic without the per-bone checks for those.
void plain_pose(const Bmd& m, Play& play, std::vector<glm::mat4>& out) {
    const std::size_t n = m.bones.size();
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& bone = m.bones[i];
        glm::mat4 local{1.0f};
        if (bone && play.action < bone->keys.size() && !bone->keys[play.action].empty()) {
            const auto& keys = bone->keys[play.action];
            if (play.span.k != keys.size()) play.span = span_of(keys.size(), play.lock, play.frame);
            const BoneKey& a = keys[play.span.i0];
            const BoneKey& b = keys[play.span.i1];
            glm::vec3 position = mix3(a.position, b.position, play.span.t);
            if (i == 0 && play.lock) {
                position.x = keys[0].position.x;
                position.y = keys[0].position.y;
            }
            local = rigid(slerp_q(a.rotation, b.rotation, play.span.t), position);
        }
        if (bone && bone->parent >= 0 && static_cast<std::size_t>(bone->parent) < i)
            local = affine_mul(out[static_cast<std::size_t>(bone->parent)], local);
        out[i] = local;
    }
}

}  // namespace

// Written out per component (glm's vector operators are not inlined here: a call per term),
// with the sums in the same order, so the bits are the same.
glm::mat4 affine_mul(const glm::mat4& a, const glm::mat4& b) {
    glm::mat4 out;
    for (int c = 0; c < 4; ++c) {
        const glm::vec4& bc = b[c];
        for (int k = 0; k < 4; ++k) {
            float v = a[0][k] * bc.x + a[1][k] * bc.y + a[2][k] * bc.z;
            if (c == 3) v += a[3][k];
            out[c][k] = v;
        }
    }
    return out;
}


float acos_approx(float x) {
    return acos_poly(x);
}

glm::quat slerp(glm::quat q0, glm::quat q1, float t) {
    return slerp_q(q0, q1, t);
}

std::optional<LocalKey> Bmd::local(std::size_t bone, std::size_t action, float frame) const {
    Play play(*this, action, frame);
    return play.key(*this, bone);
}

void Bmd::pose_into(std::vector<glm::mat4>& out, std::optional<Blend> blend, std::size_t action,
                    std::optional<Turn> turn, std::span<const Bend> bends, float frame,
                    std::span<const Override> overrides) const {
    Play now(*this, action, frame);
    if (!blend && !turn && bends.empty() && overrides.empty()) return plain_pose(*this, now, out);
    out.clear();
    out.reserve(bones.size());
    Play before(*this, blend ? blend->action : 0, blend ? blend->frame : 0.0f);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const auto cur = now.key(*this, i);
        std::optional<LocalKey> prev;
        if (blend) prev = before.key(*this, i);

        // A bone the current action does not move stays still during a blend, rather than
        // holding the old pose.
        LocalKey key;
        bool moved = false;
        if (prev && cur) {
            key.rotation = slerp_q(prev->rotation, cur->rotation, blend->weight);
            key.position = mix3(prev->position, cur->position, blend->weight);
            moved = true;
        } else if (cur && !prev) {
            key = *cur;
            moved = true;
        }
        for (const Override& o : overrides) {
            if (o.bone != i) continue;
            key.rotation = o.rotation;
            moved = true;
            break;
        }
        if (moved && turn && turn->bone == i)
            key.rotation = about({0, 0, 1}, -turn->z_degrees) * key.rotation * about({1, 0, 0}, -turn->x_degrees);

        glm::mat4 m = rigid(key.rotation, key.position);
        const auto& bone = bones[i];
        if (bone && bone->parent >= 0 && static_cast<std::size_t>(bone->parent) < i)
            m = affine_mul(out[static_cast<std::size_t>(bone->parent)], m);

        for (const Bend& bend : bends) {
            if (bend.bone != i) continue;
            const glm::vec3 p{m[3]};
            m = rigid({1, 0, 0, 0}, p) * glm::mat4_cast(bend.rotation) * rigid({1, 0, 0, 0}, -p) * m;
            break;
        }
        out.push_back(m);
    }
}

std::vector<glm::mat4> Bmd::pose_bent(std::optional<Blend> blend, std::size_t action, std::optional<Turn> turn,
                                      std::span<const Bend> bends, float frame,
                                      std::span<const Override> overrides) const {
    std::vector<glm::mat4> out;
    pose_into(out, blend, action, turn, bends, frame, overrides);
    return out;
}

void skin_into(const BmdMesh& mesh, std::span<const glm::mat4> bones, Skinned& out) {
    const std::size_t n = mesh.corners.size();
    out.positions.resize(n);
    out.normals.resize(n);
    out.uvs.resize(n);
    const glm::mat4 identity{1.0f};
    auto matrix = [&](std::int16_t bone) -> const glm::mat4& {
        return (bone >= 0 && static_cast<std::size_t>(bone) < bones.size()) ? bones[static_cast<std::size_t>(bone)]
                                                                             : identity;
    };
    auto in = [](std::int16_t i, std::size_t size) { return i >= 0 && static_cast<std::size_t>(i) < size; };
    for (std::size_t c = 0; c < n; ++c) {
        const Corner& k = mesh.corners[c];
        const BmdVertex v = in(k.vertex, mesh.vertices.size()) ? mesh.vertices[std::size_t(k.vertex)] : BmdVertex{};
        out.positions[c] = glm::vec3(matrix(v.bone) * glm::vec4(v.position, 1.0f));

        const BmdNormal nr = in(k.normal, mesh.normals.size()) ? mesh.normals[std::size_t(k.normal)] : BmdNormal{};
        const glm::vec3 turned = glm::mat3(matrix(nr.bone)) * nr.normal;
        const float inv = 1.0f / std::sqrt(glm::dot(turned, turned));
        out.normals[c] = (std::isfinite(inv) && inv > 0.0f) ? turned * inv : glm::vec3(0.0f);

        out.uvs[c] = in(k.uv, mesh.uvs.size()) ? mesh.uvs[std::size_t(k.uv)] : glm::vec2(0.0f);
    }
}

Skinned skin(const BmdMesh& mesh, std::span<const glm::mat4> bones) {
    Skinned out;
    skin_into(mesh, bones, out);
    return out;
}

}  // namespace vorn
