// The character sheet's numbers: bare hands by class, weapons and their wear, two weapons,
// the bow rule and its ammunition, the ring and the pet, the full armour set.
#include <gtest/gtest.h>

#include <cmath>

#include "endurance/endurance.hpp"
#include "items/item_info/formulas.hpp"
#include "items/item_info/info.hpp"
#include "support/digest/digest.hpp"
#include "support/items/item.hpp"
#include "vocab/hud/stats.hpp"
#include "windows/sheet.hpp"

namespace {

using items::Item;
using windows::Sheet;
using windows::SheetInput;

// The defaults are the figures the expected table below was worked out from, so changing one makes
// that table wrong. The third stat stays 0.
hud::Stats hero(std::uint32_t cls, std::uint16_t str = 100, std::uint16_t agi = 70, std::uint16_t ene = 90, std::uint16_t cmd = 30,
                std::uint16_t level = 20) {
    hud::Stats s;
    s.class_ = cls;
    s.level = level;
    s.stats = {str, agi, 0, ene, cmd};
    return s;
}

// A whole item: its durability full.
Item whole(std::uint8_t group, std::uint16_t number, std::uint8_t level = 0) {
    Item it = support::item(group, number, level, 1);
    // The full durability depends on the item, so it is built with 1 first and then filled. The
    // floor of 1 keeps a kind whose maximum is 0 from counting as worn out.
    it.durability = std::uint8_t(std::max<std::uint16_t>(endurance::max_of(it), 1));
    return it;
}

Sheet sheet_of(const hud::Stats& s, std::map<std::uint8_t, Item> worn) { return windows::sheet(s, SheetInput{std::move(worn), {}, {}}); }

std::pair<std::uint32_t, std::uint32_t> weapon_damage(const Item& it) {
    // The definition is used without a check, so this may only be called for kinds that have one.
    const auto def = *item_info::info(it.group, it.number);
    // The expected weapon damage comes from the same item formula the game uses, so the tests
    // below check how a sheet combines it, not the formula.
    const auto [a, b] = item_info::damage(def.damage_min, def.damage_max, def.item_level, it.level, false, false,
                                          item_info::fixed_rise(it.group, it.number));
    return {a, b};
}

TEST(Sheet, BareHandsByClassAsTheFormulasGive) {
    // Strength 100, agility 70, energy 90, command 30, level 20, nothing worn; worked out by
    // hand from the class formulas (damage, attack rate, defence and its rate, wizardry).
    support::TableDigest got;
    for (std::uint32_t cls : {0u, 1u, 2u, 3u, 4u, 5u}) {
        const Sheet s = sheet_of(hero(cls), {});
        got.row(cls, s.damage_min, s.damage_max, s.attack_rate, s.defense, s.defense_rate, s.wizardry_min, s.wizardry_max);
    }
    support::TableDigest want;
    want.row(0, 12, 25, 230, 17, 23, 10, 22);  // an unknown class takes the Zori Vazara's
    // For this class strength 100 gives 100 / 8 = 12 and 100 / 4 = 25 damage, and agility 70 gives
    // 70 / 4 = 17 defence, each truncated. Later tests build on the 12 and 25.
    want.row(1, 12, 25, 230, 17, 23, 10, 22);
    want.row(2, 16, 25, 230, 23, 23, 10, 22);
    want.row(3, 24, 42, 230, 7, 17, 10, 22);
    want.row(4, 23, 36, 230, 17, 23, 10, 22);
    want.row(5, 20, 29, 294, 10, 10, 10, 22);
    EXPECT_TRUE(got.check(want));
}

TEST(Sheet, NoItemsStrengthForty) {
    // Strength 40 follows the same divisions as the table: 40 / 8 = 5 and 40 / 4 = 10.
    const Sheet s = sheet_of(hero(1, 40, 30, 0, 0, 1), {});
    EXPECT_EQ(s.damage_min, 5u);
    EXPECT_EQ(s.damage_max, 10u);
    EXPECT_EQ(s.defense, 7u) << "agility 30 / 4, truncated";
    EXPECT_FALSE(s.full_set);
    EXPECT_EQ(s.set_defense_rate, 0u);
    EXPECT_FALSE(s.boosted);
}

TEST(Sheet, AWeaponCountsByItsWear) {
    const Item kris = whole(0, 0);
    const std::uint32_t most = kris.durability;
    ASSERT_GE(most, 10u) << "the wear steps need a durability to divide";
    const auto [dmin, dmax] = weapon_damage(kris);
    struct Case {
        std::uint32_t durability;
        float factor;
    };
    // Below a fifth of its durability a weapon gives half, below 30 % 0.7, below half 0.8.
    for (const Case c : {Case{most, 1}, Case{most - most / 4, 1}, Case{(most * 2 + 9) / 10 - 1, 0.5f}, Case{0, 0}}) {
        Item it = kris;
        it.durability = std::uint8_t(c.durability);
        const Sheet s = sheet_of(hero(1), {{0, it}});
        // The wear factor applies to the weapon's part only and is truncated before the hero's own
        // 12 is added, so wear never lowers the bare-hand damage.
        EXPECT_EQ(s.damage_min, 12 + std::uint32_t(c.factor * float(dmin))) << c.durability;
        EXPECT_EQ(s.damage_max, 25 + std::uint32_t(c.factor * float(dmax))) << c.durability;
    }
}

TEST(Sheet, EachWearStepStartsJustBelowItsShare) {
    // Exactly half, 30 % and a fifth of the durability still count at the higher step.
    const Item kris = whole(0, 0);
    const std::uint32_t most = kris.durability;
    ASSERT_EQ(most % 10, 0u) << "the shares must come out whole";
    const auto [dmin, dmax] = weapon_damage(kris);
    struct Case {
        std::uint32_t durability;
        // The cases sit on each share and one below it. With a durability of 20 they are 10 and 9,
        // 6 and 5, 4 and 3, giving 1, 0.8, 0.8, 0.7, 0.7 and 0.5.
        float factor;
    } cases[] = {{most / 2, 1},         {most / 2 - 1, 0.8f},  {most * 3 / 10, 0.8f},
                 {most * 3 / 10 - 1, 0.7f}, {most / 5, 0.7f}, {most / 5 - 1, 0.5f}};
    for (const Case& c : cases) {
        Item it = kris;
        it.durability = std::uint8_t(c.durability);
        const Sheet s = sheet_of(hero(1), {{0, it}});
        EXPECT_EQ(s.damage_max, 25 + std::uint32_t(c.factor * float(dmax))) << c.durability << " of " << most;
        EXPECT_EQ(s.damage_min, 12 + std::uint32_t(c.factor * float(dmin))) << c.durability << " of " << most;
    }
}

TEST(Sheet, TwoWeaponsAreCombinedOnlyForKnightsAndGladiators) {
    const Item kris = whole(0, 0);
    const auto [dmin, dmax] = weapon_damage(kris);
    const Sheet knight = sheet_of(hero(2), {{0, kris}, {1, kris}});
    // Each hand is cut to 55 % and truncated before the two are added. With a dmin of 5 that is 21
    // * 55 / 100 = 11, doubled to 22; doubling first would give 23.
    EXPECT_EQ(knight.damage_min, 2 * ((16 + dmin) * 55 / 100));
    EXPECT_EQ(knight.damage_max, 2 * ((25 + dmax) * 55 / 100));
    EXPECT_TRUE(knight.boosted);
    const Sheet zori = sheet_of(hero(1), {{0, kris}, {1, kris}});
    EXPECT_EQ(zori.damage_min, 12 + dmin) << "the main hand only";
    EXPECT_FALSE(zori.boosted);
    // An empty main hand does not mean bare hands: the sword in slot 1 then counts in full.
    const Sheet second = sheet_of(hero(1), {{1, kris}});
    EXPECT_EQ(second.damage_min, 12 + dmin) << "the second hand when the main one is empty";
}

TEST(Sheet, ACrossbowWithBoltsTakesTheBowRuleAndTheAmmunition) {
    const Item crossbow = whole(4, 8);
    const auto [cmin, cmax] = weapon_damage(crossbow);
    // The bow rule uses agility as well as strength, and each division truncates by itself: 10 + 7
    // = 17 at least and 17 + 12 = 29 at most, before the crossbow's own damage.
    const std::uint32_t min = 70 / 7 + 100 / 14 + cmin, max = 70 / 4 + 100 / 8 + cmax;
    Item bolts = support::item(4, 7, 2, 100);
    const Sheet s = sheet_of(hero(1), {{0, crossbow}, {1, bolts}});
    // The bonus is 5 % of the damage, truncated, plus 1: a min of 50 gives 50 + 2 + 1 = 53. The
    // float steps are repeated here so that both sides truncate alike.
    EXPECT_EQ(s.damage_min, std::uint32_t(float(min) * 5 * 0.01f) + min + 1);
    EXPECT_EQ(s.damage_max, std::uint32_t(float(max) * 5 * 0.01f) + max + 1);
    EXPECT_TRUE(s.boosted);
    // A higher level does not mean a bonus: +2 has one, while +0 and +4 leave the damage as it was
    // and the sheet not boosted.
    for (std::uint8_t level : {0, 4}) {
        bolts.level = level;
        const Sheet plain = sheet_of(hero(1), {{0, crossbow}, {1, bolts}});
        EXPECT_EQ(plain.damage_min, min) << "bolts +" << int(level) << " give no bonus";
        EXPECT_FALSE(plain.boosted);
    }
    Item broken = bolts;
    broken.durability = 0;
    const Sheet no_bow = sheet_of(hero(1), {{0, crossbow}, {1, broken}});
    // The crossbow still adds its full damage, but to the ordinary 12 from strength instead of the
    // 17 of the bow rule.
    EXPECT_EQ(no_bow.damage_min, 12 + cmin) << "a worn-out item in a hand turns the bow rule off";
}

TEST(Sheet, TheRingOfTenAndThePet) {
    EXPECT_EQ(sheet_of(hero(1), {{10, support::item(13, 20, 0, 10)}}).damage_min, 13u) << "12 + 12 / 10";
    EXPECT_EQ(sheet_of(hero(1), {{11, support::item(13, 20, 1, 10)}}).damage_min, 12u) << "a +1 ring does nothing";
    // The skip stands after the ring checks, so those still run when the pet has no definition.
    if (!item_info::info(13, 1)) GTEST_SKIP() << "no definition of the pet";
    const Sheet pet = sheet_of(hero(1), {{8, support::item(13, 1, 0, 255)}});
    // The three numbers fit a rise of 30 %, truncated: 12 to 15.6, 25 to 32.5 and 22 to 28.6.
    EXPECT_EQ(pet.damage_min, 15u);
    EXPECT_EQ(pet.damage_max, 32u);
    EXPECT_EQ(pet.wizardry_max, 28u);
}

TEST(Sheet, ItemsOfUnknownKindsAddNothing) {
    struct Case {
        std::uint8_t slot, group;
        std::uint8_t excellent;
        const char* what;
    };
    const Case cases[] = {
        {1, 0, 0x18, "the weapon's excellent damage"},
        {3, 7, 0x02, "the armour's excellent rate"},
        {1, 5, 0x18, "the staff's excellent wizardry"},
    };
    // Level 200 instead of the usual 20 gives a bonus that grows with level room to show if one
    // were wrongly added.
    const hud::Stats h = hero(1, 100, 70, 90, 30, 200);
    for (const Case& c : cases) {
        Item it = support::item(c.group, 500, 0, 10);
        // The case depends on number 500 having no definition in its group; with one, the item
        // could rightly change the sheet.
        ASSERT_FALSE(item_info::info(it.group, it.number)) << c.what;
        it.excellent = c.excellent;
        // Whole sheets are compared, so an unknown item may not change even a field this test
        // doesn't name.
        EXPECT_EQ(sheet_of(h, {{c.slot, it}}), sheet_of(h, {})) << c.what;
    }
}

TEST(Sheet, AFullSetAddsItsDefenceRate) {
    // Agility 60: the Zori Vazara's rate starts at 20, so it stays whole.
    std::map<std::uint8_t, Item> set;
    // Armour slots 2 to 6 take groups 7 to 11, hence slot + 5, and share number 0, which makes
    // them one set.
    for (std::uint8_t slot = 2; slot <= 6; ++slot) set[slot] = whole(std::uint8_t(slot + 5), 0, 9);
    const Sheet s = sheet_of(hero(1, 100, 60), set);
    ASSERT_TRUE(s.full_set);
    // The bonus is reported apart and not folded into defense_rate: a rate of 20 becomes 22, so
    // the field holds 2.
    EXPECT_EQ(s.set_defense_rate, std::uint32_t(float(s.defense_rate) * 1.1f) - s.defense_rate) << "+10 % at level 9";
    set[4].durability = 0;
    EXPECT_FALSE(sheet_of(hero(1, 100, 60), set).full_set) << "a worn-out piece breaks the set";
    // The worn-out piece is made whole again first, so the class is the only thing that can break
    // the set in the last check.
    set[4] = whole(9, 0, 9);
    EXPECT_FALSE(sheet_of(hero(4, 100, 60), set).full_set) << "the gladiator's sets never count a kind that has a helm";
}

}  // namespace
