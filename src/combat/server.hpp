// The server's events as the fighting reads them: answers release the held pacing, hits are
// recorded for the arrows and reset the swing watch, struck characters play their hurt
// action, the hero's death, return and respawn set and clear his dead flag (on_server); and
// the hero's name, the party's names and the player-killer levels (pk_states).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "assets/animated.hpp"
#include "combat/arrow.hpp"
#include "combat/pacing.hpp"
#include "combat/pk.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/online/online.hpp"
#include "vocab/party/party.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/world.hpp"

namespace combat {

// [SECTION] Player-killer frames

// One PK level the server reported: the player's id and level.
struct PkLevel {
    std::uint16_t id = 0;
    std::uint8_t level = 0;
    bool operator==(const PkLevel&) const = default;
};
// The PK level a whole frame carries: C1/C3 F3 08, C2 45 (its first record) or C2 12; none for
// other, short or hero (512) frames.
std::optional<PkLevel> pk_frame(std::span<const std::uint8_t> frame);

// [SECTION] Hurt actions

// An action and its speed.
struct Hurt {
    std::uint64_t action = 0;
    float speed = 0;
    bool operator==(const Hurt&) const = default;
};
// What a player shape plays when struck (the pet slot decides); none for the riders of the
// pets that take no hurt, and while the current action is 66, 67 or 72. `mount_off`: the flag
// player::attack takes (the mount does not count).
std::optional<Hurt> player_hurt(const net::WornSet& look, bool mount_off, std::uint64_t current);
// What an actor with a monster look plays when struck; none for the actions and kinds that
// take no hurt.
std::optional<Hurt> monster_hurt(const actors::Actor& a, std::uint64_t current);
// Starts `hurt` unless it plays already and has not finished: the current action and frame
// become the previous ones, loop off.
void play_hurt(assets::Animated& anim, Hurt hurt);

// [SECTION] Systems

struct ServerRes {
    engine::ecs::ResMut<Tokens> tokens;
    engine::ecs::ResMut<Stuck> stuck;
    engine::ecs::ResMut<Landed> landed;
    std::optional<engine::ecs::Res<engine::time::Time<>>> time;
    std::optional<engine::ecs::Res<world::Map>> map;
    std::optional<engine::ecs::Res<hud::Stats>> stats;
    std::optional<engine::ecs::Res<actors::Actors>> ids;
    static ServerRes from_params(engine::ecs::ResMut<Tokens> tokens, engine::ecs::ResMut<Stuck> stuck,
                                 engine::ecs::ResMut<Landed> landed,
                                 std::optional<engine::ecs::Res<engine::time::Time<>>> time,
                                 std::optional<engine::ecs::Res<world::Map>> map,
                                 std::optional<engine::ecs::Res<hud::Stats>> stats,
                                 std::optional<engine::ecs::Res<actors::Actors>> ids) {
        return {tokens, stuck, landed, time, map, stats, ids};
    }
};
using ServerHero = engine::ecs::Query<engine::ecs::Mut<player::Player>, engine::ecs::Opt<engine::ecs::Mut<assets::Animated>>>;
using ServerActors = engine::ecs::Query<const actors::Actor, engine::ecs::Opt<engine::ecs::Mut<assets::Animated>>>;

// The VORN_STALL window "a,b" (seconds since start) in which answers do not release the pacing.
std::optional<std::pair<float, float>> stall_window(std::optional<std::string_view> value);

// Update: the server's answers, hits, deaths, returns and respawns.
void on_server(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::MessageReader<world::MapSwitched> switched,
               ServerRes res, ServerHero hero, ServerActors actors,
               engine::ecs::Local<std::optional<std::optional<std::pair<float, float>>>> stall);
// Update: the hero's name, the party's names and the PK levels of the players described.
void pk_states(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::ResMut<PkStates> pk,
               std::optional<engine::ecs::Res<hud::Stats>> stats, std::optional<engine::ecs::Res<party::Party>> party);

}  // namespace combat
