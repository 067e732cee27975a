// The tower event's pure rules: the reading of its frames, entry answers, the battle box flag,
// gear checks, the walk-map merge, Zodo's height, the shots, the fall's ticks, the dialog's
// texts and the time left.
#include <gtest/gtest.h>

#include "daredor/daredor.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/daredor/logged.hpp"

namespace {

using daredor::Info;

// Full durability unless a case asks for 0, which stands for a worn-out item.
items::Item item(std::uint8_t group, std::uint16_t number, std::uint8_t durability = 255) {
    items::Item i;
    i.group = group;
    i.number = number;
    i.durability = durability;
    return i;
}

// A frame reads by its head and sub-code; a D1 frame too short for its sub-code reads as
// nothing, with a line that says so.
TEST(DaredorFrames, FramesReadByHeadAndSubCode) {
    using F = daredor::Frame;
    using daredor::FrameKinds;
    // 60 EA 00 00 is 60000, low byte first, and state info keeps that number as it came. The limit
    // of 5F EA 00 00 is 59999 ms and is cut to 59 whole seconds, not rounded to 60. The last case
    // is a good state change but for its head, so the head alone makes it read as nothing.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> frame;
        std::optional<F> want;
    } cases[] = {
        {"state info", {0xC1, 12, 0xD1, 0, 2, 1, 1, 3, 0x60, 0xEA, 0, 0}, F{Info{2, 1, true, 3, 60000}}},
        {"state info a byte short", {0xC1, 11, 0xD1, 0, 2, 1, 1, 3, 0x60, 0xEA, 0}, std::nullopt},
        {"a state change", {0xC1, 6, 0xD1, 3, 4, 1}, F{FrameKinds::Report{true, 4, 1}}},
        {"the time limit in whole seconds", {0xC1, 8, 0xD1, 5, 0x5F, 0xEA, 0, 0}, F{FrameKinds::Limit{59}}},
        {"a stone rain", {0xC1, 7, 0xD1, 6, 0, 0, 1}, F{FrameKinds::Wide{false}}},
        {"an unknown sub-code", {0xC1, 8, 0xD1, 8, 0, 0, 0, 0}, std::nullopt},
        {"a walk frame", {0xC1, 4, 0x46, 0}, F{FrameKinds::Walk{}}},
        {"a D1 frame of another head", {0xC3, 6, 0xD1, 3, 4, 1}, std::nullopt},
    };
    // The capture must begin before the frames are read, or the line about the short one would be
    // missed.
    support::LogCapture log;
    for (const Case& c : cases) EXPECT_EQ(daredor::read_frame(c.frame), c.want) << c.what;
    // Sub-code 0, 11 bytes received, at least 12 needed.
    EXPECT_TRUE(log.has(logged::daredor::SHORT_FRAME, 0, 11, 12));
}

TEST(DaredorRules, EntryAnswerTexts) {
    // Codes 1 to 7 have texts of their own, save 4. That one, 0 and anything past 7 fall back to
    // 2170. Code 5 is out of the row: its text is 569, the same one the gear check gives for a
    // unicorn.
    const std::vector<std::pair<std::uint8_t, std::uint32_t>> cases{{0, 2170}, {1, 2171}, {2, 2172}, {3, 2173}, {4, 2170},
                                                                    {5, 569},  {6, 2175}, {7, 2176}, {8, 2170}, {255, 2170}};
    for (const auto& [code, id] : cases) EXPECT_EQ(daredor::answer_text(code), id) << int(code);
}

TEST(DaredorRules, InfoBoxStates) {
    // Walks past the last detail that shows the box, to catch a rule that goes on repeating: 18
    // and 19 must not show it although 3, 4, 8, 9, 13 and 14 do.
    for (int d = 0; d < 20; ++d) {
        const bool two = d == 3 || d == 4 || d == 8 || d == 9 || d == 13 || d == 14;
        EXPECT_EQ(daredor::info_box_for(2, std::uint8_t(d)), two) << d;
        // In state 3 just the one detail has the box, and in state 4 none of them.
        EXPECT_EQ(daredor::info_box_for(3, std::uint8_t(d)), d == 3) << d;
        EXPECT_FALSE(daredor::info_box_for(4, std::uint8_t(d))) << d;
    }
}

