// Held weapons, hand bones and head bones of monster models.
#include "monsters/gear.hpp"

#include <gtest/gtest.h>

namespace {

using monsters::Held;
using monsters::HeldItem;

// Arguments come as group, index, level, while HeldItem is built as index, group, level, so the
// swap happens here: item(3, 9, 9) becomes HeldItem{9, 3, 9}. Use it for new rows instead of a
// bare HeldItem, since both orders would compile.
constexpr HeldItem item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0) {
    return HeldItem{index, group, level};
}

struct WeaponCase {
    std::uint16_t number;
    Held want;
};

// The rows cover the main hand alone (0), the off hand alone (15), both hands (7) and the flag set
// (80). A number that holds nothing, such as 81 or 65535, gives a value equal to an empty Held,
// not a missing result.
TEST(MonsterGear, Weapons) {
    const WeaponCase rows[] = {
        {0, {item(1, 6), std::nullopt, false}},
        {7, {item(1, 2), item(1, 2), false}},
        {15, {std::nullopt, item(4, 2), false}},
        {31, {item(0, 8), item(0, 8), false}},
        {38, {item(3, 9, 9), std::nullopt, false}},
        {74, {item(0, 18, 9), item(6, 14, 9), false}},
        {80, {item(5, 7), std::nullopt, true}},
        {81, {}},
        {82, {item(0, 16), std::nullopt, true}},
        {83, {item(4, 14), std::nullopt, true}},
        {161, {item(0, 13), item(0, 13), false}},
        {172, {item(0, 16), item(0, 16), false}},
        {173, {item(4, 19), std::nullopt, false}},
        {336, {item(3, 10, 7), std::nullopt, false}},
        {701, {item(0, 19, 13), std::nullopt, false}},
        {1173, {item(5, 5), std::nullopt, false}},
        {1174, {}},
        {65535, {}},
    };
    for (const auto& r : rows) EXPECT_EQ(monsters::weapons(r.number), r.want) << r.number;
}

// The pair {33, 42} is the fallback, also given for the player body and an empty path. The folder
// is not needed ("Monster69.bmd" gives {60, 60}) and a doubled extension still matches.
TEST(MonsterGear, LinkBones) {
    using Bones = std::pair<std::uint32_t, std::uint32_t>;
    const std::pair<const char*, Bones> rows[] = {
        {"Monster/monster68.bmd", {56, 42}},
        {"Monster/Monster01.bmd", {42, 33}},
        {"Monster/Monster31.bmd", {42, 33}},
        {"Monster/Monster70.bmd.bmd", {41, 51}},
        {"Monster69.bmd", {60, 60}},
        {"Monster/monster101.bmd", {33, 42}},
        {"Player/player.bmd", {33, 42}},
        {"Monster/Monster03.bmd", {33, 42}},
        {"", {33, 42}},
    };
    for (const auto& [model, want] : rows) EXPECT_EQ(monsters::link_bones(model), want) << model;
}

// Here a model can have no head bone at all. The folder's case counts for the player body:
// "Player/player.bmd" gives 20 and "player/player.bmd" nothing. A plus sign before the number is
// accepted, so "Monster+4" gives 16.
TEST(MonsterGear, HeadBones) {
    const std::pair<const char*, std::optional<std::uint32_t>> rows[] = {
        {"Player/player.bmd", 20},
        {"player/player.bmd", std::nullopt},
        {"Monster/Monster61.bmd", std::nullopt},
        {"Monster/Monster42.bmd", 3},
        {"Monster/Monster01.bmd", 20},
        {"Monster/monster73.bmd", 20},
        {"Monster/Monster74.bmd", std::nullopt},
        {"Monster/Monster00.bmd", std::nullopt},
        {"Monster/Monster47.bmd", 7},
        {"Monster/Monster+4.bmd", 16},
        {"NPC/Smith01.bmd", std::nullopt},
    };
    for (const auto& [model, want] : rows) EXPECT_EQ(monsters::head_bone(model), want) << model;
}

}  // namespace
