// The local hero as other modules see it: its record (player::Player), the orbit camera's
// component, the pointer state kept between frames, the transformed body, and the pure helpers
// around them (paths from the hero's tile, camera placement). Path finding is in path.hpp,
// stances in stance.hpp; the hero's plug-in and systems live in player/.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <variant>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/transform.hpp"
#include "net/event.hpp"
#include "vocab/player/path.hpp"
#include "vocab/world/map.hpp"

namespace player {

// Message: the hero is to play a gesture and tell the server (the chat's gesture words). The
// hero's plug-in plays it.
struct Gesture {
    std::uint64_t action = 0;  // the hero's animation action
    std::uint8_t code = 0;     // the action byte sent
    friend constexpr bool operator==(const Gesture&, const Gesture&) = default;
};

// Component of the local hero (one per game). Its action lives in assets::Animated.
struct Player {
    std::optional<std::uint64_t> pose;              // held pose action; cleared on moving or placing
    std::deque<Tile> path;                          // tiles still to walk, next first
    std::deque<std::uint16_t> sword_moves;          // sword-skill moves the server still owes
    std::optional<std::pair<std::uint16_t, Tile>> pick;  // ground drop to pick up
    float idle_for = 0;                             // seconds the pointer kept one direction
    std::optional<std::uint8_t> idle_dir;           // the pointer's 8-way direction while standing
    std::unordered_set<Tile, TileHash> refused;     // tiles the server refused; paths avoid them
    Tile tile{138, 124};                            // where the client believes the hero stands
    std::optional<Tile> goal;                       // last ground walk goal
    std::optional<std::pair<Tile, Tile>> last_step; // the last step sent, not yet answered
    std::optional<glm::vec2> face;                  // ground offset to turn to once standing
    std::optional<world::Operate> operate;          // operable place walked to
    std::optional<std::uint16_t> attack;            // actor attacked
    std::optional<std::uint16_t> talk;              // NPC walked to for talking
    std::uint32_t class_ = 2;                       // body number of the class (1 to 5)
    std::uint32_t swings = 0;                       // plain attacks made; picks among attack variants
    float moving_for = 0;
    float echo_wait = 0;
    float refused_for = 0;
    float push = 0;
    float glide = 0;
    float sword_wait = 0;
    float cooldown = 0;
    float cast_lock = 0;                            // seconds before the hero may cast again (the skills count it down)
    float hold = 0;                                 // seconds the hero's control starts nothing (counted down by it)
    float click_lock = 0;                           // seconds during which clicks to move are ignored (counted down)
    net::WornSet look{};                            // right hand, left hand, helm, armor, pants, gloves, boots, wings, pet
    bool dead = false;
    bool safe = true;
    bool helper_drives = false;                     // the hunting helper moves the hero
    std::uint8_t class_step = 1;
    std::uint8_t unechoed = 0;

    // Paths from the hero's tile: ground clicks and operable places; fighting, picking up and
    // the helper (which also keeps off gates and, from outside, off safe tiles); following
    // another player (off every gate but the start).
    std::deque<Tile> path_any(const world::Map& map, std::int32_t goal_x, std::int32_t goal_y) const;
    std::deque<Tile> path_to(const world::Map& map, std::int32_t goal_x, std::int32_t goal_y) const;
    std::deque<Tile> path_off_gates(const world::Map& map, std::int32_t goal_x, std::int32_t goal_y) const;

    // Forgets where the hero was going and why: the path, the ground goal and every target.
    void stop_errands();
};

// Component of the main 3D camera that orbits the hero.
struct OrbitCam {
    float yaw = -0.78539819f;  // radians, about the vertical axis
    float distance = 1300;     // world units from the hero
};

// Resource: the left button's state between frames.
struct Press {
    bool lock = false;           // the held press belongs to a target or another feature
    bool armed = false;          // the button was up once since entering the playing screen
    bool claimed = false;        // the touch controls own the pointer
    bool wings_refused = false;  // the last ground goal lies in a wings zone the hero cannot enter
    bool operator==(const Press&) const = default;
};

// A click's kind.
struct Click {
    struct Walk { Tile tile; };
    struct Attack { std::uint16_t id = 0; };
    struct Talk { std::uint16_t id = 0; };
    struct Pick { std::uint16_t id = 0; Tile tile; };
    std::variant<Walk, Attack, Talk, Pick> kind;
};

// Debug form: the variant name with its payload in parentheses, "Walk((3, 4))".
std::string to_string(const Click& c);

// Resource: one click made while the hero was busy.
struct ClickQueue {
    std::optional<Click> click;
    float at = 0;  // elapsed game seconds when queued
};

// Resource: the ground marker of the last walk goal.
struct MoveMarker {
    bool shown = false;
    Tile tile;  // the clicked goal
    Tile end;   // the last tile of the path found for it
};

// Resource: the operable place under the pointer and its cursor picture.
struct HoveredOperate {
    std::optional<std::pair<world::Operate, std::string>> hovered;
};

// Component: the monster body of a transformed hero, following the hero's place and action.
struct SkinBody {
    std::string model;          // model path of the body
    std::uint16_t monster = 0;  // the monster number
};

// The camera distance: VORN_ZOOM when it holds a decimal number, else 1300.
float zoom(std::optional<std::string_view> value);

// Where the orbit camera stands for a hero at `hero` (map frame, z up): `distance` away in
// the ground plane along the yaw and distance - 150 above the feet, looking down at him.
engine::render::Transform cam_at(glm::vec3 hero, float yaw, float distance);

// The centre of tile (x, y) in world units.
inline glm::vec3 tile_centre(int x, int y, float height) {
    return {(float(x) + 0.5f) * 100.0f, (float(y) + 0.5f) * 100.0f, height};
}

// The marker goes out when the hero has no goal, another goal, or no path left.
bool marker_stays(const MoveMarker& marker, const Player& hero);

}  // namespace player
