// effects::monster_held: a monster whose hand holds a weapon with a look gets an effects::Held
// anchor on that hand's bone as its model is set up, carrying no mesh, only the weapon's rest
// pose, so the held-weapon looks draw its glow as on a player's weapon.
#include <algorithm>

#include "effects/looks/weapon_lights.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "items/kinds.hpp"
#include "monsters/gear.hpp"
#include "monsters/look.hpp"

namespace effects {

using namespace engine::ecs;
namespace log = engine::log;

namespace {

// The weapons with a look of the held-weapon pass, its bows and its Voveved weapons.
bool listed(std::uint8_t group, std::uint16_t index) {
    static constexpr std::uint16_t G0[] = {4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 18, 19, 21, 24, 25, 31};
    static constexpr std::uint16_t G2[] = {5, 6, 13, 15};
    static constexpr std::uint16_t G4[] = {4, 5, 6, 13, 14, 16, 17, 18, 19, 20, 21, 22};
    static constexpr std::uint16_t G5[] = {4, 5, 6, 7, 9, 10, 11, 13};
    const auto in = [index](std::span<const std::uint16_t> list) { return std::ranges::find(list, index) != list.end(); };
    switch (group) {
    case 0: return in(G0);
    case 2: return in(G2);
    case 4: return in(G4);
    case 5: return in(G5);
    default: return false;
    }
}

bool has_anchor(const Children* children, const HeldAnchors& anchors) {
    if (!children) return false;
    return std::ranges::any_of(*children, [&](Entity c) { return anchors.contains(c); });
}

}  // namespace

bool has_weapon_look(std::uint8_t group, std::uint16_t index) { return listed(group, index); }

void monster_held(Commands commands, assets::Loader loader, FreshActors fresh, HeldAnchors anchors,
                  Local<MonsterHeldLocals> locals) {
    for (auto [e, actor, children] : fresh) {
        if (has_anchor(children, anchors) || !actor.kind) continue;
        // The look and the weapons of the kind the monster is drawn by.
        const std::uint16_t kind = look_kind(*actor.kind, actor.id);
        const auto look = monsters::look(kind);
        if (!look || look->model == "Player/player.bmd") continue;
        const auto [main_bone, off_bone] = monsters::link_bones(look->model);
        const monsters::Held held = monsters::weapons(kind);
        const std::pair<const std::optional<monsters::HeldItem>*, std::uint32_t> hands[] = {{&held.main, main_bone},
                                                                                             {&held.off, off_bone}};
        for (const auto& [item, bone] : hands) {
            if (!*item || !has_weapon_look((*item)->group, (*item)->index)) continue;
            const auto row = items::item((*item)->group, (*item)->index);
            if (!row || row->model.empty()) continue;
            const auto model = loader.bmd(row->model);
            if (!model || !*model) continue;
            Held anchor;
            anchor.bone = bone;
            anchor.rest = (*model)->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
            anchor.group = (*item)->group;
            anchor.index = (*item)->index;
            anchor.level = (*item)->level;
            commands.spawn(std::move(anchor), engine::render::Transform{}, engine::render::Visibility::Inherited,
                           ChildOf{e});
            if (locals->logged.insert(*actor.kind).second)
                log::debug("effects: monster {} holds {},{} on bone {}: its sprites drawn", *actor.kind,
                          (*item)->group, (*item)->index, bone);
        }
    }
}

}  // namespace effects
