// The rules behind the skill bar, list and tooltip: icon pictures, the sliding page, list
// cells, slot moves, the grey rule, the stored bar's frame, cooldown shades and tooltip lines.
#include <gtest/gtest.h>

#include "skills/bar.hpp"
#include "tooltip/names.hpp"

namespace {

using namespace skills;
using tooltip::Line;
using tooltip::LineColor;

// Numbers count from 1 in the first sheet, so 56 is cell 55, while 57 opens the second at cell 0;
// skill 0 shares cell 0 with skill 1. Greyed skills use the "non" sheets. The first card flag
// matters to skill 37 and the second to 29; without theirs they use cells 38 and 34, which break
// the number-minus-one rule.
TEST(SkillIcon, PicksTheSheetAndCell) {
    struct Case {
        std::uint16_t skill;
        bool greyed;
        std::pair<bool, bool> cards;
        std::string_view file;
        std::uint32_t cell;  // 99: the whole card picture
    };
    const Case cases[] = {
        {0, false, {}, "newui_skill.OZJ", 0},          {1, false, {}, "newui_skill.OZJ", 0},
        {12, true, {}, "newui_non_skill.OZJ", 11},     {56, false, {}, "newui_skill.OZJ", 55},
        {57, false, {}, "newui_skill2.OZJ", 0},        {66, true, {}, "newui_non_skill2.OZJ", 3},
        {76, false, {}, "newui_command.OZJ", 4},       {122, true, {}, "newui_non_command.OZJ", 2},
        {37, false, {false, true}, "newui_skill.OZJ", 38}, {37, true, {true, false}, "KessaSkill37_non.OZT", 99},
        {29, false, {true, false}, "newui_skill.OZJ", 34}, {29, false, {false, true}, "KessaSkill29.OZT", 99},
    };
    for (const Case& c : cases) {
        const Icon got = skill_icon_with(c.skill, c.greyed, c.cards);
        EXPECT_EQ(got.file, c.file) << c.skill;
        const engine::ui::Rect want = c.cell == 99 ? engine::ui::Rect{{0, 0}, {60, 84}} : sheet_cell(c.cell);
        EXPECT_EQ(got.cell, want) << c.skill;
    }
    // Cell 11 is the fourth of the second row: 11 = 8 + 3, so x starts at 3 x 60 = 180.
    EXPECT_EQ(sheet_cell(11), (engine::ui::Rect{{180, 84}, {240, 168}})) << "eight cells a row";
}

// Half-way, the slots stand 80 left of their place, half the five-slot strip that spans 222 to
// 382. Slot 2 starts at 142 + 2 x 32 = 206 and keeps what lies past 222; slot 7 runs from 366 to
// 398 and is cut at 382. Slots wholly outside give no part.
TEST(SkillBarPage, HalfWaySlidesTheSlotsAcrossTheStrip) {
    struct Case {
        std::uint64_t slot;
        std::optional<std::pair<float, float>> part;
    };
    const Case cases[] = {
        {0, std::nullopt}, {1, std::nullopt}, {2, std::pair{222.0f, 238.0f}}, {5, std::pair{302.0f, 334.0f}},
        {7, std::pair{366.0f, 382.0f}}, {8, std::nullopt}, {9, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(clip(slot_left(c.slot, 0.5f), slot_left(c.slot, 0.5f) + 32), c.part) << c.slot;
    EXPECT_EQ(slot_left(0, 0.5f), 142);
}

// Cells alternate left and right of x 385 in steps of 32, so 13 is seven steps left. From 14 the
// row goes on leftwards until 17 reaches x 33. Cell 18 starts the row above at that edge, and it
// runs to the right: 39 is 33 + 21 x 32 = 705.
TEST(SkillList, CellsFillOutwardsThenUpwards) {
    const std::pair<std::size_t, glm::vec2> cases[] = {
        {0, {385, 390}}, {1, {353, 390}}, {2, {417, 390}}, {3, {321, 390}}, {13, {161, 390}},
        {14, {129, 390}}, {17, {33, 390}}, {18, {33, 352}}, {19, {65, 352}}, {39, {705, 352}},
    };
    for (const auto& [n, at] : cases) EXPECT_EQ(list_cell(n), at) << n;
    EXPECT_EQ(command_cell(2), glm::vec2(417, 352));
}

// Cells are 44 wide with gaps of 4. A row is centred on the middle, then pushed back into the
// room: four cells take 188, so centring on 200 would end at 294, and the edge at 292 moves the
// start to 104. Order goes by the distance of cell centres from the middle. In a room too narrow
// for a cell, the left edge wins.
TEST(SkillList, PhoneCellsFillEachRowFromItsMiddle) {
    struct Case {
        const char* what;
        skills::PhoneRoom room;
        std::size_t n, total;
        glm::vec2 at;
    };
    // Left and right edge, the middle that the order starts from, and the y of the lowest row.
    const skills::PhoneRoom wide{100, 292, 200, 300};  // four cells a row
    const Case cases[] = {
        {"the first nearest the middle", wide, 0, 6, {200, 300}},
        {"then the left neighbour", wide, 1, 6, {152, 300}},
        {"then the right one", wide, 2, 6, {248, 300}},
        {"the row's last the farthest", wide, 3, 6, {104, 300}},
        {"a short row above, centred, the left of a tie first", wide, 4, 6, {154, 244}},
        {"its right cell", wide, 5, 6, {202, 244}},
        {"a single skill", wide, 0, 1, {178, 300}},
        {"a room narrower than a cell keeps one a row", {100, 120, 110, 300}, 1, 2, {100, 244}},
        {"a row kept from running past the right edge", {100, 292, 290, 300}, 0, 2, {248, 300}},
    };
    for (const Case& c : cases) EXPECT_EQ(skills::phone_cell(c.n, c.total, c.room), c.at) << c.what;
}

// Within a page of five slots the skill is taken out and the ones between close up. If the target
// is empty or on the other page, the two ends change places instead. A move onto itself reports
// false and changes nothing.
TEST(SkillBarDrop, MovesShiftOrSwap) {
    const Bar five{10, 11, 12, 13, 14};
    struct Case {
        Bar bar;
        std::uint64_t from, to;
        Bar want;
        bool moved;
    };
    Bar one_empty = five;
    one_empty[3].reset();
    const Case cases[] = {
        {five, 0, 3, {11, 12, 13, 10, 14}, true},
        {five, 3, 0, {13, 10, 11, 12, 14}, true},
        {one_empty, 0, 3, {std::nullopt, 11, 12, 10, 14}, true},       // an empty end swaps
        {five, 1, 7, {10, std::nullopt, 12, 13, 14, std::nullopt, std::nullopt, 11}, true},  // the other page swaps
        {five, 2, 2, five, false},
    };
    // Taken by copy because drop_slot changes the bar in place and the table is const.
    for (Case c : cases) {
        EXPECT_EQ(drop_slot(c.bar, c.from, c.to), c.moved) << c.from << " to " << c.to;
        EXPECT_EQ(c.bar, c.want) << c.from << " to " << c.to;
    }
}

// [SECTION] The grey rule

SkillBook grey_book() {
    // Record 0 stays unnamed, and skill 200 lies past the end. Level raises the energy need: 20 at
    // level 30 becomes 20 x 30 x 4 / 100 + 20 = 44, or 34 for class 2.
    SkillBook b;
    b.skills.resize(80);
    for (std::size_t i = 1; i < b.skills.size(); ++i) b.skills[i].name = "S" + std::to_string(i);
    b.skills[12].energy = 20;
    b.skills[12].level = 30;
    b.skills[13].energy = 20;  // level 0: exactly 20
    b.skills[14].command = 30;
    return b;
}

// Takes the group first, while net::Worn lists the index first: worn(13, 37) is item 37 of group
// 13.
net::Worn worn(std::uint8_t group, std::uint16_t index) { return {index, group}; }

// The order of the rules shows where two of them meet: 62 is usable on mount 13/4, yet grey on map
// 53 with the same mount, so the map must decide first.
TEST(GreyRule, FirstRuleThatAppliesDecides) {
    struct Case {
        const char* what;
        std::uint16_t skill;
        GreyIn in;
        bool greyed;
    };
    // Energy 43 is one short of the 44 class 1 needs for skill 12, but enough for class 2.
    GreyIn base;
    base.class_ = 1;
    base.energy = 43;
    GreyIn rivida = base;
    rivida.look[8] = worn(13, 37);
    rivida.look[1] = worn(3, 1);
    GreyIn raraz = rivida;
    raraz.look[8] = worn(13, 4);
    GreyIn raraz_53 = raraz;
    raraz_53.map = 53;
    GreyIn party = base;
    party.in_party = true;
    GreyIn class2 = base;
    class2.class_ = 2;
    GreyIn armed = base;
    armed.look[0] = worn(0, 1);
    // Slot 0 also holds the weapon that is enough for skill 41 on its own, so it is the staff in
    // slot 1 that greys it, not a lack of arms.
    GreyIn staff_only = base;
    staff_only.look[0] = worn(0, 1);
    staff_only.look[1] = worn(5, 1);
    GreyIn strong = armed;
    strong.strength = 596;
    GreyIn buffed = base;
    buffed.buff6 = true;
    GreyIn event_map = base;
    event_map.map = 20;
    const Case cases[] = {
        {"energy 44 for class 1", 12, base, true},
        {"energy 34 for class 2", 12, class2, false},
        {"level 0 needs the energy as it stands", 13, base, false},
        {"short of command", 14, base, true},
        {"44 is always grey", 44, base, true},
        {"47 riding with a group-3 item", 47, rivida, false},
        {"47 on the Revi Raraz", 47, raraz, true},
        {"riding greys 19", 19, rivida, true},
        {"15 outside a party", 15, base, true},
        {"15 in a party", 15, party, false},
        {"51 below 646 agility", 51, base, true},
        {"55 strong and armed", 55, strong, false},
        {"55 armed but weak", 55, armed, true},
        {"62 on the Revi Raraz", 62, raraz, false},
        {"62 on map 53 even on the Revi Raraz", 62, raraz_53, true},
        {"77 under buff 6", 77, buffed, true},
        {"41 unarmed", 41, base, true},
        {"41 armed", 41, armed, false},
        {"41 with a staff in the left hand", 41, staff_only, true},
        {"49 on an event map", 49, event_map, true},
        {"49 elsewhere", 49, base, false},
    };
    const SkillBook book = grey_book();
    for (const Case& c : cases) {
        Skills sk;
        sk.known = {{0, c.skill}};
        EXPECT_EQ(grey_list(sk, book, c.in), c.greyed ? std::vector<std::uint16_t>{c.skill} : std::vector<std::uint16_t>{})
            << c.what;
    }
    Skills outside;
    outside.known = {{0, 44}, {1, 200}};
    EXPECT_EQ(grey_list(outside, book, base), std::vector<std::uint16_t>{44}) << "a skill outside the book is never grey";
}

// [SECTION] The stored bar

TEST(SkillBarFrame, KeysMainAndOptionByte) {
    // From byte 4 come ten two-byte slots, high byte first, 0xFFFF for an empty one. They start
    // with bar[9] and go on with bar[0] to bar[8], so skill 7 leads and the empty bar[8] lands at
    // byte 22.
    Skills sk;
    sk.bar = {12, std::nullopt, 0x42};
    sk.bar[9] = 7;
    sk.main = 40;
    // These 30 bytes line up with frame bytes 4 to 33, so raw[20] is byte 24. The slots in front
    // are still written from the bar.
    std::array<std::uint8_t, 30> raw{};
    raw[20] = 0x06;
    raw[29] = 0xAB;
    sk.raw_bar = raw;
    const auto on = bar_frame(sk, true);
    const std::array<std::uint8_t, 12> head{0xC1, 0x25, 0xF3, 0x30, 0x00, 0x07, 0x00, 12, 0xFF, 0xFF, 0x00, 0x42};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), on.begin()));
    EXPECT_EQ(on[22], 0xFF) << "key 9 empty";
    // The flag rules the two lowest bits: on sets bit 0 and clears bit 1, off does the reverse.
    // Bit 2 is kept, so 0x06 becomes 0x05.
    EXPECT_EQ(on[24], 0x05);
    EXPECT_EQ(on[33], 0xAB) << "the kept bytes go back unchanged";
    EXPECT_EQ(on[34], 77);
    EXPECT_EQ(on[35], 0x00);
    EXPECT_EQ(on[36], 40);
    EXPECT_EQ(bar_frame(sk, false)[24], 0x06);
    sk.main.reset();
    sk.raw_bar.reset();
    const auto bare = bar_frame(sk, false);
    EXPECT_EQ(bare[24], 0x02);
    EXPECT_EQ(bare[35], 0xFF);
    EXPECT_EQ(bare[36], 0xFF);
}

