// effects::warm: the model and texture files of the hero's skills are read ahead as soon as his
// skill list changes, so that a skill's first cast does not wait on its files.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "assets/loader.hpp"
#include "engine/ecs/ecs.hpp"
#include "skills/skills.hpp"

namespace effects {

// One row of the warm-up table: one or two skills and the files they read, in order.
struct WarmRow {
    std::uint16_t skill;
    std::optional<std::uint16_t> also;  // a second skill sharing the list
    std::span<const std::string_view> paths;
};

namespace warm_files {
inline constexpr std::string_view S1[] = {"Skill/Poison01.bmd", "Effect/smoke01.OZJ", "Effect/Flame01.OZJ"};
inline constexpr std::string_view S2[] = {"Skill/Fire01.bmd",  "Effect/Fire01.OZJ",  "Effect/Explotion01.OZJ",
                                          "Skill/Stone01.bmd", "Skill/Stone02.bmd", "Effect/smoke01.OZJ"};
inline constexpr std::string_view S3[] = {"Effect/Thunder01.OZJ", "Effect/JointThunder01.OZJ"};
inline constexpr std::string_view S4[] = {"Skill/Fire01.bmd", "Effect/Fire01.OZJ", "Skill/Stone01.bmd", "Skill/Stone02.bmd",
                                          "Effect/smoke01.OZJ"};
inline constexpr std::string_view S5[] = {"Effect/Flame01.OZJ", "Effect/smoke01.OZJ"};
inline constexpr std::string_view S7[] = {"Skill/Ice01.bmd", "Skill/Ice02.bmd", "Effect/smoke01.OZJ"};
inline constexpr std::string_view S8[] = {"Skill/Storm01.bmd", "Effect/smoke01.OZJ", "Skill/Stone01.bmd",
                                          "Skill/Stone02.bmd"};
inline constexpr std::string_view S9[] = {"Skill/Laser01.bmd", "Effect/JointSpirit01.OZJ"};
inline constexpr std::string_view S10[] = {"Skill/Circle01.bmd", "Skill/Circle02.bmd", "Effect/Fire01.OZJ"};
inline constexpr std::string_view S12[] = {"Effect/JointLaser02.OZJ"};
inline constexpr std::string_view S13[] = {"Effect/Fire01.OZJ", "Effect/Explotion01.OZJ", "Skill/Stone01.bmd",
                                           "Skill/Stone02.bmd", "Effect/smoke01.OZJ"};
inline constexpr std::string_view S17[] = {"Effect/Thunder01.OZJ", "Effect/Spark03.OZJ"};
inline constexpr std::string_view S78[] = {"Skill/darkfirescrem01.bmd", "Skill/darkfirescrem02.bmd", "Effect/Flame01.OZJ",
                                           "Effect/inferno.OZJ", "Effect/PoundingBall.OZJ"};
}  // namespace warm_files

inline constexpr WarmRow WARM_UP[] = {
    {1, std::nullopt, warm_files::S1},   {2, std::nullopt, warm_files::S2},   {3, std::nullopt, warm_files::S3},
    {4, std::nullopt, warm_files::S4},   {5, std::nullopt, warm_files::S5},   {7, std::nullopt, warm_files::S7},
    {8, std::nullopt, warm_files::S8},   {9, std::nullopt, warm_files::S9},   {10, std::nullopt, warm_files::S10},
    {12, std::nullopt, warm_files::S12}, {13, 14, warm_files::S13},           {17, std::nullopt, warm_files::S17},
    {78, std::nullopt, warm_files::S78},
};
static_assert(std::size(WARM_UP) == 13, "thirteen rows, one of them for two skills");

// The files a skill reads ahead; empty for a skill without a row.
std::span<const std::string_view> warm_paths(std::uint16_t skill);

// The skills already read ahead in full.
struct Warmed {
    std::unordered_set<std::uint16_t> skills;
    std::optional<std::vector<std::uint16_t>> last;  // the list last looked at
};

// Reads ahead the files of the skills in `list` (in order) that have a row and are not warmed:
// every path of a skill is asked, and the skill is warmed once all answered ready. `ready` is
// the loader's preload.
void warm_list(std::span<const std::uint16_t> list, Warmed& warmed, const std::function<bool(std::string_view)>& ready);

// Update, while playing, before the cast driver: only in a frame in which the hero's skill list
// changed (and on its first run). The skill state changes for many other reasons (cooldowns,
// aiming), so the list itself is compared too.
void warm(assets::Loader loader, std::optional<engine::ecs::Res<skills::Skills>> skills, engine::ecs::Local<Warmed> warmed);

}  // namespace effects