TEST(DaredorRules, GearChecksInOrder) {
    using Worn = std::map<std::uint8_t, items::Item>;
    // Wings count in slot 7, a mount in slot 8, and the pendant in slot 10 or 11.
    const items::Item wings = item(12, 1), pendant = item(13, 38);
    struct Case {
        const char* what;
        Worn worn;
        std::optional<std::uint32_t> refusal;
    };
    // The first check that fails gives the text: unicorn 569, then a ring of transformation in
    // either slot 2175, then neither wings nor mount 2176, then no pendant 2172. With nothing worn
    // both of the last two fail and 2176 wins, which fixes their order. The ring cases wear wings
    // and the pendant, so that the ring alone can refuse.
    const std::vector<Case> cases{
        {"nothing at all", {}, 2176},
        {"unicorn before all else", {{8, item(13, 2)}, {10, item(13, 10)}}, 569},
        {"ring of transformation left", {{7, wings}, {10, item(13, 40)}, {11, pendant}}, 2175},
        {"ring of transformation right", {{7, wings}, {10, pendant}, {11, item(13, 122)}}, 2175},
        {"mount worn out, no wings", {{8, item(13, 3, 0)}, {10, pendant}}, 2176},
        {"wings worn out, no mount", {{7, item(12, 1, 0)}, {10, pendant}}, 2176},
        {"no pendant", {{7, wings}}, 2172},
        {"wings and the pendant right", {{7, wings}, {11, pendant}}, std::nullopt},
        {"a mount and the pendant left", {{8, item(13, 37)}, {10, pendant}}, std::nullopt},
        {"another pet is no mount", {{8, item(13, 0)}, {10, pendant}}, 2176},
    };
    for (const Case& c : cases) EXPECT_EQ(daredor::gear_refusal(c.worn), c.refusal) << c.what;
}

TEST(DaredorRules, TowerMergeFreesOnlyTilesTheClosedTowerBlocks) {
    // 0: blocked in both; 1: freed (bit 0 kept); 2: walkable when closed, blocked when open;
    // 3: freed, kept already the open byte; 4: beyond the open file.
    std::vector<std::uint8_t> live{0x11, 0x05, 0x01, 0x04, 0x08}, kept{0, 0, 0, 1, 0};
    // Bit 04 is what blocks here. Tile 1 has it in closed (04) and not in open (01), so it is
    // freed; tile 2 has it in open alone and is left as it was.
    const std::vector<std::uint8_t> closed{0x07, 0x04, 0x01, 0x04, 0x04}, open{0x04, 0x01, 0x04, 0x01};
    bool changed = false;
    // Tiles 1 and 3 are the two that are freed.
    EXPECT_EQ(daredor::merge_tower(live, kept, closed, open, changed), 2u);
    // A freed tile loses its block but keeps its own bit 0: tile 1 goes from 05 to 01, and tile 3
    // from 04 to 00 although the open byte is 01. Tile 0 stays blocked and gains the bits of
    // closed: 11 with 07 gives 17.
    EXPECT_EQ(live, (std::vector<std::uint8_t>{0x17, 0x01, 0x01, 0x00, 0x08}));
    // A tile blocked in both files and a freed one take the open file's byte here. Tiles 2 and 4
    // keep theirs.
    EXPECT_EQ(kept, (std::vector<std::uint8_t>{0x04, 0x01, 0x00, 0x01, 0x00}));
    EXPECT_TRUE(changed);
    changed = false;
    // The count is of tiles that are free by the two files, so it stays 2. The changed flag tells
    // whether a byte was really altered, and a second run alters none.
    EXPECT_EQ(daredor::merge_tower(live, kept, closed, open, changed), 2u) << "applied again, the same result";
    EXPECT_EQ(live, (std::vector<std::uint8_t>{0x17, 0x01, 0x01, 0x00, 0x08}));
    EXPECT_FALSE(changed);
}

