// What a typed line becomes: the input line's keys turn presses into said lines (channel
// prefixes, whisper targets, byte limits, recall), and the sending step turns said lines
// into whisper packets, stored macros, slash commands and lines for the server.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "chat/input.hpp"
#include "chat/macros.hpp"
#include "chat/pictures.hpp"
#include "chat/send.hpp"
#include "chat/systems.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/temp_user_dir.hpp"
#include "vorn/files.hpp"

namespace {

using chat::Said;
using engine::input::Key;
using engine::input::NamedKey;
using S = social::Social;

// A level-50 hero next to Bob, who faces him; Cara is further away.
chat::Scene scene() {
    // Ids and names here are the ones the cases below expect back: 7 for the faced Bob, 9 for
    // Cara, who can be reached by name alone.
    chat::Scene s;
    s.name = "Ayla";
    s.level = 50;
    s.zen = 5000;
    s.target = chat::Seen{7, "Bob"};
    s.seen = {{7, "Bob"}, {9, "Cara"}};
    // The refusals further down show two of these values at work: Devias costs 2000 zen and needs
    // level 20, Lost Tower costs 500 and needs level 50.
    s.moves = {{3, "Devias", 2000, 20, 2}, {1, "Lost Tower", 500, 50, 4}};
    return s;
}

// Holds the outcome together with the log, line and macros that the deciding step changes, so a
// test can check side effects as well as the returned value.
struct Result {
    chat::Outcome out;
    chat::ChatLog log;
    chat::Chat line;
    chat::Macros macros;
};

// Each call starts from an empty log, a closed line and default macros, so cases cannot influence
// each other. Leaving out `to` makes the text an ordinary line, and a name makes it a whisper.
Result run(std::string_view text, const chat::Scene& s = scene(), std::optional<std::string> to = {}) {
    Result r;
    r.out = chat::decide(Said{std::string(text), std::move(to)}, s, r.log, r.line, r.macros);
    return r;
}

// Gives "" both when nothing was printed and when the last strip line has an empty text, so an
// expected "" does not tell the two apart.
std::string strip_text(const chat::ChatLog& log) { return log.strip.empty() ? "" : log.strip.back().text; }

TEST(Tables, RowsAndDigest) {
    std::string rows;
    // Writes a row as two text ids, two words, kind and argument, with 0 or nothing for a second
    // entry that is not there. The kind is compared as its number and the rows in table order, so
    // reordering the enum or the table fails here too.
    for (const chat::CommandRow& r : chat::COMMANDS)
        rows += fmt::format("{},{}|{},{}|{}|{};", r.texts[0], r.texts[1], r.words[0], r.words[1],
                            static_cast<int>(r.kind), r.arg);
    EXPECT_EQ(chat::COMMANDS.size(), 17u);
    EXPECT_EQ(rows,
              "258,259|/trade,/exchange|0|0;256,0|/party,/pt|1|0;254,0|/guild,|2|0;1354,0|/alliance,/union|3|0;"
              "1356,0|/hostilities,/rival|4|0;1357,0|/suspend hostilities,/rivaloff|5|0;"
              "908,0|/duelchallenge,/duelstart|6|0;909,0|/duelcancel,/duelend|7|0;"
              "1117,0|/personal store,/personalshop|8|0;1118,0|/buy,/purchase|9|0;1136,0|/view store on,|10|1;"
              "1137,0|/view store off,|10|0;260,0|/warp,/move|11|0;753,0|/filter,|12|0;264,0|/whisper off,|13|0;"
              "265,0|/whisper on,|13|1;0,0|/chat,|14|0;");
    std::string gestures;
    // A row reads first-last:action:server, so "270-277:187:131" is action 187 with server code
    // 131. The gesture tests below name rows by their position in this table, counted from 0.
    for (const chat::GestureRow& g : chat::GESTURES)
        gestures += fmt::format("{}-{}:{}:{};", g.first, g.last, g.action, g.server);
    EXPECT_EQ(chat::GESTURES.size(), 18u);
    EXPECT_EQ(gestures,
              "270-277:187:131;278-280:189:132;281-286:191:133;287-290:197:134;292-295:195:135;296-302:199:136;"
              "303-305:203:139;306-309:201:137;310-311:205:140;312-316:209:142;317-321:193:138;322-325:207:141;"
              "326-329:211:143;330-334:213:144;335-337:215:145;339-341:217:146;342-343:218:147;344-347:228:148;");
}

// The input line's button slots: "slot|picture|tip text".
TEST(Tables, ButtonSlotsMatchTheDesignTable) {
    support::TableDigest d;
    // The slot number goes into the digest with the picture and the tip, so swapping two slots
    // changes it even when their contents stay the same.
    for (std::size_t i = 0; i < chat::SLOTS.size(); ++i) d.row(i, chat::SLOTS[i].picture, chat::SLOTS[i].tip);
    EXPECT_EQ(d.rows(), 10u);
    EXPECT_TRUE(d.check("315712aacf2ba3fb"));
}

TEST(Send, TypedLinesAndWhatTheyBecome) {
    // A typed line may go out unchanged, go to say_public, become a request or just act locally.
    // Fields left empty are checked as well, so a line that takes two ways at once fails.
    struct Case {
        std::string_view typed;
        std::vector<std::string> direct;  // sent as typed, past say_public
        std::optional<std::string> say;   // to say_public
        std::optional<S> request;
        std::string printed;              // last system line
    };
    // Ten bytes over the limit of 60, so the case below expects the first 60 letters and no
    // refusal.
    const std::string long_line(70, 'a');
    const Case cases[] = {
        {"hello there", {}, "hello there", {}, ""},
        {long_line, {}, std::string(60, 'a'), {}, ""},
        {"/trade", {}, {}, S{S::Trade{7}}, ""},
        {"/Handel", {}, {}, S{S::Trade{7}}, ""},  // the localised word, any case
        {"/exchange Cara", {}, {}, S{S::Trade{7}}, ""},  // the argument plays no part
        {"/PARTY", {}, {}, S{S::Party{7}}, "Bob is asked to join"},
        {"/party Bob", {}, {}, S{S::Party{7}}, "Bob is asked to join"},
        {"/partyx", {}, "/partyx", {}, ""},
        {"/guild", {}, {}, S{S::Guild{7}}, ""},
        {"/alliance", {}, {}, {}, ""},  // no guild: refused with an empty text
        {"/duelstart", {}, {}, S{S::DuelStart{7, "Bob"}}, ""},
        {"/duelend", {}, {}, S{S::DuelStop{}}, ""},
        {"/personalshop", {}, {}, S{S::OpenStore{}}, ""},
        {"/buy cara", {}, {}, S{S::Buy{9, "Cara"}}, ""},
        {"/buy", {}, {}, S{S::Buy{7, "Bob"}}, ""},
        {"/buy Nobody", {}, {}, {}, ""},
        {"/view store on", {}, {}, S{S::StoreTitles{true}}, ""},
        {"/view store off", {}, {}, S{S::StoreTitles{false}}, ""},
        {"/chat", {}, {}, S{S::Chat{}}, ""},
        {"/whisper off", {}, {}, {}, ""},
        {"/filter a b", {}, {}, {}, ""},
        {"/gm", {}, {}, {}, ""},
        {"  /BUG ", {}, {}, {}, ""},
        {"/gm now", {}, "/gm now", {}, ""},
        {"/3 /trade", {"/3 /trade"}, {}, {}, ""},
        {"nice ^^", {}, "nice ^^", {}, ""},
    };
    for (const Case& c : cases) {
        Result r = run(c.typed);
        EXPECT_EQ(r.out.direct, c.direct) << c.typed;
        EXPECT_EQ(r.out.say, c.say) << c.typed;
        if (c.request) {
            // The assert must come before the index below, since reading element 0 of an empty
            // list is undefined. It leaves the whole test, so later cases do not run after it
            // fails.
            ASSERT_EQ(r.out.social.size(), 1u) << c.typed;
            EXPECT_EQ(social::text(r.out.social[0]), social::text(*c.request)) << c.typed;
        } else {
            EXPECT_TRUE(r.out.social.empty()) << c.typed;
        }
        EXPECT_EQ(strip_text(r.log), c.printed) << c.typed;
    }
}

TEST(Send, WhisperBecomesItsPacketAndALogLine) {
    Result r = run("hi Bob", scene(), "Bob");
    // The second byte is the length of the whole packet: 3 header bytes, 10 for the zero-padded
    // name, 6 for "hi Bob" and a closing zero make 20.
    const std::vector<std::uint8_t> want{0xC1, 20, 0x02, 'B', 'o', 'b', 0, 0, 0, 0, 0, 0, 0, 'h', 'i', ' ', 'B', 'o', 'b', 0};
    ASSERT_EQ(r.out.packets.size(), 1u);
    EXPECT_EQ(r.out.packets[0], want);
    // A whisper must not also be handed on as a public line, or everyone near would read it.
    EXPECT_FALSE(r.out.say);
    ASSERT_EQ(r.log.lines.size(), 1u);
    EXPECT_EQ(r.log.lines[0].kind, chat::Kind::Whisper);
}

TEST(Send, CutAtACharacterBoundary) {
    // With 59 letters in front, the two bytes of the accent letter are the 60th and 61st. Cutting
    // at 60 would leave half a character, so the cut moves back to 59.
    std::string text(59, 'a');
    text += "\xC3\xA9tail";  // é straddles byte 60
    EXPECT_EQ(run(text).out.say->size(), 59u);
    // Single-byte text has no such boundary to respect and fills the limit exactly.
    EXPECT_EQ(run(std::string(70, 'x')).out.say->size(), 60u);
}

TEST(Send, MacrosAreStoredAndSaved) {
    struct Case {
        std::string_view typed;
        std::size_t slot;
        std::string text;
    };
    // The digit names the key and not the index: /1 is slot 0 and /0 is slot 9, the last. A digit
    // with nothing after it empties its slot.
    const Case cases[] = {{"/1 hello", 0, "hello"}, {"/0 hi", 9, "hi"}, {"/1", 0, ""}, {"/5 /trade Bob", 4, "/trade Bob"},
                          {"/2\u00E9abc", 1, "abc"}};  // the separator is a character, not a byte
    for (const Case& c : cases) {
        Result r = run(c.typed);
        // The first run has already stored the text, so the slot is overwritten and the line
        // decided again. Without "old" in it, the "/1" case would pass even if nothing were
        // written, as a new slot is empty anyway.
        r.macros.slots[c.slot] = "old";
        r.out = chat::decide(Said{std::string(c.typed), {}}, scene(), r.log, r.line, r.macros);
        EXPECT_EQ(r.macros.slots[c.slot], c.text) << c.typed;
        EXPECT_TRUE(r.out.macro_saved && r.out.click && !r.out.say) << c.typed;
    }
    // Limited texts go to the server unchanged and leave the slot alone, in any case.
    for (std::string_view typed : {"/3 /TRADE", "/3 /gruppe", "/3 /GILDENKRIEG"}) {
        // The limited words are recognised in upper case and in their localised form. Slot 2
        // belongs to /3 and is still empty in a new Result, so any text in it means the line was
        // stored.
        Result r = run(typed);
        EXPECT_EQ(r.out.direct, std::vector<std::string>{std::string(typed)});
        EXPECT_EQ(r.macros.slots[2], "");
    }
}

TEST(Macros, FileRoundTripAndReading) {
    chat::Macros m;
    m.slots[0] = "hello";
    m.slots[9] = "last";
    std::filesystem::remove_all(chat::macro_file().parent_path());  // the save makes the folder
    m.save();
    EXPECT_EQ(chat::macro_file().parent_path(), vorn::user_dir());
    // Binary mode keeps the bytes as written, so the comparison below sees the real line ends.
    std::ifstream in(chat::macro_file(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // Ten slots make ten rows with nine line feeds between them and none at the end. Empty slots
    // keep their row, otherwise "last" would come back in a lower slot.
    EXPECT_EQ(ss.str(), "hello\n\n\n\n\n\n\n\n\nlast");
    EXPECT_EQ(chat::Macros::load().slots, m.slots);
    chat::Macros read;
    // Mixes both kinds of line end, has an empty third row and runs to twelve rows. The empty row
    // still counts, so the tenth row is "10", and the rows after it are dropped.
    chat::macro_read(read, "a\r\nb\n\nd\n5\n6\n7\n8\n9\n10\n11\n12");
    EXPECT_EQ(read.slots[0], "a");
    EXPECT_EQ(read.slots[1], "b");
    EXPECT_EQ(read.slots[9], "10");
    EXPECT_EQ(chat::macro_text(chat::Macros{}), std::string(9, '\n'));
    chat::Macros crlf;
    // Two carriage returns before the line feed both have to go, not just the one that belongs to
    // a normal CRLF.
    chat::macro_read(crlf, "one\r\r\ntwo\r");
    EXPECT_EQ(crlf.slots[0], "one");
    EXPECT_EQ(crlf.slots[1], "two") << "a last row's CR is dropped too";
}

// A save that cannot be written (here: the file-size limit stops it) leaves the old file and
// what the next start reads as they were.
TEST(Macros, FailedSaveKeepsTheOldFile) {
    chat::Macros old;
    old.slots[0] = "hi";
    old.save();
    chat::Macros big;
    // Far larger than the 64 bytes allowed below, so the write is sure to hit the limit partway.
    big.slots[0] = std::string(4096, 'x');
    rlimit was{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignoring it turns
    // the event into an ordinary write error that the save can handle.
    auto* const before = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = was;
    // Lowers the soft limit and leaves the hard one alone, because a process without privileges
    // may raise the soft limit again up to the hard one.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    big.save();
    ::setrlimit(RLIMIT_FSIZE, &was);
    // Limit and signal handling belong to the whole process, so both are put back before the
    // check. The limit goes first, so that no write can meet it with the default signal action in
    // place.
    std::signal(SIGXFSZ, before);
    // Reading through load covers both promises: the old file is intact, and no partial file is
    // picked up in its place.
    EXPECT_EQ(chat::Macros::load().slots, old.slots);
}

TEST(Macros, SayRule) {
    chat::Macros m;
    m.slots[0] = "hello";
    m.slots[1] = "two";
    chat::MacroKeys keys;
    keys.alt = true;
    // Two digits are held at once, and the lower slot is the one chosen.
    keys.digit[0] = keys.digit[1] = true;
    EXPECT_EQ(chat::macro_to_say(m, keys, false, 0, 0), 0u);
    EXPECT_FALSE(chat::macro_to_say(m, keys, true, 0, 0));   // line open
    EXPECT_FALSE(chat::macro_to_say(m, keys, false, 0, 20)); // event map
    // The wait after a macro is 4 seconds: sent at 10.0, the next is refused at 13.9 and allowed
    // at exactly 14.0.
    m.last_sent = 10.0f;
    EXPECT_FALSE(chat::macro_to_say(m, keys, false, 13.9f, 0));
    EXPECT_EQ(chat::macro_to_say(m, keys, false, 14.0f, 0), 0u);
    // One second into the wait, three of the four seconds are left, which the bar unit turns into
    // 37.5.
    EXPECT_FLOAT_EQ(chat::macro_left(m, 11.0f) * chat::MACRO_BAR_UNIT, 37.5f);
    keys.alt = false;
    // At 20.0 the wait is long over, so the released Alt key is the one reason left to refuse.
    EXPECT_FALSE(chat::macro_to_say(m, keys, false, 20.0f, 0));
}

TEST(Commands, LevelResetsGetTheHelpReply) {
    chat::Scene s = scene();
    s.resets_answered = true;
    const std::string reply = "No level resets here. /resetstats gives all your stat points back, free.";
    struct Case {
        std::string_view typed;
        bool answered;  // with the world offset 0
    };
    // The command must stand as a whole word with its slash, in any case, and may have words after
    // it. Longer words such as /resetstats, which the reply itself recommends, must still reach
    // the server.
    for (const Case& c : {Case{"/reset", true}, Case{"/RESET now", true}, Case{"/resetstats", false},
                          Case{"/resets", false}, Case{"reset", false}}) {
        SCOPED_TRACE(c.typed);
        Result r = run(c.typed, s);
        EXPECT_EQ(strip_text(r.log), c.answered ? reply : "");
        // A line is either answered here or passed on, never both, so the server gets no command
        // that already had its reply.
        EXPECT_EQ(r.out.say.has_value(), !c.answered);
    }
    s.resets_answered = false;
    EXPECT_EQ(run("/reset", s).out.say, std::optional<std::string>("/reset")) << "other worlds: to the server";
}

TEST(InputLine, KeysWaitForTheGameMenuAndOtherFields) {
    struct Case {
        bool started;
        hud::Typing typing;
        bool menu, cashshop, taken;
    };
    // The game menu takes the keys even from an open chat line, while the cash shop leaves an open
    // line its keys and just stops a new one from being opened. Other text fields and held typing
    // block the line too.
    const Case cases[] = {
        {false, {}, false, false, false},
        {true, {}, false, false, true},
        {true, {}, true, false, false},
        {true, {.chat = true}, true, false, false},
        {true, {.field = true}, false, false, false},
        {true, {.held = true}, false, false, false},
        {true, {}, false, true, false},
        {true, {.chat = true}, false, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chat::takes_keys(c.started, c.typing, c.menu, c.cashshop), c.taken)
            << c.started << c.typing.chat << c.typing.field << c.typing.held << c.menu << c.cashshop;
}

TEST(Commands, EventMapsRefuseButSendOn) {
    chat::Scene s = scene();
    // Map 20 counts as an event map here, as it does in the macro rule above.
    s.map = 20;
    Result r = run("/trade", s);
    // The refusal stops the local request, but the typed text still goes out unchanged.
    EXPECT_EQ(r.out.direct, std::vector<std::string>{"/trade"});
    EXPECT_TRUE(r.out.social.empty());
    EXPECT_EQ(strip_text(r.log), "Not on this map");
    EXPECT_EQ(run("/move devias", s).out.warp, 3u);  // Move is free on event maps
}

TEST(Commands, Refusals) {
    chat::Scene low = scene();
    // One below the level that trading asks for, and well below the one for duels.
    low.level = 5;
    EXPECT_EQ(strip_text(run("/trade", low).log), "Trade from level 6");
    EXPECT_EQ(strip_text(run("/duelstart", low).log), "Duels from level 30");
    chat::Scene shop = scene();
    // An open shop window refuses /buy although Cara is in sight, and the line is sent on as it is
    // on event maps.
    shop.shop_window = true;
    Result r = run("/buy Cara", shop);
    EXPECT_EQ(r.out.direct, std::vector<std::string>{"/buy Cara"});
    EXPECT_EQ(strip_text(r.log), "Not now");
    chat::Scene nobody = scene();
    // With nobody faced there is no id to ask, so /trade makes no request at all.
    nobody.target.reset();
    EXPECT_TRUE(run("/trade", nobody).out.social.empty());
}

TEST(Commands, MoveList) {
    struct Case {
        std::string_view typed;
        std::uint16_t level, class_;
        std::uint32_t zen;
        std::optional<std::uint16_t> warp;
        std::string printed;
    };
    // Names match without regard to case, spaces or underscores, so LOSTTOWER and lost_tower both
    // find "Lost Tower". Class 4 needs two thirds of the level, rounded down, so level 34 is
    // enough for a place that asks for 50. An unknown name gives neither a warp nor a message.
    const Case cases[] = {
        {"/move devias", 50, 1, 5000, 3, ""},
        {"/warp LOSTTOWER", 50, 1, 5000, 1, ""},
        {"/move lost_tower", 50, 1, 5000, 1, ""},
        {"/move devias", 10, 1, 5000, {}, "Level 20 needed"},
        {"/move lost tower", 34, 4, 5000, 1, ""},  // 50 x 2 / 3 = 33
        {"/move devias", 50, 1, 100, {}, "Not enough zen"},
        {"/move nowhere", 50, 1, 5000, {}, ""},
    };
    for (const Case& c : cases) {
        chat::Scene s = scene();
        s.level = c.level;
        s.class_ = c.class_;
        s.zen = c.zen;
        Result r = run(c.typed, s);
        EXPECT_EQ(r.out.warp, c.warp) << c.typed;
        EXPECT_EQ(strip_text(r.log), c.printed) << c.typed;
    }
    chat::Scene pk = scene();
    pk.pk = 5;
    EXPECT_EQ(strip_text(run("/move devias", pk).log), "An outlaw cannot use the /warp command.");
    chat::Scene gm = scene();
    // With this buff a move that names a player and two numbers is no longer looked up in the move
    // list; it goes out as typed.
    gm.gm_buff = true;
    EXPECT_EQ(run("/move Ayla 10 20", gm).out.direct, std::vector<std::string>{"/move Ayla 10 20"});
}

TEST(Commands, WhisperSwitchAndFilter) {
    // One Result is kept through the whole test, because the whisper switch and the filter have to
    // last from one line to the next.
    Result r;
    r.log.hidden.clear();  // system lines shown in the box
    r.out = chat::decide(Said{"/whisper off", {}}, scene(), r.log, r.line, r.macros);
    EXPECT_TRUE(r.line.blocked);
    // The reply is read from the log's lines: the typed-line cases above show that this command
    // leaves the strip empty.
    EXPECT_EQ(r.log.lines.back().text, "Whispers off");
    r.out = chat::decide(Said{"/whisper on", {}}, scene(), r.log, r.line, r.macros);
    EXPECT_FALSE(r.line.blocked);
    r.out = chat::decide(Said{"/filter a b c d e f g", {}}, scene(), r.log, r.line, r.macros);
    // A filter holds five words at most; the sixth and seventh are dropped without refusing the
    // command.
    EXPECT_EQ(r.log.filter, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(r.log.lines.back().text, "Filter set");
    // Words part at any white space, as a no-break or ideographic space typed between them.
    r.out = chat::decide(Said{"/filter Rosk\u00A0Bob\u3000Kel", {}}, scene(), r.log, r.line, r.macros);
    EXPECT_EQ(r.log.filter, (std::vector<std::string>{"Rosk", "Bob", "Kel"}));
    // The command without words is the way to clear the filter, so it must not be treated as a
    // mistake.
    r.out = chat::decide(Said{"/filter", {}}, scene(), r.log, r.line, r.macros);
    EXPECT_TRUE(r.log.filter.empty());
    EXPECT_EQ(r.log.lines.back().text, "Filter cleared");
}

TEST(Gestures, FirstMatchingRow) {
    // The number is a position in the gesture table: row 9 is the one with action 209 and server
    // code 142.
    EXPECT_EQ(chat::gesture_of("nice ^^"), 9u);
    EXPECT_EQ(chat::gesture_of("he grins"), 9u);  // a localised word
    // The order of the table decides, not the order in the text: ";" comes last here but its row
    // is found first.
    EXPECT_EQ(chat::gesture_of("T_T;"), 6u);      // ";" is in an earlier row
    EXPECT_FALSE(chat::gesture_of("plain"));
    // The deciding step gives back the row, and the pose is worked out from it separately. The
    // earlier cases show that the same line is still said.
    EXPECT_EQ(run("nice ^^").out.gesture, 9u);
}

TEST(Gestures, PoseAndCodeByClass) {
    struct Row {
        std::size_t row;
        std::uint32_t class_;
        std::uint64_t action;
        std::uint8_t code;
    };
    // Class 3 adds one to the action in the earlier rows, so 187 becomes 188 and 209 becomes 210.
    // The server code is the same for all classes.
    const Row rows[] = {
        {9, 1, 209, 142},   // "^^"
        {9, 3, 210, 142},   // class 3 has its own pose one above
        {0, 3, 188, 131},
        {15, 3, 217, 146},  // from 217 on every class shares the pose
        {17, 3, 228, 148},
        {17, 2, 228, 148},
    };
    for (const Row& r : rows)
        EXPECT_EQ(chat::gesture_pose(r.row, r.class_), std::pair(r.action, r.code)) << r.row << " class " << r.class_;
}

// [SECTION] The input line's keys

struct Line {
    // These members outlive the single key presses, so text, recall and scroll build up over a
    // test as they would for a player.
    chat::Chat chat;
    chat::ChatLog log;
    hud::Typing typing;
    chatwin::PostGate gate;
    std::vector<Said> said;
    // Built anew for each press around the same members. The clock stands still at 100.0, which
    // the /post test relies on, and finished lines are collected in `said`.
    chat::LineState state() { return chat::LineState{chat, log, typing, gate, 100.0f, false, &said}; }
    void key(NamedKey k) {
        auto s = state();
        chat::press(s, chat::Press{Key::of(k)});
    }
    void type(std::string_view t) {
        auto s = state();
        // The whole string arrives as one press, so the limits have to hold inside a single piece
        // of input and not just from key to key.
        chat::press(s, chat::Press{Key::character(std::string(t)), std::string(t)});
    }
    void say(std::string_view t) {
        // Enter on an open line would send or close it, so it is pressed here just when the line
        // is closed.
        if (!typing.chat) key(NamedKey::Enter);
        type(t);
        key(NamedKey::Enter);
    }
};

TEST(InputLine, ChannelsWhispersAndEmptyLines) {
    struct Case {
        std::uint8_t channel;
        std::string to;
        bool whisper;
        std::string_view typed;
        std::optional<Said> sent;
    };
    // Channel 1 puts "~" in front and channel 2 "@", but commands and whispers stay bare, as a
    // prefix would hide the slash or show up in the whisper. A command also drops the whisper
    // target, and a name is ignored while whispering is off.
    const Case cases[] = {
        {0, "", true, "hello", Said{"hello", {}}},
        {1, "", true, "hello", Said{"~hello", {}}},
        {2, "", true, "hello", Said{"@hello", {}}},
        {1, "", true, "/party", Said{"/party", {}}},
        {1, "Bob", true, "psst", Said{"psst", "Bob"}},
        {1, "Bob", false, "open", Said{"~open", {}}},
        {0, "Bob", true, "/trade", Said{"/trade", {}}},
        {0, "", true, "   ", {}},
    };
    for (const Case& c : cases) {
        Line l;
        l.chat.channel = c.channel;
        l.chat.to = c.to;
        l.chat.whisper = c.whisper;
        l.say(c.typed);
        // The line closes in every case, also when blank text leaves nothing to send.
        EXPECT_FALSE(l.typing.chat) << c.typed;
        if (!c.sent) {
            EXPECT_TRUE(l.said.empty()) << c.typed;
            continue;
        }
        ASSERT_EQ(l.said.size(), 1u) << c.typed;
        EXPECT_EQ(l.said[0].text, c.sent->text) << c.typed;
        EXPECT_EQ(l.said[0].to, c.sent->to) << c.typed;
    }
}

TEST(InputLine, ByteLimits) {
    Line l;
    l.key(NamedKey::Enter);
    l.type(std::string(70, 'a'));
    EXPECT_EQ(l.chat.text.size(), 60u);
    Line g;
    g.chat.channel = 2;
    g.chat.whisper = false;
    g.key(NamedKey::Enter);
    g.type(std::string(60, 'a'));
    // The prefix of channel 2 takes one of the 60 bytes, which leaves 59 for the text.
    EXPECT_EQ(g.chat.text.size(), 59u);
    Line h;
    h.chat.channel = 2;
    h.chat.whisper = false;
    h.key(NamedKey::Enter);
    // 57 + 3 is over the 59 allowed, so that character is left out whole and the next one is still
    // tried. The literal is split because b is a hex digit and would be read as part of the
    // escape.
    h.type(std::string(57, 'a') + "\xE2\x82\xAC" "b");  // at 57 the euro sign does not fit, b does
    EXPECT_EQ(h.chat.text, std::string(57, 'a') + "b");
    Line n;
    n.key(NamedKey::Enter);
    n.key(NamedKey::Tab);
    ASSERT_TRUE(n.chat.on_to);
    n.type("abcdefghijkl");
    // Tab moves the typing to the name field, which stops at ten letters, the width of the name in
    // the whisper packet.
    EXPECT_EQ(n.chat.to, "abcdefghij");
}

TEST(InputLine, RecallAndEscape) {
    Line l;
    l.say("one");
    l.say("two");
    l.say("three");
    l.key(NamedKey::Enter);
    // Recall starts at the newest line and goes one further back with each press.
    l.key(NamedKey::ArrowUp);
    EXPECT_EQ(l.chat.text, "three");
    l.key(NamedKey::ArrowUp);
    EXPECT_EQ(l.chat.text, "two");
    l.key(NamedKey::Escape);
    EXPECT_FALSE(l.typing.chat);
    // Escape also throws the recalled text away, so it does not turn up when the line is next
    // opened.
    EXPECT_EQ(l.chat.text, "");
}

TEST(InputLine, PostMustWait) {
    Line l;
    // Five seconds before the fixed clock of 100.0, which is too soon for another post.
    l.gate.last_post = 95.0f;
    l.say("/post selling wings");
    EXPECT_TRUE(l.said.empty());
    // The refused line stays open with its text, so the player can send it again without typing it
    // anew.
    EXPECT_TRUE(l.typing.chat);
    EXPECT_EQ(l.chat.text, "/post selling wings");
}

TEST(InputLine, KeysOfTheLog) {
    Line l;
    // Enough lines that a page up has somewhere to go in the opened frame.
    for (int i = 0; i < 20; ++i) l.log.add_to(chat::Kind::Normal, "x", "", "line");
    l.key(NamedKey::PageUp);  // frame closed: nothing
    EXPECT_EQ(l.log.scroll, 0u);
    l.log.frame_open = true;
    l.key(NamedKey::PageUp);
    EXPECT_EQ(l.log.scroll, 6u);
    l.key(NamedKey::F4);
    EXPECT_EQ(l.log.rows, 9u);
    l.key(NamedKey::F2);
    EXPECT_TRUE(l.log.whispers_only);
    // Switching to whispers goes back to the bottom. The log holds just normal lines here, so an
    // offset of 6 kept from the full view would point at nothing.
    EXPECT_EQ(l.log.scroll, 0u);
}

}  // namespace
