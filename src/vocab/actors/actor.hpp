// What other subsystems read of the actors in view (other characters, monsters, NPCs): the
// actor record, the id registry, the small components beside it and the death message. The
// actors' own systems (actors/plugin.hpp) fill them from the server's events.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/ecs/entity.hpp"
#include "net/event.hpp"
#include "net/ids.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/player/path.hpp"
#include "vocab/player/stance.hpp"

namespace actors {

// The server's key for the hero in every event; never looked up in Actors.
using net::HERO_ID;
// The most actors kept in view: far above any crowd the game sends, so a server cannot make
// the client hold tens of thousands of creatures.
inline constexpr std::size_t MAX_IN_VIEW = 1500;

using Tile = player::Tile;
using Act = player::Act;

// Component of another character, monster or NPC in view. Its action and frame live in
// assets::Animated.
struct Actor {
    std::uint16_t id = 0;                 // server object id, top bit cleared
    std::string name;
    std::optional<std::string> owner{};   // the player whose summon this is
    std::optional<std::uint16_t> kind{};  // monster number; none for players
    std::uint16_t ringed = 0;             // 1: a player drawn as a monster by a ring
    std::uint16_t ring_kind = 0;
    std::uint32_t class_ = 0;             // player class 1 to 5; 0 for monsters
    std::uint8_t step = 1;                // class promotion step
    std::optional<net::WornSet> look{};   // present: a player shape, absent: a monster shape
    std::uint16_t attack_speed = 0;
    std::uint16_t magic_speed = 0;
    Tile tile{};                                 // where the server last put it
    std::deque<Tile> path{};                     // waypoints still to walk, next first
    Act idle{}, walk{}, run{}, attack{}, die{};  // the action set
    std::optional<std::uint64_t> pose{};         // a held looping pose
    std::uint64_t twin_state = 0;
    std::uint32_t swings = 0;
    float place_offset[2] = {0, 0};
    float place_yaw = 0;                  // degrees
    std::uint32_t place_mode = 0;         // 0 on the ground, 1 hovering, 2 moving normally
    float hover_height = -60.0f;
    float lift = 0;
    float glide = 0;                      // seconds left of a glide to a corrected tile
    float pace = 1.0f;                    // walk speed multiplier
    float corpse_time = 0;
    float walk_time = 0;
    std::uint32_t tiles_walked = 0;
    bool fighter = false;
    bool dead = false;
    bool safe = false;
    bool stowed = false;
    bool player_shaped = false;
    bool mute = false;
    bool war_target = false;              // an enemy of the hero's guild war: may be attacked
    bool hidden = false;                  // not drawn on the fortress map (buff 27); only voveved sets it

    // The action and speed of one attack or cast; counts the swing. `roll` is the shared
    // effect random state, drawn from when the monster picks among twin attacks.
    std::pair<std::uint64_t, float> swing(effects::Roll& roll, std::size_t action_count);
    // The debris a dying monster scatters: 0 bones, 1 stones, 2 ice, 255 none.
    std::uint8_t breaks() const;
};

// Resource: server object id -> entity of the actor in view. An id maps to at most one
// entity, which carries an Actor of that id.
struct Actors {
    std::unordered_map<std::uint16_t, engine::ecs::Entity> by_id;
    bool full_warned = false;  // the view was full; said once until it has room again

    // Removes the listed ids; the pairs of those that were mapped, in input order. The caller
    // despawns the entities.
    std::vector<std::pair<std::uint16_t, engine::ecs::Entity>> forget(const std::vector<std::uint16_t>& ids);
    [[nodiscard]] std::optional<engine::ecs::Entity> try_get(std::uint16_t id) const {
        auto it = by_id.find(id);
        return it == by_id.end() ? std::nullopt : std::optional(it->second);
    }
};

// Component on every actor: the weapon put-away state.
struct WeaponHide {
    std::uint32_t put_away = 0;
    bool pending = false;
    bool hidden = false;
};

// Component on every actor: how high above the feet its name label floats.
struct LabelHeight {
    float height = 0;
    bool flag = false;
};

// Component of the winged flyers: legs tucked in flight and the wings' place and motion.
struct Flying {
    std::vector<std::pair<std::uint32_t, float>> legs;  // bone, angle in degrees
    std::uint32_t wing_bone = 0;
    std::uint8_t wing_kind = 0;
    float wing_offset[4] = {0, 0, 0, 0};
    float wing_scale = 1.0f;
    float height = 0;        // flight height
    float pivot = 0;         // pivot height
    float previous[2] = {0, 0};
    float blend = 0;         // movement blend
    float clock = 0;         // wing clock
    float phase = 0;
};

// Component of the ball monster.
struct Ball {
    float spin[2] = {0, 0};
    float angles[2] = {0, 0};  // degrees
    float spin_angle = 0;      // radians
    float height = 0;
    float rise = 0;            // vertical speed
    float ticks = 0;           // tick accumulator
};

// Component of the extra entity that draws a ringed player as a monster.
struct SkinOf {
    engine::ecs::Entity owner;
    std::string model;
    std::uint64_t last_action = 0;
    float last_frame = 0;
    std::uint16_t kind = 0;
};

// Markers of the name-tag UI tree.
struct NameTag {};
struct NameRow {};
struct TagName {};
struct GuildLine {
    std::uint8_t line = 0;
};
struct Badge {};

// Message: an actor fell dead.
struct Fell {
    std::uint16_t id = 0;
};

}  // namespace actors