TEST(DaredorRules, ZodoRisesStandsAndSinks) {
    using daredor::ZODO_SHOWN, daredor::ZODO_SUNK;
    struct Case {
        std::uint8_t state, detail;
        float z, dt, want;
    };
    // She rises 325 a second at detail 2. From -800 one second would bring her to -475, so she
    // stops at ZODO_SHOWN. Details 5 and 18 set the height at once, even with no time passed, and
    // state 1 sinks her. Detail 0 and state 3 leave the height as it is.
    const std::vector<Case> cases{
        {1, 9, ZODO_SHOWN, 0.1f, ZODO_SUNK},       {2, 2, ZODO_SUNK, 1.0f, ZODO_SUNK + 325},
        {2, 2, -800, 1.0f, ZODO_SHOWN},            {2, 5, ZODO_SUNK, 0.0f, ZODO_SHOWN},
        {2, 18, ZODO_SHOWN, 0.0f, ZODO_SUNK},      {2, 0, -1234, 1.0f, -1234},
        {3, 1, -1234, 1.0f, -1234},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(daredor::zodo_z(c.state, c.detail, c.z, c.dt), c.want) << int(c.state) << "/" << int(c.detail);
    float z = ZODO_SUNK;
    // The loop gives up at 1000 frames, so a body that did not rise would fail the check below
    // instead of hanging the test.
    int frames = 0;
    while (z < ZODO_SHOWN && frames < 1000) z = daredor::zodo_z(2, 2, z, 0.05f), ++frames;
    // 6.15 s at 325 a second is a climb of about 2000. The margin is a little more than one frame
    // of 0.05 s, as she arrives on a whole frame.
    EXPECT_NEAR(float(frames) * 0.05f, 6.15f, 0.06f) << "about 6.15 s from sunk to shown";
}

TEST(DaredorRules, ShotsOfTheTable) {
    const auto notify = daredor::shot_for(2, 2);
    // Without a shot the reads below would have nothing to look at, so the test stops here.
    ASSERT_TRUE(notify);
    EXPECT_EQ(notify->shot, daredor::Shot::Notify);
    EXPECT_EQ(daredor::shot_for(2, 16)->shot, daredor::Shot::ZodoEnd);
    EXPECT_EQ(daredor::shot_for(3, 2)->tile_x, 80);
    EXPECT_EQ(daredor::shot_for(3, 4)->speed, 300);
    // The details right after two of the shots have none of their own.
    EXPECT_FALSE(daredor::shot_for(3, 3));
    EXPECT_FALSE(daredor::shot_for(2, 3));
}

TEST(DaredorRules, TheFallAcceleratesTipsAndStops) {
    daredor::Fall f;
    float clock = 0;
    // A tick is 0.04 s, so 0.2 s holds five. Each adds 1.5 to the speed, then the new speed to the
    // drop, and tips the hero by 2 degrees: 5 x 1.5 = 7.5 and 5 x -2 = -10.
    daredor::fall_ticks(f, clock, 0.2f);
    EXPECT_FLOAT_EQ(f.speed, 7.5f) << "five ticks in a 0.2 s frame";
    EXPECT_FLOAT_EQ(f.drop, 1.5f + 3 + 4.5f + 6 + 7.5f);
    EXPECT_FLOAT_EQ(f.pitch, -10);
    // 500 more ticks take all three values to their limits. The drop reaches 6000 at tick 89, when
    // the speed is just 133.5, so the speed must go on growing to 150 after the drop has stopped.
    for (int i = 0; i < 100; ++i) daredor::fall_ticks(f, clock, 0.2f);
    EXPECT_FLOAT_EQ(f.speed, 150);
    EXPECT_FLOAT_EQ(f.drop, 6000);
    EXPECT_FLOAT_EQ(f.pitch, -90);
    daredor::Fall g;
    float c = 0;
    // 0.03 s is short of a tick and stays in the clock. With the next 0.02 s it makes 0.05 s: one
    // tick, and 0.01 s left over for later.
    daredor::fall_ticks(g, c, 0.03f);
    EXPECT_EQ(g.speed, 0) << "no whole tick yet";
    daredor::fall_ticks(g, c, 0.02f);
    EXPECT_FLOAT_EQ(g.speed, 1.5f) << "the part of a tick is carried";
}

TEST(DaredorRules, FallGoesOnOnlyInItsStates) {
    // The edges of the fall: in state 2 it holds at details 16 and 18 but not at 15, and in state
    // 3 it holds at 1 and is over at 2. On another map the same 2/16 does not hold it.
    EXPECT_TRUE(daredor::fall_goes_on(39, 2, 16));
    EXPECT_TRUE(daredor::fall_goes_on(39, 2, 18));
    EXPECT_TRUE(daredor::fall_goes_on(39, 3, 1));
    EXPECT_FALSE(daredor::fall_goes_on(39, 3, 2));
    EXPECT_FALSE(daredor::fall_goes_on(39, 2, 15));
    EXPECT_FALSE(daredor::fall_goes_on(40, 2, 16));
}

TEST(DaredorRules, DialogLinesByStateAndUsers) {
    // The line counts and the fixed fallback texts; the words of each line are compared below.
    EXPECT_TRUE(daredor::dialog_texts(Info{0, 0, false, 0, 0}).lines.empty());
    EXPECT_TRUE(daredor::dialog_texts(Info{5, 3, true, 0, 0}).lines.empty());
    EXPECT_EQ(daredor::dialog_texts(Info{2, 1, true, 15, 0}).lines,
              std::vector<std::string>{"'Moonstone Pendant' authentication has failed."})
        << "15 users: refused whatever the flag";
    EXPECT_NE(daredor::dialog_texts(Info{2, 1, true, 16, 0}).lines[0], "'Moonstone Pendant' authentication has failed.");
    EXPECT_EQ(daredor::dialog_texts(Info{2, 1, false, 16, 0}).lines[0], "'Moonstone Pendant' authentication has failed.");
    // Details 7 and 12 are the waits before a further battle. With room left there are two lines,
    // who waits and how many more may enter; at 15 users a single line says that it is full.
    EXPECT_EQ(daredor::dialog_texts(Info{2, 7, true, 3, 0}).lines.size(), 2u);
    EXPECT_EQ(daredor::dialog_texts(Info{2, 12, true, 15, 0}).lines.size(), 1u);
    EXPECT_TRUE(daredor::dialog_texts(Info{2, 7, true, 16, 0}).lines.empty());
    EXPECT_EQ(daredor::dialog_texts(Info{2, 5, true, 1, 0}).lines.size(), 2u);
    // Detail 17 belongs to no phase of the battle, so just the count of heroes inside is left.
    EXPECT_EQ(daredor::dialog_texts(Info{2, 17, true, 1, 0}).lines.size(), 1u);
    EXPECT_EQ(daredor::dialog_texts(Info{1, 1, true, 1, 0}).lines.size(), 3u);
    EXPECT_EQ(daredor::dialog_texts(Info{4, 2, true, 1, 0}).lines.size(), 2u);
}

TEST(DaredorRules, DialogWordsCountThePlayersAndTheTimeLeft) {
    // The sample's wording of the texts (data_env.cpp); each detail at the edge of its range.
    struct Case {
        Info info;
        std::string description;
        std::vector<std::string> lines;
    };
    // The room left is 15 less the users: 3 gives 12 more and 14 gives 1 more. Times are cut to
    // whole units: 659 s are 10 minutes, and 7199 s are 1 hour although one second short of two.
    // In state 2 the phases run from detail 2 to 6, 8 to 11 and 13 to 16, so both ends of each are
    // tried.
    const Case cases[] = {
        {{2, 7, true, 3, 0}, "Zodo's battle is open for entry.", {"3 heroes wait for Zodo.", "12 more may enter."}},
        {{2, 12, true, 14, 0}, "Zodo's battle is open for entry.", {"14 heroes wait for the Nightmare.", "1 more may enter."}},
        {{2, 12, true, 15, 0}, "Zodo's battle is open for entry.", {"The battle is full."}},
        {{2, 1, true, 3, 0}, "Zodo's battle is open for entry.", {"Step in and turn the machine."}},
        {{2, 2, true, 4, 0}, "The battle is under way.", {"4 heroes fight inside.", "4 heroes face Zodo."}},
        {{2, 6, true, 4, 0}, "The battle is under way.", {"4 heroes fight inside.", "4 heroes face Zodo."}},
        {{2, 8, true, 5, 0}, "The battle is under way.", {"5 heroes fight inside.", "5 heroes face her guard."}},
        {{2, 11, true, 5, 0}, "The battle is under way.", {"5 heroes fight inside.", "5 heroes face her guard."}},
        {{2, 13, true, 6, 0}, "The battle is under way.", {"6 heroes fight inside.", "6 heroes stand at her end."}},
        {{2, 16, true, 6, 0}, "The battle is under way.", {"6 heroes fight inside.", "6 heroes stand at her end."}},
        {{2, 17, true, 6, 0}, "The battle is under way.", {"6 heroes fight inside."}},
        {{3, 0, false, 2, 0}, "The battle is under way.", {"2 heroes fight inside.", "2 heroes face the Nightmare."}},
        {{1, 1, false, 0, 659}, "The gateway rests.", {"It opens in 10 minutes.", "Come back when", "the gateway wakes."}},
        {{1, 2, false, 0, 659}, "The gateway rests.", {"It opens soon.", "Come back when", "the gateway wakes."}},
        {{4, 2, false, 0, 7199}, "The Tower of Refinement", {"The tower stands open.", "It closes in 1 hours."}},
        {{4, 3, false, 0, 7199}, "The gateway is closed.", {"Come back when", "the gateway wakes."}},
    };
    for (const Case& c : cases) {
        const daredor::DialogTexts t = daredor::dialog_texts(c.info);
        // The info is printed on failure, as the cases have no names.
        EXPECT_EQ(t.description, c.description) << daredor::debug(c.info);
        EXPECT_EQ(t.lines, c.lines) << daredor::debug(c.info);
    }
}

TEST(DaredorRules, TimeLeftNeverGoesBelowZero) {
    // 125 s were left at second 10. The time passed is cut to whole seconds, so at 10.5 it still
    // reads 2:05; at 16.0 six seconds are gone and 119 s read as 1:59. Long after the end it stays
    // at 0:00.
    EXPECT_EQ(daredor::time_left(125, 10, 10.5f), (std::pair<std::int64_t, std::int64_t>{2, 5}));
    EXPECT_EQ(daredor::time_left(125, 10, 16.0f), (std::pair<std::int64_t, std::int64_t>{1, 59}));
    EXPECT_EQ(daredor::time_left(125, 10, 500.0f), (std::pair<std::int64_t, std::int64_t>{0, 0}));
}

}  // namespace
