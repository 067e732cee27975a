// The figure's parts: bare parts by class and step, item models by kind, hand items in the
// hands or on the back with the slinging table, wings on the back, the Imp at the shoulder.
#include "player/outfit.hpp"

#include <array>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "assets/animated.hpp"
#include "assets/loader.hpp"
#include "assets/shine.hpp"
#include "effects/effects.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "engine/ecs/ecs.hpp"
#include "items/kinds.hpp"
#include "player/stance.hpp"
#include "vorn/files.hpp"

namespace player {

namespace {

// The order must match the slots from HELM to BOOTS, because dress_plan picks a name with slot -
// HELM. Another order would put one bare part in another's place.
constexpr std::array<std::string_view, 5> BODY_NAMES = {"Helm", "Armor", "Pant", "Glove", "Boot"};
// Helm indexes for which dress_plan adds the bare Helm part as well as the helm's own model. With
// other helms the item's model takes the place of the bare part.
constexpr std::array<std::uint16_t, 10> OPEN_HELMS = {0, 2, 10, 11, 12, 13, 63, 65, 68, 70};

// Takes x, y, z, w, while the glm constructor called here takes w first. It normalizes, so the
// rounded decimals in the tables below still give pure rotations without scaling.
glm::quat q(float x, float y, float z, float w) { return glm::normalize(glm::quat(w, x, y, z)); }

// An item's resting place relative to BACK_BONE. `left_turn` matters only for the LEFT slot, where
// dress_plan adds a further turn and shift.
struct Sling {
    glm::quat rotation;
    glm::vec3 translation;
    bool left_turn;
};

// Arrows and bolts shine gold whatever their level: their script's passes become one gold pass.
constexpr assets::Pass gold_pass() {
    assets::Pass p;
    p.kind = assets::Pass::Kind::Scripted;
    p.layer.colour = {1.0f, 0.8f, 0.2f};
    p.tone = assets::Tone::White;
    return p;
}
constexpr assets::Pass GOLD[] = {gold_pass()};

// Copies the script made for a level 0 item and replaces only its passes; a missing script gives a
// default one. The two copies are static locals, built on the first call, so the returned pointer
// stays valid and can be kept in a Shine. Index 7 gets the bolts, any other index the arrows.
const assets::ShineScript* gold_script(std::uint16_t index) {
    const auto with_gold = [](const assets::ShineScript* b) {
        assets::ShineScript s = b ? *b : assets::ShineScript{};
        s.passes = GOLD;
        return s;
    };
    static const assets::ShineScript arrows = with_gold(assets::Shine::make(4, 15, 0, false, false).script);
    static const assets::ShineScript bolts = with_gold(assets::Shine::make(4, 7, 0, false, false).script);
    return index == 7 ? &bolts : &arrows;
}

assets::Shine slot_shine(const net::Worn& w) {
    assets::Shine s = assets::Shine::make(w.group, w.index, w.level, w.flag, false);
    if (is_ammo(std::optional<net::Worn>(w))) s.script = gold_script(w.index);
    return s;
}

// The first match wins, so the single items must stand before the line for their whole group. For
// example (5, 9) gets its own turned rotation, while (5, 3) passes both index tests and rests at
// (-20, 5, 40) by the general group 5 line.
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

// Decides whether outfit also spawns an effects::Held record for a hand item. Group 0 with index 4
// gives true, index 6 gives false, and groups without a list give false.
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
    if (!k || k->model.empty()) return std::nullopt;
    return std::string(k->model);
}

}  // namespace

// For "Armor", class 1 and step 2 this tries Player/ArmorClass201.bmd first and falls back to
// Player/ArmorClass01.bmd. The fallback is not tested here; outfit skips a part whose model does
// not load.
std::string bare(const std::function<bool(const std::string&)>& loads, std::string_view name, std::uint32_t class_,
                 std::uint8_t step) {
    if (step >= 2) {
        std::string promoted = fmt::format("Player/{}Class{}{:02}.bmd", name, step, class_);
        if (loads(promoted)) return promoted;
    }
    return fmt::format("Player/{}Class{:02}.bmd", name, class_);
}

