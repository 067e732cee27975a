// The monster attack looks (kind 34): what each tick of a monster's attack shows, chosen by its
// class, the tick of the attack, its action and its last skill. The per-tick values every look
// reads (MonsterTick), the Dizizi and Rirevo looks of the Dizizi maps (monster_looks.cpp) and the
// looks by monster class, driven by the class table below (monster_looks_classes.cpp). Private to the
// effects module: the tick driver runs them through kinds.hpp.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "effects/engine/fx.hpp"

namespace effects::internal {

// What one tick of an attack look works out before any look runs.
struct MonsterTick {
    std::optional<engine::ecs::Entity> owner;  // the attacker, when found with a pose
    const assets::Animated* pose = nullptr;    // its animated model, when found
    const engine::render::Transform* body = nullptr;
    glm::quat facing{1, 0, 0, 0};              // (0, -1, 0) turned onto dir
    std::optional<std::uint16_t> skill;        // the attacker's last skill, when recent enough
    bool special = false;                      // that skill is 50
    std::optional<glm::vec3> victim;           // the victim's translation, when found
    glm::vec3 at{0.0f};                        // the attack point
};

// Steps 1 to 4 of every tick: dir and action from the owner, facing, skill, the points.
MonsterTick monster_tick(FxRun& run, Fx& fx, kinds::MonsterAttackLook& look, const FxTick& t);
// Whether a cast stamped `stamp` still counts `age` ticks into an attack at scene tick `now`.
bool recent_cast(std::uint32_t stamp, std::uint32_t now, std::int32_t age);
// The maps whose monsters show the Dizizi looks.
bool dizizi_map(std::uint16_t map);

// The looks of the Dizizi maps (the Rirevo skills and the Dizizi levels) for one tick.
void dizizi_looks(FxRun& run, Fx& fx, const kinds::MonsterAttackLook& look, const MonsterTick& m);
// The looks by monster class for one tick (every map, after the Dizizi looks); `roll` is the
// tick's draw.
void class_looks(FxRun& run, Fx& fx, const kinds::MonsterAttackLook& look, const MonsterTick& m, std::uint32_t roll);

// [SECTION] The class table

// The three tables of class looks: tried in this order after the class-49 and staff rules.
enum class Stage : std::uint8_t { First, Later, Cascade };
// What a row asks beside the class and the tick.
enum class Needs : std::uint8_t {
    Nothing, Special, SkillNot24, Skill17Victim, Skill17, Skill17Action4Victim, ActionNot4, Action4,
};
// The looks a row shows.
enum class Look : std::uint8_t {
    FireRing, HellCircles, Drips, CreateInferno, OneBombArrow, ThreeBombArrows, Inferno, InfernoBurstComet,
    StrongInferno, ZudodaziFlares, DarkPhoenix, MeteorOrStrongInferno, Meteor, CometStaffs, Blizzard,
    PhantomSpirits, MeteorHalf, InfernoBurst, ZeruzArcher, ZeruzWizard, InfernoSpears, FireThrow, SpearDive,
};

struct ClassRow {
    Stage stage;
    std::span<const std::uint16_t> classes;
    std::optional<std::int32_t> age;  // none: any tick of its stage
    Needs needs;
    Look look;
};

// Every row, stage by stage in the order they are tried; within a stage the first row whose
// class and tick match decides.
std::span<const ClassRow> class_rows();
std::string_view stage_name(Stage s);
std::string_view needs_name(Needs n);
std::string_view look_name(Look l);

}  // namespace effects::internal
