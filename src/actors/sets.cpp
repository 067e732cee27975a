// Action sets of monsters and NPCs, the dressing of player actors (stowed weapons, the Zeruz
// Ozedar uniform, stance by place), gestures, and the systems that walk, redress and follow.
#include <array>

#include "actors/rules.hpp"
#include "actors/systems.hpp"
#include "assets/animated.hpp"
#include "vocab/effects/effects.hpp"
#include "engine/log/log.hpp"
#include "vocab/hud/world_text.hpp"
#include "monsters/gear.hpp"
#include "monsters/look.hpp"
#include "monsters/speeds.hpp"
#include "actors/outfit.hpp"
#include "vocab/player/stance.hpp"
#include "vocab/world/map.hpp"
#include "worlds/worlds.hpp"

namespace actors {

using namespace engine::ecs;
namespace log = engine::log;
using engine::render::Transform;

namespace {

// Players and NPCs die with the same action 231 and differ only in speed: dress hands out this
// one, acts_of the 11.0 one.
constexpr Act PLAYER_DIE{231, 11.25f};
constexpr Act NPC_DIE{231, 11.0f};

// Gesture codes 0x80 to 0x94 and their actions; `elf` adds one for class 3.
struct Gesture {
    std::uint16_t action;
    bool elf;
};
// The position in the table is the code minus 0x80, so the order of the rows is the mapping and a
// row may only be added at the end, together with the range in gesture_action.
constexpr std::array<Gesture, 21> GESTURES = {{
    {233, false}, {239, true}, {237, true}, {187, true}, {189, true}, {191, true}, {197, true},
    {195, true},  {199, true}, {201, true}, {193, true}, {203, true}, {205, true}, {207, true},
    {209, true},  {211, true}, {213, true}, {215, true}, {217, false}, {218, false}, {228, false},
}};
// 0x94 - 0x80 + 1 = 21 rows, so the range check in gesture_action is also the bounds check of the
// table.
static_assert(GESTURES.size() == 0x94 - 0x80 + 1);

// An empty hand stays an empty slot; the fields of Worn not set here keep their defaults.
std::optional<net::Worn> worn_of(const std::optional<monsters::HeldItem>& h) {
    if (!h) return std::nullopt;
    net::Worn w;
    w.index = h->index;
    w.group = h->group;
    w.level = h->level;
    return w;
}

}  // namespace

ActionSet acts_of(std::uint16_t kind, std::string_view model) {
    // Tested before the model, so this kind has the same set whatever it is drawn with. npc_idles
    // relies on idle action 1 when it decides that a cycle has ended and a line is due.
    if (kind == 236) return {{1, 7.0f}, {17, 9.5f}, {17, 9.5f}, {39, 12.0f}, NPC_DIE};
    if (model == "Player/player.bmd") {
        switch (kind) {
        // These kinds stand, walk and strike by the weapons they hold, as class 1 would; the walk
        // also serves as the run.
        case 15: case 29: case 47: case 52: case 54: case 151: {
            const monsters::Held held = monsters::weapons(kind);
            net::WornSet look{};
            look[player::RIGHT] = worn_of(held.main);
            look[player::LEFT] = worn_of(held.off);
            const player::Stance s = player::stance_at(1, look, false, false);
            return {s.idle, s.walk, s.walk, s.attack, NPC_DIE};
        }
        default: return {{4, 7.0f}, {17, 9.5f}, {17, 9.5f}, {39, 12.0f}, NPC_DIE};
        }
    }
    // Here the action number is also the index into the speed table: 0 idle, 2 walk and run, 3
    // attack, 6 death. A table entry of 0.25 gives a speed of 6.25.
    const monsters::Speeds s = monsters::speeds(model);
    return {{0, s[0] * 25}, {2, s[2] * 25}, {2, s[2] * 25}, {3, s[3] * 25}, {6, s[6] * 25}};
}

std::uint64_t monster_stance(std::uint16_t kind, std::string_view model, std::string_view act) {
    if (act == "sit") return 7;
    const ActionSet s = acts_of(kind, model);
    if (act == "attack") return s.attack.action;
    if (act == "walk") return s.walk.action;
    return s.idle.action;
}

// The arena test comes first and wins even over a safe tile. Elsewhere a safe tile is enough by
// itself; off it the action decides: gesture action 217 stows the weapons, 233 does not, and 24 or
// 33 count on water maps only.
bool stowed_rule(std::uint16_t map, std::uint64_t current, bool safe) {
    if (worlds::is_arena_map(map)) return false;
    return (worlds::is_water_map(map) && (current == 24 || current == 33)) || safe || (current >= 187 && current <= 218);
}

net::WornSet uniform_look(std::uint32_t class_, const net::WornSet& own) {
    net::WornSet look = own;
    const auto item = [](std::uint8_t group, std::uint16_t index) {
        net::Worn w;
        w.group = group;
        w.index = index;
        return std::optional<net::Worn>(w);
    };
    look[player::WINGS].reset();
    look[player::PET].reset();
    // Cleared before the class is looked at, so that classes 3 and 1 end with the right hand only,
    // while the others fill both hands again. Slots not touched here keep the player's own items.
    look[player::LEFT].reset();
    if (class_ == 3) look[player::RIGHT] = item(4, 19);
    else if (class_ == 1) look[player::RIGHT] = item(5, 5);
    else look[player::RIGHT] = look[player::LEFT] = item(0, 16);
    return look;
}

std::optional<std::uint64_t> gesture_action(std::uint8_t code, std::uint32_t class_) {
    if (code < 0x80 || code > 0x94) return std::nullopt;
    const Gesture g = GESTURES[code - 0x80];
    // The first code does not follow the add-one rule: class 3 takes 235, not 234, which is why
    // its row has the flag off.
    if (code == 0x80) return class_ == 3 ? 235 : 233;
    // Code 0x83 is row 3, action 187; class 3 plays 188.
    return g.action + (g.elf && class_ == 3 ? 1 : 0);
}

void set_actions(Actor& a, const ActionSet& s) {
    a.idle = s.idle;
    a.walk = s.walk;
    a.run = s.run;
    a.attack = s.attack;
    a.die = s.die;
}

// Brings a figure in line with its tile and current action. The safe and stowed values stored here
// are the ones redress compares against, so they must come from the same rules, or the figure
// would be rebuilt every frame.
void dress(Commands& commands, assets::Loader* loader, const world::Map& map, Entity e, Actor& a,
           assets::Animated& anim) {
    if (!a.look) return;
    const bool safe = safe_at(map.terrain.attr, a.tile);
    const bool unarmed = player::unarmed_on(map.number, safe);
    a.safe = safe;
    a.stowed = stowed_rule(map.number, anim.action, safe);
    // A ringed player is a bare skeleton with its body on another entity, so no outfit is built
    // for it; its stance below still changes.
    if (a.ringed == 0 && loader) {
        // The old parts go before the new ones are spawned under the same entity, or both outfits
        // would be drawn.
        for (Entity part : anim.entities) commands.entity(part).despawn();
        anim.entities.clear();
        anim.parts.clear();
        const net::WornSet look = worlds::is_event_map(map.number) ? uniform_look(a.class_, *a.look) : *a.look;
        if (auto figure = actors::outfit(commands, *loader, e, a.class_, a.step, look, a.stowed)) {
            // outfit returns a figure at action 1 and speed 7; the running action is carried over
            // so that a change of clothes does not interrupt a step or gesture.
            figure->action = anim.action;
            figure->speed = anim.speed;
            figure->frame = anim.frame;
            figure->looping = anim.looping;
            figure->previous.reset();
            anim = std::move(*figure);
        }
    }
    // The stance follows the actor's own look, also where the uniform is drawn.
    const player::Stance s = player::stance_on(map.number, a.class_, *a.look, safe, unarmed);
    set_actions(a, {s.idle, s.walk, s.run, s.attack, PLAYER_DIE});
}

void walk(Res<engine::time::Time<>> time, std::optional<Res<world::Map>> map, std::optional<Res<effects::Buffs>> buffs,
          Query<Mut<Actor>, Opt<Mut<assets::Animated>>, Mut<Transform>> actors) {
    const WalkEnv env{time->delta_secs(), time->elapsed_secs(), map ? &map->get() : nullptr,
                      buffs ? &buffs->get() : nullptr};
    for (auto [a, anim, t] : actors) walk_one(*a, anim ? &*anim : nullptr, *t, env);
}

void redress(Commands commands, std::optional<assets::Loader> loader, std::optional<Res<world::Map>> map,
             Query<Entity, Mut<Actor>, Mut<assets::Animated>> actors) {
    if (!map) return;
    const world::Map& m = map->get();
    for (auto [e, a, anim] : actors) {
        if (!a.read().look || a.read().dead) continue;
        const bool s = safe_at(m.terrain.attr, a.read().tile);
        // Besides the tile, the action can flip the stowed state: off a safe tile, starting
        // gesture 187 rebuilds the figure and leaving it does so again.
        if (s == a.read().safe && stowed_rule(m.number, anim.read().action, s) == a.read().stowed) continue;
        dress(commands, loader ? &*loader : nullptr, m, e, *a, *anim);
    }
}

// Reduces the owner's action to a category the skin's model can play. Hit and death are tested
// first, because as one-shot actions they would otherwise pass for a swing: a one-shot 39 gives 3,
// a looping 4 gives 0.
SkinPlay skin_play(const Actor& owner, std::size_t action, bool looping, std::string_view model) {
    const std::size_t c = action == 230                                             ? 5
                          : action == 231                                           ? 6
                          : action == owner.walk.action || action == owner.run.action ? 2
                          : !looping                                                ? 3
                                                                                    : 0;
    // Categories 1 and 4 never come out of the choice above; their rows only keep 5 and 6 at their
    // index.
    if (model == PLAYER_MODEL) {
        // The player skeleton's stand, walk, swing, hit and death actions by category.
        constexpr std::array<SkinPlay, 7> BY_CATEGORY{{{4, 7.0f}, {4, 7.0f}, {17, 9.5f}, {39, 12.0f}, {39, 12.0f},
                                                       {230, 10.0f}, {231, 11.0f}}};
        static_assert(BY_CATEGORY.size() == 7);
        return BY_CATEGORY[c];
    }
    return {c, monsters::speeds(model)[c] * 25.0f};
}

// The two Without filters keep the queries apart, since both reach Transform and Animated and one
// of them writes.
void skins(Commands commands, Query<Entity, Mut<SkinOf>, Mut<Transform>, Mut<assets::Animated>, Without<Actor>> skins,
           Query<const Actor, const Transform, const assets::Animated, Without<SkinOf>> owners) {
    for (auto [e, skin, t, anim] : skins) {
        // A skin hangs under the map's root, not under its player, so it has to be removed here
        // once the owner is gone, and its place copied each frame.
        auto owner = owners.try_get(skin.read().owner);
        if (!owner) {
            commands.entity(e).despawn();
            continue;
        }
        const auto& [oa, ot, oanim] = *owner;
        const SkinOf& sk = skin.read();
        const auto look = monsters::look(sk.kind);
        const float s = sk.kind == 7 ? 0.8f : look ? look->scale : 1.0f;
        Transform want = t.read();
        want.translation = ot.translation;
        want.rotation = ot.rotation;
        want.scale = glm::vec3(s);
        t.set_if_neq(want);

        // A one-shot action started over (the owner swings again) restarts the skin's too.
        const bool restarted = !oanim.looping && oanim.action == sk.last_action && oanim.frame < sk.last_frame;
        // Stored only after the restart test, which needs the previous frame: the same one-shot
        // action going from frame 5.2 to 0.4 is a new swing.
        if (sk.last_action != oanim.action || sk.last_frame != oanim.frame) {
            skin->last_action = oanim.action;
            skin->last_frame = oanim.frame;
        }
        const SkinPlay play = skin_play(oa, oanim.action, oanim.looping, skin.read().model);
        if (!restarted && play.action == anim.read().action) continue;
        switch_to(*anim, play.action, play.speed, oanim.looping);
        // switch_to keeps the frame when the action is already playing, so a repeated swing has to
        // be rewound by hand.
        if (restarted) anim->frame = 0;
        log::info("actors: ringed player {} as monster {} plays {} for action {}", oa.id, sk.kind, play.action,
                  oanim.action);
    }
}

}  // namespace actors

namespace actors {

// A tag is an entity of its own, tied to its actor only by the anchor. One whose anchor is no
// entity, or an entity without an Actor, goes too, so a new actor's record must be in place before
// this runs.
void drop_tags(Commands commands, Query<Entity, const hud::WorldText, With<NameTag>> tags,
               Query<Entity, With<Actor>> actors) {
    for (auto [e, w] : tags) {
        const auto* anchor = std::get_if<hud::WorldText::Entity>(&w.anchor);
        if (!anchor || !actors.contains(anchor->entity)) commands.entity(e).despawn();
    }
}

}  // namespace actors
