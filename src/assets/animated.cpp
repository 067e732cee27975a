// The figure's posing rules: blend over the first frame of a new action, the base transform,
// when a one-shot action has finished, and how each part is posed against its owner
// (borrowed bones, own skeleton, hung on a bone) with the wing and weapon speeds.
#include "assets/animated.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/product.hpp"

namespace assets {

namespace {

// One unit in the last place above 3.75.
constexpr float SLOW_WING = 3.7500002f;
// Floats between 2 and 4 lie 2^-22 apart, so the build stops if the decimal literal ever rounds to
// anything but the float next above 3.75.
static_assert(SLOW_WING == 3.75f + 0x1p-22f);

// Loop length of action 0 of a part's model, at least 1.
float loop_of(const vorn::Bmd* model) {
    // The floor of 1 matters because own_pose() uses the result as the divisor of fmod.
    if (!model || model->actions.empty()) return 1.0f;
    const std::size_t n = vorn::Bmd::loop_keys(model->actions[0]);
    return n < 1 ? 1.0f : static_cast<float>(n);
}

bool is(const Shine& s, std::uint8_t group, std::uint16_t index) {
    return s.kind && s.kind->group == group && s.kind->index == index;
}

// Frames per second of a part with its own skeleton hung on a bone.
float hung_speed(const Shine& s, std::size_t owner_action) {
    // Tested before the wing flag, so these owner actions set the speed even of parts not marked
    // as wings: group 12, index 36 without the flag runs at 12.5 here and at 6.25 in other
    // actions.
    const bool swing = owner_action == 34 || owner_action == 35 || owner_action == 74 || owner_action == 75;
    if (swing) {
        if (is(s, 12, 36) || is(s, 13, 1)) return 12.5f;
        if (is(s, 12, 39)) return SLOW_WING;
        return 25.0f;
    }
    if (s.wing && s.kind) {
        if (s.kind->group == 12) {
            if (s.kind->index == 36) return 12.5f;
            if (s.kind->index == 39) return SLOW_WING;
            return 25.0f;
        }
        if (is(s, 13, 1)) return 12.5f;
        return 6.25f;
    }
    if (is(s, 12, 39)) return SLOW_WING;
    if (is(s, 13, 1)) return 12.5f;
    return 6.25f;
}

}  // namespace

void apply_base(const glm::mat4& base, std::vector<glm::mat4>& bones) {
    const glm::mat4 identity{1.0f};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (base[c][r] != identity[c][r]) {
                // The return below ends the scan at the first differing element; without it the
                // bones would be multiplied once per difference.
                for (auto& m : bones) m = base * m;
                return;
            }
}

std::optional<vorn::Blend> Animated::blend() const {
    // Written as a negated "less than" so that a NaN frame also yields no blend. The frame doubles
    // as the blend weight: 0.25 passes 0.25, and -0.5 is clamped to 0.
    if (!previous || !(frame < 1.0f)) return std::nullopt;
    return vorn::Blend{previous->action, previous->frame, frame < 0.0f ? 0.0f : frame};
}

std::vector<glm::mat4> Animated::pose() const {
    return pose_turned(std::nullopt);
}

void Animated::pose_into(std::vector<glm::mat4>& out) const {
    if (!model) {
        out.clear();
        return;
    }
    model->pose_into(out, blend(), action, std::nullopt, bends, frame, overrides);
    apply_base(base, out);
}

std::vector<glm::mat4> Animated::pose_turned(std::optional<vorn::Turn> turn) const {
    if (!model) return {};
    auto out = model->pose_bent(blend(), action, turn, bends, frame, overrides);
    apply_base(base, out);
    return out;
}

float Animated::last_frame() const {
    if (!model || action >= model->actions.size()) return 0.0f;
    const vorn::Action& a = model->actions[action];
    // A locked action counts one key fewer: 10 keys end on frame 8 when locked, on 9 otherwise.
    // The checks for 0 keep the unsigned subtractions from wrapping.
    const std::uint32_t n = a.lock ? (a.keys == 0 ? 0 : a.keys - 1) : a.keys;
    return static_cast<float>(std::max<std::uint32_t>(n, 1) - 1);
}

float Animated::cycle_frame() const {
    if (!model || model->actions.empty()) return frame;
    const std::size_t n = vorn::Bmd::loop_keys(model->actions[action < model->actions.size() ? action : 0]);
    if (n == 0) return frame;
    const float loop = static_cast<float>(n);
    const float f = std::fmod(frame, loop);
    // fmod keeps the sign of the frame: with a loop of 8, frame 19 gives 3, while -1 stays -1 and
    // is lifted to 7.
    return f < 0.0f ? f + loop : f;
}

bool Animated::finished() const {
    if (looping) return false;
    if (!model || action >= model->actions.size()) return frame >= 0.0f;
    return frame >= last_frame();
}

std::vector<glm::mat4> Part::posed(std::span<const glm::mat4> owner, std::size_t action, float frame) const {
    std::vector<glm::mat4> out;
    posed_into(owner, action, frame, out);
    return out;
}

// `owner` must not view `out`, which is overwritten before the owner's bone is read.
void Part::posed_into(std::span<const glm::mat4> owner, std::size_t action, float frame,
                      std::vector<glm::mat4>& out) const {
    if (!bone && !own_skeleton) {
        out.assign(owner.begin(), owner.end());
        return;
    }
    if (!model) {
        out.clear();
        return;
    }
    // Posed without blend or bends; those of the owner reach a hung part only through the carrier
    // bone.
    model->pose_into(out, std::nullopt, action, std::nullopt, {}, frame);
    if (!bone) return;
    using engine::render::product;
    // Applied right to left: the part's own bone, then the offset, then the owner's bone.
    const glm::mat4 carrier = product(*bone < owner.size() ? owner[*bone] : glm::mat4{1.0f}, offset);
    for (auto& m : out) m = product(carrier, m);
}

ActionFrame Part::own_pose(const Animated& owner, float t) const {
    const float loop = loop_of(model.get());
    if (own_skeleton && !bone) return {owner.action, owner.frame};
    if (own_skeleton) {
        const float time = (owner.part_clock && shine.wing) ? *owner.part_clock : t;
        // At 2 seconds and 6.25 frames per second the time gives 12.5, which a loop of 8 wraps to
        // 4.5.
        return {0, std::fmod(time * hung_speed(shine, owner.action), loop)};
    }
    const bool blade_bone = bone && (*bone == 42 || *bone == 33);
    if (blade_bone && owner.action >= 50 && owner.action <= 53 && loop >= 2.0f) {
        // Before owner frame 5 `part_frame` is ignored and the owner's frame is wrapped; from 5 on
        // it is taken unwrapped if set.
        const float f = (owner.part_frame && owner.frame >= 5.0f) ? *owner.part_frame : std::fmod(owner.frame, loop);
        return {0, f};
    }
    // Other hung parts rest on their first frame; for a part borrowing the owner's matrices,
    // posed_into() ignores this value.
    return {0, 0.0f};
}

std::vector<glm::mat4> Part::bones(const Animated& owner, float t) const {
    // The owner's base is already in these matrices, so borrowed and hung parts must not have it
    // applied again.
    const auto pose = owner.pose();
    const ActionFrame af = own_pose(owner, t);
    return posed(pose, af.action, af.frame);
}

}  // namespace assets
