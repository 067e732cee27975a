// Casting a skill: the action a caster plays for a skill, the sound of a cast, the reach and
// landing rules, and the system that turns the hero's aim into a skill request (skills::cast).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "net/event.hpp"
#include "vocab/player/path.hpp"
#include "vocab/effects/effects.hpp"

namespace skills {

// A row of the casting table: the action, the rate whose 25-fold stands in for its frames per
// second when player::action_speed gives none, and the action whose speed adds to that.
enum class CastBonus { None, Swing, Cast };  // +39 or +146 of the written table
struct CastRow {
    std::uint64_t action;
    float rate;
    CastBonus bonus = CastBonus::None;
};

// The row a caster of `class_` wearing `look` casts `skill` by on `map` (one draw of `roll`
// for the skills that pick between two actions).
CastRow cast_row(std::uint16_t skill, std::uint32_t class_, const net::WornSet& look, bool mount_off, std::uint16_t map,
                 effects::Roll& roll);

// The action a caster of `class_` wearing `look` plays for `skill`, and its frames per second.
// `mount_off`: the mount does not count (the caster stands on a safe tile). Skills that pick
// between two actions draw once from `roll`.
std::pair<std::uint64_t, float> action_on(std::uint16_t skill, std::uint32_t class_, const net::WornSet& look,
                                          bool mount_off, std::uint16_t attack_speed, std::uint16_t magic_speed,
                                          std::uint16_t map, effects::Roll& roll);

// The sound file of a skill's cast.
std::string_view sound(std::uint16_t skill);

// The reach of a skill in tiles from its book range: 3 for skill 10, 4 for 14, skill 9 at most
// 4 unless `wide` (content switch 13).
float reach_tiles(std::uint16_t skill, std::uint32_t range, bool wide);
float reach_tiles(std::uint16_t skill, std::uint32_t range);

// Of the eight tiles around `target` that `ok` accepts, the nearest to `hero` (the first in
// the fixed order on ties); none when none is accepted.
std::optional<player::Tile> landing_near(player::Tile target, player::Tile hero,
                                         const std::function<bool(player::Tile)>& ok);

// The eight neighbour offsets in the order landings and ally tiles are tried.
inline constexpr int AROUND[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};

// The direction byte of a ground angle in degrees: round(angle / 360 x 255), 255 sent as 0.
std::uint8_t direction_byte(float degrees);

}  // namespace skills
