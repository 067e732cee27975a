// Arrows and bolts as the rest of the client sees them: a shot waiting for its shooter's
// release frame (combat::Nock), an arrow in flight (combat::Arrow) with the lead point its
// looks may give it (combat::Lead), the hits the server reported for the arrows to end on
// (combat::Landed) and the ammunition pacing (combat::Quiver). The systems are in arrows.hpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ecs/entity.hpp"
#include "net/event.hpp"

namespace combat {

// Skill numbers a nock carries.
inline constexpr std::uint16_t PLAIN_SHOT = 0;
inline constexpr std::uint16_t TRIPLE_SHOT = 24;
inline constexpr std::uint16_t ICE_ARROW = 51;

// Component of an entity of its own: one shot waiting for its shooter's release frame.
struct Nock {
    using Aim = std::variant<engine::ecs::Entity, glm::vec3>;  // a target, or a fixed direction
    std::optional<std::pair<float, std::uint64_t>> started;    // when the wait began, and the action then
    Aim aim;
    engine::ecs::Entity shooter;
    net::WornSet look{};                                       // the shooter's look block
    std::uint16_t skill = PLAIN_SHOT;
};

// How an arrow ends.
struct OurShot {
    std::optional<engine::ecs::Entity> target;  // none: one arrow of a volley
};
struct AtTarget {};
struct Through {};
using ArrowKind = std::variant<OurShot, AtTarget, Through>;

// Component of an arrow in flight, beside its transform (under the map root) and its model's
// meshes as children.
struct Arrow {
    ArrowKind kind;
    std::vector<engine::ecs::Entity> passed;     // bodies it flew past
    bool falls = false;                          // gravity and ground bounces apply
    float rise = -10.0f;                         // vertical speed, units a tick
    std::string model;                           // the model file's path
    engine::ecs::Entity shooter;
    std::optional<engine::ecs::Entity> target;
    std::optional<engine::ecs::Entity> waiting;  // the body it waits at for the server's answer
    glm::vec2 dir{0.0f, -1.0f};                  // unit ground direction
    float climb = 0.0f;                          // vertical direction component
    float age = 0.0f;                            // ticks flown
    float speed = 70.0f;                         // units a tick
    float range = 30.0f;                         // ticks before it ends
    float shot_at = 0.0f;                        // when the shot was nocked (seconds since start)
    std::optional<std::uint8_t> look_option;     // the arrow looks' two parameters
    bool look_flag = false;
};

// Component: where an arrow's look leads ahead of its model; written by the arrow looks.
struct Lead {
    glm::vec3 point{0.0f};
    bool flag = false;
};

// Resource: the hits the server reported during the last two seconds.
struct Landed {
    std::vector<std::pair<std::uint16_t, float>> hits;  // struck id, time
    std::vector<float> times;                           // the times of the same hits

    static constexpr float KEEP = 2.0f;
    // Records a hit on `id` at `now`, first dropping the hits 2 s old or older.
    void add(std::uint16_t id, float now);
};

// Resource: the ammunition pacing.
struct Quiver {
    float last_reload = 0.0f;   // the last reload request
    float last_refusal = 0.0f;  // the last "no arrows" chat line
};

}  // namespace combat
