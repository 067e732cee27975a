// Releasing queued casts: effects::cast_ticks watches each effects::Pending's caster for its
// cast frame (or lets the cast go after its wait), draws the channel visuals while it waits
// (lightning, laser or blur ribbons with sparks from the hands, a shine on the hero's hand,
// fire sparks during action 154), shows the early effects of skills 51 and 52, and on release
// hands the cast to effects::spawn; with the Nova charge and the plasma storm's crowd.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>

#include <glm/vec3.hpp>

#include "assets/animated.hpp"
#include "effects/engine/flight.hpp"
#include "effects/engine/fx.hpp"
#include "effects/engine/fxs.hpp"
#include "effects/engine/queue.hpp"
#include "effects/engine/shapes.hpp"
#include "engine/ecs/ecs.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/player/player.hpp"

namespace effects {

// [SECTION] Tables

// The ribbons of the channel visuals.
enum class Ribbon : std::uint8_t { W1, W2, R1, R2, L, M };
struct RibbonRow {
    Ribbon ribbon;
    std::string_view texture;
    float jitter, turn;
    std::optional<glm::vec3> glow;
    float width;
    glm::vec3 colour;
    float z;  // the rise of the direction, before normalising
    float speed;
    bool scroll;
};
inline constexpr RibbonRow RIBBONS[] = {
    {Ribbon::W1, "Effect/JointThunder01.OZJ", 10.24f, 50, glm::vec3(0.1f, 0.1f, 0.5f), 50, {1, 1, 1}, 1.7f, 50, true},
    {Ribbon::W2, "Effect/JointThunder01.OZJ", 51.2f, 50, std::nullopt, 10, {1, 1, 1}, 1.7f, 50, true},
    {Ribbon::R1, "Effect/JointThunder01.OZJ", 10.24f, 50, glm::vec3(0.4f, 0.1f, 0.1f), 50, {1.0f, 0.1f, 0.0f}, 1.7f, 50, true},
    {Ribbon::R2, "Effect/JointThunder01.OZJ", 51.2f, 50, std::nullopt, 10, {1.0f, 0.1f, 0.0f}, 1.7f, 50, true},
    {Ribbon::L, "Effect/JointLaser02.OZJ", 2.1333334f, 25, glm::vec3(0.3f, 0.18f, 0.09f), 60, {1, 1, 1}, 1.0f, 40, false},
    {Ribbon::M, "Effect/motion_blur.OZJ", 2.1333334f, 25, std::nullopt, 60, {0.0f, 0.3f, 1.0f}, 1.0f, 40, false},
};
static_assert(std::size(RIBBONS) == 6, "six ribbons");

// The sparks of the channel visuals: T a lightning flicker, F a fire flake.
enum class Spark : std::uint8_t { T, F };

// A monster's two hand bones by look key (A is the one used first); every other key has 33, 42.
struct HandBones {
    std::uint16_t key;
    std::uint32_t a, b;
};
inline constexpr HandBones HAND_BONES[] = {
    {6, 41, 32},   {7, 41, 32},   {9, 41, 32},   {17, 41, 32},  {13, 29, 38},  {18, 30, 39},  {35, 30, 39},
    {40, 30, 39},  {46, 30, 39},  {47, 30, 39},  {52, 30, 39},  {72, 30, 39},  {81, 30, 39},  {25, 26, 35},
    {702, 26, 35}, {37, 16, 25},  {38, 17, 28},  {67, 17, 28},  {48, 52, 65},  {80, 52, 65},  {58, 43, 43},
    {59, 43, 43},  {82, 43, 43},  {61, 55, 70},  {63, 55, 70},  {66, 32, 43},
};
static_assert(std::size(HAND_BONES) == 26, "ten rows of keys, the last row's default apart");
std::array<std::uint32_t, 2> hand_bones(std::uint16_t key);

// [SECTION] Rules

// The cast frame a caster must reach for `skill` to go.
float threshold(std::uint16_t skill, bool player_like);
// Whether `action` is no cast action of the caster (for `skill`).
bool off_cast(std::uint64_t action, std::uint16_t skill, bool player_like);
// The release mark of one frame: the caster at `action` and `frame`, its animation finished or
// not. Updates `p` (its watch, last frame and release).
void mark(Pending& p, std::uint64_t action, float frame, bool finished, bool player_like, bool by_hero);
// Whether a Pending of `age` ticks (marked or not) goes now.
bool goes(std::uint16_t skill, std::uint32_t age, bool marked);

// One round of channel visuals: the hand bone, whether it is posed with effects::bone, and
// what the round draws.
struct Round {
    std::uint32_t bone;
    std::array<std::optional<Ribbon>, 2> ribbons;
    std::optional<Spark> spark;
};
// The rounds a cast of `skill` draws while it waits; none for other skills and casters.
// `key` is the monster caster's look key (none for player-like casters).
std::vector<Round> rounds(std::uint16_t skill, std::optional<std::uint16_t> key);

// [SECTION] Systems

using Casters = engine::ecs::Query<const engine::render::Transform, const assets::Animated,
                                   engine::ecs::Opt<const player::Player>, engine::ecs::Opt<const actors::Actor>,
                                   engine::ecs::Without<Pending>>;
using Crowd = engine::ecs::Query<const actors::Actor, const engine::render::Transform>;

// What a released cast reads and writes: the crowd around its target, the buffs, its sounds,
// the damage on its way and the skills' reach.
struct Releasing {
    Crowd crowd;
    engine::ecs::Res<Buffs> buffs;
    engine::ecs::MessageWriter<audio::SfxAt> sounds;
    engine::ecs::ResMut<Inbound> inbound;
    std::optional<engine::ecs::Res<SkillRanges>> ranges;
    static Releasing from_params(Crowd crowd, decltype(buffs) buffs, decltype(sounds) sounds, decltype(inbound) inbound,
                                 decltype(ranges) ranges) {
        return {crowd, buffs, sounds, inbound, ranges};
    }
};

// Update, after queue.
void cast_ticks(engine::ecs::Res<Clock> clock, Fxs fxs, Waiting waiting, Casters casters, Bodies bodies, Heroes heroes,
                Releasing releasing, engine::ecs::ResMut<Roll> roll);

}  // namespace effects
