// aim_touch::Aiming: a skill aimed by dragging a finger away from its pad, and the pure
// routines the gesture logic, the skill casting and the aim drawing share: the aim shape of a
// skill (shape_for), the ground point an aim stands for (resolve), the target that lies best
// along an aimed direction (pick) and a closed ring of points (circle). Depends on glm only;
// the camera and the ground come in as matrices and a height function.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "vocab/aim_touch/mesh2.hpp"

namespace aim_touch {

// How a skill is aimed by a drag. Lengths are tiles.
struct Shape {
    enum Kind : std::int8_t { None = -1, Sweep = 0, Area = 1, Target = 2, Teleport = 3 };
    Kind kind = None;
    std::int32_t value = 0;  // carried along; nothing here reads it
    // Sweep: near, far, length. Area: size, range, a third number. Target: reach. Teleport: range, two more.
    float a = 0, b = 0, c = 0;
    friend constexpr bool operator==(const Shape&, const Shape&) = default;
};

// Resource: the aim in progress. Positions are logical window pixels; kind None: no aim.
struct Aiming {
    Shape shape;
    std::uint64_t finger = 0;  // the touch id that aims
    glm::vec2 start{0};        // where that finger came down
    glm::vec2 pad_at{0};       // centre of the pad the aim started on
    glm::vec2 at{0};           // the finger now
    float age = 0;             // seconds held without having moved
    float pad_radius = 0;      // pixels; a Teleport aim back within it of pad_at is cancelled
    std::uint16_t skill = 0;
    bool moved = false;        // moved far enough to count; only then resolved and drawn
};

// One row of the built-in shapes.
struct ShapeRow {
    std::uint16_t skill;
    Shape shape;
};

// clang-format off
inline constexpr ShapeRow SHAPES[] = {
    {5,  {Shape::Area, 0, 1.0f, 6.0f, 8.0f}},
    {6,  {Shape::Teleport, 0, 8.0f, 8.0f, 8.0f}},
    {8,  {Shape::Sweep, 0, 1.5f, 1.5f, 4.0f}},
    {12, {Shape::Sweep, 0, 1.5f, 1.5f, 8.0f}},
    {13, {Shape::Area, 0, 2.5f, 3.0f, 8.0f}},
    {24, {Shape::Sweep, 0, 1.0f, 4.5f, 7.0f}},
    {38, {Shape::Area, 0, 1.5f, 6.0f, 8.0f}},
    {39, {Shape::Area, 0, 1.5f, 6.0f, 8.0f}},
    {52, {Shape::Sweep, 0, 1.1f, 1.2f, 8.0f}},
    {55, {Shape::Sweep, 0, 1.5f, 2.0f, 2.0f}},
    {56, {Shape::Sweep, 0, 1.0f, 6.0f, 6.0f}},
    {65, {Shape::Sweep, 0, 1.5f, 1.5f, 12.0f}},
    {78, {Shape::Sweep, 0, 2.0f, 3.0f, 6.0f}},
};
// clang-format on
static_assert(std::size(SHAPES) == 13, "thirteen skills have a shape of their own");

// The shape of `skill`: a table row first; otherwise Target with reach `range` when the skill
// book has a named record (`named`) with a non-zero range and the skill is cast at one target
// (`single_target`, skills::how's Target class); otherwise None.
Shape shape_for(std::uint16_t skill, bool named, std::uint32_t range, bool single_target);

// What an aim stands for on the ground: map-frame point (world units), unit direction, tiles.
struct Resolved {
    glm::vec2 point{0};
    glm::vec2 dir{0};
    float dist = 0;
};

// The game camera as the aim needs it.
struct View {
    glm::mat4 projection{1};
    glm::mat4 camera_world{1};  // the camera's global transform
    glm::vec2 viewport{0};      // logical pixels
};

// The ground point of `aim`. `hero` is the hero's engine-space point, `height` the map's
// terrain height at a map point, `game_height` the game view's height in logical pixels.
// None without camera, hero or ground, for a zero drag, and when no ray meets the ground
// within 1000 steps of 20 units.
std::optional<Resolved> resolve(const Aiming& aim, const std::optional<View>& view, std::optional<glm::vec3> hero,
                                const Height* height, float game_height);

// Where the camera ray through a viewport point first meets the ground (map frame), marching
// 20 world units a step, at most 1000 steps.
std::optional<glm::vec2> ground_under(const View& view, glm::vec2 point, const Height& height);

// A candidate target: its object id and ground position.
struct Candidate {
    std::uint16_t id = 0;
    glm::vec2 at{0};
};

// The candidate best along `dir` from `origin` within `reach` (same unit as the positions):
// the nearest of those at most 3 degrees further off the line than the straightest one.
std::optional<std::uint16_t> pick(std::span<const Candidate> candidates, glm::vec2 origin, glm::vec2 dir, float reach);

// n + 1 points on a ring, the last equal to the first. Precondition: n > 0.
std::vector<glm::vec2> circle(glm::vec2 centre, float radius, std::uint32_t n);

}  // namespace aim_touch
