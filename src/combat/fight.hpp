// The fight loop: walking the hero into reach of his target and attacking it under the pacing
// (fight), walking up to an NPC to talk and the Wolf Altar click (approach), and the watch that
// ends an attack animation that stopped advancing (unstick); with the swing sound and the
// direction code of an attack request.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "assets/animated.hpp"
#include "combat/arrow.hpp"
#include "combat/combat.hpp"
#include "combat/pacing.hpp"
#include "combat/pk.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/input.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/voveved/voveved.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"

namespace combat {

// [SECTION] Pieces

// swing_sound: combat.hpp.
// The direction code (0 to 7) of an attack toward a target dx, dy tiles away; 0 on the spot.
std::uint8_t direction_code(std::int32_t dx, std::int32_t dy);
// The hero's reach in tiles: 8 or 6 with a ranged weapon (player::reach), else 1.8.
float fight_reach(const net::WornSet& look);
// Whether the hero's model stands within 1 unit of its tile's centre.
bool on_tile_centre(glm::vec3 at, player::Tile tile);
// Starts `action` at frame 0 with `speed`, loop off, the current action and frame kept as the
// previous ones (also when it is the same action: every swing plays from the start).
void start_action(assets::Animated& anim, std::uint64_t action, float speed);

// [SECTION] Systems

using HeroQuery = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<player::Player>, const engine::render::Transform,
                                     engine::ecs::Opt<engine::ecs::Mut<assets::Animated>>>;
using ActorQuery = engine::ecs::Query<const actors::Actor>;

// What the fight loop reads of the frame.
struct FightSense {
    std::optional<engine::ecs::Res<engine::time::Time<>>> time;
    std::optional<engine::ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>>> keys;
    std::optional<engine::ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>>> buttons;
    std::optional<engine::ecs::Res<actors::Actors>> ids;
    std::optional<engine::ecs::Res<hud::Stats>> stats;
    std::optional<engine::ecs::Res<menu::Menu>> menu;
    engine::ecs::Res<PkStates> pk;
    static FightSense from_params(std::optional<engine::ecs::Res<engine::time::Time<>>> time,
                                  std::optional<engine::ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>>> keys,
                                  std::optional<engine::ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>>> buttons,
                                  std::optional<engine::ecs::Res<actors::Actors>> ids,
                                  std::optional<engine::ecs::Res<hud::Stats>> stats,
                                  std::optional<engine::ecs::Res<menu::Menu>> menu, engine::ecs::Res<PkStates> pk) {
        return {time, keys, buttons, ids, stats, menu, pk};
    }
    float now() const { return engine::time::now_of(time); }
    bool ctrl() const;
    bool left_held() const;
    bool keeps_target() const;  // the automatic-attack option, or the left button held
};

// What the fight loop writes besides the hero.
struct FightState {
    engine::ecs::ResMut<Tokens> tokens;
    engine::ecs::ResMut<Stuck> stuck;
    engine::ecs::ResMut<Quiver> quiver;
    engine::ecs::ResMut<effects::Roll> roll;
    std::optional<engine::ecs::ResMut<inventory::Inventory>> inventory;
    std::optional<engine::ecs::Res<online::Server>> server;
    std::optional<engine::ecs::ResMut<chat::ChatLog>> chat;
    static FightState from_params(engine::ecs::ResMut<Tokens> tokens, engine::ecs::ResMut<Stuck> stuck,
                                  engine::ecs::ResMut<Quiver> quiver, engine::ecs::ResMut<effects::Roll> roll,
                                  std::optional<engine::ecs::ResMut<inventory::Inventory>> inventory,
                                  std::optional<engine::ecs::Res<online::Server>> server,
                                  std::optional<engine::ecs::ResMut<chat::ChatLog>> chat) {
        return {tokens, stuck, quiver, roll, inventory, server, chat};
    }
    net::Net* line() const;
};

// Update, after click-to-move and before the hero's control.
void fight(engine::ecs::Commands commands, FightSense sense, FightState state, engine::ecs::Res<world::Map> map,
           HeroQuery hero, ActorQuery actors, engine::ecs::MessageWriter<audio::SfxAt> sfx);

struct ApproachIn {
    std::optional<engine::ecs::Res<actors::Actors>> ids;
    std::optional<engine::ecs::Res<voveved::Voveved>> voveved;
    std::optional<engine::ecs::Res<hud::Stats>> stats;
    std::optional<engine::ecs::Res<online::Server>> server;
    std::optional<engine::ecs::ResMut<chat::ChatLog>> chat;
    static ApproachIn from_params(std::optional<engine::ecs::Res<actors::Actors>> ids,
                                  std::optional<engine::ecs::Res<voveved::Voveved>> voveved,
                                  std::optional<engine::ecs::Res<hud::Stats>> stats,
                                  std::optional<engine::ecs::Res<online::Server>> server,
                                  std::optional<engine::ecs::ResMut<chat::ChatLog>> chat) {
        return {ids, voveved, stats, server, chat};
    }
};
// Update, beside fight: the walk to a talk target and the talk request at its end.
void approach(ApproachIn in, engine::ecs::Res<world::Map> map, engine::ecs::ResMut<windows::Open> open, HeroQuery hero,
              ActorQuery actors, engine::ecs::MessageWriter<voveved::AltarClick> altars);

// The stuck action watch's memory.
struct Watch {
    std::uint64_t action = 0;
    float started = 0;     // when the watch began
    float frame = 0;       // the frame when last seen
    float advanced = 0;    // when the frame last moved on
};
struct UnstickState {
    std::optional<std::optional<float>> fake;  // VORN_STUCK_FAKE, read once
    bool froze = false;
    std::optional<Watch> watch;
};
// The watch's verdict for this frame: why the action is stuck, or none (the watch updated).
std::optional<std::string_view> stuck_reason(UnstickState& s, const assets::Animated& anim, float now);
// Update, before click-to-move, while a map exists.
void unstick(std::optional<engine::ecs::Res<engine::time::Time<>>> time, HeroQuery hero,
             engine::ecs::Local<UnstickState> state);

}  // namespace combat
