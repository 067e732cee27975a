// The held-weapon looks drawn by code rather than from tip tables: the lights of bows and
// crossbows and the sparks that three swords throw while their bearer runs (weapon_lights_bows.cpp),
// the composed lights of the five Voveved weapons (weapon_lights_voveved.cpp); the anchors that let
// monsters' weapons show the same looks (weapon_lights_monsters.cpp); and the infinity arrow's gold
// quiver (weapon_lights_quiver.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "assets/animated.hpp"
#include "assets/loader.hpp"
#include "effects/engine/scene.hpp"
#include "effects/looks/looks.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/player/player.hpp"

namespace effects {

// [SECTION] Bow, crossbow and Voveved lights

// One held weapon in one tick, as its code-drawn looks read it. Every sprite they write is a
// free one-tick sprite at a world point; the held-weapon pass binds the still ones afterwards.
struct WeaponTick {
    Scene& scene;
    Roll& roll;
    const Held& held;
    glm::mat4 world{1.0f};            // the held model's space to the world (bearer, bone, placement)
    glm::quat facing{1, 0, 0, 0};     // the bearer's rotation
    float fade = 1;
    float fl = 1;                     // the weapon's flicker of this tick
    float t_ms = 0;

    // The world point of `v` in the space of held bone `n`; none when the weapon lacks it.
    std::optional<glm::vec3> at_bone(std::size_t n, glm::vec3 v = glm::vec3(0.0f)) const;
    glm::vec3 at(glm::vec3 p) const { return glm::vec3(world * glm::vec4(p, 1.0f)); }
    void put(std::string_view texture, glm::vec3 where, float size, glm::vec3 colour, float angle = 0);
    // The same at held bone `n` + `v`, skipped when the bone is missing.
    void put_at(std::size_t n, glm::vec3 v, std::string_view texture, float size, glm::vec3 colour, float angle = 0);
};

// The lights of a bow or crossbow (group 4); true when its kind is one that logs its lights.
bool bow_lights(WeaponTick& w);
// The sparks a running blade (0, 21), (0, 25) or (0, 31) throws while `action` is the run;
// true when it threw them this tick.
bool running_sparks(WeaponTick& w, std::size_t action);
inline constexpr std::size_t RUN_ACTION = 144;

// The lights of (0, 24), (0, 25), (2, 15), (4, 22) and (5, 13); false for any other kind.
bool voveved_lights(WeaponTick& w, Drop& drop);
bool is_voveved(std::uint8_t group, std::uint16_t index);

// [SECTION] Weapon anchors of monsters

// Whether a held weapon kind has a look of its own, so a monster holding it gets an anchor.
bool has_weapon_look(std::uint8_t group, std::uint16_t index);

struct MonsterHeldLocals {
    std::unordered_set<std::uint16_t> logged;  // monster numbers
};

using FreshActors = engine::ecs::Query<engine::ecs::Entity, const actors::Actor, engine::ecs::Opt<const engine::ecs::Children>,
                                       engine::ecs::Added<assets::Animated>>;
using HeldAnchors = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<Held>>;

// Update, in the looks chain right before the held-weapon looks: anchors for the weapons of
// monsters whose model was just set up.
void monster_held(engine::ecs::Commands commands, assets::Loader loader, FreshActors fresh, HeldAnchors anchors,
                  engine::ecs::Local<MonsterHeldLocals> locals);

// [SECTION] Gold quiver

namespace gold_quiver_tint {
inline constexpr std::uint8_t INFINITY_ARROW = 6;  // the buff
inline constexpr assets::MeshTint GOLD{0, {1.0f, 0.8f, 0.2f}};
}  // namespace gold_quiver_tint

// Whether a model part shows a quiver (item 4/7 or 4/15).
bool is_quiver(const assets::Part& part);
// Gilds or clears every quiver part of a model when one of them does not match `lit`; true
// when it wrote.
bool set_quiver(assets::Animated& animated, bool lit);

using Quivers = engine::ecs::Query<engine::ecs::Mut<assets::Animated>, engine::ecs::Opt<const actors::Actor>,
                                   engine::ecs::Or<engine::ecs::With<player::Player>, engine::ecs::With<actors::Actor>>>;

// Update, on its own after the buff reader, while playing: every frame.
void gold_quiver(engine::ecs::Res<Buffs> buffs, Quivers characters);

}  // namespace effects
