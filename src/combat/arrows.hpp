// Bows and crossbows: the model and flight numbers of a shooter's arrow (its weapon's row),
// spawning a flying arrow (fly) and a Triple Shot volley (volley), the release of nocks at the
// shooter's release frame (release), the flight that ends arrows on bodies, at their range or
// where the server confirmed a hit (arrows), and the hero's ammunition (ammo, check_arrow).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "assets/animated.hpp"
#include "assets/loader.hpp"
#include "combat/arrow.hpp"
#include "combat/combat.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"

namespace chat {
struct ChatLog;
}
namespace net {
class Net;
}

namespace combat {

// [SECTION] Tables

// The arrow a weapon shoots: its model and the two parameters of the arrow looks.
struct ArrowLook {
    bool crossbow;                     // which table: crossbows (else bows)
    std::uint16_t index;               // the weapon's item index in group 4
    std::string_view model;
    std::optional<std::uint8_t> option;
    bool flag;
};
inline constexpr std::array<ArrowLook, 16> ARROW_LOOKS{{
    {true, 8, "Skill/ArrowSteel01.bmd", std::nullopt, false},
    {true, 9, "Skill/ArrowSteel01.bmd", std::nullopt, false},
    {true, 10, "Skill/ArrowSaw01.bmd", std::nullopt, false},
    {true, 11, "Skill/ArrowLaser01.bmd", 0, false},
    {true, 12, "Skill/ArrowThunder01.bmd", 0, false},
    {true, 13, "Skill/ArrowWing01.bmd", 0, false},
    {true, 14, "Skill/ArrowBomb01.bmd", 0, false},
    {true, 16, "Skill/ArrowDouble01.bmd", 254, false},
    {true, 18, "Skill/kcross.bmd", 254, false},
    {true, 19, "Skill/Carow.bmd", 254, false},
    {false, 2, "Skill/ArrowV01.bmd", 0, false},
    {false, 6, "Skill/ArrowNature01.bmd", 254, false},
    {false, 17, "Skill/ArrowHoly", std::nullopt, false},
    {false, 20, "Skill/LaceArrow.bmd", 1, false},
    {false, 21, "Skill/Arrow_Spark.bmd", std::nullopt, false},
    {false, 22, "Skill/CW_Bow_Skill.bmd", 0, false},
}};
static_assert(ARROW_LOOKS.size() == 16, "ten crossbow and six bow rows");
// Every other weapon's arrow.
inline constexpr ArrowLook PLAIN_ARROW{false, 0, "Skill/Arrow01.bmd", 1, true};

// How a model flies: its start point ahead (`ahead` along the direction, `side` across it to
// the right) and above the shooter, speed, range and gravity. The last row is every other model.
struct FlightRow {
    std::string_view model;  // empty: every other model
    float ahead, side, up;
    float speed;             // units a tick
    float range;             // ticks
    bool falls;
};
inline constexpr std::array<FlightRow, 7> FLIGHTS{{
    {"Skill/Carow.bmd", 0, 0, 130, 70, 30, false},
    {"Skill/kcross.bmd", 0, 0, 130, 70, 30, false},
    {"Skill/ArrowDouble01.bmd", 0, 0, 130, 70, 30, false},
    {"Skill/ArrowHoly", 100, 10, 145, 60, 30, false},
    {"Skill/ArrowWing01.bmd", 60, 10, 135, 50, 30, false},
    {"Skill/ArrowBomb01.bmd", 60, 10, 135, 30, 40, true},
    {"", 60, 10, 135, 70, 30, false},
}};
static_assert(FLIGHTS.size() == 7, "six named models and every other one");

// The bow attack actions: a shot started in one of them is cut off when the shooter leaves them.
inline constexpr std::array<std::uint64_t, 8> BOW_ACTIONS{50, 51, 52, 53, 58, 59, 98, 101};

// The arrow of a look block: right hand, then left hand against the crossbows, then both
// against the bows; a slot counts only when it holds group 4.
const ArrowLook& arrow_look(const net::WornSet& look);
const FlightRow& flight_of(std::string_view model);
// The start point of an arrow of `model` from a shooter at `at` along the unit direction `d`.
glm::vec3 start_point(const FlightRow& f, glm::vec3 at, glm::vec2 d);
// The rotation that turns (0, -1, 0) onto (d, 0).
glm::quat arrow_turn(glm::vec2 d);
// A unit ground direction; (0, -1) when `d` has none.
glm::vec2 unit_or_south(glm::vec2 d);

// [SECTION] Spawning

// Spawns one arrow (under the map root) for a shooter wearing `look` at `at`, flying along
// `dir` from the shot time `shot_at`; returns its entity. The arrow looks give it its model.
engine::ecs::Entity fly(engine::ecs::Commands& commands, const world::Map& map, const net::WornSet& look, glm::vec3 at,
                        engine::ecs::Entity shooter, std::optional<engine::ecs::Entity> target, ArrowKind kind,
                        glm::vec2 dir, float shot_at);

// volley and volley_angles: combat.hpp.

// [SECTION] Ammunition

struct Ammo {
    std::uint8_t slot;   // the hand slot the ammunition goes in
    std::uint8_t group;
    std::uint16_t index;
    bool operator==(const Ammo&) const = default;
};
// The ammunition the equipped ranged weapon uses: arrows in the right hand for a bow in the
// left, bolts in the left hand for a crossbow in the right; none otherwise.
std::optional<Ammo> ammo(const inventory::Inventory& inv);
// Whether the shot may go ahead: no ammunition needed, or some in hand. Otherwise it reloads
// from the bag (at most once a second) or says there are no arrows (at most every 5 s).
bool check_arrow(inventory::Inventory& inv, net::Net* line, chat::ChatLog* chat, Quiver& quiver, float now);

// [SECTION] Flight

// One thing an arrow can end on, built each frame from the actors in view and the hero.
struct Body {
    glm::vec2 at{0.0f};
    engine::ecs::Entity entity;
    std::uint16_t id = 0;
    bool monster = false;      // the monster flag
    bool player_look = false;
    bool dead = false;
    bool in_view = true;       // an actor in view (the hero is not)
};

// What one frame of one arrow decided.
struct Step {
    std::optional<engine::ecs::Entity> ended_on;  // the body it ends on
    bool ends = false;
    bool waits = false;  // held at a body for the server's answer: no move, no ageing
};

// The meeting of one arrow at `point` this frame (`now`, seconds since start); for our shots it
// takes the confirming hit out of `landed` and may set or clear `waiting` and grow `passed`.
Step meet(Arrow& arrow, glm::vec3 point, std::span<const Body> bodies, Landed& landed, float now);
// Moves an arrow by `ticks`: ground flight, and the fall and bounce of the falling models.
glm::vec3 moved(Arrow& arrow, glm::vec3 from, float ticks, const world::Map* map);
// The log's reason for an ending: "at its range", "on its target 7", ...
std::string end_reason(const Arrow& arrow, std::optional<engine::ecs::Entity> on, std::span<const Body> bodies);

// [SECTION] Systems

struct ReleaseIn {
    std::optional<engine::ecs::Res<engine::time::Time<>>> time;
    std::optional<engine::ecs::Res<world::Map>> map;
    engine::ecs::Query<const engine::render::Transform, engine::ecs::Opt<const assets::Animated>> shooters;
    engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<player::Player>> hero;
    static ReleaseIn from_params(std::optional<engine::ecs::Res<engine::time::Time<>>> time,
                                 std::optional<engine::ecs::Res<world::Map>> map,
                                 engine::ecs::Query<const engine::render::Transform, engine::ecs::Opt<const assets::Animated>> shooters,
                                 engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<player::Player>> hero) {
        return {time, map, shooters, hero};
    }
};
// Update: waits for each nock's release frame and looses its arrow.
void release(engine::ecs::Commands commands, ReleaseIn in, engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<Nock>> nocks,
             engine::ecs::MessageWriter<audio::SfxAt> sfx);

using Flying = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<Arrow>, engine::ecs::Mut<engine::render::Transform>,
                                  engine::ecs::Opt<const Lead>>;
using BodyActors = engine::ecs::Query<engine::ecs::Entity, const actors::Actor, const engine::render::Transform>;
using BodyHero = engine::ecs::Query<engine::ecs::Entity, const player::Player, const engine::render::Transform>;
// Update, after release: moves every arrow and ends it.
void arrows(engine::ecs::Commands commands, std::optional<engine::ecs::Res<engine::time::Time<>>> time,
            std::optional<engine::ecs::Res<world::Map>> map, Flying flying, BodyActors actors, BodyHero hero,
            engine::ecs::ResMut<Landed> landed, engine::ecs::MessageWriter<effects::Bomb> bombs);

}  // namespace combat
