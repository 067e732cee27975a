// Chat frames from raw server frames: each kind decoded (and the short ones skipped), text
// fields made safe to show, and what each frame does to the log, the notice rows, the
// game-master names and the balloons it asks for.
#include "chat/receive.hpp"

#include <gtest/gtest.h>

#include "frames.hpp"

namespace {

using namespace chat_test;
using chat::Kind;

// A decoded frame with every field, for comparing whole frames.
std::string fields(const std::optional<chat::ChatFrame>& frame) {
    using namespace chat;
    // Must come before the visit, which reads through the optional; a skipped frame then compares
    // as plain text too.
    if (!frame) return "none";
    return std::visit(
        [](const auto& f) -> std::string {
            using F = std::decay_t<decltype(f)>;
            // The last branch takes whatever type is not named before it, so a new frame kind
            // needs its own branch here or it is printed as a view.
            if constexpr (std::is_same_v<F, PublicLine>) return "public " + f.speaker + "|" + f.text;
            else if constexpr (std::is_same_v<F, ObjectSays>) return "object " + std::to_string(f.id) + "|" + f.text;
            else if constexpr (std::is_same_v<F, WhisperIn>) return "whisper " + f.sender + "|" + f.text;
            else if constexpr (std::is_same_v<F, NoticeIn>) return "notice " + std::to_string(f.type) + "|" + f.text;
            else return "view " + f.name + "|" + (f.gm ? "gm" : "-");
        },
        *frame);
}

// Bytes the decoder must not read are filled, so a field read one byte early or late shows.
Bytes filled(Bytes f, std::size_t from, std::size_t to) {
    // The range is half open: filled(f, 4, 13) changes bytes 4 to 12 and leaves the notice text,
    // which starts at 13, alone. The mark is printable and not zero, so it would neither end a
    // text field nor vanish from the result.
    for (std::size_t i = from; i < to; ++i) f[i] = '#';
    return f;
}

TEST(Decode, EveryFieldOfEveryChatFrameKind) {
    struct Case {
        const char* what;
        Bytes frame;
        std::string want;
    };
    // The fills follow the layouts in the builders. In a view frame the name sits at 16 to 25 and
    // the buff count at 53, so 4 to 15 and 26 to 52 are marked. Buff 28 stands second in its list,
    // so looking at the first buff alone would fail, and 27 checks that a near number does not
    // count.
    const Case cases[] = {
        {"public line, full name", said(0x00, "Speaker_10", "hello"), "public Speaker_10|hello"},
        {"public line, short name", said(0x00, "Tarn", "hello"), "public Tarn|hello"},
        {"whisper, full name", said(0x02, "Whisperer1", "psst"), "whisper Whisperer1|psst"},
        {"whisper, short name", said(0x02, "Bob", "hi there"), "whisper Bob|hi there"},
        {"whisper, no text", said(0x02, "Bob", ""), "whisper Bob|"},
        {"object speaks, top bit cleared", speaks(0x1234, "hm"), "object 4660|hm"},
        {"object speaks, highest id", speaks(0x7FFF, "ho"), "object 32767|ho"},
        {"notice, skipped bytes filled", filled(notice(2, "War!"), 4, 13), "notice 2|War!"},
        {"notice of type 255", filled(notice(255, "x"), 4, 13), "notice 255|x"},
        {"player in view with buff 28", filled(filled(in_view("Admin12345", {3, 28}), 4, 16), 26, 53),
         "view Admin12345|gm"},
        {"player in view without it", filled(filled(in_view("Ayla", {3, 27}), 4, 16), 26, 53), "view Ayla|-"},
    };
    for (const Case& c : cases) EXPECT_EQ(fields(chat::decode(c.frame)), c.want) << c.what;
    // Buff 28 is really there, but the count claims nine buffs where one byte follows. The frame
    // still decodes, with the whole list ignored.
    EXPECT_EQ(fields(chat::decode(in_view("Admin", {28}, 9))), "view Admin|-") << "a count past the end: no buffs";
}

TEST(Decode, ShortAndForeignFramesAreSkipped) {
    const Bytes cases[] = {
        {},
        {0xC1, 2},
        Bytes{0xC1, 13, 0x00, 'T', 'a', 'r', 'n', 0, 0, 0, 0, 0, 0},  // 13 < 14
        Bytes{0xC1, 5, 0x01, 0x82, 0x00},                           // 5 < 6
        Bytes(12, 0xC1),                                            // a notice below 13
        Bytes{0xC3, 14, 0x00, 'T', 0, 0, 0, 0, 0, 0, 0, 0, 0, 'x'},  // another header
        Bytes{0xC1, 14, 0x03, 'T', 0, 0, 0, 0, 0, 0, 0, 0, 0, 'x'},  // another head code
        Bytes(53, 0),
    };
    // The size printed on failure tells which case it was, as the frames have no labels.
    for (const Bytes& f : cases) EXPECT_FALSE(chat::decode(f)) << f.size();
    // With no buffs the frame is 54 bytes long, so dropping the last one takes away the count at
    // index 53.
    Bytes short_view = in_view("A", {});
    short_view.pop_back();
    EXPECT_FALSE(chat::decode(short_view));
    Bytes c1_notice(12, 0);
    // Header and head code are those of a notice here, and 12 bytes is one short of where its text
    // would start.
    c1_notice[0] = 0xC1, c1_notice[2] = 0x0D;
    EXPECT_FALSE(chat::decode(c1_notice));
}

TEST(Decode, ServerTextsAreTextOnly) {
    struct Case {
        Bytes field;
        std::string shown;
    };
    // A zero ends the text. Bytes that are not valid UTF-8 become U+FFFD, and a cut character
    // gives one mark, not one per byte. Control characters and line breaks are replaced as well,
    // including the longer forms U+0085 (C2 85) and U+2028 (E2 80 A8). The last case shares the
    // lead bytes C2 and E2 with those, so a check of the lead byte alone would spoil it.
    const Case cases[] = {
        {{'h', 'i', 0, 'x'}, "hi"},
        {{'a', 0xFF, 'b'}, "a\uFFFDb"},
        {{0xC3, 0xA9, 0xE2, 0x82}, "\u00E9\uFFFD"},                // a character cut by the field's end
        {{'A', '\n', '[', 'G', 'M', ']'}, "A\uFFFD[GM]"},           // no forged second line
        {{'A', 0x1B, '[', '3', '1', 'm'}, "A\uFFFD[31m"},
        {{'A', 0xC2, 0x85, 'B', 0xE2, 0x80, 0xA8, 'C'}, "A\uFFFDB\uFFFDC"},
        {{0xE2, 0x82, 0xAC, 0xC2, 0xA0}, "\u20AC\u00A0"},           // lead bytes of ordinary characters
    };
    for (const Case& c : cases) EXPECT_EQ(chat::server_text(c.field), c.shown);
}

// The scene works on the fixture's own log, notices and names, so tests read the results there
// directly. GoogleTest builds a new fixture for each test, but within one test lines, balloons and
// sounds pile up from call to call.
struct Take : ::testing::Test {
    chat::ChatLog log;
    chat::Notices notices;
    chat::Gms gms;
    chat::Heard heard;
    chat::Scene scene{log, notices, gms, false, {}, false, false};