// Times are in seconds, the delay in milliseconds: 11 - 10 = 1 s of 2000 ms is half, 14 of the
// icon's 28. The shade stands on the bottom edge, so its top sinks from 437 towards 465 as time
// runs out.
TEST(CoolShade, CoversTheFractionStillToRun) {
    EXPECT_EQ(cool_shade(228, 248, 437, 1, 11, 2000, 10), (hud::Virt{228, 451, 248, 465})) << "half-way";
    EXPECT_EQ(cool_shade(228, 248, 437, 1, 20, 2000, 10), (hud::Virt{228, 437, 248, 465})) << "capped at the whole icon";
    EXPECT_EQ(cool_shade(228, 248, 437, 1, 10, 2000, 10), std::nullopt) << "run out";
    EXPECT_EQ(cool_shade(228, 248, 437, 1, 11, 0, 10), std::nullopt) << "no delay";
}

// [SECTION] The tooltip

std::vector<Line> lines_of(std::uint16_t skill, const SkillData& d, const hud::Stats& st, Damage dm = {}, bool w66 = false) {
    std::vector<Line> out;
    tip_lines(out, skill, d, st, dm, w66);
    return out;
}

std::vector<Line> reds(const std::vector<Line>& lines) {
    std::vector<Line> out;
    for (const Line& l : lines)
        if (l.color == LineColor::Red) out.push_back(l);
    return out;
}

