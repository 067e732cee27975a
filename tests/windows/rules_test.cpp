// The item rules: the slot table as written, wearing by slot fit, class and requirements,
// learning, using, right clicks, jewels, and the flight items of Vazeri.
#include <gtest/gtest.h>

#include "support/digest/digest.hpp"
#include "support/items/item.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/windows/windows.hpp"
#include "windows/rules.hpp"

namespace {

using namespace windows;
using support::item;

// These class codes are a different scale from the class number in hud::Stats: number 2 goes with
// code 4, 3 with 8 and 4 with 12. A promoted class has a code a little above its base, such as 10
// for an elf.
constexpr std::uint8_t ZORI = 0, KNIGHT = 4, ELF = 8, GLADIATOR = 12;

// A hero who meets every requirement.
hud::Stats strong(std::uint32_t class_number) {
    hud::Stats s;
    s.class_ = class_number;
    // High level and stats take the requirements out of play, so a refusal for this hero comes
    // from the slot, class, hand or rank. A test that wants a failed requirement lowers one value
    // in a copy.
    s.level = 400;
    s.stats.fill(60000);
    return s;
}

TEST(ItemRules, SlotTableAsWritten) {
    // The digest covers group, number and slot, so an item moved to another slot is noticed even
    // when the number of rows stays the same. Of the 16 x 512 = 8192 pairs, 6240 have a slot; the
    // others add no row.
    support::TableDigest d;
    for (unsigned g = 0; g < 16; ++g)
        for (unsigned n = 0; n < 512; ++n)
            if (const auto slot = item_slot(std::uint8_t(g), std::uint16_t(n))) d.row(g, n, *slot);
    EXPECT_EQ(d.rows(), 6240u);
    EXPECT_TRUE(d.check("e5b5e275be3afcd4"));
    EXPECT_FALSE(item_slot(13, 14)) << "a number no row names";
    // Groups run from 0 to 15, so 16 is the first one past the table and must give no slot.
    EXPECT_FALSE(item_slot(16, 0));
}

TEST(ItemRules, ClassRanks) {
    struct Row {
        std::uint8_t code, rank;
    };
    // The rank can't be read from the low two bits of the code. Codes 5, 13, 17 and 21 all end in
    // binary 01, yet 5 and 21 are first rank while 13 and 17 are third.
    for (const Row& r : {Row{0, 1}, Row{1, 1}, Row{2, 2}, Row{3, 3}, Row{5, 1}, Row{12, 1}, Row{13, 3}, Row{17, 3},
                         Row{21, 1}, Row{22, 2}})
        EXPECT_EQ(class_rank(r.code), r.rank) << int(r.code);
}

TEST(ItemRules, ClassCodeFromTheCharacterListElseTheClassNumber) {
    Hero hero;
    hud::Stats s;
    s.name = "Ayla";
    s.class_ = 3;
    // With no list yet, the code is derived from the class number, which can only give the base
    // class: 3 becomes 8.
    EXPECT_EQ(class_code(s, hero.classes), ELF);
    // The list is searched by name and beats the class number, because only the list tells a
    // promotion. Cid, below, is not in it and falls back to the number.
    hero.classes = {{"Boro", 1}, {"Ayla", 10}};
    EXPECT_EQ(class_code(s, hero.classes), 10) << "the promoted elf of the list";
    s.name = "Cid";
    s.class_ = 0;
    EXPECT_EQ(class_code(s, hero.classes), 0);
}

TEST(ItemRules, WearingBySlotClassAndHand) {
    struct Row {
        const char* what;
        items::Item it;
        std::uint8_t slot;
        std::uint32_t class_number;
        std::uint8_t code;
        bool ok;
    };
    const items::Item kris = item(0, 0), salamander = item(0, 9), ring = item(13, 8);
    // Neighbouring rows differ in one condition, so a failure points to one rule. The bag row
    // gives an elf the sword she was refused two kinds of hand slot for the same reason: slot 40
    // is storage, where no wearing rule applies.
    const Row rows[] = {
        {"a one-handed sword in the second hand of a knight", kris, 1, 2, KNIGHT, true},
        {"... of a gladiator", kris, 1, 4, GLADIATOR, true},
        {"... of an elf", kris, 1, 3, ELF, false},
        {"a two-handed sword in the second hand of a knight", salamander, 1, 2, KNIGHT, false},
        {"a two-handed sword in the main hand", salamander, 0, 2, KNIGHT, true},
        {"a knight's sword for an elf", salamander, 0, 3, ELF, false},
        {"a ring in the second ring slot", ring, 11, 3, ELF, true},
        {"a ring on the neck", ring, 9, 3, ELF, false},
        {"anything in a bag slot", salamander, 40, 3, ELF, true},
        {"a kind that is not worn", item(14, 3), 0, 1, ZORI, false},
    };
    for (const Row& r : rows) EXPECT_EQ(wearable(r.it, r.slot, strong(r.class_number), r.code, 0), r.ok) << r.what;
    hud::Stats weak = strong(2);
    weak.stats[hud::Stats::STRENGTH] = 1;
    EXPECT_FALSE(wearable(salamander, 0, weak, KNIGHT, 0)) << "too weak";
    // Slot 9 is the neck and the sword is a knight's, so this item would fail on both slot and
    // class. Passing shows that missing numbers end the test before either is looked at.
    hud::Stats unknown;
    EXPECT_TRUE(wearable(salamander, 9, unknown, ELF, 0)) << "before the hero's numbers arrive every test passes";
}

TEST(ItemRules, SomeMountsStayOutOfSomeMaps) {
    struct Row {
        std::uint16_t number, map;
        bool ok;
    };
    // The bar belongs to the pair of mount and map, not to the map alone: map 10 refuses number 2
    // but takes 3, and map 7 refuses 2 and 3 but takes 4.
    const Row rows[] = {{2, 7, false}, {2, 10, false}, {2, 21, false}, {2, 53, false}, {2, 0, true}, {3, 10, true},
                        {3, 7, false}, {4, 18, false}, {4, 7, true},  {37, 23, false}, {80, 53, false}, {5, 54, true}};
    // The stats are left empty on purpose. They let the slot and class tests pass, and the
    // refusals still come, so the map rule must be applied before that shortcut.
    for (const Row& r : rows)
        EXPECT_EQ(wearable(item(13, r.number), 8, hud::Stats{}, 0, r.map), r.ok) << "13/" << r.number << " on map " << r.map;
}

TEST(ItemRules, LearningNeedsTheClassColumn) {
    const items::Item scroll = item(15, 28);  // dark wizards from the second class on
    // Code 0 is first rank and code 2 second rank of the same class, so only the rank differs
    // between these two lines.
    EXPECT_FALSE(learnable(scroll, strong(1), 0));
    EXPECT_TRUE(learnable(scroll, strong(1), 2));
    EXPECT_FALSE(learnable(scroll, strong(2), KNIGHT + 2)) << "another class";
    // Class number 0 switches off the class column altogether, even though the code passed with it
    // is a knight's.
    EXPECT_TRUE(learnable(scroll, strong(0), KNIGHT)) << "an unknown class is not tested";
    hud::Stats low = strong(1);
    low.level = 1;
    EXPECT_FALSE(learnable(scroll, low, 2));
    EXPECT_TRUE(learnable(item(15, 99), hud::Stats{}, 0)) << "no definition";
}

TEST(ItemRules, EquipTargetTakesTheFreeSlotOfTheKind) {
    inventory::Inventory inv;
    const hud::Stats s = strong(2);
    // The ring slots are tried in order, 10 and then 11. With both taken there is no target at
    // all, rather than a slot to swap with.
    EXPECT_EQ(equip_target(item(13, 8), inv, s, KNIGHT, 0), std::optional<std::uint8_t>(10));
    inv.items[10] = item(13, 8);
    EXPECT_EQ(equip_target(item(13, 8), inv, s, KNIGHT, 0), std::optional<std::uint8_t>(11));
    inv.items[11] = item(13, 8);
    EXPECT_EQ(equip_target(item(13, 8), inv, s, KNIGHT, 0), std::nullopt);
    // With the main hand full, a one-handed sword goes on to slot 1 if the class may hold one
    // there. The knight may; the elf, with the same inventory, gets nothing.
    inv.items[0] = item(0, 0);
    EXPECT_EQ(equip_target(item(0, 0), inv, s, KNIGHT, 0), std::optional<std::uint8_t>(1));
    EXPECT_EQ(equip_target(item(0, 0), inv, strong(3), ELF, 0), std::nullopt) << "an elf has no second sword hand";
    EXPECT_EQ(equip_target(item(14, 3), inv, s, KNIGHT, 0), std::nullopt);
}

TEST(ItemRules, WhatARightClickUses) {
    struct Row {
        items::Item it;
        bool usable;
    };
    // Neither group nor number settles it alone. In group 14 number 11 is usable and 12 is not,
    // and 13/20 depends on its level: +1 and +2 can be used, +0 cannot.
    const Row rows[] = {
        {item(15, 0), true},  {item(14, 3), true},  {item(14, 10), true}, {item(14, 20), true}, {item(14, 11), true},
        {item(14, 12), false}, {item(14, 171), true}, {item(13, 15), true}, {item(13, 20, 1), true},
        {item(13, 20, 2), true}, {item(13, 20, 0), false}, {item(13, 8), false}, {item(12, 11), true},
        {item(12, 22), true}, {item(12, 0), false}, {item(0, 0), false},
    };
    for (const Row& r : rows) EXPECT_EQ(usable(r.it), r.usable) << int(r.it.group) << "/" << r.it.number << "+" << int(r.it.level);
}

TEST(ItemRules, RightClickActions) {
    using A = RightClick::Action;
    struct Row {
        items::Item it;
        std::uint32_t class_number;
        std::uint16_t level;
        RightClick want;
    };
    // The 13/15 rows show the order of the checks. At level 9 the answer is number 749; at level
    // 10 a +4 one still gives 1905 to class 1 but asks class 5, and a +2 one asks class 1 too. The
    // last row consumes at level 1, so the level limit is not a general one.
    const Row rows[] = {
        {item(14, 19), 1, 50, {A::Nothing, 0}}, {item(13, 18), 1, 50, {A::Nothing, 0}}, {item(13, 29), 1, 50, {A::Nothing, 0}},
        {item(13, 15, 0), 1, 9, {A::Tell, 749}}, {item(13, 15, 4), 1, 10, {A::Tell, 1905}},
        {item(13, 15, 4), 5, 10, {A::AskFruit, 0}}, {item(13, 15, 2), 1, 10, {A::AskFruit, 0}},
        {item(14, 3), 1, 1, {A::Consume, 0}},
    };
    for (const Row& r : rows) EXPECT_EQ(right_click(r.it, r.class_number, r.level), r.want) << r.it.number << " at " << r.level;
}

TEST(ItemRules, JewelsOnTheirTargets) {
    auto with = [](items::Item it, auto set) {
        set(it);
        return it;
    };
    // The two swords differ only in harmony_option, so the harmony and refining rows turn on that
    // field alone.
    const items::Item sword = item(0, 0), harmonised = with(sword, [](auto& i) { i.harmony_option = 3; });
    struct Row {
        std::uint16_t jewel;
        items::Item target;
        bool ok;
        const char* what;
    };
    // Each limit is tested on both sides: 5 and 6 for bless, 8 and 9 for soul, option 3 and 4 for
    // life. The bolts, arrows and ring are at level 0, so their refusal comes from the kind and
    // not from the level.
    const Row rows[] = {
        {13, item(0, 0, 5), true, "bless below level 6"},
        {13, item(0, 0, 6), false, "bless at 6"},
        {14, item(12, 0, 8), true, "soul on wings below 9"},
        {14, item(12, 0, 9), false, "soul at 9"},
        {16, with(sword, [](auto& i) { i.option = 3; }), true, "life below option 4"},
        {16, with(sword, [](auto& i) { i.option = 4; }), false, "life at option 4"},
        {42, sword, true, "harmony on a plain weapon"},
        {42, harmonised, false, "harmony twice"},
        {42, item(12, 0), false, "harmony on wings"},
        {43, harmonised, true, "refining a harmonised item"},
        {44, sword, false, "refining a plain one"},
        {13, item(4, 7), false, "a bolt"},
        {13, item(4, 15), false, "arrows"},
        {13, item(13, 30), true, "a cape"},
        {13, item(13, 8), false, "a ring"},
        {15, sword, false, "another jewel"},
    };
    for (const Row& r : rows) EXPECT_EQ(upgrades(r.jewel, r.target), r.ok) << r.what;
}

TEST(ItemRules, FlightItemsInVazeri) {
    auto inv_of = [](std::optional<items::Item> wings, std::optional<items::Item> mount) {
        inventory::Inventory inv;
        if (wings) inv.items[7] = *wings;
        if (mount) inv.items[8] = *mount;
        return inv;
    };
    // The fourth argument is the durability; at 0 an item is worn out and no longer counts as able
    // to fly.
    const items::Item wings = item(12, 0, 0, 100), horse = item(13, 3, 0, 100), tired_horse = item(13, 3, 0, 0);
    struct Row {
        const char* what;
        inventory::Inventory inv;
        std::uint16_t map;
        std::uint8_t slot;
        bool locked;
    };
    // An item is locked only when it is the last working flight item on map 10. Wings beside a
    // sound horse are free because the horse still carries the hero; beside a worn-out one they
    // are locked.
    const Row rows[] = {
        {"wings beside a mount come off", inv_of(wings, horse), 10, 7, false},
        {"the mount beside wings comes off", inv_of(wings, horse), 10, 8, false},
        {"lone wings stay", inv_of(wings, std::nullopt), 10, 7, true},
        {"wings beside a worn-out mount stay", inv_of(wings, tired_horse), 10, 7, true},
        {"a lone mount stays", inv_of(std::nullopt, horse), 10, 8, true},
        {"elsewhere anything comes off", inv_of(wings, std::nullopt), 0, 7, false},
        {"a pet that does not fly", inv_of(std::nullopt, item(13, 0, 0, 100)), 10, 8, false},
        {"worn-out wings", inv_of(item(12, 0, 0, 0), std::nullopt), 10, 7, false},
        {"another slot", inv_of(wings, std::nullopt), 10, 3, false},
    };
    for (const Row& r : rows) EXPECT_EQ(flight_locked(r.map, r.slot, r.inv), r.locked) << r.what;
}

}  // namespace
