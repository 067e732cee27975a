// Small looks of the effect chain: the staged spike actions (marks_spikes.cpp), the twinkle of drops
// and the motes of gilded characters (marks_twinkle.cpp), the click-to-move ground marker
// (marks_move_target.cpp), the game-master mark over the head and the lights of glowing cloth
// (marks_gm.cpp). Registered by the effect plug-in; everything but the marks and the marker's
// model lives in the effect scene.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "assets/animated.hpp"
#include "assets/loader.hpp"
#include "cloth/cloth.hpp"
#include "drops/drops.hpp"
#include "effects/engine/fx.hpp"
#include "effects/engine/fxs.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/render/transform.hpp"
#include "gold_look/gold_look.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/party/party.hpp"
#include "vocab/player/player.hpp"

namespace effects {

// [SECTION] Spike marks

// The actions that stage the spike look; 152 only for class 5.
inline constexpr std::uint64_t SPIKE_ACTIONS[] = {85, 95};
inline constexpr std::uint64_t SPIKE_ACTION_CLASS5 = 152;
inline constexpr std::size_t SPIKE_BONE = 33;

using SpikeBodies = engine::ecs::Query<engine::ecs::Entity, const engine::render::Transform, const assets::Animated,
                                       engine::ecs::Opt<const player::Player>, engine::ecs::Opt<const actors::Actor>>;

// Whether a body in `action` stages spikes: 85 and 95 for anyone, 152 for a character of class 5
// (the hero's class, or a player-shaped actor's; a monster has none).
bool spike_caster(std::size_t action, const player::Player* hero, const actors::Actor* actor);
// The caster's facing in the ground plane: its rotation applied to (0, -1, 0), flattened and
// normalised; (0, -1) when that has no length.
glm::vec3 spike_facing(const glm::quat& rotation);

struct SpikeLocals {
    std::vector<std::pair<engine::ecs::Entity, glm::vec3>> party;  // this run's members in view
};

// Update, in the effect chain after the arrow looks.
void spike_marks(engine::ecs::Res<Clock> clock, Fxs fxs, SpikeBodies bodies,
                 std::optional<engine::ecs::Res<party::Party>> party, engine::ecs::ResMut<Roll> roll,
                 engine::ecs::Local<SpikeLocals> locals);

// [SECTION] Drop twinkle and gold motes

// Whether a drop twinkles on the tick stamped `stamp`: every 48 ticks, shifted by 7 per id.
constexpr bool twinkles(std::uint32_t stamp, std::uint16_t id) {
    return (stamp + 7u * std::uint32_t(id)) % 48u == 0;
}

using LyingDrops = engine::ecs::Query<const drops::Drop>;
using GildedBodies = engine::ecs::Query<engine::ecs::Entity, const gold_look::Gilded,
                                        engine::ecs::Or<engine::ecs::With<player::Player>, engine::ecs::With<actors::Actor>>>;

// Update, in the looks chain after the Rivida looks.
void drop_shine(engine::ecs::Res<Clock> clock, Fxs fxs, LyingDrops drops, engine::ecs::ResMut<Roll> roll,
                engine::ecs::Local<bool> announced);
// Update, on its own while playing: after the clock, before the particle ticks.
void gold_motes(engine::ecs::Res<Clock> clock, engine::ecs::ResMut<Scene> scene, GildedBodies gilded,
                engine::ecs::ResMut<Roll> roll);

// [SECTION] Click-to-move ground marker

// The marker's colour (its model's ground light and its pin).
inline constexpr glm::vec3 MARKER_LIGHT{1.0f, 0.7f, 0.3f};

// Whether the goal tile gets a marker: on the map and walkable (attribute 0 or 1).
bool marker_tile(const vorn::Terrain& terrain, player::Tile tile);

using Hero = engine::ecs::Single<const engine::render::Transform, engine::ecs::With<player::Player>>;
using MarkerParts = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<MarkerPart>>;

// Update, in the effect chain after the developer's casts and before the cast ticks.
void move_target(Fxs fxs, std::optional<engine::ecs::Res<player::MoveMarker>> marker, Hero hero, MarkerParts parts,
                 engine::ecs::ResMut<Roll> roll, engine::ecs::Local<std::optional<player::Tile>> last);

// [SECTION] Game-master marks

inline constexpr std::uint8_t GM_BUFF = 28;
inline constexpr std::string_view GM_MARK_MODEL = "Skill/vornsign.bmd";
inline constexpr glm::vec3 GM_MARK_REST{0, 0, 200};    // above an owner without a head bone
inline constexpr std::size_t GM_MARK_BONE = 20;
inline constexpr glm::vec3 GM_MARK_OFFSET{70, -5, 0};  // in the head bone's space

// Component of a mark entity (a child of its owner).
struct GmMark {
    engine::ecs::Entity owner;
};

// The buff id of a mark's possible owner: 512 for the hero, the server id of a player-shaped
// actor; none for a monster or NPC and for anything else.
std::optional<std::uint16_t> gm_id(const player::Player* hero, const actors::Actor* actor);

using GmOwners = engine::ecs::Query<engine::ecs::Entity, const assets::Animated, engine::ecs::Opt<const player::Player>,
                                    engine::ecs::Opt<const actors::Actor>, engine::ecs::Opt<const assets::Fade>,
                                    engine::ecs::Without<GmMark>>;
using GmMarks = engine::ecs::Query<engine::ecs::Entity, const GmMark, engine::ecs::Mut<engine::render::Transform>,
                                   engine::ecs::Mut<engine::render::Visibility>>;

struct GmLocals {
    std::unordered_set<engine::ecs::Entity> seen;  // scratch: owners with a mark this run
    std::vector<glm::mat4> pose;
};

// Update, in the looks chain after the tower looks.
void gm_marks(engine::ecs::Commands commands, assets::Loader loader, engine::ecs::Res<Buffs> buffs, GmOwners owners,
              GmMarks marks, engine::ecs::Local<GmLocals> locals);

// [SECTION] Cloth lights

using Cloths = engine::ecs::Query<const cloth::Cloth>;

// The sprite of one cloth light for one tick.
Particle cloth_light(const cloth::LightPoint& l);
// Update, in the looks chain after the +15 looks.
void cloth_lights(engine::ecs::Res<Clock> clock, engine::ecs::ResMut<Scene> scene, Cloths cloths);

}  // namespace effects
