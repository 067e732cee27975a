// Chat purges: the rule list's lines, which entries a rule takes, a list applied to the model,
// the waiting lines and the other characters' files (once per rule), and the request made on
// a background thread at most once a minute.
#include "chatwin/purge.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "vocab/chat/log.hpp"
#include "chatwin/chatwin.hpp"
#include "chatwin/files.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "vocab/login/screen.hpp"
#include "support/sandbox/sandbox.hpp"
#include "support/sandbox/temp_user_dir.hpp"
#include "vorn/files.hpp"

namespace {

namespace fs = std::filesystem;
using chatwin::Chan;
using chatwin::Entry;
using chatwin::Purge;

using support::put_file;
using support::read_file;

// Seven lines go in and three rules come out, in file order. A rule needs an id, two numeric times
// and a channel; the speaker list and the text may be missing or empty.
TEST(PurgeRules, Lines) {
    const auto rules = chatwin::parse_purges(
        "r1\t1700000000\t1700003600\tchatting\tBob, Al \tbuy\r\n"
        "r2\t5\t9\n\t5\t9\tall\nr3\tx\t9\tall\nr4\t+5\t9\tall\nno tabs here\nr5\t1\t2\tALL\t\t\textra\n");
    // Dropped without stopping the parse: r2, which ends before its channel, the line with an
    // empty id, r3 with "x" for a start time, and the line without tabs.
    ASSERT_EQ(rules.size(), 3u);
    // The times stand second and third in the line but last in the struct. Names are split at the
    // comma, trimmed and lower-cased, and the "\r" of the line end must not stick to "buy".
    EXPECT_EQ(rules[0], (Purge{"r1", "chatting", {"bob", "al"}, "buy", 1700000000, 1700003600}));
    EXPECT_EQ(rules[1], (Purge{"r4", "all", {}, "", 5, 9}));
    // "ALL" is folded to lower case, the two empty fields mean no speakers and no text, and a
    // seventh field is ignored.
    EXPECT_EQ(rules[2], (Purge{"r5", "all", {}, "", 1, 2}));
}

TEST(PurgeRules, WhatARuleTakes) {
    const Purge r1 = chatwin::parse_purges("r1\t1700000000\t1700003600\tchatting\tBob, Al \tbuy").at(0);
    // The end time does not fit in 32 bits, so the rule also covers the parse of large times. With
    // no speaker and no text given, only channel and time decide.
    const Purge all = chatwin::parse_purges("r5\t0\t99999999999\tall").at(0);
    const Purge whispers = chatwin::parse_purges("r6\t0\t99999999999\twhisper").at(0);
    const Purge bob = chatwin::parse_purges("r7\t0\t99999999999\tgeneral\tbob").at(0);
    const Purge one = chatwin::parse_purges("r8\t42\t42\tgeneral").at(0);  // a single second
    struct Case {
        // Refers to the rules above, so they have to stay alive as long as the table.
        const Purge& rule;
        Entry entry;
        bool taken;
    };
    // Rows mostly change one thing from a row that is taken, so a failure points at one condition.
    // Both ends of the time range are included. "all" leaves whispers out, which need a rule of
    // their own. A speaker rule also takes another's line that opens with the name as a whole word
    // followed by more text: "bob sells wings", but neither "bobby sells" nor a bare "bob".
    const Case cases[] = {
        {r1, {Chan::Global, "BOB", "", "Buy cheap", "", 1700000100}, true},
        {r1, {Chan::Global, "BOB", "", "Buy cheap", "", 0}, false},
        {r1, {Chan::Global, "BOB", "", "sell cheap", "", 1700000100}, false},
        {r1, {Chan::Selling, "BOB", "", "Buy cheap", "", 1700000100}, false},
        {r1, {Chan::Global, "BOB", "", "Buy cheap", "", 1699999999}, false},
        {r1, {Chan::Global, "BOB", "", "Buy cheap", "", 1700000000}, true},   // the first second
        {r1, {Chan::Global, "BOB", "", "Buy cheap", "", 1700003600}, true},   // the last second
        {r1, {Chan::Global, "BOB", "", "Buy cheap", "", 1700003601}, false},
        {one, {Chan::General, "Cid", "", "x", "", 41}, false},
        {one, {Chan::General, "Cid", "", "x", "", 42}, true},
        {one, {Chan::General, "Cid", "", "x", "", 43}, false},
        {all, {Chan::Notice, "", "", "x", "", 1}, true},
        {all, {Chan::Whisper, "Bob", "Bob", "x", "", 1}, false},
        {whispers, {Chan::Whisper, "Bob", "Bob", "x", "", 1}, true},
        {bob, {Chan::General, "Cid", "", "bob sells wings", "", 1}, true},
        {bob, {Chan::General, "Cid", "", "bobby sells", "", 1}, false},
        {bob, {Chan::General, "Cid", "", "bob", "", 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.text + " at " + std::to_string(c.entry.at) + " by " + c.entry.speaker);
        EXPECT_EQ(c.rule.takes(c.entry), c.taken);
    }
}

struct Applying : ::testing::Test {
    chatwin::Purges purges;
    chatwin::ChatWin win;
    chat::ChatLog log;
    // An L line holds channel, speaker, partner, text, clock and time. Only Bob's matches the rule
    // used below; the unreadable last line is there to show that a rewrite keeps what it cannot
    // parse.
    const std::string other_file =
        "T\tBob\ttBob\nA\t10\nO\ts\nM\tSpam\n"
        "L\to\tBob\t\tbuy cheap\t10:00\t1700000100\nL\tg\tCid\t\thello\t10:01\t1700000100\nbroken line\n";

    void SetUp() override {
        fs::remove_all(vorn::user_dir());
        win.owner = "Hero";
        win.entries.push_back(Entry{Chan::Global, "Bob", "", "buy cheap", "", 1700000100});
        win.entries.push_back(Entry{Chan::General, "Cid", "", "hello", "", 1700000100});
        log.waiting.push_back(Entry{Chan::Global, "bob", "", "BUY now", "", 1700000200});
        // Right channel, time and text but the wrong speaker, so this line has to survive a rule
        // for bob.
        log.waiting.push_back(Entry{Chan::Global, "Cid", "", "buy", "", 1700000200});
        put_file(chatwin::history_path("Other"), other_file);
        put_file(chatwin::history_path("Hero"), other_file);
    }
};

TEST_F(Applying, RemovesFromTheModelTheWaitingLinesAndOtherFilesOnce) {
    const auto list = chatwin::parse_purges("r1\t1700000000\t1700003600\tchatting\tbob\tbuy\n");
    chatwin::apply_list(list, purges, win, log);
    ASSERT_EQ(win.entries.size(), 1u);
    EXPECT_EQ(win.entries[0].speaker, "Cid");
    ASSERT_EQ(log.waiting.size(), 1u);
    EXPECT_EQ(log.waiting[0].speaker, "Cid");
    EXPECT_TRUE(win.unsaved);
    const std::string other = read_file(chatwin::history_path("Other"));
    // Just Bob's line is gone. Tabs, settings, Cid's line and the broken line come back byte for
    // byte.
    EXPECT_EQ(other,
              "T\tBob\ttBob\nA\t10\nO\ts\nM\tSpam\nL\tg\tCid\t\thello\t10:01\t1700000100\nbroken line\n");
    EXPECT_EQ(read_file(chatwin::history_path("Hero")), other_file) << "the own file is written by the save step";
    EXPECT_EQ(read_file(chatwin::done_path()), "r1\n");

    // The same rule again: lines that came in since go from memory; the files are not touched.
    put_file(chatwin::history_path("Other"), other_file);
    win.entries.push_back(Entry{Chan::Global, "Bob", "", "buy more", "", 1700000300});
    // Cleared so that the second pass has to set it again by itself.
    win.unsaved = false;
    chatwin::apply_list(list, purges, win, log);
    EXPECT_EQ(win.entries.size(), 1u);
    EXPECT_TRUE(win.unsaved);
    EXPECT_EQ(read_file(chatwin::history_path("Other")), other_file);

    // A fresh run reads "purged.txt" and knows the rule too.
    chatwin::Purges next;
    // `next` has nothing in memory, so only the stored id r1 can hold it back. Without that, Bob's
    // line would vanish from Other's file again.
    chatwin::apply_list(list, next, win, log);
    EXPECT_EQ(read_file(chatwin::history_path("Other")), other_file);
}

TEST_F(Applying, OnlyTheLatestWaitingListApplies) {
    purges.sender.send(chatwin::parse_purges("a\t0\t99999999999\tgeneral\n"));
    // The two lists would remove different things: a takes Cid's "hello" from the model, b takes
    // Cid's waiting "buy". Two entries and one waiting line therefore mean that b alone ran.
    purges.sender.send(chatwin::parse_purges("b\t0\t99999999999\tchatting\tcid\n"));
    engine::App app;
    app.add_plugins(engine::app::HeadlessPlugins());
    // The queued lists move along with the resource. After these moves the fixture's members are
    // spent, so the results are read from the world.
    app.insert_resource(std::move(purges));
    app.insert_resource(std::move(win));
    app.insert_resource(std::move(log));
    app.add_systems(engine::app::Update, chatwin::purge_apply);
    app.update();
    const auto& w = app.world().resource<chatwin::ChatWin>();
    EXPECT_EQ(w.entries.size(), 2u) << "list a is dropped";
    EXPECT_EQ(app.world().resource<chat::ChatLog>().waiting.size(), 1u);
}

// The request runs off the game's thread; a failure waits for the next minute.
TEST(PurgeAsk, OncePerMinuteAndNeverPiledUp) {
    engine::App app;
    app.add_plugins(engine::app::HeadlessPlugins());
    // Each update counts as 250 ms whatever the real clock says: 4 updates a second, 520 for 130
    // s, 240 for a minute.
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(250)));
    // Shared and captured by value, since the request runs on another thread and must not depend
    // on this function's locals.
    auto calls = std::make_shared<std::atomic<int>>(0);
    auto gate = std::make_shared<std::atomic<bool>>(false);
    chatwin::Purges p;
    p.ask = [calls, gate]() -> web::Result {
        // Counted before the wait, so a hanging request already shows.
        ++*calls;
        while (!gate->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return std::unexpected(std::string("no front service"));
    };
    app.insert_resource(std::move(p));
    chatwin::ChatWin w;
    app.insert_resource(std::move(w));
    app.add_systems(engine::app::Update, chatwin::purge_ask);
    app.update();
    EXPECT_EQ(calls->load(), 0) << "no character yet";
    app.world().resource_mut<chatwin::ChatWin>().bypass_change_detection().owner = "Hero";
    // 130 seconds with the front hanging: one request only.
    for (int i = 0; i < 520; ++i) app.update();
    // Polls in real time, for about 2 s at most, because game time says nothing about when the
    // other thread gets to run.
    auto wait_for = [&](int n) {
        for (int i = 0; i < 2000 && calls->load() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    wait_for(1);
    EXPECT_EQ(calls->load(), 1);
    gate->store(true);
    // The flag shows when the request has ended; until then the next updates would still find it
    // running.
    auto& busy = *app.world().resource<chatwin::Purges>().busy;
    for (int i = 0; i < 2000 && busy.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Failed: the next one 60 seconds after the last, not at once.
    app.update();
    // With the update above this makes 1.5 s of game time. The request began about 130 s earlier,
    // yet its end alone must not start another.
    for (int i = 0; i < 5; ++i) app.update();
    EXPECT_EQ(calls->load(), 1);
    for (int i = 0; i < 240; ++i) app.update();
    wait_for(2);
    EXPECT_EQ(calls->load(), 2);
    // Lets the second request finish while the app that holds the flag still exists.
    for (int i = 0; i < 2000 && busy.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace
