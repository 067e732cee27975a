// The console at work in a headless app: /who answers read into the list, command lines
// filled and sent as chat, the confirmation, the lost /who, item creation, VORN_GM steps.
#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/base/env.hpp"
#include "engine/time/time.hpp"
#include "gm/systems.hpp"
#include "logged.hpp"
#include "net/net.hpp"
#include "support/sandbox/log_capture.hpp"

namespace {

using gm::Console;

// [SECTION] Filling

gm::Values values(std::map<std::string, std::string, std::less<>> v) {
    // The lookup owns its map, so it may outlive the argument it was built from. A name that is
    // not in the map reads as an empty string, the same as a field left blank.
    return [v = std::move(v)](std::string_view n) {
        const auto it = v.find(n);
        return it == v.end() ? std::string() : it->second;
    };
}

// Each row gives a command template and the typed values. In these templates a name ending in ?
// may stay empty, and any other empty name is refused.
TEST(GmFill, FillsEndsAndRefuses) {
    // The limit counts bytes: the 12 of "/goldnotice " and 25 + 12 * 2 = 49 of text make 61.
    // Counted in letters the line would be 49 long and pass.
    std::string text61(25, 'a');  // with 12 two-byte letters: 37 characters, 61 bytes in the line
    for (int i = 0; i < 12; ++i) text61 += "\xc3\xa9";
    const struct {
        std::string_view line;
        std::map<std::string, std::string, std::less<>> v;
        // Holds the filled line when ok is true and the error text when it is false, so one column
        // serves both outcomes.
        std::string want;
        bool ok;
    } cases[] = {
        {"/move {char} {map} {x?} {y?}", {{"char", "Bob"}, {"map", "2"}}, "/move Bob 2", true},
        // An empty x ends the line before a typed y.
        {"/move {char} {map} {x?} {y?}", {{"char", "Bob"}, {"map", "2"}, {"y", "10"}}, "/move Bob 2", true},
        {"/move {char} {map} {x?} {y?}", {{"char", " Bob "}, {"map", "2"}, {"x", "5"}, {"y", "10"}}, "/move Bob 2 5 10", true},
        {"/teleport {x} {y}", {{"y", "10"}}, "X is needed", false},
        {"/chatban {char} {minutes}", {{"char", "Bob"}}, "Minutes is needed", false},
        // A value with blanks cannot add arguments of its own.
        {"/disconnect {char}", {{"char", "Bob Alice"}}, "Character takes one word", false},
        {"/setmoney {zen} {char}", {{"zen", "1 2"}, {"char", "Bob"}}, "Zen takes one word", false},
        {"/goldnotice {text}", {{"text", "hello all of you"}}, "/goldnotice hello all of you", true},
        {"/goldnotice {text}", {{"text", std::string(48, 'a')}}, "/goldnotice " + std::string(48, 'a'), true},
        {"/a {} b", {}, "/a {} b", true},
        {"/goldnotice {text}", {{"text", text61}}, "too long for chat (61 of 60 characters)", false},
    };
    for (const auto& c : cases) {
        const auto r = gm::fill(c.line, values(c.v));
        EXPECT_EQ(r.has_value(), c.ok) << c.line;
        // Takes the line or the error, whichever the result holds, since reading the value of a
        // failed result is not allowed.
        EXPECT_EQ(r ? *r : r.error(), c.want) << c.line;
    }
}

// [SECTION] Notices

std::vector<std::uint8_t> notice(std::string_view text, std::uint8_t type = 1) {
    // Builds a notice frame: marker, length, head code and type, zeros up to byte 13, then the
    // text and an end zero. The length is written last because it covers the whole frame; "hi"
    // gives 13 + 2 + 1 = 16. It is one byte, so a text may have at most 241 bytes.
    std::vector<std::uint8_t> f{0xC1, 0, 0x0D, type};
    f.resize(13, 0);
    f.insert(f.end(), text.begin(), text.end());
    f.push_back(0);
    f[1] = std::uint8_t(f.size());
    return f;
}

TEST(GmNotices, WhoAnswersBuildTheListAndOthersAreAnswersInTheirWindow) {
    Console c;
    // Without a time of asking the whole answer would be dropped, as
    // AWhoAnswerNobodyAskedForIsDropped shows.
    c.asked_at = 0.5;
    gm::take_notice(c, "#who bob x 1 0 0 1 1 real 0", 1);  // before any begin: dropped
    // The first number is the server, read back below as 3. The second is the announced count; two
    // rows are kept here although two others in between fail to read.
    gm::take_notice(c, "#who begin 3 2", 1);
    // The sign in +120 is accepted and the value read as 120.
    gm::take_notice(c, "#who Bob bob1 10 4 2 100 +120 real 2", 1);
    gm::take_notice(c, "#who Ann ann 10 4 2 300 5 real 2", 1);   // x past 8 bits: no /who notice
    gm::take_notice(c, "#who Eve eve 10 4 2 1 5 GM 2", 1);       // upper-case kind: not read
    gm::take_notice(c, "#who Tov t 9 0 3 1 1 ai 0", 1);
    EXPECT_TRUE(c.players.empty()) << "complete only at its end";
    // The end swaps the collected rows into the visible list, and its time, 2, becomes the list's
    // time in who_at.
    gm::take_notice(c, "#who end", 2);
    ASSERT_EQ(c.players.size(), 2u);
    // The members stand in another order than the words of the line: the 4 that follows the level
    // 10 on the line comes after the kind here.
    EXPECT_EQ(c.players[0], (gm::Who{"Bob", "bob1", 10, 2, gm::Kind::Real, 4, 100, 120, 2}));
    EXPECT_EQ(c.server, 3);
    EXPECT_EQ(c.who_at, 2.0);
    EXPECT_EQ(c.who_state, gm::WhoState::Answers);
    // The rows for Ann and Eve failed to read as /who rows and so count as plain notices. No
    // answer window was open at that time, so they leave no answer either.
    EXPECT_FALSE(c.answer) << "ignored outside the answer window";
    c.answer_until = 5;
    // x is no server number, so this is not read as a begin. At time 3 the window that lasts until
    // 5 is open, and the text is shown as the answer to the last command.
    gm::take_notice(c, "#who begin x 2", 3);
    ASSERT_TRUE(c.answer);
    EXPECT_EQ(c.answer->first, "#who begin x 2");
    // Asked anew, so that the lone end below is taken as part of an answer instead of being
    // dropped as unasked.
    c.asked_at = 5.5;
    gm::take_notice(c, "#who end", 6);
    EXPECT_TRUE(c.players.empty()) << "an end with no begin empties the list";
    EXPECT_EQ(gm::notice_text(notice("hi")), "hi");
    // Type 2 is turned away here; the same text with type 1 is read one line above.
    EXPECT_FALSE(gm::notice_text(notice("hi", 2)));
    // Thirteen bytes are the bare head with no room for a text, so there is nothing to read.
    EXPECT_FALSE(gm::notice_text(std::vector<std::uint8_t>{0xC1, 13, 0x0D, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// asked_at stays unset throughout. A full and well-formed answer must then leave the old list, and
// its missing time, as they were.
TEST(GmNotices, AWhoAnswerNobodyAskedForIsDropped) {
    support::LogCapture log;
    Console c;
    c.players = {{"Ann"}};
    // All three lines go in, since a begin or an end taken by mistake would each be enough to
    // replace Ann.
    for (std::string_view t : {"#who begin 1 1", "#who Eve eve 1 0 0 1 1 gm 0", "#who end"}) gm::take_notice(c, t, 1);
    ASSERT_EQ(c.players.size(), 1u);
    EXPECT_EQ(c.players[0].name, "Ann");
    EXPECT_FALSE(c.who_at);
    EXPECT_TRUE(log.has(logged::gm::UNASKED, "\"#who end\""));
}

TEST(GmNotices, AHostileCountReservesLittle) {
    Console c;
    // Zero is a valid time of asking and differs from no time at all; the begin below is accepted
    // because of it.
    c.asked_at = 0;
    // The count is the largest 64-bit value, 2^64 - 1. It parses, but a vector asked to reserve
    // that many rows would throw, so the count may serve as no more than a capped hint.
    gm::take_notice(c, "#who begin 1 18446744073709551615", 0);
    ASSERT_TRUE(c.pending);
    // The bound is on capacity and not on size: no row has arrived yet, and the memory set aside
    // is what matters.
    EXPECT_LE(c.pending->capacity(), 1000u);
}

// [SECTION] The app

struct Rig {
    engine::app::App app;
    // A net with no server behind it. Its net part is moved into the app below, while packets and
    // in_world stay here, so the test can read what the app sends.
    net::Net::Loose line = net::Net::loose();
    Rig() {
        line.in_world->store(true);
        app.init_resource<engine::time::Time<>>();
        app.insert_resource(gm::Console{}).insert_resource(gm::Skin{});
        app.init_resource<ui::Fields>().init_resource<ui::Panes>().init_resource<ui::Asks>();
        // The hero's name, which becomes the receiver in the /give line when no other character is
        // named.
        app.insert_resource(hud::Stats{.name = "Ayla"});
        app.insert_resource(online::Server{std::move(line.net)});
        app.add_message<gm::Act>().add_message<ui::Answer>();
        // Chained so that the order within a frame is fixed: run handles the acts before answers
        // looks at the replies to the questions.
        app.add_systems(engine::app::Update, engine::ecs::chain(gm::run, gm::answers));
    }
    gm::Console& console() { return *app.world().resource_mut<gm::Console>(); }
    ui::Fields& fields() { return *app.world().resource_mut<ui::Fields>(); }
    // Sends one act and runs one frame, so its effect on fields, answer and packets can be checked
    // as soon as this returns.
    void act(gm::ActKind k) {
        app.world().write_message(gm::Act{std::move(k)});
        app.update();
    }
    // Returns the chat lines sent since the last call. Reading drains the queue, so a second call
    // with nothing new in between is empty; several checks below rely on that.
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        // Chat frames have 0x00 at byte 2 and carry their text from byte 13 up to an end zero,
        // which is cut off. Other packets are taken off the queue and skipped.
        while (auto p = line.packets.try_recv())
            if (p->size() > 13 && (*p)[2] == 0x00) out.emplace_back(p->begin() + 13, p->end() - 1);
        return out;
    }
};

// The map comes from the picker's choices, the other values from the typed fields. With x empty,
// the typed y of 10 must not slide into its place.
TEST(GmRun, MoveSendsTheLineAndAnEmptyXDropsTheRest) {
    Rig r;
    r.fields().set(gm::WINDOW, "char", "Bob");
    r.fields().set(gm::WINDOW, "y", "10");
    r.console().choices["map"] = 2;
    r.act(gm::act::MoveTo{});
    EXPECT_EQ(r.sent(), std::vector<std::string>{"/move Bob 2"});
    ASSERT_TRUE(r.console().answer);
    EXPECT_EQ(r.console().answer->first, "Sent /move Bob 2");
}

// Quick 5 is the kick, as StepsBecomeActs shows. It goes through three stages: a missing
// character, a no, and a yes.
TEST(GmRun, KickAsksFirstAndYesSendsIt) {
    Rig r;
    r.act(gm::act::Quick{5});
    EXPECT_EQ(r.console().answer->first, "Kick: Character is needed (pick a player)");
    EXPECT_TRUE(r.app.world().resource<ui::Asks>().queue.empty());
    // Picking a player also fills the character field, which is where the kick gets the name that
    // was missing above.
    r.act(gm::act::Player{"Bob"});
    r.act(gm::act::Quick{5});
    ASSERT_EQ(r.app.world().resource<ui::Asks>().queue.size(), 1u);
    EXPECT_EQ(r.app.world().resource<ui::Asks>().queue.front().text, "Kick Bob?");
    // The question alone sends nothing; the line waits for the answer.
    EXPECT_TRUE(r.sent().empty());
    r.app.world().write_message(ui::Answer{"gm", 0, false});
    r.app.update();
    EXPECT_EQ(r.console().answer->first, "Cancelled");
    // The no ended the first question, so the kick is asked for again before the yes.
    r.act(gm::act::Quick{5});
    r.app.world().write_message(ui::Answer{"gm", 0, true});
    r.app.update();
    // sent() was last drained before the no, so a single line here also shows that the cancelled
    // round sent nothing.
    EXPECT_EQ(r.sent(), std::vector<std::string>{"/disconnect Bob"});
}

TEST(GmRun, CreateKeepsFiveDistinctRecentItemsAndRefusesGiveWithoutThePatch) {
    Rig r;
    r.act(gm::act::Create{});
    EXPECT_EQ(r.console().answer->first, "Create: pick an item from the list first");
    // Newest first the list runs 1; 2 1; 1 2; 3 1 2; 4 3 1 2; 5 4 3 1 2; 6 5 4 3 1. A repeated
    // item moves to the front instead of taking a second place, and the sixth distinct one pushes
    // out the 2.
    for (std::uint16_t i : {1, 2, 1, 3, 4, 5, 6}) {
        r.act(gm::act::Item{0, i});
        r.act(gm::act::Create{});
    }
    ASSERT_EQ(r.console().recent.size(), 5u);
    EXPECT_EQ(r.console().recent.front().index, 6);
    EXPECT_EQ(r.console().recent.back().index, 1) << "the repeated 1 counts once; 2, the oldest, is out";
    // Durability cannot be put into /item, whose line further down ends without it, so this value
    // calls for /give.
    r.fields().set(gm::WINDOW, "dur", "5");
    r.act(gm::act::Create{});
    // Compared with /item the line has the receiver in front and two more numbers at the end:
    // durability 5 and count 1. back() is used because the lines from the loop are still queued
    // before it.
    EXPECT_EQ(r.sent().back(), "/give Ayla 0 6 0 0 0 0 0 0 1 5 1");
    // A server that did not answer /who is taken to have no /give either, so the same wish is now
    // refused with a reason.
    r.console().who_state = gm::WhoState::NoAnswer;
    r.act(gm::act::Create{});
    EXPECT_EQ(r.console().answer->first,
              "This server has no /give yet (gm-console.patch): only for yourself, durability 0, count 1");
    // A value out of range counts as durability 0, which brings the wish back to what the plain
    // /item can do.
    r.fields().set(gm::WINDOW, "dur", "300");
    r.act(gm::act::Create{});
    EXPECT_EQ(r.sent().back(), "/item 0 6 0 0 0 0 0 0 1") << "300 is no durability: a plain item for oneself";
}

TEST(GmRun, ScrollStopsAtTheLastPage) {
    Rig r;
    // With 20 players and a last top of 5, the players list shows 15 rows at a time: 20 - 15 = 5.
    for (int i = 0; i < 20; ++i) r.console().players.push_back({std::to_string(i)});
    // The first number picks the list, 0 for players and 1 for commands; the second is the number
    // of rows to move.
    r.act(gm::act::Scroll{0, 100});
    EXPECT_EQ(r.console().player_top, 5u);
    // The top is unsigned, so going up past row 0 has to stop there and not wrap round to a huge
    // index.
    r.act(gm::act::Scroll{0, -100});
    EXPECT_EQ(r.console().player_top, 0u);
    r.act(gm::act::Scroll{1, 3});
    EXPECT_EQ(r.console().command_top, 0u) << "13 commands fit the 20 rows";
}

// [SECTION] Scripted steps

TEST(GmDev, StepsBecomeActs) {
    gm::Console c;
    // Steps are split at semicolons and trimmed, and blank pieces are left out. The time stays in
    // front of each step for gm::dev to read.
    EXPECT_EQ(gm::dev_steps("0 open:players; ;  ;1 group:stat"), (std::vector<std::string_view>{"0 open:players", "1 group:stat"}));
    // The flag tells dev_step whether the window is open already, which decides if a Toggle is
    // needed.
    const auto one = [&](std::string_view a, bool open = false) { return gm::dev_step(a, c, open); };
    // On a closed window open: gives two acts, the Toggle and the tab. On an open one the Toggle
    // would close it, so the tab alone is left.
    EXPECT_EQ(one("open:players").acts.size(), 2u);
    EXPECT_EQ(one("open:players", true).acts.size(), 1u);
    EXPECT_FALSE(one("tab:nowhere").understood);
    EXPECT_FALSE(one("open:nowhere").understood);
    EXPECT_TRUE(one("open:nowhere").acts.empty()) << "a tab that fits none sends nothing, not even the Toggle";
    // Closing is the same Toggle, so it is sent because the window is open.
    EXPECT_EQ(one("close:", true).acts.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<gm::act::Group>(one("group:stat").acts.at(0).what));
    EXPECT_EQ(std::get<gm::act::Group>(one("group:stat").acts.at(0).what).index, 2);
    EXPECT_EQ(std::get<gm::act::Tab>(one("tab:items").acts.at(0).what).index, 2);
    // dev_step passes the number on unchecked against any range; text that is no number is refused
    // in the next line.
    EXPECT_EQ(std::get<gm::act::Level>(one("level:99").acts.at(0).what).step, 99);
    EXPECT_FALSE(one("level:abc").understood);
    // A set: step yields a field and its text instead of an act, since it stands for typing.
    EXPECT_EQ(one("set:zen=500").field, (std::pair<std::string_view, std::string>{"zen", "500"}));
    // A wrong field name has its own flag, apart from understood, because the form of the step is
    // right.
    EXPECT_TRUE(one("set:nofield=1").unknown_field);
    // Button names match in any case.
    EXPECT_TRUE(std::holds_alternative<gm::act::MoveTo>(one("act:MOVE").acts.at(0).what));
    EXPECT_EQ(std::get<gm::act::Quick>(one("act:kick").acts.at(0).what).index, 5);
    // An item is given by two numbers, as in act::Item, so one alone is not enough.
    EXPECT_FALSE(one("item:5").understood);
    EXPECT_FALSE(one("jump").understood);
}

TEST(GmDev, OneStepAFrameWhenDueAndAStepWithoutABlankEndsTheScript) {
    support::LogCapture log;
    // After splitting, five steps are left: world at 1, self with x for a time, travel at 5,
    // "6group:self" with no blank after its number, and players at 7.
    env::Scoped script{"VORN_GM", "1 group:world;;  ; x group:self; 5 group:travel; 6group:self; 7 group:players"};
    engine::app::App app;
    app.init_resource<engine::time::Time<>>();
    app.insert_resource(gm::Console{}).init_resource<ui::Fields>().init_resource<ui::Panes>();
    app.add_message<gm::Act>();
    app.add_systems(engine::app::Update, gm::dev);
    // Time is moved by hand and is not advanced by any plug-in here, so the sums of the steps
    // below are exact: 0.5, 1.1, 1.11 and then one second more each frame.
    const auto step = [&](double secs) {
        app.world().resource_mut<engine::time::Time<>>()->advance_by(std::chrono::duration_cast<engine::time::Duration>(
            std::chrono::duration<double>(secs)));
        app.update();
    };
    step(0.5);
    EXPECT_FALSE(log.has(logged::gm::DEV_STEP, support::any_text)) << "the first step waits for 1 s";
    step(0.6);
    EXPECT_TRUE(log.has(logged::gm::DEV_STEP, "\"1 group:world\""));
    // At 1.1 s both the first step and the x step are due, so just the limit of one a frame holds
    // the second back.
    EXPECT_FALSE(log.has(logged::gm::DEV_STEP, "\"x group:self\"")) << "one step a frame";
    step(0.01);
    EXPECT_TRUE(log.has(logged::gm::DEV_STEP, "\"x group:self\"")) << "no number: due at once";
    // Runs to 11.11 s, well past 7. The last step is then overdue, and its absence comes from the
    // stop and not from the clock.
    for (int i = 0; i < 10; ++i) step(1);
    EXPECT_TRUE(log.has(logged::gm::DEV_STEP, "\"5 group:travel\""));
    EXPECT_FALSE(log.has(logged::gm::DEV_STEP, "\"7 group:players\"")) << "the blank-less step stops the script";
}

// [SECTION] Access and input

struct Door {
    engine::app::App app;
    Door() {
        app.init_resource<engine::time::Time<>>();
        app.insert_resource(gm::Skin{}).insert_resource(gm::Console{});
        app.init_resource<ui::Panes>().init_resource<ui::Fields>().init_resource<ui::Asks>().init_resource<chat::ChatLog>();
        app.init_resource<effects::Buffs>();
        app.add_message<gm::Act>().add_message<chat::Said>().add_message<ui::Answer>();
        // The chain lets open read what was said, typed take over the fields and run carry out the
        // acts, in that order within one frame.
        app.add_systems(engine::app::Update, engine::ecs::chain(gm::open, gm::typed, gm::run));
    }
    // Puts effect 28 on id 512 or takes it away. That is the mark the console looks for before it
    // obeys /gm and /skin.
    void mark(bool on) {
        auto b = app.world().resource_mut<effects::Buffs>();
        if (on) b->add(512, 28);
        else b->remove(512, 28);
    }
    // Says a line as if typed into the chat and runs one frame, so each call is a full round from
    // text to result.
    void say(std::string text) {
        app.world().write_message(chat::Said{std::move(text), std::nullopt});
        app.update();
    }
    bool open() { return app.world().resource<ui::Panes>().is_open(gm::WINDOW); }
    std::optional<std::uint16_t> skin() { return app.world().resource<gm::Skin>().monster; }
};

// The calls build on each other: each accepted /gm flips the window, so the order of the lines
// matters.
TEST(GmOpen, SlashGmTogglesForAGameMasterOnly) {
    support::LogCapture log;
    Door d;
    d.say("/gm");
    EXPECT_FALSE(d.open());
    EXPECT_TRUE(log.has(logged::gm::REFUSED, 28, "None"));
    EXPECT_EQ(d.app.world().resource<chat::ChatLog>().strip.size(), 1u) << "the refusal is shown in the chat log";
    d.mark(true);
    // The command is matched in any case.
    d.say("/GM");
    EXPECT_TRUE(d.open());
    d.say("/gm more");
    EXPECT_TRUE(d.open()) << "a further word does nothing";
    // Blanks around the command are ignored, so this is a plain /gm and closes the open window.
    d.say("  /gm ");
    EXPECT_FALSE(d.open());
    // Opened once more, because losing the mark can be seen only on an open window.
    d.say("/gm");
    EXPECT_TRUE(d.open());
    d.mark(false);
    // Nothing is said here: the console checks the mark by itself each frame and closes when it is
    // gone.
    d.app.update();
    EXPECT_FALSE(d.open());
    EXPECT_TRUE(log.has(logged::gm::MARK_GONE));
}

TEST(GmOpen, SkinTakesOneNumberFromAGameMaster) {
    Door d;
    d.say("/skin 249");
    EXPECT_EQ(d.skin(), std::nullopt) << "no mark";
    d.mark(true);
    // The rows share one Door, so a refused line must leave the skin of the row before. After 249
    // these are refused: no number, two numbers, and 65536, which is one more than 16 bits hold.
    // +7 is read as 7, and 0 takes the skin off.
    const struct {
        std::string line;
        std::optional<std::uint16_t> skin;
    } cases[] = {{"/skin 249", 249}, {"/skin", 249}, {"/skin 1 2", 249}, {"/skin 65536", 249}, {"/SKIN +7", 7}, {"/skin 0", std::nullopt}};
    for (const auto& c : cases) {
        d.say(c.line);
        EXPECT_EQ(d.skin(), c.skin) << c.line;
    }
}

// A new filter can make the list shorter than the old top, so the top goes back to 0. Doing that
// on unchanged text would undo the user's scrolling.
TEST(GmTyped, TheFilterResetsTheListTopOnlyWhenItChanges) {
    Door d;
    d.app.world().resource_mut<gm::Console>()->player_top = 4;
    d.app.world().resource_mut<ui::Fields>()->set(gm::WINDOW, "filter", "ro");
    d.app.update();
    EXPECT_EQ(d.app.world().resource<gm::Console>().filter, "ro");
    EXPECT_EQ(d.app.world().resource<gm::Console>().player_top, 0u);
    d.app.world().resource_mut<gm::Console>()->player_top = 4;
    // Writes the field again with equal text: the comparison must be on the text, not on whether
    // the field was touched.
    d.app.world().resource_mut<ui::Fields>()->set(gm::WINDOW, "filter", "ro");
    d.app.update();
    EXPECT_EQ(d.app.world().resource<gm::Console>().player_top, 4u) << "the same text again";
}

// The previews, the note and the receiver's name show what the other fields hold: typing into
// one of them must rebuild the body, the same text again or another window's field must not.
TEST(GmTyped, AnyChangedConsoleTextRebuildsTheBody) {
    Door d;
    // Lets the first frame pass before the rows, so that what a fresh console does at its start is
    // not counted as a change.
    d.app.update();
    const struct {
        std::string_view window, field, text;
        bool dirty;
    } cases[] = {{gm::WINDOW, "count", "25", true},
                 {gm::WINDOW, "count", "25", false},
                 {gm::WINDOW, "x", "130", true},
                 {gm::WINDOW, "char", "Rosk", true},
                 {"chat", "line", "hello", false}};
    for (const auto& c : cases) {
        // Cleared before each row, so a true afterwards comes from that row's text.
        d.app.world().resource_mut<gm::Console>()->dirty = false;
        d.app.world().resource_mut<ui::Fields>()->set(c.window, c.field, std::string(c.text));
        d.app.update();
        EXPECT_EQ(d.app.world().resource<gm::Console>().dirty, c.dirty) << c.window << " " << c.field << " " << c.text;
    }
}

TEST(GmAskWho, AnUnansweredWhoIsLostOnceAndTheServerCountsAsWithout) {
    support::LogCapture log;
    Rig r;
    r.app.add_systems(engine::app::Update, gm::ask_who);
    // Opened directly, because this Rig does not run gm::open and has no chat to say /gm in.
    r.app.world().resource_mut<ui::Panes>()->open(gm::WINDOW, ui::Box{20, 24, 600, 392});
    // The seconds are added to the clock and are not a point in time: the calls below reach 1, 6
    // and 7.5 s.
    const auto at = [&](double secs) {
        auto t = r.app.world().resource_mut<engine::time::Time<>>();
        t->advance_by(std::chrono::duration_cast<engine::time::Duration>(std::chrono::duration<double>(secs)));
        r.app.update();
    };
    at(1);
    EXPECT_EQ(r.sent(), std::vector<std::string>{"/who"});
    // At 6 s the question is 5 s old and still waiting: it is neither repeated nor given up.
    at(5);
    EXPECT_TRUE(r.sent().empty());
    EXPECT_EQ(r.console().who_state, gm::WhoState::Unknown);
    // At 7.5 s the question is 6.5 s old and counts as lost. The limit therefore lies between 5
    // and 6.5 s after asking.
    at(1.5);
    EXPECT_EQ(r.console().who_state, gm::WhoState::NoAnswer);
    EXPECT_FALSE(r.console().asked_at);
    // Another 5 s with the window open. Clearing asked_at must not lead to a new /who at once, or
    // a silent server would be asked again and again.
    for (int i = 0; i < 5; ++i) at(1);
    EXPECT_TRUE(r.sent().empty()) << "the lost answer's time stands as the list's time";
    EXPECT_TRUE(log.has(logged::gm::NO_WHO));
}

}  // namespace
