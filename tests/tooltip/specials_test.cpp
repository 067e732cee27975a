// The item tooltip's content functions: special blocks (wings, skill, luck, options,
// excellent options), the option line of every kind of rule, hand-written lines, the pets'
// tooltips and the ancient set lines.
#include <gtest/gtest.h>

#include "support/digest/digest.hpp"
#include "tooltip/texts.hpp"
#include "tooltip_fixture.hpp"
#include "vocab/tooltip/item_lines.hpp"
#include "vocab/tooltip/tables.hpp"

namespace {

using namespace tooltip_test;
using tooltip::Block;
using tooltip::fmt;
using tooltip::gt;
namespace tables = tooltip::tables;

// Works on its own copy and returns it, so a case can be written as one expression around item().
// The excellent argument is a bit mask, while option is a level for most items and a set of flags
// for 13/3.
items::Item with(items::Item it, std::uint8_t excellent, std::uint8_t option = 0, std::uint8_t option_type = 0) {
    it.excellent = excellent;
    it.option = option;
    it.option_type = option_type;
    return it;
}

// Every block's lines, in order.
std::vector<std::string> flat(const std::vector<Block>& blocks) {
    // Flattening loses the borders between blocks, so tests that care about the grouping check
    // size() as well.
    std::vector<std::string> out;
    for (const Block& b : blocks)
        for (const Line& l : b) out.push_back(l.text);
    return out;
}

// [SECTION] Tables

std::string wing_entry(const tables::WingOption& o) {
    // Text 0 marks an entry without an option. An entry that doesn't grow with the item level
    // prints only its base; otherwise the formula is spelled out, so text 9 with 5 per level and
    // base 50 reads "9, 5 x L + 50".
    if (o.text == 0) return "none";
    if (o.per_level == 0) return std::to_string(o.text) + ", " + std::to_string(o.base);
    return std::to_string(o.text) + ", " + std::to_string(o.per_level) + " x L + " + std::to_string(o.base);
}

TEST(SpecialTables, RowsAsWritten) {
    support::TableDigest wings;
    // The four entries of a wing table answer to bits 0 to 3 of the excellent mask, so their order
    // within the table matters.
    for (const auto* t : {&tables::WINGS_MID, &tables::WINGS_CAPE, &tables::WINGS_HIGH})
        wings.row(wing_entry((*t)[0]), wing_entry((*t)[1]), wing_entry((*t)[2]), wing_entry((*t)[3]));
    EXPECT_TRUE(wings.check("4e74ae670b135c75"));

    support::TableDigest skills;
    for (const auto& s : tables::SKILL_LINES)
        skills.row(s.skill, s.text, s.second ? "gt(" + std::to_string(s.second) + ") in `WhiteOnRed`" : std::string("none"));
    EXPECT_TRUE(skills.check("7075e69f65ce0e17"));

    support::TableDigest own;
    for (const auto& r : tables::OWN_LINES) {
        std::string lines;
        for (const auto& t : r.lines) {
            // Empty texts are unfilled places in a row. They are passed over before the comma is
            // added, so they leave no trace in the joined string.
            if (t.text.empty()) continue;
            if (!lines.empty()) lines += ", ";
            // Translation keys are written as tr("...") and literal texts in bare quotes, so
            // turning one into the other changes the digest even when the characters are the same.
            lines += t.key ? "tr(\"" + std::string(t.text) + "\")" : "\"" + std::string(t.text) + "\"";
        }
        own.row(std::to_string(r.group) + "/" + std::to_string(r.index), lines);
    }
    EXPECT_TRUE(own.check("b83de7f0b5531d78"));

    support::TableDigest classes;
    for (std::uint32_t p = 0; p < tooltip::CLASS_POSITIONS; ++p)
        classes.row(p, tooltip::class_text(p, 1), tooltip::class_text(p, 2), tooltip::class_text(p, 3));
    EXPECT_TRUE(classes.check("18c9a70db11db0fc"));
}

// [SECTION] Special blocks

TEST(Specials, WingAndCapeOptionsOneBlockEach) {
    // 0x05 sets bits 0 and 2, which pick two of the four cape entries. The flat list shows the
    // texts, and the size below shows that each stands in a block of its own.
    const auto cape = tooltip::specials(with(item(12, 49, 9), 0x05), 0);
    EXPECT_EQ(flat(cape), (std::vector<std::string>{fmt(740, 95), fmt(742, 3)}));
    EXPECT_EQ(cape.size(), 2u);
    EXPECT_EQ(flat(tooltip::specials(with(item(13, 30, 2), 0x08), 0)), (std::vector<std::string>{fmt(954, 20)}));
    // With all of bits 0 to 3 set, each entry of the table gives its line.
    EXPECT_EQ(flat(tooltip::specials(with(item(12, 36, 7), 0x0F), 0)),
              (std::vector<std::string>{fmt(742, 5), fmt(1673, 5), fmt(1674, 5), fmt(1675, 5)}));
    // The bit is set, but its entry has text 0, so not even an empty block is added.
    EXPECT_TRUE(tooltip::specials(with(item(12, 3), 0x08), 0).empty()) << "entry 3 of the mid wings is none";
}

TEST(Specials, SkillBlock) {
    items::Item it = item(0, 21);
    it.skill = true;
    // The callback supplies the number shown in the skill line: for skill 49 it returns 50, which
    // fills text 745. The red line after it is the skill's second text, in the same block.
    const auto known = tooltip::specials(it, 49, [](std::uint16_t s) { return s + 1; });
    ASSERT_EQ(known.size(), 1u);
    EXPECT_EQ(known[0], (Block{blue(fmt(745, 50)), in(gt(179), C::WhiteOnRed)}));
    const auto unknown = tooltip::specials(it, 25);
    ASSERT_EQ(unknown.size(), 1u) << "a skill without a text still makes a block";
    EXPECT_TRUE(unknown[0].empty());
    // The colour depends on the number of blocks and not on their lines, so dropping the empty
    // block would change the colour of the item's name.
    EXPECT_EQ(tooltip::name_color(it, unknown.size()), C::Blue) << "and colours the name as a special";
    EXPECT_TRUE(tooltip::specials(it, 0).empty()) << "no skill: no block";
    // The same skill number gave a block above; with the item's own flag off it gives none. Both
    // the number and the flag are needed.
    it.skill = false;
    EXPECT_TRUE(tooltip::specials(it, 49).empty()) << "the item does not carry it";
}

// Skill, options and excellent bits are all off, so the number of blocks shows the luck line
// alone. The flag is set on each item, and the kind of item decides whether it counts.
TEST(Specials, LuckBlockKinds) {
    struct Case {
        std::uint8_t g;
        std::uint16_t n;
        bool luck;
    };
    // Several pairs sit close to a border of the rule: 13/30 has the line and 13/31 has not, and
    // in group 12 it is there for 6 and 50 but not for 15.
    const Case cases[] = {{0, 0, true},   {11, 5, true},  {4, 7, false},  {4, 15, false}, {12, 6, true},
                          {12, 15, false}, {12, 50, true}, {13, 30, true}, {13, 31, false}, {14, 0, false}};
    for (const Case& c : cases) {
        items::Item it = item(c.g, c.n);
        it.luck = true;
        EXPECT_EQ(tooltip::specials(it, 0).size(), c.luck ? 1u : 0u) << int(c.g) << "/" << c.n;
    }
}

TEST(Specials, OptionBlocks) {
    // For 13/3 the option value 5 is read as binary 101, and its two set bits give two lines. Read
    // as a level it would give one line with a multiplied value.
    EXPECT_EQ(flat(tooltip::specials(with(item(13, 3), 0, 5), 0)), (std::vector<std::string>{fmt(744, 5), fmt(633, 5)}))
        << "13/3's flag bits, and no option line";
    // Option level 3 is worth 4 a level here, so both texts show 12.
    EXPECT_EQ(flat(tooltip::specials(with(item(0, 21), 0, 3), 0)), (std::vector<std::string>{fmt(88, 12), fmt(89, 12)}))
        << "a few swords add the wizardry line in the same block";
    // The flat list can't tell one block of two lines from two blocks of one, so the size is
    // checked apart.
    EXPECT_EQ(tooltip::specials(with(item(0, 21), 0, 3), 0).size(), 1u);
    EXPECT_TRUE(tooltip::specials(with(item(4, 15), 0, 3), 0).empty()) << "arrows have no option line";
}

TEST(Specials, ExcellentOptionsFromBitFiveDown) {
    EXPECT_EQ(flat(tooltip::specials(with(item(7, 1), 0x01), 0)), (std::vector<std::string>{"Zen after hunting 40%, 40% more"}))
        << "armour bit 0: every 30% reads 40%";
    // 0x0C sets bits 3 and 2, and the higher bit comes first. Bit 3 gives text 630 on this sword
    // but 632 on the group 5 item below, while bit 2 gives 633 on both.
    EXPECT_EQ(flat(tooltip::specials(with(item(0, 0), 0x0C), 0)), (std::vector<std::string>{fmt(630, 2), fmt(633, 7)}));
    EXPECT_EQ(flat(tooltip::specials(with(item(5, 0), 0x0C), 0)), (std::vector<std::string>{fmt(632, 2), fmt(633, 7)}));
    // The pendants and rings here have texts of their own: bits 5 and 4 give 628 and 629 on 13/13,
    // bit 4 gives 631 on 13/25, and bit 5 gives 622 on 13/21.
    EXPECT_EQ(flat(tooltip::specials(with(item(13, 13), 0x30), 0)), (std::vector<std::string>{fmt(628), fmt(629)}));
    EXPECT_EQ(flat(tooltip::specials(with(item(13, 25), 0x10), 0)), (std::vector<std::string>{fmt(631)}));
    EXPECT_EQ(flat(tooltip::specials(with(item(13, 21), 0x20), 0)), (std::vector<std::string>{fmt(622)}));
    // All six option bits are set, yet this item and the next one have no excellent lines at all.
    EXPECT_TRUE(tooltip::specials(with(item(13, 37), 0x3F), 0).empty());
    EXPECT_TRUE(tooltip::specials(with(item(14, 13), 0x3F), 0).empty());
    EXPECT_EQ(tooltip::specials(with(item(0, 0), 0xFF), 0).size(), 6u) << "bits 6 and 7 are no options";
    // The lines of 13/20 hang on its item level and not on the mask, which is 0 here: level 3
    // brings three lines and level 1 none.
    EXPECT_EQ(flat(tooltip::specials(item(13, 20, 3), 0)), (std::vector<std::string>{fmt(632, 10), fmt(630, 10), fmt(633, 10)}));
    EXPECT_TRUE(tooltip::specials(item(13, 20, 1), 0).empty());
}

// [SECTION] Option line

TEST(OptionSpecial, EveryRule) {
    using P = std::optional<std::pair<std::uint32_t, std::uint16_t>>;
    // The wanted pair is a text id and the value to fill in; an empty one means that the item has
    // no option line.
    struct Case {
        std::uint8_t g;
        std::uint16_t n;
        std::uint8_t m;
        P want;  // for option level 3
    };
    // The value is the option level times a step set by the text: level 3 gives 12 for texts 88,
    // 89, 91 and 1697, 15 for text 90, and 3 for texts 92, 1087 and 1088. For some wings m selects
    // the text: 12/3 gives 88 with m 0, 92 with m 2 and nothing with m 3. The pair 13/511 and
    // 13/512 marks the upper end of a range.
    const Case cases[] = {
        {0, 5, 0, P{{88, 12}}},    {3, 0, 0, P{{88, 12}}},    {4, 6, 0, P{{88, 12}}},   {4, 7, 0, P{}},
        {4, 15, 0, P{}},           {5, 22, 0, P{{1697, 12}}}, {5, 24, 0, P{{89, 12}}},  {6, 1, 0, P{{90, 15}}},
        {9, 4, 0, P{{91, 12}}},    {12, 0, 0, P{{92, 3}}},    {12, 41, 2, P{{89, 12}}}, {12, 2, 0, P{{88, 12}}},
        {12, 3, 0, P{{88, 12}}},   {12, 3, 2, P{{92, 3}}},    {12, 3, 3, P{}},          {12, 4, 2, P{{89, 12}}},
        {12, 49, 0, P{{92, 3}}},   {12, 6, 2, P{{88, 12}}},   {12, 42, 0, P{{1697, 12}}}, {12, 50, 3, P{{88, 12}}},
        {12, 37, 3, P{{89, 12}}},  {12, 39, 2, P{{89, 12}}},  {12, 43, 2, P{{1697, 12}}}, {12, 43, 1, P{}},
        {12, 7, 0, P{}},           {13, 24, 0, P{{1087, 3}}}, {13, 28, 0, P{{1088, 3}}}, {13, 5, 0, P{}},
        {13, 16, 0, P{}},          {13, 30, 0, P{{88, 12}}},  {13, 9, 0, P{{92, 3}}},   {13, 511, 0, P{{92, 3}}},
        {13, 512, 0, P{}},         {14, 0, 0, P{}},           {15, 2, 0, P{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tooltip::option_special(with(item(c.g, c.n), 0, 3, c.m)), c.want) << int(c.g) << "/" << c.n << " m " << int(c.m);
    EXPECT_FALSE(tooltip::option_special(item(0, 0))) << "option level 0";
}

// [SECTION] Own lines

TEST(OwnLines, FourKindsOnly) {
    // This case compares whole lines, so it also pins the white colour; the cases below compare
    // the texts only.
    EXPECT_EQ(tooltip::own_lines(14, 170),
              (std::vector<Line>{white("Puts Strength, Agility, Vitality, Energy and Command back"),
                                 white("to their start: the points come back to spend again.")}));
    EXPECT_EQ(texts(tooltip::own_lines(14, 171)),
              (std::vector<std::string>{"Monsters near you go for you before your party", "Works on top of your other boosts"}));
    EXPECT_EQ(texts(tooltip::own_lines(14, 172)), (std::vector<std::string>{"Clears your PK status, whatever your kills."}));
    EXPECT_TRUE(tooltip::own_lines(14, 173).empty());
}

// [SECTION] Pets

TEST(Pets, RavenWithDetails) {
    tooltip::TipContext ctx;
    // The three numbers turn up in the lines below: 10 is the first value of text 201, 1 is the
    // level and 50 is the life.
    ctx.pet = tooltip::PetInfo{10, 1, 50};
    // The hero has every stat at 0, so the 200 command asked for is lacking in full and both
    // command lines turn red.
    const auto lines = tooltip::pet_lines(item(13, 5), hero(2, 10, 0), ctx);
    const std::vector<Line> want = {
        in("Dark Raven", C::Blue, true), BLANK, BLANK,
        white(fmt(201, 10, 9600)),  // (1 + 1)^3 x (100 + 1100)
        white("Level : 1"),
        white("Damage 195~215 rate 1001"),
        white("Attack speed: 20"),
        white("Life: 50"),
        in("Command: 200", C::Red),
        in("(lacking 200)", C::Red),
        BLANK,
        in("Can be equipped by Lord", C::WhiteOnRed),
    };
    EXPECT_EQ(lines, want);
}

TEST(Pets, PricesAndNoDetails) {
    tooltip::TipContext ctx;
    ctx.price = tooltip::TipPrice::of_amount(5, {tooltip::Currency::Bless});
    items::Item horse = item(13, 4);
    horse.skill = true;
    // Without pet details the name, the blank rows, the class line and the skill line remain, and
    // the level, damage and life rows are left out. A price goes in front, followed by a blank
    // row.
    const std::vector<Line> want = {in("Price: 5 Jewels of Bless", C::Gold, true), BLANK, in("Revi Raraz", C::Blue, true),
                                    BLANK, BLANK, BLANK, in("Can be equipped by Lord", C::WhiteOnRed),
                                    blue("Earthquake (mana 0)")};
    EXPECT_EQ(tooltip::pet_lines(horse, hero(), ctx), want);
    ctx.price = tooltip::TipPrice::sell_value(false, 0);
    EXPECT_EQ(tooltip::pet_lines(item(13, 5), hero(), ctx).front(), in("Dark Raven", C::Blue, true))
        << "a store price without details shows nothing";
    // The store price set above is still in the context. Adding the details is what makes it
    // appear, since it is worked out from the pet's level: 2,000,000 x 150 is 300,000,000, divided
    // by 300 is 1,000,000, times 100 is 100,000,000.
    ctx.pet = tooltip::PetInfo{0, 150, 1};
    const auto priced = tooltip::pet_lines(item(13, 4), hero(), ctx);
    EXPECT_EQ(priced[0], in("Price: 100,000,000", C::White, true)) << "2,000,000 x 150 / 300 x 100";
    EXPECT_EQ(priced[1], BLANK);
}

// [SECTION] Sets

item_info::Sets five_piece_set() {
    item_info::Sets s;
    // Items are found at group x 512 + number, so 8192 entries cover 16 groups. Item 7/1 sits at
    // 3585.
    s.pairs.assign(8192, {0, 0});
    for (std::uint8_t g = 7; g <= 11; ++g) s.pairs[g * 512 + 1] = {3, 0};
    // 255 stands for no set. It also lies beyond the 64 sets made below, so it must never be used
    // as an index.
    s.pairs[0 * 512 + 5] = {255, 0};
    s.sets.resize(64);
    s.sets[3].pieces = 5;
    // Option k has code k and value 10, and is the one for k + 2 pieces. The codes differ so that
    // each line can be told by its text: code 0 gives 950 and code 3 gives 953.
    for (std::uint8_t k = 0; k < 4; ++k) s.sets[3].partial[k] = {{static_cast<std::uint8_t>(k), 10}};
    s.sets[3].full = {{21, 1}};
    return s;
}

std::vector<std::pair<std::uint8_t, items::Item>> wearing(int pieces) {
    std::vector<std::pair<std::uint8_t, items::Item>> w;
    for (int i = 0; i < pieces; ++i) {
        // Piece i is item number 1 of group 7 + i in slot 2 + i, so five pieces fill slots 2 to 6
        // and match the groups 7 to 11 that five_piece_set() puts in set 3. More than five would
        // leave the set.
        items::Item p = item(static_cast<std::uint8_t>(7 + i), 1, 0, 10);
        p.ancient = 1;
        w.push_back({static_cast<std::uint8_t>(2 + i), p});
    }
    return w;
}

std::vector<C> option_colours(const std::vector<Line>& lines) {
    std::vector<C> out;
    // The first four and the last three lines are not options. The 3 is added on the left because
    // size() is unsigned and subtracting from a short list would wrap round.
    for (std::size_t i = 4; i + 3 < lines.size(); ++i) out.push_back(lines[i].color);
    return out;
}

TEST(SetLines, ColoursByPiecesWornAndTheFlag) {
    const auto sets = five_piece_set();
    items::Item helm = item(7, 1, 0, 10);
    helm.ancient = 1;
    struct Case {
        int worn;
        bool flag;
        std::vector<C> want;  // the 2-, 3-, 4- and 5-piece options, then the full set's
    };
    // Three pieces light the 2- and 3-piece options and leave the rest grey. Five light all of
    // them, with the full set's option in gold. With the flag off, even five pieces leave
    // everything grey.
    const Case cases[] = {
        {3, true, {C::Blue, C::Blue, C::Grey, C::Grey, C::Grey}},
        {5, true, {C::Blue, C::Blue, C::Blue, C::Blue, C::Gold}},
        {5, false, {C::Grey, C::Grey, C::Grey, C::Grey, C::Grey}},
        {0, true, {C::Grey, C::Grey, C::Grey, C::Grey, C::Grey}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(option_colours(tooltip::set_lines(helm, wearing(c.worn), c.flag, sets)), c.want) << c.worn << c.flag;
    const auto lines = tooltip::set_lines(helm, wearing(5), true, sets);
    EXPECT_EQ(lines[1], in(gt(1089) + " " + gt(159), C::Gold));
    EXPECT_EQ(lines[4].text, fmt(950, 10));
    EXPECT_EQ(lines[7].text, fmt(953, 10));
    EXPECT_EQ(lines[8].text, fmt(970, 1));
}

TEST(SetLines, NoSetNoLines) {
    const auto sets = five_piece_set();
    items::Item it = item(7, 1);
    // Item 7/1 has the pair {3, 0} and belongs to set 3 through tier 1 only, so each of these
    // tiers must end without a set.
    for (std::uint8_t tier : {0, 2, 3}) {
        it.ancient = tier;
        EXPECT_TRUE(tooltip::set_lines(it, {}, true, sets).empty()) << "tier " << int(tier);
    }
    items::Item none = item(0, 5);
    none.ancient = 1;
    EXPECT_TRUE(tooltip::set_lines(none, {}, true, sets).empty()) << "set 255 is no set";
    EXPECT_TRUE(tooltip::set_lines(it, {}, true, item_info::Sets{}).empty()) << "no set tables";
}

TEST(SetLines, OptionCodes) {
    // The codes don't follow one formula. Codes 8, 20 and 21 fit 949 + code, but 0 and 6 fit 950 +
    // code, 7 goes to 632, and 22 and 23 run in reverse order. From 24 on there is no text.
    const std::pair<std::uint8_t, std::optional<std::uint32_t>> cases[] = {
        {0, 950}, {6, 956}, {7, 632}, {8, 957}, {20, 969}, {21, 970}, {22, 984}, {23, 983}, {24, std::nullopt}, {255, std::nullopt},
    };
    for (auto [code, want] : cases) EXPECT_EQ(tooltip::set_option_text(code), want) << int(code);
}

}  // namespace
