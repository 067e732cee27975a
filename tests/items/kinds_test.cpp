// The item kind table and the model chosen by level.
#include "items/kinds.hpp"

#include <gtest/gtest.h>

namespace {

// Looks up item kinds by group and number and checks the model path and the size in cells, then
// the kinds that must have no row, then the model picked for an item at a given level. items::item
// gives the row of a kind, or nothing; items::model starts from a whole item, because some kinds
// change their model with the level.
TEST(Kinds, RowsTheListGives) {
    struct Case {
        std::uint8_t group;
        std::uint16_t number;
        std::string_view model;
        int width, height;
    };
    // Paths have to be stored, since they do not follow from the number: 0/8 is Sword09 but 0/28
    // is Sword_29, and 13/41 is Ring01.
    const Case cases[] = {
        {14, 3, "Item/Potion04.bmd", 1, 1},
        {12, 1, "Item/Wing02.bmd", 5, 3},
        {13, 125, "Item/LuckyItem/LuckyCardgreen.bmd", 1, 1},
        {0, 1, "Item/Sword02.bmd", 1, 3},
        {0, 8, "Item/Sword09.bmd", 1, 3},
        {0, 28, "Item/Sword_29.bmd", 1, 4},
        {7, 0, "Player/HelmMale01.bmd", 2, 2},
        {7, 9, "Player/HelmMale10.bmd", 2, 2},
        {13, 35, "Item/FR_4.bmd", 1, 1},
        {13, 37, "Item/FR_6.bmd", 2, 2},
        {13, 41, "Item/Ring01.bmd", 1, 1},
        {12, 46, "Item/Gem06.bmd", 1, 1},
        {14, 53, "Item/partCharge1/bujuck01.bmd", 1, 1},
        {15, 36, "Item/rollofpaper.bmd", 1, 2},
    };
    for (const auto& c : cases) {
        auto k = items::item(c.group, c.number);
        ASSERT_TRUE(k) << int(c.group) << "/" << c.number;
        EXPECT_EQ(k->model, c.model);
        EXPECT_EQ(k->width, c.width);
        EXPECT_EQ(k->height, c.height);
    }
}

TEST(Kinds, GapsAndOutOfRangeHaveNoRow) {
    // Most of these are holes between numbers in use. Groups 16 and 255 lie past group 15, and
    // 14/4095 has the highest number a 12-bit field can hold.
    const std::pair<std::uint8_t, std::uint16_t> none[] = {
        {0, 29}, {0, 30}, {5, 24}, {5, 29}, {5, 32}, {5, 35}, {7, 15}, {7, 20}, {7, 23}, {7, 32},
        {7, 37}, {7, 47}, {7, 48}, {7, 53}, {7, 58}, {7, 62}, {7, 72}, {16, 0}, {255, 0}, {14, 4095},
    };
    for (auto [g, n] : none) EXPECT_FALSE(items::item(g, n)) << int(g) << "/" << n;
}

TEST(Kinds, ModelByLevel) {
    struct Case {
        std::uint8_t group;
        std::uint16_t number;
        std::uint8_t level;
        std::string_view model;
    };
    // Levels 4, 7 and 16 of 14/11 fall back to the level 0 model, and levels 13 and 15 share the
    // models of 3 and 2. 0/0 at level 9 keeps its one model.
    const Case cases[] = {
        {14, 11, 0, "Item/MagicBox01.bmd"},  {14, 11, 1, "Item/MagicBox02.bmd"},
        {14, 11, 2, "Item/MagicBox03.bmd"},  {14, 11, 3, "Item/MagicBox05.bmd"},
        {14, 11, 4, "Item/MagicBox01.bmd"},  {14, 11, 7, "Item/MagicBox01.bmd"},
        {14, 11, 10, "Item/MagicBox08.bmd"}, {14, 11, 13, "Item/MagicBox05.bmd"},
        {14, 11, 15, "Item/MagicBox03.bmd"}, {14, 11, 16, "Item/MagicBox01.bmd"},
        {13, 20, 0, "Item/MagicRing00.bmd"}, {13, 20, 3, "Item/RingOfLordEvent00.bmd"},
        {13, 19, 2, "Item/Bow19.bmd"},       {0, 0, 9, "Item/Sword01.bmd"},
    };
    for (const auto& c : cases) {
        items::Item it;
        it.group = c.group;
        it.number = c.number;
        it.level = c.level;
        EXPECT_EQ(items::model(it), c.model) << int(c.group) << "/" << c.number << " +" << int(c.level);
    }
    items::Item unknown;
    // Only the number is set; the group stays at its default, which makes this 0/29, one of the
    // holes above.
    unknown.number = 29;
    EXPECT_FALSE(items::model(unknown));
}

}  // namespace
