// The fan menu's tables, hit tests, script steps, unfold clock and layout rules.
#include <gtest/gtest.h>

#include "fan/fan.hpp"
#include "support/digest/digest.hpp"

namespace {

// The expected rows are spelled out by hand, so an edit to a label, picture, key or colour in
// either table must be made here too. An item without a key of its own is written as -1.
TEST(Fan, TablesAsWritten) {
    support::TableDigest got, want;
    for (const fan::KeyRow& k : fan::ITEMS)
        got.row(k.label, k.picture, fan::name(k.item), k.key ? int(*k.key) : -1);
    using engine::input::KeyCode;
    want.row("Map", "map", "Map", int(KeyCode::Tab));
    want.row("Wiki lookup", "wiki", "Look", -1);
    want.row("Command", "command", "Command", int(KeyCode::KeyD));
    want.row("Party", "party", "Party", -1);
    want.row("Trade", "trade", "Trade", -1);
    want.row("Global chat", "chatw", "Global", -1);
    EXPECT_TRUE(got.check(want));
    support::TableDigest rows, rows_want;
    for (const fan::ChatRow& r : fan::ROWS) rows.row(r.label, fan::name(r.row), r.colour[0], r.colour[1], r.colour[2]);
    rows_want.row("Global chat", "Global", 255, 150, 255);
    rows_want.row("Whisper", "Whisper", 255, 200, 50);
    rows_want.row("Guild", "Guild", 0, 255, 150);
    rows_want.row("Party", "Party", 0, 200, 255);
    rows_want.row("Normal", "Normal", 230, 230, 230);
    EXPECT_TRUE(rows.check(rows_want));
}

TEST(Fan, HitsKeysFirstThenRows) {
    // A key and a row share the centre (100, 100), so the first hit also shows that the key wins.
    // Its radius of 19 plus 4 reaches 23: a tap 22 below lands, one 24 below misses both.
    const std::vector<fan::FanTarget> t{{{100, 100}, false, 3, 19}, {{100, 100}, true, 1, 0}, {{300, 300}, true, 2, 0}};
    EXPECT_EQ(fan::hit(t, {100, 122}), fan::Do::pick(fan::Item::Trade));  // within radius + 4
    EXPECT_EQ(fan::hit(t, {100, 124}), std::nullopt);
    // The row at (300, 300) takes a tap 69 across and 21 down, but not one 71 across.
    EXPECT_EQ(fan::hit(t, {369, 321}), fan::Do::row(fan::Row::Guild));
    EXPECT_EQ(fan::hit(t, {371, 300}), std::nullopt);
}

TEST(Fan, ScriptSteps) {
    struct Case {
        const char* script;
        std::uint32_t done;
        double now;
        std::optional<std::string> command;
    };
    // Each case gives the script, the number of steps already run and the clock in seconds. Empty
    // parts between semicolons are not counted as steps: in the third case one step done means "2
    // open" is behind.
    const Case cases[] = {
        {"2 open; 3 pick:map", 0, 1, std::nullopt},
        {"2 open; 3 pick:map", 0, 2, "open"},
        {" ; ;2 open;;3 pick:map", 1, 5, "pick:map"},
        {"open; 3 fold", 0, 9, std::nullopt},  // no space: never runs, holds the rest
        {"x open", 0, 0, "open"},               // no number: at once
        {"2 open", 1, 9, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto s = fan::next_step(c.script, c.done, c.now);
        EXPECT_EQ(s ? std::optional(s->command) : std::nullopt, c.command) << c.script;
    }
    // An empty row name falls back to the global row, while an unknown item name gives a warning.
    EXPECT_EQ(fan::scripted("row:").pick, fan::Do::row(fan::Row::Global));
    EXPECT_EQ(fan::scripted("row:guild").pick, fan::Do::row(fan::Row::Guild));
    EXPECT_EQ(fan::scripted("pick:chatw").pick, fan::Do::pick(fan::Item::Global));
    EXPECT_TRUE(fan::scripted("pick:zzz").warning.has_value());
    EXPECT_EQ(fan::scripted("chat").press, true);
}

TEST(Fan, UnfoldClockAndFace) {
    // 0.2 + 0.1 would run past the end, so the clock stops at LANDED; folding from 0.1 for 0.1
    // arrives at 0.
    EXPECT_FLOAT_EQ(fan::unfolded(0.2f, true, 0.1f), fan::LANDED);
    EXPECT_FLOAT_EQ(fan::unfolded(0.1f, false, 0.1f), 0);
    EXPECT_EQ(fan::face_name(true, std::nullopt), "look");
    EXPECT_EQ(fan::face_name(false, cmdwin::Armed::Command{cmdwin::Cmd::Party}), "party");
    // Duel has no face of its own and borrows the one for trade.
    EXPECT_EQ(fan::face_name(false, cmdwin::Armed::Command{cmdwin::Cmd::Duel}), "trade");
    EXPECT_EQ(fan::face_name(false, std::nullopt), "more");
}

TEST(Fan, ScaleAndArc) {
    // A side of 402 is scale 1; 900 and 300 land on the upper and lower limits, 1.1 and 0.85.
    EXPECT_FLOAT_EQ(fan::fan_scale(402), 1);
    EXPECT_FLOAT_EQ(fan::fan_scale(900), 1.1f);
    EXPECT_FLOAT_EQ(fan::fan_scale(300), 0.85f);
    fan::KeyInputs in{{10, 40, 54, 84}, {10, 330, 64, 384}, {}, 800, 402, 1, false};
    const fan::FanLayout l = fan::key_layout(in);
    ASSERT_EQ(l.keys.size(), 6u);
    EXPECT_FLOAT_EQ(l.keys[0].radius, 19);  // full size fits above the Chat key
    // The fan key spans 40 to 84, so its middle is 62 and the first key sits 10 below it.
    EXPECT_NEAR(l.keys[0].centre.y, 62 + 10, 1e-3);
    EXPECT_EQ(l.labels.size(), 6u);
    // Too short for any size: drawn at 0.78.
    in.chat_key = {10, 100, 64, 120};
    // 19 * 0.78 = 14.82.
    EXPECT_NEAR(fan::key_layout(in).keys[0].radius, 14.82f, 1e-3);
    // A tablet: a column straight below the fan key.
    in.tablet = true;
    in.chat_key = {10, 600, 64, 650};
    const fan::FanLayout col = fan::key_layout(in);
    EXPECT_FLOAT_EQ(col.keys[1].centre.y - col.keys[0].centre.y, 60);
    // The middle of the fan key's 10 to 54.
    EXPECT_FLOAT_EQ(col.keys[0].centre.x, 32);
}

}  // namespace
