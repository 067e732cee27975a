// Who the hero may attack (combat::attackable) and the Arena's free ground (combat::arena_free,
// the eleven hunting pens), with the terms every fighting rule shares: creatures, the hero's
// double, other players, Zeruz Ozedar and safe tiles. Pure functions over the actor record,
// the PK knowledge and the map; free_arena is the system that logs the Arena ground.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "combat/pk.hpp"
#include "engine/ecs/ecs.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/world.hpp"

namespace combat {

// [SECTION] Terms

// The name an actor carries: a player's own, or the name the server gave a creature (C2 1F,
// kept as its owner); none for plain monsters, NPCs and a player shape without a name.
std::optional<std::string_view> name_of(const actors::Actor& a);
// A creature: a named actor of monster number 700 or 701.
bool creature(const actors::Actor& a);
// The hero's double: a named actor, no creature, bearing the hero's name (his own summon).
bool hero_double(const actors::Actor& a, const PkStates& pk);
// Another player: a named actor that is neither a creature nor the hero's double.
bool other_player(const actors::Actor& a, const PkStates& pk);
// Zeruz Ozedar: maps 18 to 23 and 53.
bool zeruz_ozedar(std::uint16_t map);
// A safe tile: inside the 256 x 256 grid and the map's attribute array, bit 0 set.
bool safe_tile(const world::Map& map, std::int64_t x, std::int64_t y);
inline bool safe_tile(const world::Map& map, player::Tile t) { return safe_tile(map, t.x, t.y); }

// [SECTION] The Arena

// One hunting pen of the Arena (map 6), inclusive on all sides.
struct Pen {
    std::int32_t x0, x1, y0, y1;
};
inline constexpr std::array<Pen, 11> PENS{{
    {6, 15, 34, 43},
    {6, 15, 52, 61},
    {6, 15, 70, 79},
    {6, 16, 87, 98},
    {25, 34, 34, 43},
    {25, 34, 52, 61},
    {25, 35, 70, 79},
    {25, 34, 87, 98},
    {42, 52, 34, 44},
    {42, 52, 52, 62},
    {42, 52, 69, 98},
}};
static_assert(PENS.size() == 11, "the Arena has eleven pens");

bool in_pen(std::int64_t x, std::int64_t y);
// A fight between the hero's tile and the target's counts as free player-versus-player: on
// map 6, the target off safe ground, neither tile in a pen.
bool arena_free(std::uint16_t map, std::int64_t hero_x, std::int64_t hero_y, std::int64_t target_x,
                std::int64_t target_y, bool target_safe);

// [SECTION] The attack rule

// Whether the hero, standing on `hero`, may attack `a` now; `ctrl`: either Control key held.
bool attackable(const actors::Actor& a, bool ctrl, const PkStates& pk, const world::Map& map, player::Tile hero);

// [SECTION] The Arena log

// What the hero's tile on the Arena is, as free_arena logs it; none off map 6.
std::optional<std::string_view> arena_ground(const world::Map& map, player::Tile hero);

// Update, while a map exists: logs when the hero's Arena ground changes, and when he leaves it.
void free_arena(engine::ecs::MessageReader<world::MapSwitched> switched, engine::ecs::Res<world::Map> map,
                engine::ecs::Query<const player::Player> hero, engine::ecs::Local<std::optional<std::string>> last);

}  // namespace combat