TEST(SkillTipLines, RequirementsInRedWithWhatIsLacking) {
    hud::Stats st;
    st.class_ = 1;
    st.stats[hud::Stats::ENERGY] = 120;
    st.stats[hud::Stats::COMMAND] = 10;
    SkillData d;
    d.name = "Blast";
    d.mana = 20;
    d.energy = 150;
    // At level 0 the need is the plain 150, which leaves 150 - 120 = 30 lacking.
    const auto red = reds(lines_of(20, d, st));
    ASSERT_EQ(red.size(), 2u);
    EXPECT_EQ(red[0].text, "Available Energy: 150");
    EXPECT_EQ(red[1].text, "(lacking 30)");

    // Level 30: class 2 needs 10 less than the others (20 x 30 x 4 / 100 + 10 or + 20).
    d.energy = 20;
    d.level = 30;
    st.stats[hud::Stats::ENERGY] = 40;
    EXPECT_EQ(reds(lines_of(20, d, st)).size(), 2u) << "class 1 needs 44";
    st.class_ = 2;
    EXPECT_TRUE(reds(lines_of(20, d, st)).empty()) << "class 2 needs 34";

    // Only a command requirement; then none at all, without the closing blank line.
    d.energy = 0;
    d.command = 30;
    const auto command = lines_of(20, d, st);
    EXPECT_EQ(reds(command).size(), 2u) << "command 10 of 30";
    d.command = 0;
    const auto none = lines_of(20, d, st);
    EXPECT_EQ(command.size(), none.size() + 3) << "the command line, its lack and the closing blank";
    EXPECT_EQ(none.back(), Line::blank()) << "the costs' closing blank ends it";
}

