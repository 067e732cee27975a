// The glows of high gear: effects::full_sets (a complete armour set at +9 or more glows in the
// set's colour, with ribbons from +10 and eyes from +15; glows.cpp) and effects::grade15
// (+15 weapons flare and flash, +15 armour glows at fixed bones; glows_grade15.cpp). Both rebuild
// their sprites every effect tick in the scene and keep only what they need to log once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "assets/animated.hpp"
#include "effects/engine/scene.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/ecs/entity_map.hpp"
#include "engine/render/transform.hpp"
#include "net/event.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/player/player.hpp"

namespace effects {

// A sprite of one tick on `bone` of `e`, `offset` in the bone's space.
Particle on_bone(engine::ecs::Entity e, std::size_t bone, glm::vec3 offset, std::string_view texture, float scale,
                 glm::vec3 colour, float angle = 0);

// [SECTION] Full armour sets

// A complete set: its lowest level (9 to 15 and beyond) and its colour.
struct FullSet {
    std::uint8_t level = 0;
    glm::vec3 colour{0.0f};
};
// The set a character of `class_` wears: boots filled, every needed piece (armour to boots,
// and the helm but for class 4) at level 9 or more with the boots' item index.
std::optional<FullSet> full_set(const net::WornSet& look, std::uint32_t class_);

// The bones the set's flares sit on, in push order.
inline constexpr std::size_t SET_FLARE_BONES[] = {33, 27, 26, 42, 36, 35};
// The two eyes on the head bone: side number and offset in the bone's space.
inline constexpr std::size_t SET_EYE_BONE = 20;
struct SetEye {
    std::int8_t side;
    glm::vec3 offset;
};
inline constexpr SetEye SET_EYES[] = {{3, {13, 10, 3}}, {-3, {13, 10, -3}}};

// One eye streak: whose eye, which, the scene ribbon and the tick it was made in.
struct EyeStreak {
    engine::ecs::Entity entity;
    std::int8_t side = 0;
    std::uint32_t joint = 0;
    std::uint32_t tick = 0;
};
struct SetState {
    engine::ecs::EntityMap<std::uint8_t> levels;  // set level of the last run
    std::vector<EyeStreak> streaks;
};
struct SetLocals {
    SetState state;
    std::unordered_set<engine::ecs::Entity> fading;  // drawn below full strength
    engine::ecs::EntityMap<std::uint8_t> levels;  // scratch of this run
    engine::ecs::EntityMap<std::pair<glm::vec3, glm::vec3>> eyes;  // this run's eye points, +3 and -3
    std::vector<std::uint32_t> live;  // scratch: the ids of the scene's joints, sorted
    std::vector<glm::mat4> pose;
};

using SetBodies = engine::ecs::Query<const engine::render::Transform, const assets::Animated,
                                     engine::ecs::Opt<const assets::Fade>>;
using SetHeroes = engine::ecs::Query<engine::ecs::Entity, const player::Player>;
using SetActors = engine::ecs::Query<engine::ecs::Entity, const actors::Actor>;

// Update, first of the looks chain.
void full_sets(engine::ecs::Res<Clock> clock, engine::ecs::ResMut<Scene> scene, SetBodies bodies, SetHeroes heroes,
               SetActors actors, engine::ecs::ResMut<Roll> roll, engine::ecs::Local<SetLocals> locals);

// [SECTION] +15 gear

// The bones of each +15 armour slot (helm, armour, pants, gloves, boots), in push order.
struct GradeSlot {
    std::size_t slot;
    std::size_t bones[2];
    std::size_t count;
};
inline constexpr GradeSlot GRADE15_SLOTS[] = {
    {2, {20, 0}, 1}, {3, {35, 26}, 2}, {4, {3, 10}, 2}, {5, {36, 27}, 2}, {6, {4, 11}, 2},
};
// The weapon bone pairs of a look's +15 hand items: slot 0 and bows (group 4) on (27, 28),
// other items below group 7 in slot 1 on (36, 37). Into `out` (replaced), keeping its room.
void grade15_pairs(const net::WornSet& look, std::vector<std::pair<std::size_t, std::size_t>>& out);
// Whether any of slots 0 to 6 holds a piece of level 15 or more.
bool has_grade15(const net::WornSet& look);
// The offset of a +15 glow on bone `bone`: bone 0 of the first shown part without an item
// hung on that bone, at rest, through the part's placement; zero without one.
glm::vec3 blade_point(const assets::Animated& animated, std::size_t bone, std::vector<glm::mat4>& scratch);

struct GradeLocals {
    engine::ecs::EntityMap<std::pair<std::size_t, std::size_t>> counts, fresh;
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::vector<std::pair<std::size_t, glm::vec3>> blades;
    std::vector<glm::mat4> scratch;
};

using GradeBodies = engine::ecs::Query<engine::ecs::Entity, const engine::render::Transform, const assets::Animated,
                                       engine::ecs::Opt<const assets::Fade>, engine::ecs::Opt<const player::Player>,
                                       engine::ecs::Opt<const actors::Actor>>;

// Update, in the looks chain after the wings.
void grade15(engine::ecs::Res<Clock> clock, engine::ecs::ResMut<Scene> scene, GradeBodies bodies,
             engine::ecs::ResMut<Roll> roll, engine::ecs::Local<GradeLocals> locals);

}  // namespace effects