// Only decides what is worn where and spawns nothing, so log_hand_items can ask for the plan
// again. `loads` is the caller's test of whether a model path can be used.
std::vector<PartPlan> dress_plan(const std::function<bool(const std::string&)>& loads, std::uint32_t class_,
                                 std::uint8_t step, const net::WornSet& look, bool on_back) {
    std::vector<PartPlan> out;
    if (const auto& helm = look[HELM]) {
        for (auto open : OPEN_HELMS)
            if (helm->index == open) out.push_back(PartPlan{.path = bare(loads, "Helm", class_, step)});
    }
    for (std::size_t slot = HELM; slot <= BOOTS; ++slot) {
        const auto& w = look[slot];
        // An empty slot and an item without a model both lead to the bare part. That part names no
        // slot, so outfit gives it no item shine.
        const auto model = w ? model_of(*w) : std::nullopt;
        if (model) out.push_back({*model, std::nullopt, {1, 0, 0, 0}, {0, 0, 0}, slot});
        else out.push_back(PartPlan{.path = bare(loads, BODY_NAMES[slot - HELM], class_, step)});
    }
    for (std::size_t slot : {std::size_t(RIGHT), std::size_t(LEFT)}) {
        const auto& w = look[slot];
        if (!w || (w->group == 13 && w->index == 5)) continue;
        const auto model = model_of(*w);
        // Unlike a body slot, a hand has no bare part to fall back on, so an item whose model is
        // missing is left out.
        if (!model || !loads(*model)) continue;
        PartPlan p;
        p.path = *model;
        p.slot = slot;
        // Ammunition goes to the back even while the weapons are in the hands.
        if (!on_back && !is_ammo(w)) {
            p.bone = slot == RIGHT ? RIGHT_HAND_BONE : LEFT_HAND_BONE;
        } else {
            const Sling s = sling(*w);
            p.bone = BACK_BONE;
            p.rotation = s.rotation;
            p.translation = s.translation;
            if (slot == LEFT && s.left_turn) {
                const glm::quat turn = q(-0.703154f, 0.644322f, 0.203154f, -0.221704f);
                p.rotation = s.rotation * turn;
                // The shift is turned by the combined rotation, so it runs along the item's own
                // axes. `p.rotation` must therefore be set first.
                p.translation = s.translation + p.rotation * glm::vec3(0, 10, -30);
            }
        }
        p.carried = carried(*w);
        out.push_back(std::move(p));
    }
    if (const auto& w = look[WINGS])
        if (auto model = model_of(*w)) out.push_back({*model, BACK_BONE, {1, 0, 0, 0}, {0, 0, 15}, WINGS, true});
    if (const auto& p = look[PET]; p && p->group == 13 && p->index == 1)
        out.push_back({"Player/Helper02.bmd", IMP_BONE, {1, 0, 0, 0}, {20, 0, 0}, PET, true});
    return out;
}

// Returns none only when the player skeleton does not load, before anything is spawned. Otherwise
// the parts hang under `parent`, and the caller must insert the returned Animated on it.
std::optional<assets::Animated> outfit(engine::ecs::Commands& commands, assets::Loader& loader,
                                       engine::ecs::Entity parent, std::uint32_t class_, std::uint8_t step,
                                       const net::WornSet& look, bool on_back) {
    auto skeleton = loader.bmd("Player/player.bmd");
    if (!skeleton) return std::nullopt;
    const auto loads = [&loader](const std::string& path) { return loader.bmd(path).has_value(); };
    std::vector<assets::Part> parts;
    std::vector<effects::Held> carried;
    for (const PartPlan& p : dress_plan(loads, class_, step, look, on_back)) {
        auto model = loader.bmd(p.path);
        if (!model) continue;
        assets::Part part;
        part.bone = p.bone;
        // The item is turned about its own origin first and moved afterwards.
        part.offset = glm::translate(glm::mat4(1.0f), p.translation) * glm::mat4_cast(p.rotation);
        part.folder = (vorn::data_dir() / p.path).parent_path();
        if (p.slot && look[*p.slot]) {
            const net::Worn& w = *look[*p.slot];
            part.shine = slot_shine(w);
            if (p.carried) {
                effects::Held held;
                held.attach = part.offset;
                held.bone = p.bone.value_or(0);
                held.rest = (*model)->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
                held.group = w.group;
                held.index = w.index;
                held.level = w.level;
                carried.push_back(std::move(held));
            }
        }
        part.model = *model;
        parts.push_back(std::move(part));
    }
    assets::Animated figure = loader.skinned_parts(commands, parent, *skeleton, std::move(parts));
    for (effects::Held& held : carried) {
        const engine::ecs::Entity e =
            commands
                .spawn(std::move(held), engine::render::Transform{}, engine::render::Visibility::Inherited,
                       engine::ecs::ChildOf{parent})
                .id();
        // Listed with the figure's parts, so that despawning `entities` takes the Held records
        // away as well.
        figure.entities.push_back(e);
    }
    figure.action = 1;
    figure.speed = 7.0f;
    return figure;
}

}  // namespace player
