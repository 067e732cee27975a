// The character window's lines, colours and numbers after buffs, the class names and the
// character list's entries, the fruit results, and the window's texts and stat buttons in
// the app.
#include <gtest/gtest.h>

#include <cmath>

#include "support/digest/digest.hpp"
#include "support/items/item.hpp"
#include "vocab/online/online.hpp"
#include "windows/character.hpp"
#include "windows_fixture.hpp"

namespace {

using engine::render::Color;
using namespace windows;

const Color BLUE = Color::linear8(100, 150, 255), MAGENTA = Color::linear8(255, 0, 240), WHITE = Color::linear8(255, 255, 255);

// The base character for most tests below. The stats stand in the order strength, agility,
// vitality, energy, command, and the expected numbers are worked out from them, so changing a
// value here means working out the damage, PvP, skill, buff and fruit rows again.
hud::Stats knight() {
    hud::Stats s;
    s.name = "Rask";
    s.class_ = 2;
    s.level = 20;
    s.experience = 100;
    s.stats = {100, 70, 50, 90, 0};
    s.life = 80, s.max_life = 120;
    return s;
}

TEST(CharLines, TheHerosLinesAsTheTextsFillThem) {
    const hud::Stats st = knight();
    Hero hero;
    // The four values are points added, the most that can be added, points taken, and the most
    // that can be taken. The line shows the last two with a minus sign: {3, 50, 2, 40} reads
    // "Added 3/50 | Taken -2/-40".
    hero.fruits = {3, 50, 2, 40};
    const CharContext c = char_context(st, hero, inventory::Inventory{}, {});
    struct Row {
        CharLine line;
        std::string text;
    };
    const Row rows[] = {
        {{3}, "Level: 20"},
        {{4}, ""},  // no points to spend
        {{5}, "Exp: 100/116000"},
        {{6}, "Rates 100%/100%"},
        {{7}, "Added 3/50 | Taken -2/-40"},
        {{8, 0}, "Strength 100"},
        {{9, 0, 0}, "Damage 16~25 rate 230"},
        {{9, 0, 1}, "PvP attack 375"},  // 3 x 20 + 70 x 45 / 10
        {{9, 1, 2}, "PvP defense 75"},  // 2 x 20 + 70 / 2
        {{9, 2, 0}, "HP 80/120"},
        {{9, 3, 1}, "Skill 209%"},  // the knight's energy / 10 + 200
        {{9, 3, 2}, ""},
    };
    for (const Row& r : rows) EXPECT_EQ(char_line(c, r.line, 1).text, r.text) << int(r.line.kind) << int(r.line.p1) << int(r.line.p2);
    EXPECT_EQ(char_line(c, {8, 0}, 1).colour, Color::linear8(230, 230, 0)) << "no bonus: stat yellow";
    EXPECT_EQ(char_line(c, {0}, 1).colour, pk_color(3));
}

TEST(CharLines, BelowLevelTenTheFruitPointsShowNothing) {
    hud::Stats st = knight();
    st.level = 9;
    Hero hero;
    hero.fruits = {3, 50, 2, 40};
    // The hero holds the same fruit values as in the test above, where level 20 shows them. At
    // level 9 all four read as 0, and the taken pair loses its minus signs.
    EXPECT_EQ(char_line(char_context(st, hero, {}, {}), {7}, 1).text, "Added 0/0 | Taken 0/0");
}

TEST(CharLines, BuffsRaiseTheNumbersAndColourTheirLines) {
    const hud::Stats st = knight();
    effects::Buffs buffs;
    buffs.add(effects::HERO, 46);
    hud::OwnBuffs own;
    own.types = {2};
    // A null pointer in the view leaves that source of buffs out. Here the timed effects and the
    // hero's own buff types are given, and further down only the amounts sent by the server.
    const CharContext c = char_context(st, Hero{}, {}, BuffView{&buffs, &own, nullptr, nullptr});
    // At level 20 the factor is 1.2004566 - 0.0091324 = 1.1913242, so the least damage of 16
    // becomes 19.06 and rounds to 19. The defence sum below is 23 + 11 + 2 = 36, as 90 / 8 is a
    // whole-number division.
    const float f = 1.2004566f - 20 * 0.000456621f;
    EXPECT_EQ(c.sheet.damage_min, std::uint32_t(std::lround(16 * f))) << "the damage scroll";
    EXPECT_EQ(char_line(c, {9, 0, 0}, 1).colour, MAGENTA);
    EXPECT_EQ(c.sheet.defense, 23u + 90 / 8 + 2) << "the defence buff of the hero's energy";
    EXPECT_EQ(char_line(c, {9, 1, 0}, 1).colour, BLUE);
    hud::BuffAmounts amounts;
    // Entry 1 of the amounts is added to the damage as it stands, 16 + 40 = 56, with no factor for
    // the level. The defence line stays white because nothing was sent for it.
    amounts.amounts[1] = 40;
    const CharContext sent = char_context(st, Hero{}, {}, BuffView{nullptr, nullptr, &amounts, nullptr});
    EXPECT_EQ(sent.sheet.damage_min, 56u) << "the server's amount";
    EXPECT_EQ(char_line(sent, {9, 0, 0}, 1).colour, BLUE);
    EXPECT_EQ(char_line(sent, {9, 1, 0}, 1).colour, WHITE);
}

TEST(CharLines, TheScrollRiseFallsWithLevel) {
    hud::Stats st = knight();
    effects::Buffs buffs;
    buffs.add(effects::HERO, 45);
    // The factor drops by 0.000456621 a level, which at level 300 would leave about 1.063. The
    // expected 1.1 is therefore a floor, reached at about level 220.
    for (const auto& [level, f] : {std::pair{0, 1.2004566f}, std::pair{300, 1.1f}}) {
        st.level = std::uint16_t(level);
        // The plain defence is taken after the level is set, so both sides of the comparison
        // belong to the same level and differ by the scroll alone.
        const std::uint32_t plain = sheet(st, inventory::Inventory{}).defense;
        EXPECT_EQ(char_context(st, Hero{}, {}, BuffView{&buffs}).sheet.defense, std::uint32_t(std::lround(float(plain) * f)))
            << level;
    }
}

TEST(CharNumbers, ColoursRatesFeesAndExperience) {
    struct Zen {
        std::uint64_t zen;
        Color colour;
    };
    // The amounts stand on both sides of the steps at 100,000, 1,000,000 and 10,000,000: the round
    // amount already has the next colour, and one zen less keeps the one before.
    for (const Zen z : {Zen{99'999, Color::linear8(255, 220, 150)}, Zen{100'000, Color::linear8(0, 201, 24)},
                        Zen{999'999, Color::linear8(0, 201, 24)}, Zen{1'000'000, Color::linear8(255, 150, 0)},
                        Zen{9'999'999, Color::linear8(255, 150, 0)}, Zen{10'000'000, Color::linear8(255, 0, 0)}})
        EXPECT_EQ(zen_colour(z.zen), z.colour) << z.zen;
    EXPECT_EQ(fruit_rate(11, 100), 90u);
    EXPECT_EQ(fruit_rate(10, 0), 100u);
    EXPECT_EQ(fruit_rate(20, 10), 50u);
    EXPECT_EQ(vault_fee(0, false), 1u) << "never below 1";
    // The fee starts from the square of the first argument times 0.04: 158 x 158 x 0.04 = 998.56,
    // and 200 x 200 x 0.04 = 1600. Passing true adds 400 to the latter.
    EXPECT_EQ(vault_fee(158, false), 990u) << "998.56 truncated, then rounded down to tens";
    EXPECT_EQ(vault_fee(200, true), 2000u) << "1600 + 400, rounded down to hundreds";
    // The first part is 10 x level x level x (level + 9), which at level 20 gives the 116000 of
    // the Exp line above. Level 300 is 45 past 255, and those 45 levels bring in the second part.
    EXPECT_EQ(next_level_exp(300), 10ull * 300 * 300 * 309 + 45ull * 45 * 54000) << "past 255 the steeper rise";
    EXPECT_EQ(fades(-M_PI / 2), (std::pair{1.0f, 0.0f}));
    EXPECT_EQ(fades(M_PI / 2).second, 1.0f);
}

TEST(ClassNames, TheClassTableAsWritten) {
    support::TableDigest got;
    // A class code holds the row in its upper bits and the stage in the lowest two, so row 3
    // starts at 12. Of the codes checked below, 13 is row 3 with bit 0, 1 is row 0 with bit 0, and
    // 40 is row 10, past the five rows of this table.
    for (std::uint8_t row = 0; row < 5; ++row)
        got.row(row, class_name(std::uint8_t(row * 4)), class_name(std::uint8_t(row * 4 + 2)), class_name(std::uint8_t(row * 4 + 3)));
    EXPECT_TRUE(got.check("58d7af17c16934a5"));
    EXPECT_EQ(class_name(13), "C1671") << "the gladiator's bit 0 is his third class";
    EXPECT_EQ(class_name(1), "C20") << "the Zori Vazara's bit 0 alone is the base class";
    EXPECT_EQ(class_name(40), "C24") << "rows past the last use the last";
}

TEST(CharacterList, EntriesByTheirSize) {
    // An 8-byte header comes before the entries. In an entry the name starts at byte 1 and the
    // code is at byte 15, here shifted left by 3: code 4 is stored as 32, which is what the
    // 16-byte reading below returns unshifted. Entry 2 would start at 8 + 2 x 34 = 76, exactly the
    // frame's length.
    std::vector<std::uint8_t> f(8 + 2 * 34, 0);
    const std::string names[] = {"Rask", "Ylva\xff"};
    for (std::size_t i = 0; i < 2; ++i) {
        std::copy(names[i].begin(), names[i].end(), f.begin() + std::ptrdiff_t(8 + i * 34 + 1));
        f[8 + i * 34 + 15] = std::uint8_t((4 + i) << 3);
    }
    EXPECT_EQ(list_classes(f, 34, 0), (std::pair<std::string, std::uint8_t>{"Rask", 4})) << "34-byte entries keep the code in the high bits";
    EXPECT_EQ(list_classes(f, 34, 1)->first, "Ylva\xEF\xBF\xBD") << "invalid bytes become U+FFFD";
    EXPECT_FALSE(list_classes(f, 34, 2)) << "past the frame";
    EXPECT_FALSE(list_classes(f, 15, 0)) << "entries are 16 bytes at least";
    EXPECT_EQ(list_classes(f, 16, 0)->second, 32) << "other sizes keep the byte as it is";
    Hero hero;
    hero.classes = {{"Rask", 4}};
    // Promoting a name already in the list replaces its code in place, and a name not yet there is
    // appended.
    hero.promote("Rask", 6);
    hero.promote("Ylva", 9);
    EXPECT_EQ(hero.classes, (std::vector<std::pair<std::string, std::uint8_t>>{{"Rask", 6}, {"Ylva", 9}}));
}

TEST(Fruits, TheServersResults) {
    struct Row {
        std::uint8_t result, kind;
        std::uint16_t n;
        std::string message;
        std::uint16_t energy, strength, points;
        std::array<std::uint16_t, 4> fruits;
    };
    // Kind 0 is energy and kind 3 strength. Result 0 adds to the stat and to the added count;
    // results 3 and 6 lower it and give the amount back as points. The count and the points take
    // the full amount even when the stat stops at its limit: energy 90 - 100 ends at 0 with 100
    // points. The other results change nothing, and the unknown 99 reads like a plain failure.
    const Row rows[] = {
        {0, 0, 5, "Energy +5", 95, 100, 0, {5, 0, 0, 0}},
        {0, 3, 65535, "Strength +65535", 90, 65535, 0, {65535, 0, 0, 0}},  // capped
        {3, 0, 100, "Energy -100", 0, 100, 100, {0, 0, 100, 0}},         // floored at 0
        {6, 3, 4, "Strength -4", 90, 96, 4, {0, 0, 4, 0}},
        {1, 0, 5, "The fruit failed.", 90, 100, 0, {}},
        {2, 0, 5, "This stat can't go higher.", 90, 100, 0, {}},
        {8, 0, 5, "This stat can't go lower.", 90, 100, 0, {}},
        {16, 0, 5, "Take off all your items first.", 90, 100, 0, {}},
        {37, 0, 5, "No fruit points left.", 90, 100, 0, {}},
        {38, 0, 5, "Too many fruits", 90, 100, 0, {}},
        {99, 0, 5, "The fruit failed.", 90, 100, 0, {}},
    };
    for (const Row& r : rows) {
        hud::Stats st = knight();
        Hero hero;
        // The amount is sent low byte first and the kind is the last byte, so 100 travels as 0x64,
        // 0x00. The 6-byte frame below ends before the kind and gives no message.
        const std::vector<std::uint8_t> f{0xC1, 7, 0x2C, r.result, std::uint8_t(r.n), std::uint8_t(r.n >> 8), r.kind};
        EXPECT_EQ(fruit_result(f, st, hero), r.message) << int(r.result);
        EXPECT_EQ(st.stats[hud::Stats::ENERGY], r.energy) << int(r.result);
        EXPECT_EQ(st.stats[hud::Stats::STRENGTH], r.strength) << int(r.result);
        EXPECT_EQ(st.points, r.points) << int(r.result);
        EXPECT_EQ(hero.fruits, r.fruits) << int(r.result);
    }
    hud::Stats st;
    Hero hero;
    EXPECT_FALSE(fruit_result(std::vector<std::uint8_t>{0xC1, 6, 0x2C, 0, 5, 0}, st, hero)) << "too short";
}

// [SECTION] In the app

class CharacterWindow : public windows_test::Windows {
protected:
    std::string text_of(const CharLine& which) {
        for (auto e : with<CharLine>())
            if (get<CharLine>(e) == which) return get<engine::ui::Text>(e).text;
        return "<none>";
    }
    // Hidden buttons keep their entities and are switched off through their display value, so
    // counting the entities alone would not show a change.
    std::size_t shown_buttons() {
        std::size_t n = 0;
        for (auto e : with<StatButton>()) n += get<engine::ui::Node>(e).display != engine::ui::Display::None;
        return n;
    }
};

TEST_F(CharacterWindow, FillsItsLinesAndShowsTheStatButtonsWithPoints) {
    stats() = knight();
    open().character = true;
    frame(2);
    EXPECT_EQ(text_of({0}), "Rask");
    EXPECT_EQ(text_of({9, 0, 0}), "Damage 16~25 rate 230");
    EXPECT_EQ(shown_buttons(), 0u) << "no points: no buttons";
    stats().points = 3;
    frame();
    EXPECT_EQ(shown_buttons(), 4u) << "the command button only for the Dark Lord";
    EXPECT_EQ(text_of({4}), "Points: 3");
}

TEST_F(CharacterWindow, AFruitResultChangesTheStatAndTellsIt) {
    stats() = knight();
    // Result 0, amount 5, kind 0: the frame goes in as a network event, so the app's own systems
    // must read it, raise energy from 90 to 95, count the fruit and queue the message.
    w().write_message(online::NetEvent{net::Event{net::Event::Raw{{0xC1, 7, 0x2C, 0, 5, 0, 0}}}});
    frame();
    EXPECT_EQ(stats().stats[hud::Stats::ENERGY], 95);
    EXPECT_EQ(w().resource<Hero>().fruits[0], 5);
    const auto& asks = w().resource<ui::Asks>().queue;
    ASSERT_FALSE(asks.empty());
    EXPECT_EQ(asks.back().text, "Energy +5");
}

}  // namespace
