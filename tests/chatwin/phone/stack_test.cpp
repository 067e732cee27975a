// The phone message stack: which entries get a head, their heights, gaps and offsets, the
// budget that stops measuring, and the pill strip's order, widths and titles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chatwin/phone/phone.hpp"
#include "chatwin/phone/strip.hpp"
#include "tests/chatwin/window.hpp"

namespace {

using chatwin::Chan;
using chatwin::Entry;
using chatwin_test::said;

// Keeps the order given, oldest first, and points into the caller's vector, which must outlive the
// result and must not grow meanwhile.
std::vector<const Entry*> view(const std::vector<Entry>& entries) {
    std::vector<const Entry*> out;
    for (const Entry& e : entries) out.push_back(&e);
    return out;
}

TEST(PhoneStack, HeadsComeWithTheSpeakerOrAPause) {
    struct Case {
        const char* what;
        std::vector<Entry> entries;  // oldest first
        std::vector<bool> heads;     // newest first
    };
    // A head starts a new run: another channel, another speaker (letter case ignored) or more than
    // 300 s since the line before. A time of 0 means unknown and does not split a run, so 0 and
    // 9000 stay together. System lines and "[GM]" get no head themselves but still end the run
    // before them.
    const std::vector<Case> cases = {
        {"300 s apart: one run", {said(Chan::General, "Tarn", "a", 1000), said(Chan::General, "Tarn", "b", 1300)}, {false, true}},
        {"301 s apart: two heads", {said(Chan::General, "Tarn", "a", 1000), said(Chan::General, "Tarn", "b", 1301)}, {true, true}},
        {"another channel", {said(Chan::General, "Tarn", "a"), said(Chan::Party, "Tarn", "b")}, {true, true}},
        {"the speaker in other case", {said(Chan::General, "Tarn", "a"), said(Chan::General, "TARN", "b")}, {false, true}},
        {"no time on one", {said(Chan::General, "Tarn", "a", 0), said(Chan::General, "Tarn", "b", 9000)}, {false, true}},
        {"after a system line", {said(Chan::System, "", "x"), said(Chan::General, "Tarn", "b")}, {true, false}},
        {"a [speaker] breaks the run", {said(Chan::General, "Tarn", "a"), said(Chan::General, "[GM]", "n"), said(Chan::General, "Tarn", "b")}, {true, false, true}},
    };
    for (const Case& c : cases) {
        // A budget of 1e6 px is far more than these few lines need, so the stack must come back
        // complete and with one item per entry.
        const chatwin::Stack s = chatwin::phone_stack(view(c.entries), "Ayla", 360, 1e6f);
        // The sizes must agree before the loop indexes heads by item.
        ASSERT_EQ(s.items.size(), c.heads.size()) << c.what;
        for (std::size_t i = 0; i < s.items.size(); ++i) EXPECT_EQ(s.items[i].msg.head, c.heads[i]) << c.what << " #" << i;
        EXPECT_TRUE(s.complete) << c.what;
    }
}

TEST(PhoneStack, HeightsGapsAndOffsets) {
    const std::vector<Entry> entries = {said(Chan::General, "Tarn", "hello", 1000), said(Chan::General, "Tarn", "again", 1010),
                                        said(Chan::System, "", "You picked up Jewel of Bless."),
                                        said(Chan::System, "Ayla", "mine, but a system line")};
    const chatwin::Stack s = chatwin::phone_stack(view(entries), "Ayla", 360, 1e6f);
    ASSERT_EQ(s.items.size(), 4u);
    // Newest first: two one-line system lines (20 px, gap 12), a line without head (16 + 22,
    // gap 4), a line with its head (34 + 22, gap 12).
    const float want_bottom[] = {8, 8 + 20 + 12, 8 + 64, 8 + 64 + 38 + 4};
    // Leaving out the head takes 18 px off a chat line (56 against 38). Each bottom above is the
    // one before plus that item's height and gap, counted up from 8: 8, 40, 72, 114. The small gap
    // of 4 joins a line without head to the line above it in its run.
    const float want_height[] = {20, 20, 38, 56};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(s.items[i].bottom, want_bottom[i]) << i;
        EXPECT_FLOAT_EQ(s.items[i].msg.height(), want_height[i]) << i;
    }
    // Item 0 is the newest entry, the System line that carries the hero's name: the channel
    // decides, not the speaker.
    EXPECT_FALSE(s.items[0].msg.chat()) << "a system line even with the hero as speaker";
    EXPECT_FALSE(s.items[0].msg.mine) << "the hero's own line on the System channel is not own";
    EXPECT_TRUE(chatwin::phone_stack(view({}), "Ayla", 360, 100).complete) << "nothing shown: complete";
}

