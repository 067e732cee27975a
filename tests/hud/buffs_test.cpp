// The hero's buffs on the HUD: built-in lengths, time and date texts, the runs file and its
// runs, the buff text file with the built-in entries, the icon row's order and pictures, how
// an icon wears out, and the tooltip's bonus, wiki page and lines.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "hud/buffs.hpp"
#include "support/digest/digest.hpp"
#include "support/texts/texts.hpp"
#include "vocab/effects/effects.hpp"

namespace hud {
namespace {

using Stats5 = std::array<std::uint16_t, 5>;

// [SECTION] Lengths

TEST(BuffLengths, ByTypeSkillAndCaster) {
    const Stats5 s{100, 200, 300, 400, 0};  // energy 400
    // The caster is 1 for our own cast, 0 for someone else's and 2 when no cast was seen. In
    // `want`, false with 0 means the length is not known, which is different from a buff of no
    // seconds.
    struct Case {
        std::uint8_t type;
        std::uint16_t skill;
        std::uint8_t caster;
        BuffLength want;
    };
    // Energy is the fourth stat, and only our own cast earns its extra seconds. Type 8 goes by the
    // sum of the stats instead: 100 + 200 + 300 + 400 = 1000 gives 60 + 60 = 120. With four stats
    // of 2000 the same sum would give 540, which the check after the loop expects to be held at
    // 180. Type 55 has no length of its own: skill 1 gives 20, skill 38 gives 10, and skill 7
    // gives none.
    const Case cases[] = {
        {1, 28, 1, {true, 66}},   // 60 + 400 x 15 / 1000
        {1, 28, 0, {true, 60}},   // someone else's
        {1, 27, 1, {true, 60}},   // the other skill's buff
        {2, 27, 1, {true, 66}},
        {3, 0, 2, {true, 3600}},
        {4, 16, 1, {true, 70}},   // 60 + 400 / 40
        {4, 16, 0, {true, 60}},
        {5, 64, 1, {true, 100}},  // 400 x 0.1 + 60
        {6, 0, 0, {true, 600}},
        {8, 48, 1, {true, 120}},  // 1000 x 0.06 + 60
        {10, 0, 2, {true, 120}},  {11, 0, 2, {true, 60}},
        {55, 1, 2, {false, 0}},   // no skill seen
        {55, 1, 0, {true, 20}},   {55, 38, 1, {true, 10}}, {55, 7, 1, {false, 0}},
        {56, 0, 2, {true, 10}},   {58, 0, 2, {true, 10}},  {57, 0, 2, {true, 7}}, {61, 0, 2, {true, 2}},
        {12, 0, 1, {false, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(buff_secs(c.type, c.skill, c.caster, s), c.want) << int(c.type) << " by " << c.skill << "/" << int(c.caster);
    // The third type caps at three minutes.
    EXPECT_EQ(buff_secs(8, 48, 1, {2000, 2000, 2000, 2000, 0}), (BuffLength{true, 180}));
}

TEST(BuffLengths, TheCastTableIsTheEffectEngines) {
    constexpr std::pair<std::uint16_t, std::uint8_t> CAST[] = {{1, 55},  {7, 56},  {16, 4}, {27, 2}, {28, 1}, {38, 55},
                                                              {39, 56}, {48, 8},  {51, 57}, {55, 58}, {64, 5}, {77, 6}};
    // The loop compares each pair with the effect engine, and the digest pins the pairs
    // themselves. Changing the table and the engine together therefore still needs a new digest.
    support::TableDigest d;
    for (auto [skill, buff] : CAST) {
        EXPECT_EQ(effects::skill_effect(skill), buff) << skill;
        d.row(skill, buff);
    }
    EXPECT_TRUE(d.check("53f9b39c74ab6e51"));
}

TEST(BuffLengths, LongBuffs) {
    // These types count as long whatever their length, so they pass even with false and 0 seconds.
    // Any other type, like 1 below, needs the flag set and strictly more than 3600 seconds.
    for (std::uint8_t t : {41, 44, 45, 46, 47, 48, 49, 89, 90, 121}) EXPECT_TRUE(lasting(t, false, 0)) << int(t);
    EXPECT_FALSE(lasting(1, false, 7200));
    EXPECT_TRUE(lasting(1, true, 3601));
    EXPECT_FALSE(lasting(1, true, 3600));
}

// [SECTION] Texts of time

TEST(TimeTexts, ByLength) {
    // The hour, minute and second units, then the word that stands in for the seconds when less
    // than a minute is left and seconds are not wanted.
    const std::array<std::string, 4> u{"h", "m", "s", "soon"};
    struct Case {
        std::uint32_t secs;
        bool seconds;
        const char* want;
    };
    // The flag matters only under a minute: 60 s without it still reads "1 m 0 s". From 86400 s
    // on, the text changes to days with a two-digit clock and drops the seconds, so 172800 + 18000
    // + 420 becomes "2d 05:07".
    const Case cases[] = {{59, false, "soon"},     {59, true, "59 s"},        {60, false, "1 m 0 s"},
                          {3599, true, "59 m 59 s"}, {3661, true, "1 h 1 m 1 s"}, {86400, true, "1d 00:00"},
                          {172800 + 3600 * 5 + 7 * 60, true, "2d 05:07"}};
    for (const Case& c : cases) EXPECT_EQ(time_text(c.secs, u, c.seconds), c.want) << c.secs;
}

TEST(TimeTexts, CivilDatesInUtc) {
    EXPECT_EQ(utc_ymd(0), (Ymd{1970, 1, 1, 0, 0}));
    // 2000 is a century year that is still a leap year, being divisible by 400, so a rule that
    // skips every century would give 1 March here.
    EXPECT_EQ(utc_ymd(951782400), (Ymd{2000, 2, 29, 0, 0}));  // a leap day
    EXPECT_EQ(utc_ymd(1772874300), (Ymd{2026, 3, 7, 9, 5}));
}

// [SECTION] The runs file

TEST(RunsFile, LinesReadAndWriteBack) {
    // The fields on a line are server, hero, type, since, end and uses. Type and end are required,
    // and a line without a valid one is skipped. Since and uses may be "-" or unreadable and are
    // then just absent.
    const std::string text =
        "srv\tAyla\t41\t1000\t5000\t3\n"
        "srv\tAyla\t44\t-\t6000\t-\r\n"
        "short\tline\t1\t2\t3\n"         // five fields
        "srv\tAyla\t256\t1\t2\t3\n"      // no such type
        "srv\tAyla\t41\t1\t\t3\n"        // no end
        "srv\tBo\t+48\tx\t+7000\ty\n";  // a leading plus; odd since and uses are absent
    const ParsedRuns p = parse_runs(text);
    EXPECT_EQ(p.skipped, 3u);
    ASSERT_EQ(p.list.size(), 3u);
    // The run in memory is ordered since, uses, end, while the line has since, end, uses. So
    // "1000, 5000, 3" on disk is {1000, 3, 5000} here; swapping the last two would compile without
    // a word.
    EXPECT_EQ(p.list[0], (RunEntry{"srv", "Ayla", 41, {1000, 3, 5000}}));
    EXPECT_EQ(p.list[1], (RunEntry{"srv", "Ayla", 44, {std::nullopt, std::nullopt, 6000}}));
    EXPECT_EQ(p.list[2], (RunEntry{"srv", "Bo", 48, {std::nullopt, std::nullopt, 7000}}));
    // Writing gives one plain form: the carriage return and the leading pluses are gone, and
    // absent values, including the odd "x" and "y", come out as "-".
    EXPECT_EQ(runs_text(p.list), "srv\tAyla\t41\t1000\t5000\t3\nsrv\tAyla\t44\t-\t6000\t-\nsrv\tBo\t48\t-\t7000\t-\n");
    // Tab, newline and carriage return are what would split a field or a line, and each turns into
    // one space.
    EXPECT_EQ(field_text("a\tb\nc\r"), "a b c ");
}

// One report put to a list: `changed` is what seen() must return, and `after` is the whole list it
// must leave, order included.
struct RunsCase {
    const char* what;
    std::vector<RunEntry> before;
    Runs::Seen seen;
    bool changed;
    std::vector<RunEntry> after;
};

TEST(Runs, EachReportKeepsOrStartsItsRun) {
    constexpr std::uint64_t NOW = 1'000'020;
    // 1,000,020 + 7200 = 1,007,220 is already a whole minute, so rounding does not move it and the
    // offsets in the cases below are exact.
    const std::uint64_t end = run_end(NOW, 3600 * 2);
    ASSERT_EQ(end % 60, 0u);
    const Runs::Seen fresh{"Ayla", 41, 7200, NOW, false, false};
    // Each run reads since, uses, end. An end up to 180 s later is taken as the same run and only
    // updated. Ends lie on whole minutes, so the first step past that is 240 s, which adds a use
    // and keeps since. An earlier end keeps since but makes the uses unknown. A run already over
    // starts again at {NOW, 1, end}. For another hero on the same server, since and uses are
    // copied into a new entry and the old entry is left alone. 604800 s is seven days.
    const std::vector<RunsCase> cases = {
        {"a new run seen starting", {}, fresh, true, {{"srv", "Ayla", 41, {NOW, 1, end}}}},
        {"reported at login: started unseen", {}, {"Ayla", 41, 7200, NOW, true, false}, true,
         {{"srv", "Ayla", 41, {std::nullopt, std::nullopt, end}}}},
        {"the same end again changes nothing", {{"srv", "Ayla", 41, {5, 2, end}}}, fresh, false,
         {{"srv", "Ayla", 41, {5, 2, end}}}},
        {"180 s later is the same run", {{"srv", "Ayla", 41, {5, 2, end - 180}}}, fresh, true,
         {{"srv", "Ayla", 41, {5, 2, end}}}},
        {"181 s later is one more use", {{"srv", "Ayla", 41, {5, 2, end - 240}}}, fresh, true,
         {{"srv", "Ayla", 41, {5, 3, end}}}},
        {"an earlier end forgets the uses", {{"srv", "Ayla", 41, {5, 2, end + 600}}}, fresh, true,
         {{"srv", "Ayla", 41, {5, std::nullopt, end}}}},
        {"a run ended three minutes ago is replaced", {{"srv", "Ayla", 41, {5, 2, NOW - 180}}}, fresh, true,
         {{"srv", "Ayla", 41, {NOW, 1, end}}}},
        {"another hero of this server shares the run", {{"srv", "Bo", 41, {7, 4, end + 60}}}, fresh, true,
         {{"srv", "Bo", 41, {7, 4, end + 60}}, {"srv", "Ayla", 41, {7, 4, end}}}},
        {"another server's run is not shared", {{"other", "Bo", 41, {7, 4, end}}}, fresh, true,
         {{"other", "Bo", 41, {7, 4, end}}, {"srv", "Ayla", 41, {NOW, 1, end}}}},
        {"week-old runs go when the file changes", {{"srv", "Bo", 44, {1, 1, NOW - 604800}}}, fresh, true,
         {{"srv", "Ayla", 41, {NOW, 1, end}}}},
    };
    for (const RunsCase& c : cases) {
        Runs r;
        r.host = "srv";
        // Set directly, so nothing is read from disk and each case starts from its own list.
        r.list = c.before;
        EXPECT_EQ(r.seen(c.seen), c.changed) << c.what;
        EXPECT_EQ(r.list, c.after) << c.what;
    }
}

TEST(Runs, HostileNamesStayOnTheirLine) {
    Runs r;
    // Unless cleaned, the tab here would add a field and the newline in the hero's name would cut
    // the line in two, and the line would not read back.
    r.host = "srv\tx";
    ASSERT_TRUE(r.seen({"Ay\nla", 41, 7200, 1000, false, false}));
    const ParsedRuns back = parse_runs(runs_text(r.list));
    EXPECT_EQ(back.skipped, 0u);
    ASSERT_EQ(back.list.size(), 1u);
    EXPECT_EQ(back.list[0].hero, "Ay la");
    // The lookup has to clean the name as the storing did; comparing the raw name with "Ay la"
    // would miss, and each report would look like a new run.
    EXPECT_NE(r.find("Ay\nla", 41), nullptr) << "found under the same name it was kept by";
}

TEST(Runs, TheListNeverOutgrowsItsCap) {
    Runs r;
    r.host = "srv";
    // Every name is new, so each report adds an entry, and the five past the cap must push the
    // list back down. The times are a second apart, so the runs are all still going.
    for (std::size_t i = 0; i < MAX_RUNS + 5; ++i) r.seen({fmt::format("h{}", i), 41, 7200, 1000000 + i, false, false});
    EXPECT_EQ(r.list.size(), MAX_RUNS);
}

// [SECTION] Buff texts

TEST(BuffTexts, FileRecordsUnscrambledAndSplit) {
    // A record is type, name, kind and the lines in one string. "/" parts the lines and empty
    // pieces are dropped, so "a/b//c" gives three. "%%" becomes "%". Type 300 does not fit a byte
    // and is left out instead of wrapping round to 44.
    const test_texts::BuffRecord records[] = {
        {8, "Vigor", 0, "a/b//c"},
        {9, "Speed 100%%", 1, "Up 10%%/Manna back"},
        {300, "Too big", 0, "x"},
        {9, "Speed", 1, "Up 10%%/Manna back"},  // a later record replaces an earlier one
        {10, std::string("Caf\xE9", 4), 2, ""},
    };
    const BuffTexts t = parse_buffs(test_texts::buff_table(records));
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t.at(8), (BuffText{"Vigor", {"a", "b", "c"}, 0}));
    EXPECT_EQ(t.at(9), (BuffText{"Speed", {"Up 10%", "Manna back"}, 1}));
    EXPECT_EQ(t.at(10).name, "Caf\xC3\xA9") << "Latin-1 becomes UTF-8";
    // A count past the records and a cut last record read only the whole ones.
    EXPECT_EQ(parse_buffs(test_texts::buff_table(records, 99, 1)).size(), 2u);
    // With type 10's record cut short, types 8 and 9 remain above. No bytes at all give an empty
    // table.
    EXPECT_TRUE(parse_buffs({}).empty());
}

TEST(BuffTexts, BuiltInEntriesAndReplacements) {
    // Three kinds of file entry: 44 has its lines replaced, 9 has a spelling put right, and 41 is
    // also a built-in type. 45 is left out on purpose, to show that a replacement does not create
    // an entry.
    BuffTexts file;
    file[41] = {"Gold", {"old"}, 1};
    file[44] = {"Quick Scroll", {"old"}, 1};
    file[9] = {"Speed", {"Manna back"}, 0};
    const BuffTexts t = complete_buffs(file);
    EXPECT_EQ(t.at(44), (BuffText{"Quick Scroll", {"Attack speed +15"}, 1})) << "name and kind stay";
    EXPECT_EQ(t.at(9).lines, std::vector<std::string>{"Mana back"});
    EXPECT_FALSE(t.contains(45)) << "replacements only change file entries";

    support::TableDigest built;
    // Of these ten types the file gave only 41, so the other nine must have been added by
    // complete_buffs.
    for (std::uint8_t type : {41, 121, 11, 89, 90, 91, 92, 93, 94, 97}) {
        const BuffText& b = t.at(type);
        built.row(type, b.name, b.lines, b.kind);
    }
    EXPECT_TRUE(built.check("d055567fcd6ce290"));

    BuffTexts all;
    // The entries start with no lines, so the one line each has afterwards can only be the
    // replacement.
    for (std::uint8_t type = 44; type <= 49; ++type) all[type] = {"x", {}, 0};
    const BuffTexts replaced = complete_buffs(all);
    support::TableDigest rep;
    for (std::uint8_t type = 44; type <= 49; ++type) {
        // Asserted before lines[0] is read, since indexing an empty vector is undefined.
        ASSERT_EQ(replaced.at(type).lines.size(), 1u);
        rep.row(type, replaced.at(type).lines[0]);
    }
    EXPECT_TRUE(rep.check("2952acdcfc959ddc"));
}

TEST(BuffTexts, TimerLookIsAnExactWord) {
    EXPECT_EQ(timer_look_of("count"), TimerLook::Count);
    EXPECT_EQ(timer_look_of("blink"), TimerLook::Blink);
    EXPECT_EQ(timer_look_of("bar"), TimerLook::Bar);
    // The match is case-sensitive, and any unknown word falls back to Shade just as a missing
    // setting does.
    EXPECT_EQ(timer_look_of("Count"), TimerLook::Shade);
    EXPECT_EQ(timer_look_of(std::nullopt), TimerLook::Shade);
}

// [SECTION] The icon row

TEST(IconRow, OrderHiddenTypesAndPictures) {
    BuffTexts t;
    for (std::uint8_t type : {1, 2, 3, 7, 84, 20}) t[type] = {"b", {}, 0};
    t[3].kind = 1;
    t[20].kind = 2;
    // Each type after the first three drops out for its own reason: 7 and 84 are hidden by type
    // although they have a text, 20 is of kind 2, and 99 has no entry. The 2, 3, 1 of the list is
    // not kept.
    const std::uint8_t list[] = {2, 3, 1, 7, 84, 20, 99};  // 99 has no text
    EXPECT_EQ(icon_order(list, t), (std::vector<std::uint8_t>{1, 2, 3}));

    support::TableDigest hidden;
    // The counter is an int because a byte would wrap from 255 to 0 and the loop would never end.
    for (int type = 0; type < 256; ++type)
        if (hidden_buff(std::uint8_t(type))) hidden.row(type);
    EXPECT_TRUE(hidden.check("516af42c0fc9ea04"));

    // Cells are 60 by 84, ten to a row, and types count from 1. Type 55 is index 54, so column 4
    // of row 5. The second sheet starts again at type 81, so 93 is index 12: column 2 of row 1.
    EXPECT_EQ(icon_cell(1).sheet, Sheets::ICONS);
    EXPECT_EQ(icon_cell(1).rect.min, glm::vec2(0, 0));
    EXPECT_EQ(icon_cell(41).rect.min, glm::vec2(0, 4 * 84));
    EXPECT_EQ(icon_cell(55).rect.max, glm::vec2(4 * 60 + 60, 5 * 84 + 84));
    EXPECT_EQ(icon_cell(81).sheet, Sheets::ICONS2);
    EXPECT_EQ(icon_cell(93).rect.min, glm::vec2(2 * 60, 84));
}

TEST(IconRow, WearingOutByLook) {
    // Starts at 100 and ends at 160, so a case's time left is 160 - t: at 147 there are 13 s, at
    // 149 there are 11 s, at 151 there are 9 s.
    const BuffTime minute{100.0, 60};
    struct Case {
        const char* what;
        std::optional<BuffTime> clock;
        std::uint8_t type;
        double t;
        TimerLook look;
        bool timed, warning;
    };
    // Each look has its own warning point, so the same 11 s left warns under Shade but not yet
    // under Blink. A long type such as 41 shows no timer even though its length is known.
    const Case cases[] = {
        {"no clock", std::nullopt, 8, 100, TimerLook::Shade, false, false},
        {"unknown length", BuffTime{100, std::nullopt}, 8, 100, TimerLook::Shade, false, false},
        {"a long buff has no timer", BuffTime{100, 7200}, 41, 200, TimerLook::Count, false, false},
        {"run out", minute, 8, 161, TimerLook::Shade, false, false},
        {"shade warns in its last 12 s", minute, 8, 147, TimerLook::Shade, true, false},
        {"shade warning", minute, 8, 149, TimerLook::Shade, true, true},
        {"count warns in the last minute", minute, 8, 100.5, TimerLook::Count, true, true},
        {"blink warns in the last 10 s", minute, 8, 149, TimerLook::Blink, true, false},
        {"blink warning", minute, 8, 151, TimerLook::Blink, true, true},
    };
    for (const Case& c : cases) {
        const Wear w = wear_of(c.clock, c.type, c.t, c.look);
        EXPECT_EQ(w.timed, c.timed) << c.what;
        EXPECT_EQ(w.warning, c.warning) << c.what;
    }
    // A quarter left: the shade covers three quarters.
    const Wear quarter = wear_of(BuffTime{0, 100}, 8, 75, TimerLook::Shade);
    // The fraction is the part of the time left, not the part covered: 25 s of 100 s.
    EXPECT_DOUBLE_EQ(quarter.fraction, 0.25);
}

TEST(IconRow, CountDigitsAreTheCeilingOfTheTimeLeft) {
    // The clock runs from 0 to 120, so reading it at 120 - left leaves exactly `left` seconds.
    const auto count = [](double left) { return count_of(wear_of(BuffTime{0, 120}, 8, 120 - left, TimerLook::Count)); };
    EXPECT_TRUE(count(61).digits.empty());
    EXPECT_EQ(count(10.5).digits, (std::vector<std::uint8_t>{1, 1}));
    EXPECT_FALSE(count(10.5).red);
    // 9.5 s rounds up to 10, shown as the digits 1 and 0 in reading order. It is already red,
    // while 10.5 s shows 11 and is not.
    EXPECT_EQ(count(9.5).digits, (std::vector<std::uint8_t>{1, 0}));
    EXPECT_TRUE(count(9.5).red);
    EXPECT_EQ(count(3.2).digits, (std::vector<std::uint8_t>{4}));
}

// [SECTION] The tooltip

TEST(BuffTip, BonusFromTheServerOrOurOwnEnergy) {
    Stats s;
    s.stats[Stats::ENERGY] = 70;
    BuffAmounts amounts;
    OwnBuffs own;
    EXPECT_EQ(buff_bonus(1, amounts, own, s), std::nullopt) << "another player's buff: no bonus";
    // Only buffs marked as our own are worked out from our energy, because a different caster's
    // energy is not known here.
    own.types = {1, 2};
    EXPECT_EQ(buff_bonus(1, amounts, own, s), 13u);  // 70 / 7 + 3
    // Whole-number division: 70 / 8 is 8, not 8.75, before the 2 is added.
    EXPECT_EQ(buff_bonus(2, amounts, own, s), 10u);  // 70 / 8 + 2
    amounts.amounts[1] = 44;
    // The server's amount goes before our own reckoning, which would still give 13.
    EXPECT_EQ(buff_bonus(1, amounts, own, s), 44u);
    EXPECT_EQ(buff_bonus(8, amounts, own, s), std::nullopt);
}

TEST(BuffTip, WikiPageOfEveryType) {
    support::TableDigest d;
    // All 256 types are asked, so each must lead to one of the three kinds of page. The word in
    // the row keeps a skill apart from an item or a guide.
    for (int type = 0; type < 256; ++type) {
        const wiki::Thing t = buff_thing(std::uint8_t(type));
        if (const auto* s = std::get_if<wiki::Thing::Skill>(&t.what)) d.row(type, "skill", s->number);
        else if (const auto* i = std::get_if<wiki::Thing::Item>(&t.what)) d.row(type, "item", fmt::format("{},{}", i->group, i->index));
        else d.row(type, "guide", std::get<wiki::Thing::Guide>(t.what).page);
    }
    EXPECT_TRUE(d.check("c7aa7d19dc38afba"));
}

TEST(BuffTip, LinesOfABuffWithItsRun) {
    const BuffText text{"Golden Member", {"EXP +35%"}, 0};
    TipState st;
    st.type = 41;
    st.left = 2 * 86400;
    // Since and uses are unknown, so the tip has no line about them and goes straight from the
    // time left to the end.
    st.run = hud::Run{std::nullopt, std::nullopt, 1772874300};
    std::vector<tooltip::Line> lines = buff_lines(text, st);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], (tooltip::Line{"Golden Member", true, tooltip::LineColor::Blue}));
    EXPECT_TRUE(lines[1].text.empty());
    EXPECT_NE(lines[3].text.find("2d 00:00"), std::string::npos) << "two days left: the day form, not the runs-out line";
    EXPECT_EQ(lines[3].color, tooltip::LineColor::Magenta);
    EXPECT_EQ(lines[4].text.rfind("Ends: ", 0), 0u);

    st.left = 3 * 3600 + 5 * 60;
    // Now since and uses are known, which adds the line with the count and makes six lines. With
    // 11100 s left the time line changes to "Runs out in 3:05" in gold.
    st.run = hud::Run{1772800000, 3, 1772874300};
    lines = buff_lines(text, st);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], (tooltip::Line{"Runs out in 3:05", false, tooltip::LineColor::Gold}));
    EXPECT_NE(lines[4].text.find("(stacked 3 times)"), std::string::npos);

    // This text has no lines of its own, so the third line can only come from the bonus. Without a
    // run there is no line for an end either.
    const BuffText focus{"Battle Focus", {}, 1};
    TipState ours;
    ours.type = 1;
    ours.bonus = 13;
    ours.left = 30;
    lines = buff_lines(focus, ours);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2].text, "Damage +13");
}

}  // namespace
}  // namespace hud
