// Item names, named variants, titles, title colours and the log-line form.
#include "items/names.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "items/item_info/sets.hpp"
#include "items/texts.hpp"
#include "support/digest/digest.hpp"
#include "support/tables/tables.hpp"

namespace {

using items::Color;

// Global texts, skill and monster names of a small fake text table.
struct FakeTexts : items::Texts {
    // The ids listed here are the ones whose wording the name cases spell out. Any other id names
    // itself, as in "text 104", and id 0 gives an empty text.
    std::string global(std::uint32_t id) const override {
        switch (id) {
            case 102: return "orb";
            case 103: return "transformation ring";
            case 115: return "box of kundun";
            // The case for 13/15 at level 3 expects "Fruit of the Gods Fruits", so it passes only
            // if the outer spaces are dropped and the words are title-cased.
            case 166: return " fruit of the gods ";
            case 1187: return "the spirit of dark horse";
            case 1863: return "(Red)";
            default: return id == 0 ? "" : fmt::format("text {}", id);
        }
    }
    std::string skill_name(std::uint16_t id) const override { return fmt::format("Skill{}", id); }
    std::string monster_name(std::uint16_t n) const override { return fmt::format("Monster{}", n); }
};

// Installs the fake table for the length of one test. The pointer handed to use_texts refers to a
// member of the fixture, so TearDown has to clear it before the fixture is destroyed, or later
// tests would read through a dangling pointer.
struct WithTexts : ::testing::Test {
    FakeTexts fake;
    void SetUp() override { items::use_texts(&fake); }
    void TearDown() override { items::use_texts(nullptr); }
};

items::Item kind(std::uint8_t group, std::uint16_t number, std::uint8_t level = 0) {
    items::Item it;
    it.group = group;
    it.number = number;
    it.level = level;
    it.durability = 10;
    return it;
}

TEST(TitleCase, Words) {
    // Small words stay small except at the start: "of the gods" gives "Of the Gods", and "a a"
    // gives "A a". Double spaces survive, and the first letter is raised even when it takes more
    // than one byte, as in "élan".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"scroll of archangel", "Scroll of Archangel"},
        {"of the gods", "Of the Gods"},
        {"box  of luck", "Box  of Luck"},
        {"", ""},
        {"élan vital", "Élan Vital"},
        {"a a", "A a"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(items::title_case(in), out) << in;
}

// An empty result means that the kind has no colour of its own, which differs from having WHITE as
// its fixed colour.
TEST(FixedColor, Kinds) {
    EXPECT_EQ(items::fixed_color(14, 13), items::GOLD);
    EXPECT_EQ(items::fixed_color(14, 111), items::GOLD);
    EXPECT_FALSE(items::fixed_color(14, 110));
    EXPECT_EQ(items::fixed_color(12, 48), items::WHITE);
    EXPECT_EQ(items::fixed_color(13, 123), items::ORANGE);
    EXPECT_FALSE(items::fixed_color(0, 0));
}

TEST_F(WithTexts, NamesAndVariants) {
    struct Case {
        items::Item item;
        std::string_view name;
    };
    // The level stays 0 here, so the suffix "(Red)", text 1863, comes from the excellent field
    // alone.
    auto horn = kind(13, 37);
    horn.excellent = 1;
    // Levels pick variants, and a level without one falls back. 14/11 at level 10 takes text 115
    // and adds "+3", while level 4 keeps the base name. 13/10 at level 2 puts Monster14 in front,
    // and level 6 leaves just text 103. A kind without a name, such as 0/29, is shown as group and
    // number.
    const Case cases[] = {
        {kind(0, 0), "Kris"},
        {kind(0, 29), "Item 0/29"},
        {kind(14, 11, 10), "Box of Kundun +3"},
        {kind(14, 11, 4), "Box of Luck"},
        {kind(13, 44, 2), "Golden Member (7 days)"},
        {kind(13, 44, 9), "Golden Member (30 days)"},
        {kind(13, 44, 0), "Golden Member (1 day)"},
        {kind(14, 72, 1), "Scroll of Quickness (3 days)"},
        {kind(13, 10, 2), "Monster14 Transformation Ring"},
        {kind(13, 10, 6), "Transformation Ring"},
        {kind(12, 11, 9), "Skill29 Orb"},
        {kind(12, 11, 8), "Skill0 Orb"},
        {kind(13, 15, 3), "Fruit of the Gods Fruits"},
        {kind(13, 31, 0), "Spirit of The Spirit of Dark Horse"},
        {kind(13, 80, 5), "Vazav"},
        {kind(14, 170), "Stat Reset"},
        {horn, "Horn of Rivida (Red)"},
    };
    for (const auto& c : cases) EXPECT_EQ(items::name(c.item, item_info::Sets{}), c.name);
}

// Every named variant of every kind at levels 0 to 15, with texts that name themselves
// ("text 102", "Skill30", "Monster2"): "group/number|level|name".
TEST(Names, VariantsMatchTheDesignTable) {
    // Unlike FakeTexts, no id gives an empty text here, not even 0, so a variant is never lost for
    // want of a text.
    struct PlainTexts : items::Texts {
        std::string global(std::uint32_t id) const override { return fmt::format("text {}", id); }
        std::string skill_name(std::uint16_t id) const override { return fmt::format("Skill{}", id); }
        std::string monster_name(std::uint16_t n) const override { return fmt::format("Monster{}", n); }
    } plain;
    items::use_texts(&plain);
    support::TableDigest d;
    // Walks 16 * 512 * 16 = 131072 combinations. Those without a named variant return nothing and
    // add no row.
    for (std::uint8_t g = 0; g < 16; ++g)
        for (std::uint16_t n = 0; n < 512; ++n)
            for (std::uint8_t level = 0; level < 16; ++level)
                if (auto v = items::level_name(kind(g, n, level), "Base")) d.row(fmt::format("{}/{}", g, n), level, *v);
    // The table is a local object, so it is taken out before it goes out of scope. The checks
    // below need only the digest.
    items::use_texts(nullptr);
    EXPECT_EQ(d.rows(), 297u);
    EXPECT_TRUE(d.check("a7dbf0ca3ef5903b"));
}

// Runs without the fixture and so relies on earlier tests having put the text table back to null.
TEST(Names, MissingGlobalTextKeepsTheBaseName) {
    // Built-in texts have no global texts: 14/9 at level 1 stays "Ale" and shows its level.
    EXPECT_EQ(items::title(kind(14, 9, 1), item_info::Sets{}).first, "Ale +1");
    // The "(30 days)" suffix appears although no global texts are installed, so it does not depend
    // on them.
    EXPECT_EQ(items::name(kind(13, 125, 3), item_info::Sets{}), "Lucky Clover (30 days)");
    auto horn = kind(13, 37);
    horn.excellent = 2;
    EXPECT_EQ(items::name(horn, item_info::Sets{}), "Horn of Rivida");
    EXPECT_EQ(items::name(kind(14, 11, 10), item_info::Sets{}), "Box of Luck");
}

TEST_F(WithTexts, TitlesAndColours) {
    struct Case {
        const char* what;
        items::Item item;
        std::string_view text;
        Color color;
    };
    // Each item differs from a plain one in the field under test. The option lifts a +2 sword from
    // PALE to LIGHT_BLUE, and all six low excellent bits leave 12/36 GREY while a single bit
    // colours 12/0.
    auto lucky9 = kind(0, 1, 9);
    lucky9.luck = true;
    auto opt2 = kind(0, 1, 2);
    opt2.option = 1;
    auto wing_exc = kind(12, 36);
    wing_exc.excellent = 0x3F;
    auto wing0_exc = kind(12, 0);
    wing0_exc.excellent = 1;
    auto exc_armor = kind(8, 0, 9);
    exc_armor.excellent = 2;
    // The excellent armour is +9 yet EXCELLENT, so that colour wins over the one for its level.
    // 13/10 at level 6 shows no "+6" but is still LIGHT_BLUE, so hiding the level does not change
    // the colour.
    const Case cases[] = {
        {"+9 with luck", lucky9, "Short Sword +9", items::GOLD},
        {"+2 plain", kind(0, 1, 2), "Short Sword +2", items::PALE},
        {"+2 with option", opt2, "Short Sword +2", items::LIGHT_BLUE},
        {"+5", kind(0, 1, 5), "Short Sword +5", items::LIGHT_BLUE},
        {"+0", kind(0, 1, 0), "Short Sword", items::GREY},
        {"+3", kind(0, 1, 3), "Short Sword +3", items::LOW_ORANGE},
        {"divine", kind(0, 19), "Divine Sword of Archangel", items::DIVINE},
        {"wing options are not excellent", wing_exc, "Wing of Storm", items::GREY},
        {"first wings take excellent colour", wing0_exc, "Wings of Elf", items::EXCELLENT},
        {"excellent armour", exc_armor, "Bronze Armor +9", items::EXCELLENT},
        {"box of kundun: no second level", kind(14, 11, 10), "Box of Kundun +3", items::GOLD},
        {"fixed colour", kind(14, 13, 0), "Jewel of Bless", items::GOLD},
        {"kinds that hide the level", kind(13, 10, 6), "Transformation Ring", items::LIGHT_BLUE},
    };
    for (const auto& c : cases) {
        auto [text, color] = items::title(c.item, item_info::Sets{});
        EXPECT_EQ(text, c.text) << c.what;
        EXPECT_EQ(color, c.color) << c.what;
    }
}

TEST_F(WithTexts, AncientSetNameAndGreen) {
    // The row gives kind 7/0 two sets, 3 and 200. The ancient field chooses between them: 1 takes
    // set 3, "Hyon", and 2 takes set 200.
    const test_tables::SetType types[] = {{7, 0, 3, 200}};
    const test_tables::SetRecord records[] = {{.number = 3, .name = "Hyon"}};
    auto sets = item_info::parse_sets(test_tables::set_types(types), test_tables::set_options(records));
    // Stops the test here on a failed parse, because the result is dereferenced below.
    ASSERT_TRUE(sets);
    auto helm = kind(7, 0, 1);
    helm.ancient = 1;
    auto [text, color] = items::title(helm, *sets);
    EXPECT_EQ(text, "Hyon Bronze Helm +1");
    EXPECT_EQ(color, items::ANCIENT_GREEN);
    helm.ancient = 2;  // set 200 is not below the number of sets
    // With no usable set the helm falls back to its plain name and to the colour of a +1 item.
    EXPECT_EQ(items::title(helm, *sets), (std::pair<std::string, Color>{"Bronze Helm +1", items::PALE}));
}

TEST_F(WithTexts, DisplayAppendsSkillOptionLuck) {
    // At level 0 no "+0" is written, and the option shows as a bare "+Option" without its value of
    // 2.
    auto sword = kind(0, 1, 0);
    sword.skill = sword.luck = true;
    sword.option = 2;
    auto [text, color] = items::display(sword);
    EXPECT_EQ(text, "Short Sword +Skill +Option +Luck");
    EXPECT_EQ(color, items::LIGHT_BLUE);
    // The same three fields on a jewel add nothing to the line, so the suffixes depend on the kind
    // as well.
    auto bless = kind(14, 13);
    bless.skill = bless.luck = true;
    bless.option = 2;
    EXPECT_EQ(items::display(bless).first, "Jewel of Bless");
}

}  // namespace
