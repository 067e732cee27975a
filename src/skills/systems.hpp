// The skills' systems: casting the hero's aim (cast), following the server's skill list and
// bar (track), the hero's own cast echoes (echo) and the reset on leaving the game (reset).
// The plug-in (plugin.hpp) puts them in their schedules.
#pragma once

#include <optional>
#include <string_view>

#include "assets/animated.hpp"
#include "combat/arrow.hpp"
#include "combat/pacing.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "hud/parts.hpp"
#include "inventory/track.hpp"
#include "siege_war/siege_war.hpp"
#include "skills/book.hpp"
#include "skills/skills.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/party/party.hpp"
#include "vocab/player/player.hpp"
#include "vocab/player/rtt.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/world.hpp"

namespace skills {

using HeroQuery = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<player::Player>, const engine::render::Transform,
                                     engine::ecs::Mut<assets::Animated>, engine::ecs::Without<actors::Actor>>;
using ActorQuery = engine::ecs::Query<engine::ecs::Entity, const actors::Actor, const engine::render::Transform>;

// What casting reads.
struct CastIn {
    std::optional<engine::ecs::Res<engine::time::Time<>>> time;
    std::optional<engine::ecs::Res<online::Server>> server;
    std::optional<engine::ecs::Res<hud::Stats>> stats;
    std::optional<engine::ecs::Res<actors::Actors>> ids;
    std::optional<engine::ecs::Res<party::Party>> party;
    std::optional<engine::ecs::Res<siege_war::Siege>> siege;
    std::optional<engine::ecs::Res<player::Rtt>> rtt;
    std::optional<engine::ecs::Res<menu::Menu>> menu;
    static CastIn from_params(std::optional<engine::ecs::Res<engine::time::Time<>>> time,
                              std::optional<engine::ecs::Res<online::Server>> server,
                              std::optional<engine::ecs::Res<hud::Stats>> stats,
                              std::optional<engine::ecs::Res<actors::Actors>> ids,
                              std::optional<engine::ecs::Res<party::Party>> party,
                              std::optional<engine::ecs::Res<siege_war::Siege>> siege,
                              std::optional<engine::ecs::Res<player::Rtt>> rtt,
                              std::optional<engine::ecs::Res<menu::Menu>> menu) {
        return {time, server, stats, ids, party, siege, rtt, menu};
    }
};

// What casting writes besides the hero.
struct CastOut {
    engine::ecs::ResMut<Skills> skills;
    engine::ecs::ResMut<combat::Tokens> tokens;
    engine::ecs::ResMut<effects::Roll> roll;
    std::optional<engine::ecs::ResMut<inventory::Inventory>> inventory;
    std::optional<engine::ecs::ResMut<inventory::Drinks>> drinks;
    std::optional<engine::ecs::ResMut<chat::ChatLog>> chat;
    std::optional<engine::ecs::ResMut<combat::Quiver>> quiver;
    std::optional<engine::ecs::ResMut<hud::Casting>> casting;
    static CastOut from_params(engine::ecs::ResMut<Skills> skills, engine::ecs::ResMut<combat::Tokens> tokens,
                               engine::ecs::ResMut<effects::Roll> roll,
                               std::optional<engine::ecs::ResMut<inventory::Inventory>> inventory,
                               std::optional<engine::ecs::ResMut<inventory::Drinks>> drinks,
                               std::optional<engine::ecs::ResMut<chat::ChatLog>> chat,
                               std::optional<engine::ecs::ResMut<combat::Quiver>> quiver,
                               std::optional<engine::ecs::ResMut<hud::Casting>> casting) {
        return {skills, tokens, roll, inventory, drinks, chat, quiver, casting};
    }
};

// Update, chain B, while playing: the hero's aim becomes a skill request.
void cast(engine::ecs::Commands commands, CastIn in, CastOut out, engine::ecs::Res<world::Map> map,
          engine::ecs::Res<SkillBook> book, HeroQuery hero, ActorQuery actors,
          engine::ecs::MessageWriter<audio::SfxAt> sfx);

// Update, chain B, in every state: the server's skill list, its changes and the stored bar.
void track(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::MessageReader<world::MapSwitched> switches,
           std::optional<engine::ecs::Res<world::Map>> map, engine::ecs::Res<SkillBook> book,
           engine::ecs::ResMut<Skills> skills);

// PostUpdate, while playing: the echoes of the hero's own casts and the server's pushes.
void echo(engine::ecs::MessageReader<online::NetEvent> events, std::optional<engine::ecs::Res<hud::Stats>> stats,
          std::optional<engine::ecs::Res<engine::time::Time<>>> time, engine::ecs::ResMut<Skills> skills,
          engine::ecs::ResMut<effects::Roll> roll, engine::ecs::MessageWriter<audio::SfxAt> sfx, HeroQuery hero);

// On leaving the playing screen: the skill state back to its default.
void reset(engine::ecs::ResMut<Skills> skills);

// Whether a skill of the server's list is known on map `map` (the usability rule), and the
// set of that rule it belongs to: "never", "base", "siege" or "later".
bool known_on(std::uint16_t skill, std::uint16_t map);
std::string_view skill_set(std::uint16_t skill);

}  // namespace skills
