// What the item help window shows: the hero's class tier, the kinds without a window, the
// columns a kind shows and where their cells stand, scrolls, red rows and the box's width.
#include "item_help/explain.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "help_fixture.hpp"
#include "support/texts/data_env.hpp"
#include "ui/text.hpp"

namespace {

using tooltip::Cell;
using tooltip::ItemKind;
using C = tooltip::LineColor;

// Registered while statics initialise, so the texts are there before the first test runs;
// GoogleTest owns the environment and deletes it. HELP_TEXTS is defined earlier in this
// translation unit, so it is already filled when this line reads it.
const auto* const DATA = ::testing::AddGlobalTestEnvironment(new test_texts::DataEnv("item-help", help_test::HELP_TEXTS));

// With 9999 in each stat and level 400 the hero meets the requirements in these tables, so cells
// stay white unless a test passes a lower stat. The name is what class_code looks up in the
// account's list.
hud::Stats strong(std::uint16_t stat = 9999) {
    hud::Stats s;
    s.name = "Tarn";
    s.class_ = 2;
    s.level = 400;
    s.stats.fill(stat);
    return s;
}

// Picks headers by colour alone, which works because table values are white or red. The order of
// the cells is kept, so h[0] is the leftmost header.
std::vector<Cell> headers(const tooltip::Explain& e) {
    std::vector<Cell> out;
    std::ranges::copy_if(e.cells, std::back_inserter(out), [](const Cell& c) { return c.color == C::Blue; });
    return out;
}

// The cells of one level's row.
std::vector<Cell> row(const tooltip::Explain& e, int level) {
    std::vector<Cell> out;
    // The exact float comparison holds because row places are small whole numbers: level 0 stands
    // at 52, level 1 at 63 and level 15 at 217.
    std::ranges::copy_if(e.cells, std::back_inserter(out),
                         [&](const Cell& c) { return c.color != C::Blue && c.y == 52.0f + 11.0f * float(level); });
    return out;
}

TEST(HeroClass, CodeAndTier) {
    hud::Stats s = strong();
    const std::vector<std::pair<std::string, std::uint8_t>> classes{{"Other", 1}, {"Tarn", 9}};
    EXPECT_EQ(tooltip::class_code(s, classes), 9) << "the account's list names the hero";
    EXPECT_EQ(tooltip::class_code(s, {}), 4) << "else (class 2 - 1) << 2";
    // The formula would give (0 - 1) << 2 = -4 here, so class 0 needs its own answer.
    s.class_ = 0;
    EXPECT_EQ(tooltip::class_code(s, {}), 0);
    // The low two bits alone do not decide the tier: 5, 9, 13 and 17 all end in binary 01, yet the
    // first two are tier 1 and the last two tier 3.
    const std::pair<std::uint8_t, std::uint8_t> tiers[] = {{0, 1}, {4, 1}, {2, 2}, {6, 2}, {3, 3}, {13, 3}, {17, 3}, {5, 1}, {9, 1}};
    for (auto [code, tier] : tiers) EXPECT_EQ(tooltip::class_tier(code), tier) << int(code);
}

// An empty result is how explain says that a kind has no window; the window system closes the pane
// on it. 4/6 keeps its table between refused neighbours of group 4, so a whole group is not
// refused for one kind.
TEST(Explain, KindsWithoutAWindow) {
    const ItemKind none[] = {{4, 7}, {4, 15}, {12, 0}, {13, 4}, {14, 13}, {16, 0}, {0, 29}};
    for (ItemKind k : none) EXPECT_FALSE(tooltip::explain(k, strong(), 1)) << int(k.group) << "/" << k.index;
    EXPECT_TRUE(tooltip::explain({4, 6}, strong(), 1));
}

// A header stands 1 to the right of its column's place: the level cells are at 24 and "Level" is
// at 25. Damage takes three cells per row, and its header goes by the separator, at 24 + 33.36 +
// 13.9 + 1 = 72.26, not by the minimum.
TEST(Explain, SwordColumnsAndPlaces) {
    const auto e = tooltip::explain({0, 0}, strong(), 1);  // Kris: damage, strength, agility
    ASSERT_TRUE(e);
    const std::vector<Cell> h = headers(*e);
    ASSERT_EQ(h.size(), 4u);
    EXPECT_EQ(e->headers, 4u);
    EXPECT_EQ(h[0], (Cell{"Level", 25, 38, C::Blue}));
    EXPECT_EQ(h[1].text, "Damage");
    EXPECT_FLOAT_EQ(h[1].x, 24 + 33.36f + 13.9f + 1) << "placed at the separator";
    EXPECT_EQ(h[2].text, "Str") << "headers are trimmed";
    EXPECT_FLOAT_EQ(h[2].x, 24 + 33.36f + 13.9f + 2 + 13.9f + 27.8f + 1);
    const std::vector<Cell> r0 = row(*e, 0);
    ASSERT_EQ(r0.size(), 6u) << "level, minimum, separator, maximum, strength, agility";
    EXPECT_EQ(r0[0], (Cell{"+0", 24, 52, C::White}));
    EXPECT_EQ(r0[1].text, "  6");
    EXPECT_EQ(r0[2].text, "~");
    EXPECT_EQ(r0[3].text, " 11");
    EXPECT_EQ(row(*e, 15)[0].text, "+15");
    // Four headers and six cells in each of sixteen rows make 100, the number of cell nodes the
    // window test counts.
    EXPECT_EQ(e->cells.size(), 4u + 6 * 16);
    EXPECT_FLOAT_EQ(e->half_width, 90) << "every box is at least 184 wide";
    // Six lines come before the table (title at 1, name at 2, header row at 4), the levels take 6
    // to 21, and two follow. The table's lines hold a single space: they keep the height while the
    // cells are placed apart from them. A class line would raise the count above 24.
    ASSERT_EQ(e->lines.size(), 6u + 16 + 2);  // every class may use a Kris: no class lines
    EXPECT_EQ(e->lines[1], (tooltip::Line{"Item Help", true, C::Blue}));
    EXPECT_EQ(e->lines[2], (tooltip::Line{"Kris", true, C::White}));
    EXPECT_EQ(e->lines[4].text, " ") << "the header row";
    EXPECT_EQ(e->lines[6].text, " ");
    EXPECT_EQ(e->lines[21].text, " ") << "sixteen rows";
    EXPECT_EQ(e->lines[22].text, "");
}

// The hero's stats equal level 0's strength requirement exactly, so equality has to count as
// enough, and level 1 is the first row out of reach. One unmet requirement reddens the whole row,
// its level and damage cells too.
TEST(Explain, ALevelTheHeroCannotUseIsRedInEveryColumn) {
    const auto rows = [] {
        tooltip::HelpRows r;
        for (std::uint8_t l = 0; l < 16; ++l) r[l] = item_info::row(0, 0, *item_info::info(0, 0), l);
        return r;
    }();
    const auto e = tooltip::explain({0, 0}, strong(rows[0].strength), 1);
    ASSERT_TRUE(e);
    for (const Cell& c : row(*e, 0)) EXPECT_EQ(c.color, C::White);
    for (const Cell& c : row(*e, 1)) EXPECT_EQ(c.color, C::Red) << c.text;
}

// A column of zeros is normally left out, as energy is for the Kris; agility on a staff is the
// exception and shows its zeros. The bonus column changes its header with the weapon: "Bonus" for
// the staff, "Command" for the scepter.
TEST(Explain, StaffsShowAgilityAndTheirBonus) {
    const auto staff = tooltip::explain({5, 0}, strong(), 1);  // Skull Staff needs no agility
    ASSERT_TRUE(staff);
    const auto h = headers(*staff);
    EXPECT_TRUE(std::ranges::any_of(h, [](const Cell& c) { return c.text == "Agi"; }));
    EXPECT_TRUE(std::ranges::any_of(h, [](const Cell& c) { return c.text == "Bonus"; }));
    EXPECT_EQ(h[0].x, 21) << "groups 5 to 11 start at 20";
    const auto r = row(*staff, 0);
    EXPECT_TRUE(std::ranges::any_of(r, [](const Cell& c) { return c.text == "  0"; })) << "its agility cells read 0";
    EXPECT_TRUE(std::ranges::any_of(r, [](const Cell& c) { return c.text.ends_with("%"); }));
    const auto scepter = tooltip::explain({2, 8}, strong(), 1);
    ASSERT_TRUE(scepter);
    EXPECT_TRUE(std::ranges::any_of(headers(*scepter), [](const Cell& c) { return c.text == "Command"; }))
        << "a scepter's bonus is its command";
}

// A scroll has one table row, level 0, and no level column, so its cells are just a header and a
// value for each requirement.
TEST(Explain, Scrolls) {
    const auto e = tooltip::explain({15, 0}, strong(), 1);  // energy only
    ASSERT_TRUE(e);
    ASSERT_EQ(e->cells.size(), 2u) << "no level, no damage: the energy header and level 0's energy";
    EXPECT_EQ(e->cells[0], (Cell{"Ene", 87, 38, C::Blue}));
    EXPECT_EQ(e->cells[1].y, 52);
    EXPECT_EQ(std::ranges::count(e->lines, tooltip::Line{" "}), 2) << "the header row and one table row";

    // Energy and a level requirement weigh 3.2: the table starts at 66.
    const item_info::Info def = *item_info::info(15, 0);
    // This overload takes the rows from the caller, which lets the test add a requirement that the
    // real scroll lacks. All sixteen rows are filled, yet only level 0's values come out.
    tooltip::HelpRows rows{};
    for (auto& r : rows) r.energy = 100, r.req_level = 50;
    const auto heavy = tooltip::explain({15, 0}, def, rows, strong(), 1);
    ASSERT_TRUE(heavy);
    ASSERT_EQ(heavy->cells.size(), 4u);
    // Cells come column by column, header before value, so cells[3] is the energy value, at 68 +
    // 41.8 = 109.8.
    EXPECT_EQ(heavy->cells[0], (Cell{"Req", 69, 38, C::Blue}));
    EXPECT_EQ(heavy->cells[1], (Cell{" 50", 68, 52, C::White}));
    EXPECT_FLOAT_EQ(heavy->cells[3].x, 68 + 41.8f);
}

// Both tables share the definition and the strength, so the required level alone accounts for the
// shift. The scroll above agrees: its table starts at 66, and 66 + 43.8 = 109.8 is where its
// energy value stands.
TEST(Explain, ALevelRequirementMovesTheRest438) {
    const item_info::Info def = *item_info::info(0, 0);
    tooltip::HelpRows plain{}, needy{};
    for (std::size_t l = 0; l < 16; ++l) {
        plain[l].strength = needy[l].strength = 50;
        needy[l].req_level = 10;
    }
    const auto a = tooltip::explain({0, 0}, def, plain, strong(), 1);
    const auto b = tooltip::explain({0, 0}, def, needy, strong(), 1);
    ASSERT_TRUE(a && b);
    auto strength_x = [](const tooltip::Explain& e) {
        for (const Cell& c : e.cells)
            if (c.text == "Str") return c.x;
        // A missing header reads as 0, which makes the difference below fail instead of passing
        // unnoticed.
        return 0.0f;
    };
    EXPECT_FLOAT_EQ(strength_x(*b) - strength_x(*a), 43.8f);
}

TEST(Explain, WideTablesWidenTheBox) {
    const item_info::Info def = *item_info::info(0, 0);
    tooltip::HelpRows rows{};
    for (auto& r : rows) {
        // One is enough to make a column appear, so the table gets every requirement beside
        // damage, magic power and both defence values.
        r.damage_min = r.damage_max = r.strength = r.agility = r.energy = r.vitality = r.command = r.req_level = 1;
        r.magic_power = r.defense = r.defense_rate = 1;
    }
    const auto e = tooltip::explain({0, 0}, def, rows, strong(), 1);
    ASSERT_TRUE(e);
    // Weight 1.1 x 6 + 1 + 5 = 12.6: 214 by the weight, against the table's own width.
    EXPECT_FLOAT_EQ(e->half_width, 214);
}

}  // namespace
