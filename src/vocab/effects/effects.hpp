// What other subsystems use of the effect engine: its random draw (effects::Roll) with the
// random and homing turns built on it, the 25 Hz effect clock, the buffs of the objects in
// view with the skill-to-buff table, the spells in flight, the carried weapons, and the two
// bursts the actors ask for. The other requests and the camera shake are in
// vocab/effects/asks.hpp.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/ecs/entity.hpp"
#include "net/ids.hpp"

namespace effects {

// Resource: the random state of every effect draw, of the fighting's swing sounds and of the
// actors' picks, one sequence per run; its owners draw from it in system order, so one run
// gives the same sequence every time. Only looks vary by it.
struct Roll {
    static constexpr std::uint32_t SEED = 0x9E3779B9u;  // the state at start
    std::uint32_t seed = SEED;

    // Advances the state by xorshift and answers (state mod 10000) / 10000.
    float draw() {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return float(seed % 10000u) / 10000.0f;
    }
};

// `v` turned at random by up to `spread` degrees: one draw for the turn about the vertical
// axis, then one for the tilt about the horizontal axis across `v` (the x axis when `v` is
// vertical). Unit length; a zero `v` comes back unchanged.
glm::vec3 jitter(Roll& roll, glm::vec3 v, float spread);
// `current` turned toward `wanted` by at most `limit` degrees: `wanted` normalised once the
// angle between them is within the limit; `current` itself when `wanted` has no direction.
glm::vec3 home(glm::vec3 current, glm::vec3 wanted, float limit);
// The arc cosine of the homing turn, a polynomial approximation exact to about 1e-7 rad
// (the turn's limit test depends on it); x is clamped to [-1, 1].
float acos_approx(float x);

// Resource: the skill book's ranges by skill number, in tiles (0: the book gives none). The
// skills fill it when they read the book; empty while no book is read.
struct SkillRanges {
    std::vector<std::uint32_t> tiles;
    // The range of `skill` when the book gives one.
    std::optional<std::uint32_t> of(std::uint16_t skill) const {
        if (skill >= tiles.size() || tiles[skill] == 0) return std::nullopt;
        return tiles[skill];
    }
};

// Resource: the effect clock; whole ticks of 0.04 s, at most five a frame.
struct Clock {
    float carry = 0;          // seconds not yet turned into a tick (at most 0.04)
    std::uint32_t ticks = 0;  // ticks of this frame, 0 to 5
    std::uint32_t total = 0;  // ticks since start, wrapping
};

// One frame of the clock: `delta` seconds more.
void advance(Clock& clock, float delta);

// Object id of the hero in every server frame and buff list.
inline constexpr std::uint16_t HERO = net::HERO_ID;

// Resource: the buffs each object in view carries (the hero is HERO), the charge stage of the
// Nova each caster holds, and the tints that buff looks replaced. Written by the buff reader,
// the buff tint look and the wipe; read through has() by many.
struct Buffs {
    // Object id -> its buff ids in the order they were last set; add() never leaves a copy.
    std::unordered_map<std::uint16_t, std::vector<std::uint8_t>> lists;
    // Object id of a caster -> the charge stage (0..255) of the Nova it is charging.
    std::unordered_map<std::uint16_t, std::uint8_t> stages;
    // Entity -> the tint colour it had before a buff look tinted it (none: it had no tint).
    std::unordered_map<engine::ecs::Entity, std::optional<glm::vec3>> tints;

    // True when the object's list holds the buff; false for an object never named. Allocates
    // nothing. 56 slows walking; 55 is poison; 41 marks a Gold Member.
    bool has(std::uint16_t id, std::uint8_t buff) const;
    // Removes every copy of the buff from the object's list (making the list if missing),
    // then appends it once.
    void add(std::uint16_t id, std::uint8_t buff);
    // Removes every copy of the buff from the object's list (making the list if missing).
    void remove(std::uint16_t id, std::uint8_t buff);
    // A whole list from the server: the hero's ids are added in turn (ids it does not name
    // stay); any other object's list becomes exactly `buffs`.
    void whole(std::uint16_t id, std::span<const std::uint8_t> buffs);
};

// One row of the skill-to-buff table: the buff that a skill puts on its target.
struct SkillBuff {
    std::uint16_t skill;
    std::uint8_t buff;
};
// In the table's order; a row of two skills is two entries, one after the other.
inline constexpr SkillBuff SKILL_BUFFS[] = {
    {1, 55}, {38, 55}, {7, 56}, {39, 56}, {16, 4}, {27, 2}, {28, 1}, {48, 8}, {51, 57}, {55, 58}, {64, 5}, {77, 6},
};
static_assert(std::size(SKILL_BUFFS) == 12, "ten rows, two of them with two skills");

// The buff a skill puts on its target; none for a skill outside the table.
constexpr std::optional<std::uint8_t> skill_effect(std::uint16_t skill) {
    for (const SkillBuff& r : SKILL_BUFFS)
        if (r.skill == skill) return r.buff;
    return std::nullopt;
}

// Resource: spells on their way per target object id, which the HUD's damage numbers wait
// for; effects::inbound fills it each frame, and while it is empty hits show at once.
struct Inbound {
    std::unordered_map<std::uint16_t, std::uint32_t> counts;  // target id -> spells still flying
    std::uint32_t stamp = 0;  // raised when a queued cast with a target is released
    bool ours = false;        // the hero has a cast of its own queued at something else
};

// Component of an entity beside a figure's carried weapon, read by the equipment looks: where
// the weapon hangs and its rest pose, and which item it is.
struct Held {
    glm::mat4 attach{1.0f};               // placement on the bone
    std::size_t bone = 0;
    std::vector<glm::mat4> rest;          // the weapon model's bones at action 0, frame 0
    std::uint8_t group = 0;
    std::uint16_t index = 0;
    std::uint8_t level = 0;
};

// Message: a burst shown at a world position (the kicked ball).
struct Bomb {
    glm::vec3 at{0.0f};
};

// Message: spirits around a character entity.
struct PersonaSpirits {
    engine::ecs::Entity of;
};

}  // namespace effects

namespace evil_spirit {

// Message: the point at which a spirit of the Evil Spirit skill looks for victims (a point of
// the map root's frame), written by the effect engine's spirit joints every 15 ticks and read
// by the spirit hit scan.
struct SpiritScan {
    engine::ecs::Entity caster;
    glm::vec3 point{0.0f};
};

}  // namespace evil_spirit
