// The attack rule, the Arena's pens and free ground, and the Arena log.
#include "combat/rules.hpp"

#include <algorithm>

#include "engine/log/log.hpp"

namespace combat {

using namespace engine::ecs;

namespace {

// Map number that switches on the free-ground rule in arena_free and the ground log; on other maps
// the pens have no effect.
constexpr std::uint16_t ARENA = 6;
constexpr std::uint8_t MURDERER_ABOVE = 5;  // a PK level above this is a murderer's

}  // namespace

// [SECTION] Terms

std::optional<std::string_view> name_of(const actors::Actor& a) {
    // A look with an empty name falls through to the owner. The view points into the actor's own
    // strings, so it must not outlive `a`.
    if (a.look && !a.name.empty()) return std::string_view(a.name);
    if (a.owner) return std::string_view(*a.owner);
    return std::nullopt;
}

bool creature(const actors::Actor& a) { return name_of(a) && (a.kind == 700 || a.kind == 701); }

bool hero_double(const actors::Actor& a, const PkStates& pk) {
    const auto name = name_of(a);
    return name && !creature(a) && *name == pk.hero;
}

bool other_player(const actors::Actor& a, const PkStates& pk) {
    return name_of(a) && !creature(a) && !hero_double(a, pk);
}

bool zeruz_ozedar(std::uint16_t map) { return worlds::is_event_map(map); }

bool safe_tile(const world::Map& map, std::int64_t x, std::int64_t y) {
    // Tested before the cast below, since a negative coordinate would wrap to a huge index. Off
    // the grid counts as not safe.
    if (x < 0 || y < 0 || x > 255 || y > 255) return false;
    // Row by row: tile (3, 2) is index 3 + 256 * 2 = 515.
    const std::size_t i = std::size_t(x) + 256 * std::size_t(y);
    return i < map.terrain.attr.size() && (map.terrain.attr[i] & 1) != 0;
}

// [SECTION] The Arena

bool in_pen(std::int64_t x, std::int64_t y) {
    return std::ranges::any_of(PENS, [&](const Pen& p) { return x >= p.x0 && x <= p.x1 && y >= p.y0 && y <= p.y1; });
}

bool arena_free(std::uint16_t map, std::int64_t hero_x, std::int64_t hero_y, std::int64_t target_x,
                std::int64_t target_y, bool target_safe) {
    // A hero at (10, 40) stands in the first pen (x 6 to 15, y 34 to 43), so nothing is free for
    // him; at (20, 40) he is between two pens. Only the target's safe tile counts here, not the
    // hero's.
    return map == ARENA && !target_safe && !in_pen(hero_x, hero_y) && !in_pen(target_x, target_y);
}

// [SECTION] The attack rule

namespace {

// Rule 1, the duel: decides when an opponent is in view and the actor is a player or player-shaped.
std::optional<bool> duel_rule(const actors::Actor& a, const PkStates& pk, std::uint16_t map) {
    const bool other = other_player(a, pk);
    // An empty result means the duel has no say and attackable goes on; a value, false included,
    // is final.
    if (zeruz_ozedar(map) || !(other || a.look) || !pk.duel_id) return std::nullopt;
    // Actors that are no other player are matched by id, other players by name. Without a known
    // duel name no other player matches.
    if (!other) return a.id == *pk.duel_id;
    return pk.duel_name && name_of(a) == std::optional<std::string_view>(*pk.duel_name);
}

bool in_party(const actors::Actor& a, const PkStates& pk) {
    const auto name = name_of(a);
    return name && std::ranges::find(pk.party, *name) != pk.party.end();
}

}  // namespace

bool attackable(const actors::Actor& a, bool ctrl, const PkStates& pk, const world::Map& map, player::Tile hero) {
    // The order of the tests is the rule: a duel's verdict beats the guild war, the party and
    // Ctrl.
    if (auto duel = duel_rule(a, pk, map.number)) return *duel;
    if (a.war_target) return true;  // the guild war's enemies and its ball
    const bool other = other_player(a, pk);
    // Stands before `free` is used, so neither Ctrl nor the Arena opens a party member.
    if (other && in_party(a, pk)) return false;
    const bool free = zeruz_ozedar(map.number) || ctrl ||
                      arena_free(map.number, hero.x, hero.y, a.tile.x, a.tile.y, safe_tile(map, a.tile));
    const auto level = pk.try_get(a.id);
    const bool murderer = level && *level > MURDERER_ABOVE;
    if (pk.players_only && a.fighter) return false;
    // An id listed in `sides` is settled here, whatever its look; unlisted ones go on.
    if (!pk.sides.empty())
        if (auto it = pk.sides.find(a.id); it != pk.sides.end()) return it->second;
    const bool monster_look = !a.look;
    if (monster_look && !other) return a.fighter && !hero_double(a, pk);
    if (!monster_look) {
        if (hero_double(a, pk)) return false;
        if (a.fighter && !other) return true;
    }
    // Another player reaching this line needs `free`: an event map, Ctrl or the Arena's open
    // ground.
    return free || (!other && murderer);
}

// [SECTION] The Arena log

std::optional<std::string_view> arena_ground(const world::Map& map, player::Tile hero) {
    if (map.number != ARENA) return std::nullopt;
    // Asked before the pens, so a safe tile inside a pen is reported as safe.
    if (safe_tile(map, hero)) return "a safe tile";
    if (in_pen(hero.x, hero.y)) return "a hunting pen (Ctrl, as elsewhere)";
    return "free ground (players are targets without Ctrl)";
}

void free_arena(MessageReader<world::MapSwitched> switched, Res<world::Map> map, Query<const player::Player> hero,
                Local<std::optional<std::string>> last) {
    // A run that hears a map switch logs nothing and keeps `last`; the next run compares the new
    // ground with it.
    if (!switched.empty()) {
        switched.clear();
        return;
    }
    const player::Player* p = hero.try_single();
    if (!p) return;
    std::optional<std::string>& said = *last;
    if (const auto ground = arena_ground(*map, p->tile)) {
        // Compares texts, so walking about on the same kind of ground stays silent.
        if (said != *ground) {
            engine::log::info("combat: the Arena at {},{}: {}", p->tile.x, p->tile.y, *ground);
            said = std::string(*ground);
        }
    } else if (said) {
        engine::log::info("combat: off the Arena (map {}), its free PvP is over", map->number);
        // Forgetting the text makes the farewell appear once and lets a return to the Arena log
        // again.
        said.reset();
    }
}

}  // namespace combat
