// The chat log: system lines and the strip, lines said by players (routing, mutes, kept-out
// channels, filter words, posts), the chat box's split and scroll rules, and the text tail.
#include "vocab/chat/log.hpp"

#include <gtest/gtest.h>


namespace {

using chat::ChatLog;
using chat::Kind;
using chatwin::Chan;

// The flag is cleared by hand first, so the last check shows that an empty push leaves it alone,
// whatever value a new log starts with.
TEST(Push, EmptyTextsAreDropped) {
    ChatLog log;
    log.strip_changed = false;
    log.push("", chat::NOTICE_BLUE);
    EXPECT_TRUE(log.strip.empty());
    EXPECT_TRUE(log.waiting.empty());
    EXPECT_FALSE(log.strip_changed);
}

TEST(Push, StripKeepsSixAndTheWindowGetsSystemLines) {
    ChatLog log;
    for (int i = 0; i < 7; ++i) log.push("line " + std::to_string(i), chat::NOTICE_BLUE);
    ASSERT_EQ(log.strip.size(), 6u);
    EXPECT_EQ(log.strip.front().text, "line 1");
    EXPECT_EQ(log.strip.back().colour, chat::NOTICE_BLUE);
    ASSERT_EQ(log.waiting.size(), 7u);
    EXPECT_EQ(log.waiting[0].chan, Chan::System);
    EXPECT_TRUE(log.lines.empty()) << "System is kept out of the box at start";
}

// Both texts end in "obtained" and both reach the strip; what was obtained decides the rest. The
// item's line stops at the strip, while the Zen line is also queued for the window.
TEST(Push, ClassicLootNoticesStayOutOfTheWindow) {
    ChatLog log;
    log.push("Jewel of Chaos obtained", chat::NOTICE_BLUE);
    log.push("5000 Zen obtained", chat::NOTICE_BLUE);
    EXPECT_EQ(log.strip.size(), 2u);
    ASSERT_EQ(log.waiting.size(), 1u);
    EXPECT_EQ(log.waiting[0].text, "5000 Zen obtained");
}

// The event is queued for the window in both cases, but it goes to the strip only while System is
// not in the hidden set. Clearing the set does not bring back the first event: the strip then
// holds the second one alone.
TEST(Event, TheStripOnlyOnceSystemShows) {
    ChatLog log;
    log.event("Tarn", "Tarn died");
    EXPECT_EQ(log.waiting.size(), 1u);
    EXPECT_EQ(log.waiting[0].speaker, "Tarn");
    EXPECT_TRUE(log.strip.empty());
    log.hidden.clear();
    log.event("Tarn", "Tarn died again");
    ASSERT_EQ(log.strip.size(), 1u);
    EXPECT_EQ(log.strip[0].text, "Tarn died again");
    EXPECT_EQ(log.strip[0].colour, chat::NOTICE_BLUE);
}

// The rows worth knowing: Long is stored as Normal. A whisper with no partner takes its speaker as
// the partner, while one that names a partner keeps it. Other kinds drop the partner, as Party
// does with "x". Alliance shares the Guild channel but keeps its own kind for the box. A
// lower-case "[post]" is an ordinary speaker, not the mark of a post.
TEST(AddTo, KindsChannelsAndPartners) {
    struct Case {
        Kind kind;
        std::string_view speaker, partner;
        Chan chan;
        std::string_view want_partner;
        Kind stored;
    };
    const Case cases[] = {
        {Kind::Normal, "Ann", "", Chan::General, "", Kind::Normal},
        {Kind::Long, "Ann", "", Chan::General, "", Kind::Normal},
        {Kind::Whisper, "Bob", "", Chan::Whisper, "Bob", Kind::Whisper},
        {Kind::Whisper, "Hero", "Bob", Chan::Whisper, "Bob", Kind::Whisper},
        {Kind::Party, "Cy", "x", Chan::Party, "", Kind::Party},
        {Kind::Guild, "Di", "", Chan::Guild, "", Kind::Guild},
        {Kind::Alliance, "Ed", "", Chan::Guild, "", Kind::Alliance},
        {Kind::Gm, "", "", Chan::Notice, "", Kind::Gm},
        {Kind::Normal, "[post]", "", Chan::General, "", Kind::Normal},
    };
    // Each case gets a new log, so the sizes of 1 and the entries at index 0 belong to that case
    // alone.
    for (const Case& c : cases) {
        ChatLog log;
        log.add_to(c.kind, c.speaker, c.partner, "hello");
        ASSERT_EQ(log.waiting.size(), 1u) << c.speaker;
        EXPECT_EQ(log.waiting[0].chan, c.chan) << c.speaker;
        EXPECT_EQ(log.waiting[0].partner, c.want_partner) << c.speaker;
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].kind, c.stored);
        EXPECT_EQ(log.lines[0].speaker, c.speaker);
    }
}

