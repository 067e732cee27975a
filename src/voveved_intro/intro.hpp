// The fortress opening scene: its resource (voveved_intro::Intro), its script of steps
// (voveved_intro::SCRIPT, script.cpp), the made-up frames it feeds into the client's own event
// stream (voveved_intro::gone, voveved_intro::packet) and the system voveved_intro::run
// (run.cpp), which plays the script on map 34 while the event is in state 2.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

#include "assets/animated.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "ui/panes.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/asks.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/voveved/voveved.hpp"
#include "vocab/world/map.hpp"

namespace voveved_intro {

namespace ecs = engine::ecs;

// [SECTION] Script

struct Camera {
    std::uint8_t x = 0, y = 0;
    float speed = 0;  // x 25 world units a second
};
struct Summon {
    std::uint8_t x = 0, y = 0;
    std::uint16_t kind = 0;  // monster class
    bool sound = false;
};
struct Wait {
    float secs = 0;
};
struct Move {
    std::uint8_t staged = 0, x = 0, y = 0;  // the staged monster's index and its target tile
};
struct Walk {
    std::span<const Move> moves;
};
struct Act {
    std::uint8_t staged = 0;
    std::uint8_t action = 0;
    bool shot = false;  // with a ballista shot
};
struct Level {};
struct Clear {};
using Step = std::variant<Camera, Summon, Wait, Walk, Act, Level, Clear>;

inline constexpr std::size_t STEPS = 97;
extern const std::array<Step, STEPS> SCRIPT;

// Debug form of a step, "Summon(114, 238, 349, true)".
std::string debug(const Step& s);

// [SECTION] State

// One monster the scene summoned.
struct Staged {
    std::uint16_t id = 0;
    std::uint8_t x = 0, y = 0;  // its tile as the scene last sent it
    std::optional<engine::ecs::Entity> actor{};  // the actor that came of it, once in view
    bool operator==(const Staged&) const = default;
};

// Resource: the scene's progress; reset on leaving the game and whenever the scene stops.
struct Intro {
    std::vector<Staged> staged;       // in summon order
    std::optional<float> seen_at;     // app seconds when map 34 and state 2 were first met
    std::uint64_t step = 0;
    float step_time = 0;              // seconds in the current step
    glm::vec3 focus{0.0f};            // the camera's point of interest (map frame)
    float walk_time = 0;              // seconds the current walk step lasts
    bool started = false;
    bool done = false;
    std::uint8_t level = 0;           // zoom-out level, 0 to 4
    bool operator==(const Intro&) const = default;
};

inline constexpr std::uint16_t FIRST_ID = 0x7E00;
inline constexpr float START_AFTER = 5;       // seconds of state 2 before the scene starts
inline constexpr std::size_t STEPS_A_FRAME = 40;

// [SECTION] Frames

using Bytes = std::vector<std::uint8_t>;
// A monster of `kind` coming into view at (x, y) (C2 13).
Bytes summon_frame(std::uint16_t id, std::uint16_t kind, std::uint8_t x, std::uint8_t y);
// A walk from one tile to another (C1 D4).
Bytes walk_frame(std::uint16_t id, std::uint8_t fx, std::uint8_t fy, std::uint8_t tx, std::uint8_t ty);
// The objects leaving view (C1 14); at most 255 ids fit its count (the rest are left out).
Bytes gone(std::span<const std::uint16_t> ids);
// Writes the frame as the server's own: its raw event, then its typed events in order.
void packet(ecs::MessageWriter<online::NetEvent>& out, const Bytes& frame);

// The id for the next summon: FIRST_ID plus the number staged, moved on past every id that a
// real object in view or a staged monster already holds.
std::uint16_t next_id(const std::vector<Staged>& staged, const actors::Actors* in_view);
// The staged ids the vanish frame may name: never one a real object has taken since.
std::vector<std::uint16_t> own_ids(const std::vector<Staged>& staged, const actors::Actors* in_view);

// [SECTION] The system

using Heroes = ecs::Query<ecs::Mut<player::Player>, const engine::render::Transform>;
using Cams = ecs::Query<ecs::Mut<engine::render::Transform>, const player::OrbitCam, ecs::Without<player::Player>>;
using Monsters = ecs::Query<const actors::Actor, ecs::Mut<assets::Animated>>;

// What the staging writes: the staged server frames, the sounds and the tankers' shots.
struct Staging {
    ecs::MessageWriter<online::NetEvent> events;
    ecs::MessageWriter<audio::SfxAt> sounds;
    ecs::MessageWriter<effects::TankerShot> shots;
    static Staging from_params(ecs::MessageWriter<online::NetEvent> events, ecs::MessageWriter<audio::SfxAt> sounds,
                               ecs::MessageWriter<effects::TankerShot> shots) {
        return {events, sounds, shots};
    }
};
void run(ecs::Res<voveved::Voveved> v, std::optional<ecs::Res<world::Map>> map, std::optional<ecs::Res<engine::time::Time<>>> clock,
         ecs::ResMut<Intro> intro, Staging out, Heroes heroes, Cams cams, ecs::ResMut<ui::Panes> panes,
         std::optional<ecs::Res<actors::Actors>> in_view, Monsters monsters);

}  // namespace voveved_intro
