// The constant tables of the item tooltip's content: wing and cape options, the skill lines,
// the hand-written lines, the quest-weapon figures, the event entry tables, the premium
// scroll texts and the wing figures of the option block. Read by the content functions (and
// by the tests, row by row).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tooltip::tables {

// [SECTION] Special blocks

// One wing or cape option: global text `text` with the value per_level x L + base; text 0 is
// no option.
struct WingOption {
    std::uint32_t text = 0;
    std::uint16_t per_level = 0;
    std::uint16_t base = 0;
};
using WingOptions = std::array<WingOption, 4>;  // entry i shows when excellent bit i is set

inline constexpr WingOptions WINGS_MID = {{{740, 5, 50}, {741, 5, 50}, {742, 0, 3}, {}}};             // 12/3-6, 12/42, 12/49
inline constexpr WingOptions WINGS_CAPE = {{{740, 5, 50}, {741, 5, 50}, {742, 0, 3}, {954, 5, 10}}};  // 13/30
inline constexpr WingOptions WINGS_HIGH = {{{742, 0, 5}, {1673, 0, 5}, {1674, 0, 5}, {1675, 0, 5}}};  // 12/36-40, 12/43, 12/50

// The skill line of an item carrying its kind's skill s: global text `text` with the skill's
// mana, and for two skills a second line, the global text `second` in WhiteOnRed.
struct SkillLine {
    std::uint16_t skill;
    std::uint32_t text;
    std::uint32_t second;  // 0: none
};
inline constexpr SkillLine SKILL_LINES[] = {
    {18, 80, 0},   {19, 81, 0},   {20, 82, 0},     {21, 83, 0},   {22, 84, 0}, {23, 85, 0}, {24, 86, 0},
    {49, 745, 179}, {56, 98, 0}, {60, 1210, 0}, {62, 1189, 1201}, {66, 1186, 0}, {76, 1928, 0},
};
static_assert(std::size(SKILL_LINES) == 13);

// One hand-written line: a translation key, or (key false) a fixed English text.
struct OwnText {
    bool key;
    std::string_view text;
};
struct OwnLines {
    std::uint8_t group;
    std::uint16_t index;
    std::array<OwnText, 2> lines;  // an empty text ends the list
};
inline constexpr OwnLines OWN_LINES[] = {
    {13, 145, {{{false, "A Golden Kessa may come while you hunt"}, {false, "Only you and your party can hit it"}}}},
    {14, 170, {{{true, "tooltip.puts_strength_agility_vitality_energy"}, {true, "tooltip.to_their_start_the_points"}}}},
    {14, 171, {{{false, "Monsters near you go for you before your party"}, {true, "tooltip.works_on_top_of_your"}}}},
    {14, 172, {{{true, "tooltip.clears_your_pk_status_whatever"}, {}}}},
};
static_assert(std::size(OWN_LINES) == 4);

// [SECTION] Per-kind lines

// The archangel weapon (13/19) by level: 0, 1, 2 and above.
struct Archangel {
    std::uint32_t name_text;
    std::uint16_t damage_min, damage_max;
    std::uint16_t attack_speed;
    std::uint16_t strength, agility;
    std::uint16_t mana_skill;  // 0: the mana line shows the fixed value below
    std::uint32_t mana_text;
    std::uint16_t mana_fixed;
};
inline constexpr Archangel ARCHANGEL[] = {
    {42, 107, 110, 20, 132, 32, 0, 79, 53},
    {40, 110, 120, 35, 381, 149, 22, 84, 0},
    {41, 120, 140, 35, 140, 350, 24, 86, 0},
};
static_assert(std::size(ARCHANGEL) == 3);

// Event entry table A (13/29): the levels of each row, for most classes and for the classes
// of the class rule (4 and 5), and the fee in thousands.
struct EntryRowA {
    std::uint16_t low, high;
    std::uint16_t rule_low, rule_high;
    std::uint16_t fee;
};
inline constexpr EntryRowA ENTRY_A[] = {
    {15, 49, 15, 29, 25},      {50, 119, 30, 99, 80},     {120, 179, 100, 159, 150},
    {180, 239, 160, 219, 250}, {240, 299, 220, 279, 400}, {300, 999, 280, 999, 650},
};
static_assert(std::size(ENTRY_A) == 6);

// Event entry table B (14/28): the lowest level of each row; every row shows 400 as its highest.
inline constexpr std::uint16_t ENTRY_B[] = {40, 131, 181, 231, 281, 331, 350};
inline constexpr std::uint16_t ENTRY_B_RULE[] = {20, 111, 161, 211, 261, 311, 350};
static_assert(std::size(ENTRY_B) == 7 && std::size(ENTRY_B_RULE) == 7);
inline constexpr std::uint16_t ENTRY_B_HIGH = 400;

// The premium scrolls 14/72 to 14/77, shown as they stand in every language.
inline constexpr std::string_view PREMIUM_SCROLLS[] = {
    "Attack speed +15",
    "Defense +20%, down to +10% at level 220 (monsters only, no PvP)",
    "Attack power +20%, down to +10% at level 220 (monsters only, no PvP)",
    "Wizardry +20%, down to +10% at level 220 (monsters only, no PvP)",
    "Max HP +20%",
    "Max MP +20%",
};
static_assert(std::size(PREMIUM_SCROLLS) == 6);

// The figures of wings and capes (group 12) in the option block: fmt(577, a), fmt(578, b)
// and fmt(579), a and b being per_level x L + base.
struct WingFigures {
    std::array<std::uint16_t, 5> indexes;  // the first `count` are the row's kinds
    std::uint8_t count;
    std::uint16_t a_per_level, a_base;
    std::uint16_t b_per_level, b_base;
    bool third;  // the fmt(579) line
};
inline constexpr WingFigures WING_FIGURES[] = {
    {{0, 1, 2, 41, 0}, 4, 2, 12, 2, 12, true},
    {{3, 4, 5, 6, 42}, 5, 1, 32, 2, 25, true},
    {{36, 37, 38, 39, 43}, 5, 2, 39, 2, 39, true},
    {{40, 50, 0, 0, 0}, 2, 2, 39, 2, 24, true},
    {{49, 0, 0, 0, 0}, 1, 2, 20, 2, 10, false},
};
static_assert(std::size(WING_FIGURES) == 5);

}  // namespace tooltip::tables
