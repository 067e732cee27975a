// The actors' rules other code and the tests call directly: map groups, traps, safe tiles,
// the animation switch, walking and gliding (speeds, the height over the ground, one actor's
// frame of walking, ending a walk at once), catch-up pace, action sets and the stowed look.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "vocab/actors/actor.hpp"
#include "engine/render/transform.hpp"

namespace assets {
struct Animated;
}
namespace effects {
struct Buffs;
}
namespace world {
struct Map;
}

namespace actors {

// [SECTION] Places

// Monsters that never walk: 100 to 110, 204, and 216 while the castle crown is closed.
bool trap_like(std::optional<std::uint16_t> kind, bool crown_open);

// Bit 0 of the walk attribute; off the grid or past the attribute plane is not safe.
bool safe_at(const std::vector<std::uint8_t>& attr, Tile t);

// The centre of a tile (height 0) and the ground height at a point (0 without a map).
glm::vec2 centre_of(Tile t);
float ground(const world::Map* map, float x, float y);

// Yaw in degrees of the server's 8-way direction (its low 3 bits), and a turn about the up axis.
float yaw_of(std::uint8_t dir);
glm::quat turn(float yaw_degrees);

// [SECTION] Animation

// Switches to `action` at `speed`: a new action blends from the old one and starts at frame 0;
// the speed and the loop flag are always set.
void switch_to(assets::Animated& a, std::uint64_t action, float speed, bool looping);

// [SECTION] Walking

// How high over the ground an actor stands: a monster's lift; a rider of the Vuzeroze off a
// safe tile 30 (90 on maps 8 and 10); anyone else 0.
float height_offset(const Actor& a, std::uint16_t map);


// Speed of one step under the server's step timing: a step takes whole 0.3 s ticks.
float step_speed(glm::vec2 d, float slow, float pace);

// Whether a monster walks by the server's step timing: not a summon, or 700 and 701.
bool step_timed(const Actor& a);

struct WalkEnv {
    float delta = 0;    // seconds of this frame
    float elapsed = 0;  // seconds since start
    const world::Map* map = nullptr;
    const effects::Buffs* buffs = nullptr;
};

// One frame of one actor: placement, gliding, walking its path, facing and the idle, walk or
// run action. `anim` may be absent (a figure without a model).
void walk_one(Actor& a, assets::Animated* anim, engine::render::Transform& t, const WalkEnv& env);

// Ends the actor's walk at its last waypoint: (moved, tiles off).
std::pair<bool, float> settle(Actor& a, engine::render::Transform& t, const world::Map* map, bool crown_open);

// The catch-up pace of a monster's walk (see the walk handling).
float pace_of(const Actor& a, float behind_tiles, float length, std::size_t steps);

// [SECTION] Action sets and dressing

struct ActionSet {
    Act idle, walk, run, attack, die;
    bool operator==(const ActionSet&) const = default;
};

// The action set of a monster or NPC from its number and model path.
ActionSet acts_of(std::uint16_t kind, std::string_view model);
// One action of that set by name: "sit" 7, "attack", "walk", anything else the idle action.
std::uint64_t monster_stance(std::uint16_t kind, std::string_view model, std::string_view act);

// Whether a monster fights, and so carries no name tag: below 201 all but the guards 152 to
// 158; above 259 those whose model lies in the Monster folder; never a trap or 204.
bool fights(std::uint16_t kind, std::string_view model, bool crown_open);

// Whether a player's weapons and wings are drawn stowed.
bool stowed_rule(std::uint16_t map, std::uint64_t current_action, bool safe);

// The look a player shows on a Zeruz Ozedar map: the uniform hands, no wings, no pet.
net::WornSet uniform_look(std::uint32_t class_, const net::WornSet& own);

// The model action of a gesture code (none for codes without one).
std::optional<std::uint64_t> gesture_action(std::uint8_t code, std::uint32_t class_);

void set_actions(Actor& a, const ActionSet& s);

}  // namespace actors