// A post arrives under the speaker "[POST]" with its real author inside the text. "Lyra:
// [#selling] bow +9" is taken apart: the name before the colon becomes the speaker, the tag picks
// the channel and the kind, and only "bow +9" is left as text.
TEST(AddTo, PostsAreSortedIntoTheirChannels) {
    ChatLog log;
    log.add_to(Kind::Normal, "[POST]", "", "Lyra: [#selling] bow +9");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].kind, Kind::post(Chan::Selling));
    EXPECT_EQ(log.lines[0].kind.text(), "Post(Selling)");
    EXPECT_EQ(log.lines[0].speaker, "Lyra");
    EXPECT_EQ(log.lines[0].text, "bow +9");
    EXPECT_EQ(log.waiting[0].chan, Chan::Selling);
}

// Three ways to keep a line out of the box, and they differ in the queue: a muted speaker's line
// reaches neither, while a line of a hidden channel or one held back by the filter still waits for
// the window.
TEST(AddTo, MutedKeptOutAndFiltered) {
    ChatLog log;
    // The mute list holds the name in lower case, and "TARN" still matches it.
    log.muted = {"tarn"};
    log.add_to(Kind::Whisper, "TARN", "", "hi");
    EXPECT_TRUE(log.waiting.empty());
    EXPECT_TRUE(log.lines.empty());

    log.add_to(Kind::System, "", "", "server says");
    EXPECT_EQ(log.waiting.size(), 1u);
    EXPECT_TRUE(log.lines.empty());

    // The filter lists words a Normal line must contain to be shown, not words that hide it. "sell
    // Bow" lacks "bow" and stays out, but "bowman" passes because the speaker's name is searched
    // too. The party line and the post are shown without any filter word. That makes 3 lines in
    // the box, and 5 waiting with the System line counted.
    log.filter = {"bow"};
    log.add_to(Kind::Normal, "Ann", "", "sell Bow");
    EXPECT_TRUE(log.lines.empty()) << "filter words are case-sensitive";
    log.add_to(Kind::Normal, "bowman", "", "hi");
    log.add_to(Kind::Party, "Ann", "", "no word");
    log.add_to(Kind::Normal, "[POST]", "", "Ann: no word either");
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.waiting.size(), 5u);
}

// The cases fit a budget of 50 characters, less the speaker's length and 3 more when there is a
// speaker: a name of 10 leaves 37, one of 47 leaves 0 and so an empty first part. A text of 19
// stays whole even beside a name of 40. The cut falls on a space where one serves; a leading space
// does not, so that text is cut hard at 37. Blanks at the start of the second part are dropped,
// the wide U+3000 included. The second part is never cut again, even at 70 characters.
TEST(Split, ChatBoxLines) {
    const std::string ten(10, 'n');
    struct Case {
        std::string speaker, text;
        std::string first;
        std::optional<std::string> second;
    };
    const Case cases[] = {
        {std::string(40, 's'), std::string(19, 'x'), std::string(19, 'x'), {}},
        {ten, std::string(37, 'x'), std::string(37, 'x'), {}},
        {ten, std::string(38, 'x'), std::string(37, 'x'), "x"},
        {"", std::string(50, 'x'), std::string(50, 'x'), {}},
        {"", std::string(30, 'a') + " " + std::string(30, 'b'), std::string(30, 'a'), std::string(30, 'b')},
        {ten, " " + std::string(40, 'x'), " " + std::string(36, 'x'), std::string(4, 'x')},
        {std::string(47, 's'), std::string(20, 'x'), "", std::string(20, 'x')},
        {ten, std::string(20, 'x') + "  \u3000" + std::string(20, 'y'), std::string(20, 'x') + " ", std::string(20, 'y')},
        {"", std::string(60, 'a') + std::string(60, 'b'), std::string(50, 'a'), std::string(10, 'a') + std::string(60, 'b')},
    };
    for (const Case& c : cases) {
        const chat::Split s = chat::split_line(c.speaker, c.text);
        EXPECT_EQ(s.first, c.first) << c.text;
        EXPECT_EQ(s.second ? std::optional<std::string>(*s.second) : std::nullopt, c.second) << c.text;
    }
    // Characters, not bytes: 19 two-byte letters make one line.
    std::string wide;
    // Thirty of these letters take 60 bytes, so a count in bytes would exceed the budget of 37 and
    // cut the text.
    for (int i = 0; i < 30; ++i) wide += "\u00E9";
    const chat::Split s = chat::split_line(ten, wide);
    EXPECT_EQ(s.first, wide) << "30 characters fit a budget of 37";
}