TEST(PhoneStack, WrapsAtTheBubbleWidthAndMeasuresTheHead) {
    // The bubble's text may take 360 - 96 = 264 px; each word fits that alone but both with the
    // blank between them do not, so the break falls at the blank.
    const std::vector<Entry> entries = {said(Chan::General, "Tarn", std::string(12, 'w') + " " + std::string(12, 'w')),
                                        said(Chan::General, "Ayla", "ok", 5000)};
    const chatwin::Stack s = chatwin::phone_stack(view(entries), "Ayla", 360, 1e6f);
    ASSERT_EQ(s.items.size(), 2u);
    const chatwin::PMsg& own = s.items[0].msg;
    EXPECT_TRUE(own.mine && own.head);
    // A bubble is as wide as the wider of its text and its head row, and the head row is the name,
    // 8 px and the time in size 12.
    EXPECT_FLOAT_EQ(own.width, own.name_w() + 8 + chatwin::text_px("12:00", 12)) << "the head row is wider than \"ok\"";
    const chatwin::PMsg& long_one = s.items[1].msg;
    EXPECT_EQ(long_one.lines.size(), 2u) << "two words that do not fit 264 px together";
    // The hundredth of a pixel allows for rounding in the summed widths.
    for (const std::string& line : long_one.lines) EXPECT_LE(chatwin::text_px(line, 16), 360 - 96 + 0.01f);
}

TEST(PhoneStack, StopsMeasuringPastTheBudget) {
    std::vector<Entry> entries;
    for (int i = 0; i < 5000; ++i) entries.push_back(said(Chan::System, "", "line " + std::to_string(i)));
    // Each one-line system entry takes 20 px and a gap of 12, so item i sits at 8 + 32 i. The work
    // is bounded by the budget, not by the 5000 entries.
    const chatwin::Stack s = chatwin::phone_stack(view(entries), "Ayla", 360, 1000);
    EXPECT_FALSE(s.complete);
    EXPECT_EQ(s.items.size(), 32u) << "8 + 32 x 32 passes 1000 before the 33rd";
    // The last one measured, item 31, sits at 8 + 31 x 32 = 1000 exactly: a line right on the
    // budget still counts, and the next, at 1032, does not.
    EXPECT_LE(s.items.back().bottom, 1000);
}

// [SECTION] Pills

chatwin::Pill pill(std::string label, std::uint32_t unread = 0, bool thread = false) {
    // Filled by position, so a change in the order of Pill's fields has to be followed here.
    return chatwin::Pill{std::move(label), 0, {}, unread, thread};
}

TEST(Pills, OrderPublicThenThreadsThenTheRest) {
    // General comes first here and must end last, behind the thread; "#chatting" and "#selling"
    // keep their order among themselves although a thread stands between them.
    std::vector<chatwin::Tab> tabs = {chatwin::Tab::channels({Chan::General, Chan::Party}, "General"),
                                      chatwin::Tab::channels({Chan::Global}, "#chatting"), chatwin::Tab::thread("Bruno"),
                                      chatwin::Tab::channels({Chan::Selling}, "#selling")};
    std::vector<std::string> order;
    for (const chatwin::Pill& p : chatwin::phone_pills(tabs)) order.push_back(p.label);
    EXPECT_EQ(order, (std::vector<std::string>{"#chatting", "#selling", "Bruno", "General"}));
}

TEST(Pills, WidthsBadgesAndTitles) {
    struct Case {
        const char* what;
        chatwin::Pill p;
        bool selected;
        float extra;  // room on the right
    };
    // The badge's room grows by 6 px for each further character: 26, 32, then 38 from 100 on. A
    // selected thread takes 28 px on the right, and a selected channel takes none even with 5
    // unread.
    const Case cases[] = {
        {"9 unread", pill("General", 9), false, 26},     {"10 unread", pill("General", 10), false, 32},
        {"99 unread", pill("General", 99), false, 32},   {"100 unread", pill("General", 100), false, 38},
        {"selected thread", pill("Bruno", 0, true), true, 28}, {"selected channel", pill("General", 5), true, 0},
    };
    for (const Case& c : cases) {
        const float t = chatwin::text_px(c.p.label, 15, c.selected);
        // 42 px is the room around the label itself, and the sum is rounded up to a whole pixel.
        EXPECT_FLOAT_EQ(chatwin::pill_w(c.p, c.selected), std::ceil(t + 42 + c.extra)) << c.what;
    }
    // The cap of 176 less the 42 px around the label leaves the 134 px that the titles below are
    // cut to.
    EXPECT_FLOAT_EQ(chatwin::pill_w(pill(std::string(60, 'W')), false), 176) << "capped";
}

TEST(Pills, ALabelThatFitsExactlyIsShownWhole) {
    // The longest run of "i" that fits the 134 px of a pill without badge, and one more.
    std::string fits;
    while (chatwin::text_px(fits + "i", 15) <= 134) fits += "i";
    // The limit is inclusive: a label as wide as the room allows must not be cut.
    EXPECT_EQ(chatwin::pill_title(pill(fits), false), fits);
    const std::string over = fits + "i";
    const std::string title = chatwin::pill_title(pill(over), false);
    EXPECT_TRUE(title.ends_with("...")) << title;
    // Letters have to give way to the dots; adding "..." to the whole label would make it exactly
    // three longer.
    EXPECT_LT(title.size(), over.size() + 3);
    EXPECT_LE(chatwin::text_px(title, 15), 134 + 0.01f);
    // With a badge the room is 26 px smaller; trailing blanks go before the dots.
    EXPECT_EQ(chatwin::pill_title(pill("looking for a party  tonight", 3), false).find("  ..."), std::string::npos);
}

}  // namespace