TEST(SkillTipLines, TitleAndLineStructure) {
    hud::Stats st;
    st.class_ = 1;
    SkillData d;
    d.name = "Flame";
    d.damage = 10;
    d.range = 6;
    d.ability = 5;
    const auto lines = lines_of(5, d, st, {1, 2, 30, 40});
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], Line::blank());
    EXPECT_EQ(lines[1], (Line{"Flame", true, LineColor::Blue}));
    // blank, title, blank, damage pair, range, mana, ability, blank.
    EXPECT_EQ(lines.size(), 9u);
    d.damage = 0;
    EXPECT_EQ(lines_of(5, d, st).size(), 7u) << "class 1 without damage has no damage line";
    st.class_ = 3;
    EXPECT_EQ(lines_of(16, d, st).size(), 10u) << "a support skill has no damage line but skill 16 its two of its own";

    d.name = "Twisting Slash";
    // The flag changes the title alone; the name set above gives way to that of skill 66.
    const auto w66 = lines_of(60, d, st, {}, true);
    EXPECT_EQ(w66[1].text, tooltip::skill_name(66)) << "the weapon's skill names the tooltip";
    EXPECT_EQ(w66.size(), lines_of(60, d, st).size()) << "with the numbers of skill 60";
}

// Number 4 has no command, and the list then stays empty instead of getting bare blank lines.
TEST(SkillTipLines, RavenCommands) {
    std::vector<Line> lines;
    command_lines(lines, 3);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(lines[1].bold);
    EXPECT_EQ(lines[3].text, "Attack the monster selected by the character");
    std::vector<Line> none;
    command_lines(none, 4);
    EXPECT_TRUE(none.empty());
}

}  // namespace