// Lines "0" to "200" are added, and only "0" has to go. The long text then adds two lines at once,
// which take the last two places, 198 and 199, of a full box.
TEST(Lines, TheOldestLineLeavesAt201AndSplitsMakeTwo) {
    ChatLog log;
    for (int i = 0; i < 201; ++i) log.add_to(Kind::Normal, "A", "", std::to_string(i));
    EXPECT_EQ(log.lines.size(), 200u);
    EXPECT_EQ(log.lines.front().text, "1");
    log.add_to(Kind::Normal, "A", "", std::string(30, 'a') + " " + std::string(30, 'b'));
    EXPECT_EQ(log.lines[198].text, std::string(30, 'a'));
    EXPECT_EQ(log.lines[199].speaker, "") << "the continuation has no speaker";
}

// The scroll counts lines back from the newest, so it must grow by as many lines as arrive below
// the view: 3 becomes 4 after one line, then 6 after a text split in two.
TEST(Scroll, AViewScrolledBackStaysPut) {
    ChatLog log;
    for (int i = 0; i < 20; ++i) log.add_to(Kind::Normal, "A", "", "x");
    log.scroll = 3;
    log.add_to(Kind::Normal, "A", "", "y");
    EXPECT_EQ(log.scroll, 4u);
    log.add_to(Kind::Normal, "A", "", std::string(30, 'a') + " " + std::string(30, 'b'));
    EXPECT_EQ(log.scroll, 6u);
    log.add_to(Kind::Whisper, "B", "", "w");
    log.whispers_only = true;
    // A step of 0 moves nothing by itself, but it brings the scroll back into the range of the
    // lines now shown, which the whispers-only switch has shrunk.
    log.scroll_by(0);
    EXPECT_EQ(log.scroll, 0u) << "one whisper shown: nothing to scroll";
    log.add_to(Kind::Normal, "A", "", "z");
    EXPECT_EQ(log.scroll, 0u);
    log.whispers_only = false;
    // The extreme steps must stop at the ends and not overflow when added to the scroll. The box
    // now has 25 lines, so the furthest view back is 25 - 6 = 19, which leaves six rows to show.
    log.scroll_by(std::numeric_limits<std::ptrdiff_t>::max());
    EXPECT_EQ(log.scroll, log.lines.size() - 6);
    log.scroll_by(std::numeric_limits<std::ptrdiff_t>::min());
    EXPECT_EQ(log.scroll, 0u);
}

// The argument limits the box's lines only, and the strip follows in full: 12 + 6 = 18 with a
// limit of 30, and 2 + 6 = 8 with a limit of 2.
TEST(Tail, LinesThenTheStrip) {
    ChatLog log;
    log.hidden.clear();
    for (int i = 0; i < 12; ++i) log.add_to(Kind::Whisper, "Bob", "", "hi");
    for (int i = 0; i < 6; ++i) log.push("s" + std::to_string(i), chat::NOTICE_BLUE);
    const auto t = log.tail(30);
    ASSERT_EQ(t.size(), 18u);
    EXPECT_EQ(t[0], "[Whisper] Bob: hi");
    EXPECT_EQ(t[17], "[System] s5");
    EXPECT_EQ(log.tail(2).size(), 8u);
}

TEST(Waiting, TheQueueKeepsNoMoreThanTheWindowCould) {
    ChatLog log;
    log.add_to(Kind::Party, "P", "", "party");
    // The bound is checked after every line, since the queue must hold it at all times and not
    // only once the window reads it.
    for (int i = 0; i < 12000; ++i) {
        log.add_to(Kind::Normal, "A", "", std::to_string(i));
        ASSERT_LE(log.waiting.size(), chat::MAX_WAITING);
    }
    EXPECT_EQ(log.waiting.front().text, "party") << "a group within its cap keeps its entries";
    EXPECT_EQ(log.waiting.back().text, "11999");
    // What the window would keep of the queue is what it would have kept of every line.
    chatwin::ChatWin win;
    for (auto& e : log.waiting) win.hear(e, "");
    // Of the 12000 General lines the window keeps the newest 300, "11700" to "11999". The party
    // line is older than all of them and still survives, because the limits apply per group.
    EXPECT_EQ(win.entries.in_chan(Chan::General), 300u);
    EXPECT_EQ(win.entries.back().text, "11999");
    EXPECT_EQ(win.entries.in_chan(Chan::Party), 1u);
}

}  // namespace
