// The fortress event's systems in chain order, for the plug-in and the module's tests, with the
// pure steps they are built on: voveved::packets (the 0xBD frames), voveved::walk_map,
// voveved::altar_ask and voveved::contract, voveved::hide_npcs and voveved::barrier,
// voveved::chaos_ask and voveved::monster_skills (the 0x69 frames and the monster-skill table).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/animated.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "ui/asks.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/effects/asks.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/voveved/voveved.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/world.hpp"

namespace voveved {

namespace ecs = engine::ecs;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::optional<ecs::Res<engine::time::Time<>>>;
using Line = std::optional<ecs::Res<online::Server>>;

inline constexpr std::uint16_t STATUE = 204;               // the Wolf Statue's monster class
inline constexpr std::uint16_t FIRST_ALTAR = 205;          // "Wolf Altar 1"; 209 is the fifth
inline constexpr std::uint8_t HIDING_BUFF = 27;            // monsters carrying it are not drawn
inline constexpr std::uint16_t CONTRACT_LEVEL = 260;       // the least level that may make a contract
inline constexpr std::string_view ALTAR_ASKER = "voveved_altar";
inline constexpr std::string_view WIN_SOUND = "Sound/w35/CW_win.wav", LOSE_SOUND = "Sound/w35/CW_lose.wav";

// [SECTION] Frames (packets.cpp)

// What one 0xBD frame asks of the rest of the client.
struct Heard {
    std::vector<std::string> sounds;
    std::vector<std::string> boxes;  // information boxes, in order
    std::vector<effects::TankerShot> shots;
};

// Applies one frame (any head code; only C1 BD frames are used) to `v` at app second `now` for a
// hero of `level`. A frame too short for its sub-code, or of an unknown sub-code, does nothing.
void read_frame(Voveved& v, std::span<const std::uint8_t> f, float now, std::uint16_t level, Heard& out);
// The letter of a rank byte: "D", "C", "B", "A", "S", else "?".
std::string_view rank_letter(std::uint8_t rank);

void packets(ecs::ResMut<Voveved> v, ecs::MessageReader<online::NetEvent> net_events,
             ecs::MessageReader<world::MapSwitched> switched, std::optional<ecs::Res<world::Map>> map, Line line, Clock clock,
             ecs::ResMut<ui::Asks> asks, std::optional<ecs::Res<hud::Stats>> stats, ecs::MessageWriter<audio::Sfx> sfx,
             ecs::MessageWriter<effects::TankerShot> shots);

// [SECTION] Walk maps (walk.cpp)

// The walk-map file of an occupation.
std::string_view walk_file(std::uint8_t occupation);
// Tiles blocked in a walk grid: an attribute of 2 or more, and every tile missing from a short grid.
std::size_t blocked(const std::vector<std::uint8_t>& attr);
// On map 34, loads the occupation's walk map from `folder` into `terrain` once per occupation
// (and again after walk_applied was cleared).
void apply_walk(Voveved& v, std::uint16_t map, vorn::Terrain& terrain, const std::filesystem::path& folder);

void walk_map(ecs::ResMut<Voveved> v, std::optional<ecs::ResMut<world::Map>> map);

// [SECTION] Altars and the chaos machine (altars.cpp)

// Whether a look block's pet slot holds a mount (group 13, index 2, 3, 4 or 37, its flag clear).
bool rides(const net::WornSet& look);

using HeroLook = ecs::Query<const player::Player>;
void altar_ask(ecs::MessageReader<AltarClick> clicks, ecs::MessageReader<ui::Answer> answers, ecs::ResMut<Voveved> v,
               ecs::ResMut<ui::Asks> asks, std::optional<ecs::ResMut<chat::ChatLog>> chat, Line line, HeroLook heroes);

using KneelHero = ecs::Query<ecs::Mut<player::Player>, const engine::render::Transform, ecs::Opt<ecs::Mut<assets::Animated>>>;
void contract(ecs::ResMut<Voveved> v, KneelHero heroes, Line line);

void chaos_ask(ecs::ResMut<Voveved> v, std::optional<ecs::Res<windows::Open>> open, Line line, ecs::Local<bool> was_open);

// [SECTION] Statue and hidden monsters (looks.cpp)

// The statue's shield look for a shield percent at app second t.
struct Barrier {
    float level = 0;
    std::array<float, 2> bands{};
};
Barrier barrier_of(std::int32_t shield, float t);

using Hideable = ecs::Query<ecs::Mut<actors::Actor>, ecs::Mut<engine::render::Visibility>>;
void hide_npcs(std::optional<ecs::Res<world::Map>> map, std::optional<ecs::Res<effects::Buffs>> buffs, Hideable actors);

using Statues = ecs::Query<const actors::Actor, ecs::Mut<assets::Animated>>;
void barrier(ecs::Res<Voveved> v, std::optional<ecs::Res<world::Map>> map, Clock clock, Statues statues, ecs::Local<bool> was_up);

// [SECTION] Monster skills (skills.cpp)

// Monster class -> its ten skill numbers.
using SkillTable = std::unordered_map<std::uint16_t, std::array<std::int32_t, 10>>;
// The table of a "Local/MonsterSkill.bmd" file's bytes.
SkillTable read_skills(std::span<const std::uint8_t> file);
// The action a class plays for a skill; none when the class has no list or the list lacks it.
std::optional<std::uint64_t> action_for(const SkillTable& table, std::uint16_t kind, std::int32_t skill);
// The whole run's table, read from the game data on first use.
const SkillTable& skill_action();

using Casters = ecs::Query<const actors::Actor, ecs::Mut<engine::render::Transform>, ecs::Opt<ecs::Mut<assets::Animated>>>;
using HeroAt = ecs::Query<const player::Player, const engine::render::Transform>;
void monster_skills(ecs::MessageReader<online::NetEvent> net_events, std::optional<ecs::Res<actors::Actors>> ids,
                    Casters casters, HeroAt heroes);

}  // namespace voveved