    void take(const Bytes& frame) {
        auto f = chat::decode(frame);
        // A failed ASSERT returns from this helper only, not from the calling test; it does keep
        // an empty optional from being read below.
        ASSERT_TRUE(f);
        chat::take(*f, scene, heard);
    }
    // Starts each test with nothing hidden, whatever a new log holds there.
    void SetUp() override { log.hidden.clear(); }
};

TEST_F(Take, PublicLinePrefixes) {
    struct Case {
        std::string_view text;
        Kind kind;
        std::string_view shown;
        bool balloon;
    };
    // The double sign has to be tried before the single one, or "@@allies" would become a guild
    // line reading "@allies". A lone "@" still makes a line, with empty text. The ping tag with
    // only two numbers is ordinary party text; compare the three-number tag in the next test.
    const Case cases[] = {
        {"~go left", Kind::Party, "go left", false},
        {"@@allies", Kind::Alliance, "allies", false},
        {"@", Kind::Guild, "", false},
        {"@guild", Kind::Guild, "guild", false},
        {"#shout", Kind::Normal, "shout", true},
        {"plain", Kind::Normal, "plain", true},
        {"", Kind::Normal, "", true},
        {"~[ping:3:120]", Kind::Party, "[ping:3:120]", false},
    };
    for (const Case& c : cases) {
        // Both lists are emptied so that index 0 and the sizes below belong to this case alone.
        log.lines.clear();
        heard.balloons.clear();
        take(said(0x00, "Tarn", c.text));
        ASSERT_EQ(log.lines.size(), 1u) << c.text;
        EXPECT_EQ(log.lines[0].kind, c.kind) << c.text;
        EXPECT_EQ(log.lines[0].text, c.shown) << c.text;
        EXPECT_EQ(heard.balloons.size(), c.balloon ? 1u : 0u) << c.text;
    }
}

TEST_F(Take, PingTagsMakeNoLine) {
    // Sent with the party prefix, yet the tag leaves no trace in the log, in the waiting queue or
    // as a balloon.
    take(said(0x00, "Tarn", "~[ping:3:120:77]"));
    take(said(0x00, "Tarn", "~[pin:off]"));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(log.waiting.empty());
    EXPECT_TRUE(heard.balloons.empty());
}

TEST_F(Take, GameMastersAndLongLines) {
    take(said(0x00, "Tarn", "#hear me"));
    ASSERT_EQ(heard.balloons.size(), 1u);
    EXPECT_EQ(heard.balloons[0].duration, chat::LONG_BALLOON);
    EXPECT_FALSE(heard.balloons[0].gm);

    // Seeing the player with buff 28 puts the name among the game masters, which changes how the
    // next line from that name is treated.
    take(in_view("Admin", {28}));
    take(said(0x00, "Admin", "#hear me"));
    EXPECT_EQ(log.lines.back().kind, Kind::Gm);
    // For a game master the length rule wins over the long balloon of "#": the text left is "hear
    // me", 7 characters, so 160 + 14 = 174.
    EXPECT_EQ(heard.balloons.back().duration, 160u + 2 * 7);
    EXPECT_TRUE(heard.balloons.back().gm);
    // Seen again without buff 28, the name loses its mark, so order matters: the latest view
    // decides.
    take(in_view("Admin", {1}));
    take(said(0x00, "Admin", "hi"));
    EXPECT_EQ(log.lines.back().kind, Kind::Normal);

    scene.hero = "Hero";
    take(said(0x00, "Hero", "me"));
    EXPECT_EQ(log.lines.back().kind, Kind::Normal);
    // The hero's own lines follow this flag; no view frame for the name is needed.
    scene.hero_marked = true;
    take(said(0x00, "Hero", "me"));
    EXPECT_EQ(log.lines.back().kind, Kind::Gm);
    // 11 characters: 160 + 2 * 11 = 182.
    EXPECT_EQ(chat::balloon_duration("eleven char"), 182u);
}

TEST_F(Take, FilterWordsPlayTheWhisperSound) {
    log.filter = {"bow"};
    scene.whisper_sound = true;
    take(said(0x00, "Tarn", "selling bow"));
    take(said(0x00, "Tarn", "~party bow"));
    take(said(0x00, "Tarn", "nothing"));
    // The count runs over all three calls. Two of the lines hold the filter word, so a total of 1
    // means the word alone is not enough for a sound.
    EXPECT_EQ(heard.sounds, 1u);
}

TEST_F(Take, Whispers) {
    take(said(0x02, "Mira", "hi there"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].kind, Kind::Whisper);
    EXPECT_EQ(log.waiting[0].partner, "Mira");
    EXPECT_TRUE(heard.balloons.empty());
    scene.blocked = true;
    // Turned on so that the zero below comes from the block and not from a silent setting.
    scene.whisper_sound = true;
    take(said(0x02, "Mira", "again"));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(heard.sounds, 0u);
}

TEST_F(Take, Notices) {
    take(notice(0, "Server update in 5 minutes"));
    ASSERT_EQ(notices.rows.size(), 1u);
    // The second value tells the rows apart: 1 for this type 0 notice, 0 for the type 2 notice
    // further down.
    EXPECT_EQ(notices.rows[0].second, 1);
    EXPECT_EQ(log.waiting.back().chan, chatwin::Chan::Notice);

    take(notice(1, "#who Tarn Mira"));
    EXPECT_TRUE(log.strip.empty());
    // The party tag is removed as often as it is repeated, not just once.
    take(notice(1, "[Party] [Party] Tarn picked up Bless"));
    ASSERT_EQ(log.strip.size(), 1u);
    EXPECT_EQ(log.strip[0].text, "Tarn picked up Bless");
    EXPECT_EQ(log.strip[0].colour, chat::NOTICE_BLUE);
    // Remembered so the next two notices can be told apart: the self defense one must not add to
    // the queue, the castle one must add exactly one.
    const std::size_t queued = log.waiting.size();
    take(notice(1, "Self defense is initiated by A's attack to B!"));
    EXPECT_EQ(log.waiting.size(), queued) << "a strip line only";
    take(notice(1, "Castle opens"));
    EXPECT_EQ(log.strip.back().text, "Castle opens");
    EXPECT_EQ(log.waiting.size(), queued + 1);

    take(notice(2, "War!"));
    EXPECT_EQ(notices.rows.back(), (std::pair<std::string, std::uint8_t>{"[Notice] War!", 0}));
    const std::size_t rows = notices.rows.size();
    // An unknown type is decoded like any other but adds no row.
    take(notice(7, "odd"));
    EXPECT_EQ(notices.rows.size(), rows);
}

TEST_F(Take, ObjectsSpeakInBalloonsOnly) {
    take(speaks(77, "grr"));
    EXPECT_TRUE(log.lines.empty());
    ASSERT_EQ(heard.balloons.size(), 1u);
    EXPECT_EQ(heard.balloons[0].id, 77);
}

TEST(Notices, RowsAndTheirSplit) {
    chat::Notices n;
    // Set to a value other than zero so that the reset done by push can be seen.
    n.idle = 5;
    n.push(std::string(63, 'x'), 1);
    EXPECT_EQ(n.rows.size(), 1u);
    EXPECT_EQ(n.idle, 0.0f);
    // 32 + 1 + 31 = 64 characters, one more than the text above that fitted a single row, so this
    // one takes two.
    n.push(std::string(32, 'a') + " " + std::string(31, 'b'), 0);
    EXPECT_EQ(n.rows.size(), 3u);
    // Three rows plus seven make ten, and six are kept. The four oldest go: the x row, both halves
    // of the split text and "0", which leaves "1" in front.
    for (int i = 0; i < 7; ++i) n.push(std::to_string(i), 1);
    ASSERT_EQ(n.rows.size(), 6u);
    EXPECT_EQ(n.rows.front().first, "1");
}

TEST(Gms, AFloodOfNamesStaysBounded) {
    chat::Gms g;
    for (int i = 0; i < 1000; ++i) g.insert("gm" + std::to_string(i));
    // Inserting a name already held must not leave a second copy, which could keep the name known
    // after the single remove below.
    g.insert("gm999");
    EXPECT_EQ(g.size(), chat::MAX_GMS);
    EXPECT_TRUE(g.has("gm999"));
    EXPECT_FALSE(g.has("gm0"));
    g.remove("gm999");
    EXPECT_FALSE(g.has("gm999"));
}

}  // namespace
