// The window's pure services: the cost lines at several levels, hours and extras (with the
// 64-bit product at high levels), the picker's choices and fan, the number fields' values,
// adding a pick-up name, the value a level bar takes, and what a press changes.
#include <gtest/gtest.h>

#include "helper/run.hpp"
#include "helper_ui/systems.hpp"
#include "helper_ui/ui.hpp"
#include "helper_ui/window.hpp"
#include "skills/book.hpp"
#include "tests/helper_ui/logged.hpp"
#include "ui/fields.hpp"

namespace {

using helper::Config;
using helper_ui::Ctl;
using helper_ui::Flag;
using helper_ui::Slot;

// Builds a changed Config inside a table row. The parameter is a plain function pointer, so only
// lambdas without captures fit.
Config with(void (*change)(Config&)) {
    Config c;
    change(c);
    return c;
}

// Every extra of the price on: named items, pick all, repair, party heal and buff, both
// activation skills, combo and resummon.
void all_extras(Config& c) {
    c.extra = c.pick_all = c.repair = c.party_heal = c.party_buff = c.combo = c.auto_summon = true;
    c.skills[1] = 3, c.skills[2] = 3;
}

// The rows show the price as 20 Zen per level and minute times several factors. At level 100 that
// is 2,000 in the first hour, 2,500 in the second, 4,000 in the fourth and 5,000 from the fifth
// on. Roaming area 3 costs six times as much, gathering with an area skill twice, and each extra
// adds a quarter: level 50 with two extras gives 1,000 x 1.5 = 1,500.
TEST(CostLines, PriceTheHelperByLevelHourAreaAndExtras) {
    struct Case {
        const char* what;
        std::uint16_t level;
        Config config;
        bool golden;
        std::uint32_t seconds;
        const char* first;
        const char* second;
    };
    // The minutes to the next rise are rounded up: 3599 s leave one second, shown as 1 min, and
    // 3600 s start a new hour with 60. From 14400 s on the price rises no more and the note is
    // dropped. The level 400 row is 8,000 x 2 (fourth hour) x 10 (area 5) x 3.25 (nine extras) =
    // 520,000.
    const Case cases[] = {
        {"standing at level 100", 100, {}, false, 0, "Costs 2,000 Zen per minute", "About 120,000 an hour. Rises in 60 min"},
        {"golden member", 100, {}, true, 0, "Costs 1,600 Zen per minute  (Golden Member -20%)", "About 96,000 an hour. Rises in 60 min"},
        {"a second before the hour", 100, {}, false, 3599, "Costs 2,000 Zen per minute", "About 120,000 an hour. Rises in 1 min"},
        {"second hour", 100, {}, false, 3600, "Costs 2,500 Zen per minute", "About 150,000 an hour. Rises in 60 min"},
        {"end of the fourth hour", 100, {}, false, 14399, "Costs 4,000 Zen per minute", "About 240,000 an hour. Rises in 1 min"},
        {"fifth hour on", 100, {}, false, 14400, "Costs 5,000 Zen per minute", "About 300,000 an hour."},
        {"roaming area 3", 100, with([](Config& c) { c.roam = true, c.roam_size = 3; }), false, 0, "Costs 12,000 Zen per minute",
         "About 720,000 an hour. Rises in 60 min"},
        {"gather with an area skill", 100, with([](Config& c) { c.gather = true, c.skills[0] = 9; }), false, 0,
         "Costs 4,000 Zen per minute", "About 240,000 an hour. Rises in 60 min"},
        {"gather without one", 100, with([](Config& c) { c.gather = true, c.skills[0] = 3; }), false, 0,
         "Costs 2,000 Zen per minute", "About 120,000 an hour. Rises in 60 min"},
        {"two extras", 50, with([](Config& c) { c.repair = c.extra = true; }), false, 1800, "Costs 1,500 Zen per minute",
         "About 90,000 an hour. Rises in 30 min"},
        // 100 x 400 x 40 x 3250 passes 32 bits.
        {"level 400, area 5, every extra, fourth hour", 400, with([](Config& c) { all_extras(c), c.roam = true, c.roam_size = 5; }),
         false, 3 * 3600, "Costs 520,000 Zen per minute", "About 31,200,000 an hour. Rises in 60 min"},
    };
    for (const Case& c : cases) {
        // The area skill is judged without a skill book here, and the two gather rows still need
        // skill 9 to count as one and skill 3 not to.
        const auto [first, second] = helper_ui::cost_lines(c.level, c.config, helper::area_basic(c.config, nullptr), c.golden, c.seconds);
        EXPECT_EQ(first, c.first) << c.what;
        EXPECT_EQ(second, c.second) << c.what;
    }
}

TEST(Choices, OfferTheKnownSkillsThatFitTheSlotAfterTheEmptyOne) {
    // The mix has skills for each kind of slot. 26 is offered to the party slots but not to the
    // hero's own buffs, and 6 is known yet fits none of the four kinds. With nothing known the
    // empty choice, 0, remains, so a slot can still be cleared.
    const std::vector<std::uint16_t> known = {3, 9, 16, 26, 27, 30, 37, 38, 6, 77};
    EXPECT_EQ(helper_ui::choices(Slot::Kind::Skill, known, nullptr), (std::vector<std::uint16_t>{0, 3, 9, 38}));
    EXPECT_EQ(helper_ui::choices(Slot::Kind::Buff, known, nullptr), (std::vector<std::uint16_t>{0, 16, 27, 77}));
    EXPECT_EQ(helper_ui::choices(Slot::Kind::Party, known, nullptr), (std::vector<std::uint16_t>{0, 16, 26, 27, 77}));
    EXPECT_EQ(helper_ui::choices(Slot::Kind::Summon, known, nullptr), (std::vector<std::uint16_t>{0, 30, 37}));
    EXPECT_EQ(helper_ui::choices(Slot::Kind::Summon, {}, nullptr), (std::vector<std::uint16_t>{0}));
}

TEST(Picker, FansColumnsLeftwardAndRowsBelowThenAbove) {
    struct Case {
        Slot::Kind kind;
        std::size_t i;
        float x, y;
    };
    // Rows are 38 apart and go below and above the first in turn: for Buff, 0 is at 293, 1 at 331,
    // 2 at 255 and 4 at 217. A Buff column holds five, so 5 starts the next one 32 further left at
    // 386. A Skill column holds ten: 9 is five rows below the first (171 + 190 = 361), and 10
    // opens the second column. The first column is at 450 - 32 = 418.
    const Case cases[] = {
        {Slot::Kind::Buff, 0, 418, 293}, {Slot::Kind::Buff, 1, 418, 331}, {Slot::Kind::Buff, 2, 418, 255},
        {Slot::Kind::Buff, 4, 418, 217}, {Slot::Kind::Buff, 5, 386, 293}, {Slot::Kind::Buff, 6, 386, 331},
        {Slot::Kind::Skill, 9, 418, 361}, {Slot::Kind::Skill, 10, 386, 171}, {Slot::Kind::Party, 3, 418, 239},
    };
    for (const Case& c : cases) {
        const ui::Box b = helper_ui::picker_box(c.kind, c.i, 450);
        EXPECT_EQ(b.x, c.x) << int(c.kind) << " " << c.i;
        EXPECT_EQ(b.y, c.y) << int(c.kind) << " " << c.i;
    }
}

TEST(NumberOf, GivesTheSettingBehindEachFieldAndTheFirstRowForOthers) {
    Config c;
    // Every value differs, so a wrong field shows up by its number. Row 3 gets level 4 to prove
    // that no id reaches it.
    c.home_after = 11, c.recast_every = 22, c.every = {0, 33, 44};
    c.gear[0].level = 1, c.gear[1].level = 2, c.gear[2].level = 3, c.gear[3].level = 4;
    // A row number past the last level field is held to row 2, so lv3 gives 3 and not 4; a number
    // too long for an integer ends there too. An id without a readable number after "lv", or with
    // a sign before it, falls back to row 0, as does an unrelated id.
    const std::pair<const char*, std::uint16_t> cases[] = {
        {"away", 11}, {"every", 22}, {"d1", 33}, {"d2", 44}, {"lv0", 1}, {"lv1", 2}, {"lv2", 3},
        {"lv3", 3}, {"lv99999999999999999999", 3}, {"lv", 1}, {"lv+1", 1}, {"name", 1},
    };
    for (const auto& [id, want] : cases) EXPECT_EQ(helper_ui::number_of(c, id), want) << id;
}

TEST(AddName, TrimsCutsAndKeepsTheListShortAndWithoutDoubles) {
    struct Case {
        const char* what;
        std::vector<std::string> before;
        std::string typed;
        std::vector<std::string> after;
    };
    const std::vector<std::string> twelve(12, "x");
    std::vector<std::string> full;
    // The full list has twelve different names, n0 to n11, so the thirteenth is refused for the
    // length of the list and not as a double. The list of eleven is the same without its last.
    for (int i = 0; i < 12; ++i) full.push_back("n" + std::to_string(i));
    const std::vector<std::string> eleven(full.begin(), full.end() - 1);
    std::vector<std::string> eleven_more = eleven;
    eleven_more.push_back("more");
    const Case cases[] = {
        {"trimmed", {}, "  Jewel  ", {"Jewel"}},
        {"cut to 14 characters", {}, "Twenty characters ab", {"Twenty charact"}},
        {"cut by characters, not bytes", {}, "ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ", {"ÄÄÄÄÄÄÄÄÄÄÄÄÄÄ"}},
        {"only spaces", {}, "    ", {}},
        {"a double", {"Jewel"}, "Jewel", {"Jewel"}},
        {"a thirteenth", full, "more", full},
        {"the twelfth", eleven, "more", eleven_more},
        {"exactly 14 characters", {}, "Fourteen chars", {"Fourteen chars"}},
    };
    // The name is not passed in: add_name reads it from the window's "name" field. It empties the
    // field even when it refuses the name, so a double or a thirteenth leaves no text behind. The
    // row of umlauts needs a cut between characters, as each takes two bytes in UTF-8.
    for (const Case& c : cases) {
        Config config;
        config.names = c.before;
        ui::Fields fields;
        fields.set(helper_ui::PANE, "name", c.typed);
        helper_ui::add_name(config, fields);
        EXPECT_EQ(config.names, c.after) << c.what;
        EXPECT_TRUE(fields.get(helper_ui::PANE, "name").empty()) << c.what << ": the typed text is used up";
    }
}

TEST(LevelAt, CountsTenthsRoundedUpAndKeepsThePartyLevelWithin1To9) {
    const helper_ui::Bar own{50, 100, helper_ui::Level::Heal}, party{50, 100, helper_ui::Level::Party};
    // The bar starts at x 50 and is 100 wide, so 95 is 45 %, or 4.5 tenths, rounded up to 5. Just
    // inside the left end, 51 already gives 1. Points beyond either end are held to 0 and 10 for
    // an own level, and to 1 and 9 for the party's.
    const std::tuple<float, int, int> cases[] = {{50, 0, 1}, {51, 1, 1}, {95, 5, 5}, {151, 10, 9}, {400, 10, 9}, {0, 0, 1}};
    for (const auto& [x, own_v, party_v] : cases) {
        EXPECT_EQ(helper_ui::level_at(own, x), own_v) << x;
        EXPECT_EQ(helper_ui::level_at(party, x), party_v) << x;
    }
}

// [SECTION] Presses

struct Press : ::testing::Test {
    Config config;
    helper_ui::Ui ui;
    ui::Fields fields;
    std::vector<std::uint16_t> known;
    // Runs one press for a hero of level 50 without skill data or a book. The two flags say
    // whether the window and its side page are open; apply opens and closes no pane itself but
    // returns the wish in Pressed.
    helper_ui::Pressed press(const Ctl& ctl, bool open = true, bool side = false) {
        return helper_ui::apply(ctl, config, ui, fields, known, nullptr, nullptr, 50, open, side);
    }
};

TEST_F(Press, StepsStayWithinTheirRanges) {
    struct Case {
        Ctl::Kind kind;
        int step, from, to;
        std::uint8_t Config::*field;
    };
    // The member pointer lets one loop step any of the four settings. Cases that start at a limit
    // must stay there: the values are unsigned, so a step below 0 would otherwise wrap round to
    // 255. Each case writes its own start value and so does not depend on the one before.
    const Case cases[] = {
        {Ctl::Kind::Hunt, -1, 0, 0, &Config::hunt_range}, {Ctl::Kind::Hunt, 1, 6, 6, &Config::hunt_range},
        {Ctl::Kind::Hunt, -1, 3, 2, &Config::hunt_range}, {Ctl::Kind::Pick, 1, 8, 8, &Config::pick_range},
        {Ctl::Kind::Pick, -1, 1, 1, &Config::pick_range}, {Ctl::Kind::Stack, -1, 2, 2, &Config::stack},
        {Ctl::Kind::Stack, 1, 7, 8, &Config::stack},      {Ctl::Kind::Roam, 1, 5, 5, &Config::roam_size},
        {Ctl::Kind::Roam, -1, 1, 1, &Config::roam_size},
    };
    for (const Case& c : cases) {
        config.*c.field = std::uint8_t(c.from);
        press(Ctl::of(c.kind, c.step));
        EXPECT_EQ(int(config.*c.field), c.to) << helper_ui::to_string(Ctl::of(c.kind, c.step)) << " from " << c.from;
    }
}

TEST_F(Press, ModeSetsOneModeAndTheSameModeChangesNothing) {
    const Config before = config;
    // A default Config is already in the standing mode, so this press has nothing to change. The
    // four mode flags exclude each other: choosing Gather must leave the other three off, or
    // mode_of would have several to pick from.
    press(Ctl::set_mode(helper::Mode::Stand));
    EXPECT_EQ(config, before);
    press(Ctl::set_mode(helper::Mode::Gather));
    EXPECT_TRUE(config.gather);
    EXPECT_FALSE(config.home || config.roam || config.follow);
    EXPECT_EQ(helper_ui::mode_of(config), helper::Mode::Gather);
}

TEST_F(Press, FlagsToggleTheirSettingAndTheExclusiveGroupsSettle) {
    // The first number is the gear row and the second picks the tick in it: 1 is luck, 2 is
    // option.
    press(Ctl::toggle(Flag::Kind::Tick, 2, 1));
    EXPECT_TRUE(config.gear[2].luck);
    press(Ctl::toggle(Flag::Kind::Tick, 1, 2));
    EXPECT_TRUE(config.gear[1].option);
    press(Ctl::toggle(Flag::Kind::Row, 3));
    EXPECT_TRUE(config.gear[3].on);
    config.cond[1] = true;
    press(Ctl::toggle(Flag::Kind::Delay, 1));
    EXPECT_TRUE(config.delay[1]);
    EXPECT_FALSE(config.cond[1]) << "delay and condition of a slot exclude each other";
}

TEST_F(Press, PartyBuffOnFillsEmptyPartySlotsOnceFromWhatTheHeroKnows) {
    // The known skills are given in the reverse of the expected order, so the filling does not
    // simply follow the hero's list. Only two fit, and the third slot stays 0.
    known = {48, 27};
    press(Ctl::toggle(Flag::Kind::PartyBuff));
    EXPECT_EQ(config.party_buffs, (std::array<std::uint16_t, 3>{27, 48, 0}));
    // With one slot taken, switching the flag off and on again fills nothing, although 27 and 48
    // are known: the filling is for three empty slots and must not overrule a player's choice.
    config.party_buffs = {0, 0, 16};
    press(Ctl::toggle(Flag::Kind::PartyBuff));
    press(Ctl::toggle(Flag::Kind::PartyBuff));
    EXPECT_EQ(config.party_buffs, (std::array<std::uint16_t, 3>{0, 0, 16}));
}

TEST_F(Press, ResetKeepsTheNamesAndTakesTheKnownBuffs) {
    config.names = {"Jewel"};
    config.hunt_range = 1, config.potion = false, config.buffs = {5, 5, 5};
    // Skill 3 is no self-buff, so the old buffs are emptied and not kept. Apart from the names the
    // result must equal a default Config, which also covers settings not named here. In the second
    // round 77 and 16 come out as 16, 77.
    known = {3};
    press(Ctl::of(Ctl::Kind::Reset));
    Config want;
    want.names = {"Jewel"};
    EXPECT_EQ(config, want) << "no self-buff known: all three empty";
    EXPECT_TRUE(ui.refill);
    known = {77, 16};
    press(Ctl::of(Ctl::Kind::Reset));
    EXPECT_EQ(config.buffs, (std::array<std::uint16_t, 3>{16, 77, 0}));
}

TEST_F(Press, SlotsOpenThePickerAndChoosingStoresOrEmpties) {
    press(Ctl::choose_for({Slot::Kind::Party, 1}));
    ASSERT_EQ(ui.slot, (Slot{Slot::Kind::Party, 1}));
    // The open slot says where the choice goes, and the picker closes once it is stored. The id is
    // not checked against the known skills, a list that is empty here.
    press(Ctl::of(Ctl::Kind::Choose, 28));
    EXPECT_EQ(config.party_buffs[1], 28);
    EXPECT_FALSE(ui.slot);
    // Without an open slot a late choice has no target and must change nothing.
    press(Ctl::of(Ctl::Kind::Choose, 26));
    EXPECT_EQ(config.party_buffs[1], 28) << "no picker open";
    press(Ctl::choose_for({Slot::Kind::Summon, 0}));
    press(Ctl::choose_for({Slot::Kind::Summon, 0}));
    EXPECT_FALSE(ui.slot) << "the same slot again closes the picker";
    press(Ctl::choose_for({Slot::Kind::Party, 1}));
    press(Ctl::of(Ctl::Kind::Choose, 0));
    EXPECT_EQ(config.party_buffs[1], 0);
}

TEST_F(Press, AGreyedSkillIsNotTakenForASkillSlot) {
    // The press() helper passes no skill data, so this test calls apply itself. The hero knows
    // both 3 and 9, and 9 is greyed: being known is not enough for a skill slot.
    skills::Skills sk;
    sk.known = {{0, 3}, {1, 9}};
    sk.greyed = {9};
    config.skills[0] = 3;
    ui.slot = Slot{Slot::Kind::Skill, 0};
    // The record's level figure (24) scales the energy need; it is no level the hero of 10 lacks.
    skills::SkillBook book;
    // The book is indexed by skill id, so it needs ten entries for skill 9 to have one.
    book.skills.resize(10);
    book.skills[9] = skills::SkillData{.name = "Nova", .level = 24};
    support::LogCapture log;
    helper_ui::apply(Ctl::of(Ctl::Kind::Choose, 9), config, ui, fields, sk.listed(), &sk, &book, 10, true, false);
    EXPECT_EQ(config.skills[0], 3);
    EXPECT_FALSE(ui.slot) << "the picker closes";
    EXPECT_EQ(log.count(logged::helper_ui::GREYED, support::AnyText{}), 1);
}

TEST_F(Press, SettingOpensThenClosesTheSidePage) {
    const helper_ui::Page page{helper_ui::Page::Kind::Skill, 1};
    // The first press returns the page to open and notes it in ui.page. The same press with the
    // side page open returns the wish to close it and clears the note. With the window itself
    // closed, nothing is opened.
    EXPECT_EQ(press(Ctl::setting(page)).open_side, page);
    EXPECT_EQ(ui.page, page);
    EXPECT_TRUE(press(Ctl::setting(page), true, true).close_side);
    EXPECT_FALSE(ui.page);
    EXPECT_FALSE(press(Ctl::setting(page), false).open_side) << "no window, no side page";
}

TEST_F(Press, NamesScrollWithinTheListAndDeleteRemovesTheSelectedOne) {
    config.names = {"a", "b", "c"};
    // Three names fit the list without scrolling, so the offset stays 0. With ten names, nine
    // presses stop at 6, the offset at which the last four rows are shown.
    press(Ctl::of(Ctl::Kind::Scroll, 1));
    EXPECT_EQ(ui.scroll, 0u);
    for (int i = 0; i < 7; ++i) config.names.push_back(std::string(1, char('d' + i)));
    for (int i = 0; i < 9; ++i) press(Ctl::of(Ctl::Kind::Scroll, 1));
    EXPECT_EQ(ui.scroll, 6u);
    press(Ctl::of(Ctl::Kind::Delete));
    EXPECT_EQ(config.names.size(), 10u) << "no row selected";
    // A row is an index into the whole list and not counted from the scroll offset: the offset is
    // 6 here, and still "b" at index 1 goes. The selection is cleared with it, or a second Delete
    // would remove the name that moved up.
    press(Ctl::of(Ctl::Kind::Row, 1));
    press(Ctl::of(Ctl::Kind::Delete));
    EXPECT_EQ(config.names[1], "c");
    EXPECT_FALSE(ui.row);
    press(Ctl::of(Ctl::Kind::Row, 40));
    press(Ctl::of(Ctl::Kind::Delete));
    EXPECT_EQ(config.names.size(), 9u) << "a row past the end removes nothing";
}

}  // namespace
