// The skills' own cast effects, one function per range of skill numbers; each answers whether
// it knew the number. Private to the effects module: effects::spawn dispatches to them after the
// steps every cast shares.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "effects/engine/spawn.hpp"

namespace effects::internal {

// What a skill's effects are made from: the cast (its target already the ground spot for the
// area skills), its aim and the writers.
struct SkillCast {
    Fxs& fxs;
    Roll& roll;
    const Cast& cast;
    const CastAim& aim;
    Sounds& sounds;
    std::uint8_t novas = 6;  // the caster's nova count for skill 40

    glm::vec3 caster() const { return cast.caster_at.translation; }
};

bool skills_1_to_17(SkillCast& s);
bool skills_19_to_50(SkillCast& s);
bool skills_52_to_78(SkillCast& s);

// [SECTION] Tables

// The energy-ball casters that show nothing of it (beside 162 to 173 and the Dizizi).
inline constexpr std::uint16_t QUIET_BALLS[] = {20,  37,  46,  61,  63,  66,  69,  70,  73,  75,
                                                77,  81,  87,  89,  93,  95,  99,  112, 116, 118,
                                                122, 124, 128, 130, 141, 143, 293, 760, 761};

// The four arrow models of infinity arrow, in the order they are made.
struct ArrowModel {
    std::string_view file;
    std::int32_t life;
    std::uint8_t byte;   // the effect's byte
    glm::vec3 light;     // the model's ground light
};
inline constexpr ArrowModel INFINITY_ARROWS[] = {
    {"Skill/arrowsre02.bmd", 40, 0, {1, 1, 1}},
    {"Skill/arrowsre03.bmd", 40, 0, {1, 1, 1}},
    {"Skill/arrowsre04.bmd", 40, 0, {1, 1, 1}},
    {"Skill/arrowsre05.bmd", 15, 1, {1.0f, 0.5f, 0.3f}},
};

// [SECTION] Pieces the three share

engine::render::Transform placed(glm::vec3 at, glm::quat rotation, float scale);
// A still model with its byte (none: no byte), added light and alpha.
std::optional<engine::ecs::Entity> still(Fxs& fxs, std::string_view path, const engine::render::Transform& t,
                                         std::optional<std::uint8_t> byte, float alpha, glm::vec3 light = glm::vec3(0.0f));
// A model playing its own animation once at `speed`.
std::optional<engine::ecs::Entity> playing(Fxs& fxs, std::string_view path, const engine::render::Transform& t,
                                           std::optional<std::uint8_t> byte, glm::vec3 light, float alpha, float speed);
// A random unit vector in the ground plane: one draw for its heading.
glm::vec3 heading(Roll& roll);
// The ground height at (x, y) on the current map.
float ground(const Fxs& fxs, float x, float y);
// The Dizizi family member of a monster caster, when it has one in 7 to 254.
bool dizizi_caster(const Cast& cast);
// An optional number as a log shows it.
std::string optional_text(std::optional<std::uint16_t> v);

}  // namespace effects::internal
