// A figure built from its look block: the dress plan's parts loaded and skinned on the player
// skeleton, each item part with its shine, carried weapons as held effects. Used for the hero
// and for every other player.
#include "actors/outfit.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "assets/animated.hpp"
#include "assets/loader.hpp"
#include "assets/shine.hpp"
#include "vocab/effects/effects.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "vocab/player/outfit.hpp"
#include "vocab/player/stance.hpp"
#include "vorn/files.hpp"

namespace actors {

namespace {

// Arrows and bolts shine gold whatever their level: their script's passes become one gold pass.
constexpr assets::Pass gold_pass() {
    assets::Pass p;
    p.kind = assets::Pass::Kind::Scripted;
    p.layer.colour = {1.0f, 0.8f, 0.2f};
    p.tone = assets::Tone::White;
    return p;
}
constexpr assets::Pass GOLD[] = {gold_pass()};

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
    if (player::is_ammo(std::optional<net::Worn>(w))) s.script = gold_script(w.index);
    return s;
}

}  // namespace

std::optional<assets::Animated> outfit(engine::ecs::Commands& commands, assets::Loader& loader,
                                       engine::ecs::Entity parent, std::uint32_t class_, std::uint8_t step,
                                       const net::WornSet& look, bool on_back) {
    auto skeleton = loader.bmd("Player/player.bmd");
    if (!skeleton) return std::nullopt;
    const auto loads = [&loader](const std::string& path) { return loader.bmd(path).has_value(); };
    std::vector<assets::Part> parts;
    std::vector<effects::Held> carried;
    for (const player::PartPlan& p : player::dress_plan(loads, class_, step, look, on_back)) {
        auto model = loader.bmd(p.path);
        if (!model) continue;
        assets::Part part;
        part.bone = p.bone;
        part.offset = glm::translate(glm::mat4(1.0f), p.translation) * glm::mat4_cast(p.rotation);
        part.folder = (vorn::data_dir() / p.path).parent_path();
        // The wings and the Imp play their own action on their bone (the Imp beats its wings);
        // hand items keep their rest pose.
        part.own_skeleton = p.bone_frame;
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
        figure.entities.push_back(e);
    }
    figure.action = 1;
    figure.speed = 7.0f;
    return figure;
}

}  // namespace actors
