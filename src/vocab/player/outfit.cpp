// The figure's parts: bare parts by class and step, item models by kind, hand items in the
// hands or on the back with the slinging table, wings on the back, the Imp at the shoulder.
#include "vocab/player/outfit.hpp"

#include <array>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "items/kinds.hpp"
#include "vocab/player/stance.hpp"

namespace player {

namespace {

// Turns a look block into an ordered list of PartPlan values without building anything. dress_plan
// adds a bare head under some helms, then the body parts, hand items, wings and the Imp. model_of
// supplies the paths of worn items and bare those of uncovered parts, while sling and carried
// answer from fixed tables by group and index. The loads callback is asked only about promoted
// bare parts and hand items.
constexpr std::array<std::string_view, 5> BODY_NAMES = {"Helm", "Armor", "Pant", "Glove", "Boot"};
constexpr std::array<std::uint16_t, 10> OPEN_HELMS = {0, 2, 10, 11, 12, 13, 63, 65, 68, 70};

// Takes w last, while glm's constructor wants it first. Normalizing absorbs the rounding in the
// written figures.
glm::quat q(float x, float y, float z, float w) { return glm::normalize(glm::quat(w, x, y, z)); }

struct Sling {
    glm::quat rotation;
    glm::vec3 translation;
    // Read only for an item in the LEFT slot, which then gets a further turn in dress_plan.
    bool left_turn;
};

// The first match wins, so tests on an index must stand above the catch-all of their group.
Sling sling(const net::Worn& w) {
    const glm::quat common = q(0.40558f, 0.40558f, 0.579228f, 0.579228f);
    const std::optional<net::Worn> o = w;
    if (is_crossbow(o)) return {q(-0.173648f, 0, 0.984808f, 0), {-10, 8, 40}, true};
    if (w.group == 4 && w.index == 20) return {q(-0.383022f, 0.321394f, -0.55667f, 0.663414f), {-5, 20, 0}, false};
    if (w.group == 4) return {common, {-10, 5, 10}, true};
    if (w.group == 5 && w.index == 8) return {common, {-10, 5, 10}, true};
    if (w.group == 5 && w.index == 9) return {q(-0.40558f, 0.40558f, -0.579228f, 0.579228f), {-10, 5, -10}, true};
    if (w.group == 5) return {common, {-20, 5, 40}, true};
    if (w.group == 6 && (w.index == 14 || w.index == 15))
        return {q(0.298836f, 0.298836f, 0.640856f, 0.640856f), {-28, 0, -25}, false};
    if (w.group == 6 && w.index == 6) return {q(0.183013f, 0.183013f, 0.683013f, 0.683013f), {-15, 0, -25}, false};
    if (w.group == 6 && w.index == 16) return {q(0.183013f, 0.183013f, 0.683013f, 0.683013f), {-20, 0, -20}, false};
    if (w.group == 6) return {common, {-10, 0, 0}, false};
    return {common, {-20, 5, 40}, true};
}

// An index means something only within its group: 4 is listed for groups 0, 4 and 5 but not for 2.
bool carried(const net::Worn& w) {
    const auto any = [&](std::initializer_list<std::uint16_t> set) {
        for (auto v : set)
            if (v == w.index) return true;
        return false;
    };
    switch (w.group) {
    case 0: return any({4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 18, 19, 21, 24, 25, 31});
    case 2: return any({5, 6, 13, 15});
    case 4: return any({4, 5, 6, 13, 14, 16, 17, 18, 19, 20, 21, 22});
    case 5: return any({4, 5, 6, 7, 9, 10, 11, 13});
    default: return false;
    }
}

std::optional<std::string> model_of(const net::Worn& w) {
    auto k = items::item(w.group, w.index);
    // An unknown item and one with an empty model name both give none, so callers never see an
    // empty path.
    if (!k || k->model.empty()) return std::nullopt;
    return std::string(k->model);
}

}  // namespace

std::string bare(const std::function<bool(const std::string&)>& loads, std::string_view name, std::uint32_t class_,
                 std::uint8_t step) {
    // Class 1 at step 2 tries "Player/ArmorClass201.bmd" for Armor, then falls back to
    // "Player/ArmorClass01.bmd", which is returned without asking loads.
    if (step >= 2) {
        std::string promoted = fmt::format("Player/{}Class{}{:02}.bmd", name, step, class_);
        if (loads(promoted)) return promoted;
    }
    return fmt::format("Player/{}Class{:02}.bmd", name, class_);
}

std::vector<PartPlan> dress_plan(const std::function<bool(const std::string&)>& loads, std::uint32_t class_,
                                 std::uint8_t step, const net::WornSet& look, bool on_back) {
    std::vector<PartPlan> out;
    if (const auto& helm = look[HELM]) {
        for (auto open : OPEN_HELMS)
            if (helm->index == open) out.push_back(PartPlan{.path = bare(loads, "Helm", class_, step)});
    }
    // Needs HELM to BOOTS to be consecutive and in the order of BODY_NAMES, since slot - HELM
    // picks the bare name.
    for (std::size_t slot = HELM; slot <= BOOTS; ++slot) {
        const auto& w = look[slot];
        const auto model = w ? model_of(*w) : std::nullopt;
        // Only a worn model records its slot; a bare part leaves it unset and so stays plain.
        if (model) out.push_back({*model, std::nullopt, {1, 0, 0, 0}, {0, 0, 0}, slot});
        else out.push_back(PartPlan{.path = bare(loads, BODY_NAMES[slot - HELM], class_, step)});
    }
    for (std::size_t slot : {std::size_t(RIGHT), std::size_t(LEFT)}) {
        const auto& w = look[slot];
        if (!w || (w->group == 13 && w->index == 5)) continue;
        const auto model = model_of(*w);
        // Hand items have no bare fallback: one without a loadable model adds no part.
        if (!model || !loads(*model)) continue;
        PartPlan p;
        p.path = *model;
        p.slot = slot;
        // Ammunition goes on the back even when on_back is false. In the hand, rotation and
        // translation keep their defaults.
        if (!on_back && !is_ammo(w)) {
            p.bone = slot == RIGHT ? RIGHT_HAND_BONE : LEFT_HAND_BONE;
        } else {
            const Sling s = sling(*w);
            p.bone = BACK_BONE;
            p.rotation = s.rotation;
            p.translation = s.translation;
            if (slot == LEFT && s.left_turn) {
                const glm::quat turn = q(-0.703154f, 0.644322f, 0.203154f, -0.221704f);
                // The order matters: the turn applies first, in the item's own frame, then the
                // sling's rotation.
                p.rotation = s.rotation * turn;
                // Uses the combined rotation just set, so the shift follows the item's final
                // facing.
                p.translation = s.translation + p.rotation * glm::vec3(0, 10, -30);
            }
        }
        p.carried = carried(*w);
        out.push_back(std::move(p));
    }
    // The closing true sets bone_frame, so the offset turns with the back bone; hand items leave
    // it false.
    if (const auto& w = look[WINGS])
        if (auto model = model_of(*w)) out.push_back({*model, BACK_BONE, {1, 0, 0, 0}, {0, 0, 15}, WINGS, true});
    // The Imp's path is fixed, with no item lookup.
    if (const auto& p = look[PET]; p && p->group == 13 && p->index == 1)
        out.push_back({"Player/Helper02.bmd", IMP_BONE, {1, 0, 0, 0}, {20, 0, 0}, PET, true});
    return out;
}

}  // namespace player
