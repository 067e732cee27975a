// The desktop body: rows built newest first and grouped by speaker, trimmed to the list with a
// cut message's head put back; and what the body draws around them (indents, highlights, the
// empty-list texts, the "new" marker, the hit-back lines, the overlays' placement).
#include <gtest/gtest.h>

#include "chatwin/desktop/body.hpp"
#include "chatwin/draw.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/chatwin/logged.hpp"
#include "ui/text.hpp"
#include "ui/toolkit.hpp"

namespace {

using namespace logged::chatwin;

using chatwin::Chan;
using chatwin::Entry;
using chatwin::LogRow;
using chatwin::RowKind;

Entry said(Chan c, std::string speaker, std::string text, std::uint64_t at) {
    return Entry{c, std::move(speaker), "", std::move(text), "12:00", at};
}

// Rows newest first as "H Tarn", "L text", "T text", "G" (pinned heads as "P Tarn").
std::vector<std::string> shape(const std::vector<LogRow>& rows) {
    std::vector<std::string> out;
    for (const LogRow& r : rows) {
        switch (r.kind) {
            case RowKind::Head: out.push_back((r.pinned ? "P " : "H ") + r.text); break;
            case RowKind::Line: out.push_back("L " + r.text); break;
            case RowKind::Timed: out.push_back("T " + r.text); break;
            case RowKind::Gap: out.push_back("G"); break;
        }
    }
    return out;
}

using Shape = std::vector<std::string>;

std::vector<LogRow> rows(const std::vector<Entry>& entries, float avail = 1000, std::size_t scroll = 0) {
    std::vector<const Entry*> shown;
    for (const Entry& e : entries) shown.push_back(&e);
    return chatwin::rows_of(shown, scroll, avail, 352, "Ayla");
}

TEST(Rows, GroupedBySpeakerWithinFiveMinutes) {
    struct Case {
        const char* what;
        std::uint64_t first, second;
        Shape want;
    };
    const Case cases[] = {
        {"300 s apart: one head", 1000, 1300, {"L b", "L a", "H Tarn"}},
        {"301 s apart: two heads and a gap", 1000, 1301, {"L b", "H tarn", "G", "L a", "H Tarn"}},
        {"a time of 0 groups", 0, 5000, {"L b", "L a", "H Tarn"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shape(rows({said(Chan::General, "Tarn", "a", c.first), said(Chan::General, "tarn", "b", c.second)})),
                  c.want)
            << c.what;
    EXPECT_EQ(shape(rows({said(Chan::General, "Tarn", "a", 1000), said(Chan::Party, "Tarn", "b", 1000)})),
              (Shape{"L b", "H Tarn", "G", "L a", "H Tarn"}))
        << "another channel";
}

TEST(Rows, OwnLinesAndSystemLines) {
    const auto own = rows({said(Chan::General, "ayla", "mine", 10)});
    EXPECT_EQ(shape(own), (Shape{"L mine", "H You"}));
    EXPECT_TRUE(own[0].own && own[1].own);
    EXPECT_FALSE(own[1].click) << "no menu for the hero";
    EXPECT_EQ(own[1].name, "ayla");
    const auto system = rows({said(Chan::System, "Ayla", "You picked up a jewel", 10)});
    EXPECT_EQ(shape(system), (Shape{"T You picked up a jewel"}));
    EXPECT_FALSE(system[0].own) << "the hero's System lines are not own";
    EXPECT_EQ(system[0].time, std::optional<std::string>("12:00"));
    EXPECT_EQ(system[0].click, std::optional<std::string>("Ayla"));
    // A long notice: the time on its first line, the rest below it; a "[" speaker opens no menu.
    const std::string long_text(40, 'w');
    const auto notice = rows({said(Chan::General, "[GM]", long_text + " " + long_text, 10)});
    EXPECT_EQ(shape(notice), (Shape{"L " + long_text, "T " + long_text}));
    EXPECT_FALSE(notice[0].click);
    EXPECT_TRUE(notice[0].name.empty()) << "channel colour";
    // A system line after a chat message is set off by a gap; two system lines are not.
    EXPECT_EQ(shape(rows({said(Chan::General, "Tarn", "hi", 10), said(Chan::System, "", "x", 11),
                          said(Chan::System, "", "y", 12)})),
              (Shape{"T y", "T x", "G", "L hi", "H Tarn"}));
}

// A run without spaces is cut by characters so that no row runs out of the list.
TEST(Rows, AWordWiderThanTheRowIsCutByCharacters) {
    const std::string run = "Zo\xC3\xAB-" + std::string(120, '7');
    struct Case {
        const char* what;
        Entry entry;
        float width;  // the rows' wrap width, unscaled
    };
    const float wrap = (352 - 8) / chatwin::TEXT_SCALE;
    const Case cases[] = {
        {"another's chat line", said(Chan::General, "Tarn", run, 10), wrap - 8},
        {"the hero's own line", said(Chan::General, "Ayla", run, 10), wrap - 16},
        {"a system line", said(Chan::System, "", run, 10), wrap - 32.52f},
    };
    for (const Case& c : cases) {
        std::string joined;
        std::size_t texts = 0;
        const auto built = rows({c.entry});
        for (auto it = built.rbegin(); it != built.rend(); ++it) {
            if (it->kind != RowKind::Line && it->kind != RowKind::Timed) continue;
            EXPECT_LE(ui::text_width(it->text, false), c.width) << c.what << ": " << it->text;
            joined += it->text;
            ++texts;
        }
        EXPECT_GT(texts, 1u) << c.what;
        EXPECT_EQ(joined, run) << c.what << ": nothing lost, the accented letter whole";
    }
}

TEST(Rows, TrimmedToTheListWithTheHeadPutBack) {
    // Four lines of one message in room for three rows: one line goes, the head comes back.
    const std::string four = "one\ntwo\nthree\nfour";
    const auto cut = rows({said(Chan::General, "Tarn", four, 10)}, 39);
    EXPECT_EQ(shape(cut), (Shape{"L four", "L three", "P Tarn"}));
    support::LogCapture logs;
    (void)rows({said(Chan::General, "Tarn", four, 10)}, 39);
    EXPECT_TRUE(logs.has(PINNED_HEAD, "Tarn", "12:00"));
    // A gap never stays on top; older entries that do not fit are not built.
    const auto gap = rows({said(Chan::General, "Mira", "old", 10), said(Chan::General, "Tarn", "new", 10)}, 31);
    EXPECT_EQ(shape(gap), (Shape{"L new", "H Tarn"}));
    // The newest entry is built even when it alone is taller than the list: its oldest lines
    // go until its head fits above what is left.
    EXPECT_EQ(shape(rows({said(Chan::General, "Tarn", four, 10)}, 26)), (Shape{"L four", "P Tarn"}));
    // Scrolled back, the newest entries are skipped.
    EXPECT_EQ(shape(rows({said(Chan::General, "Tarn", "a", 10), said(Chan::General, "Mira", "b", 10)}, 1000, 1)),
              (Shape{"L a", "H Tarn"}));
    EXPECT_TRUE(rows({said(Chan::General, "Tarn", "a", 10)}, 1000, 5).empty());
}

TEST(Rows, FindMatchesAndMenuCorners) {
    EXPECT_EQ(chatwin::matches("Wings and WINGS", "wings"), (std::vector<std::size_t>{0, 10}));
    EXPECT_EQ(chatwin::matches("aaaa", "aa"), (std::vector<std::size_t>{0, 2})) << "not overlapping";
    EXPECT_TRUE(chatwin::matches("abc", "").empty());
    const ui::Box win{8, 50, 480, 340};
    EXPECT_EQ(chatwin::menu_corner(win, {100, 100}), (std::array<float, 2>{100, 100}));
    EXPECT_EQ(chatwin::menu_corner(win, {100, 310}), (std::array<float, 2>{100, 230})) << "above the clicked line";
    EXPECT_EQ(chatwin::menu_corner(win, {450, 100}), (std::array<float, 2>{404, 100})) << "kept inside";
}

class BodyDrawn : public toolkit_test::Toolkit {
protected:
    chatwin::ChatWin chat;
    std::vector<std::string> mutes;
    std::vector<Chan> hidden{Chan::System};

    void draw(ui::Box at = {8, 50, 480, 340}) {
        paint([&](ui::Canvas& c) {
            ui::Paint p = c.paint("chat_body");
            chatwin::body(p, {at, chat, {}, mutes, hidden, nullptr, 1});
        });
    }
    // The left edge of the text node showing exactly `text`, if drawn.
    std::optional<float> left_of(std::string_view text) {
        for (auto [v, t] : w().query<const hud::Virt, const engine::ui::Text>())
            if (t.text == text) return v.left;
        return std::nullopt;
    }
    std::size_t highlights() {
        std::size_t n = 0;
        for (const engine::ui::BackgroundColor& bg : w().query<const engine::ui::BackgroundColor>())
            n += bg.color == engine::render::Color::linear8(255, 220, 0, 90);
        return n;
    }
};

TEST_F(BodyDrawn, IndentsOfOwnOtherAndSystemLines) {
    chat.owner = "Ayla";
    const std::string long_text = std::string(40, 'w') + " " + std::string(40, 'v');
    chat.hear(said(Chan::General, "Tarn", "theirs", 10), "Ayla");
    chat.hear(said(Chan::General, "Ayla", "mine", 10), "Ayla");
    chat.hear(said(Chan::Notice, "", long_text, 10), "Ayla");
    chat.hear(said(Chan::General, "[GM]", long_text, 10), "Ayla");
    draw();
    const float x0 = 8 + 110 + 3;
    EXPECT_EQ(left_of("theirs"), x0 + 8);
    EXPECT_EQ(left_of("mine"), x0 + 16);
    EXPECT_EQ(left_of("You"), x0);
    // The notice's text and its further lines stand right of its time; a "[" speaker's further
    // lines start like a chat message's.
    std::vector<float> lefts;
    for (auto [v, t] : w().query<const hud::Virt, const engine::ui::Text>())
        if (t.text == std::string(40, 'v')) lefts.push_back(v.left);
    std::sort(lefts.begin(), lefts.end());
    EXPECT_EQ(lefts, (std::vector<float>{x0 + 8, x0 + 26.016f}));
}

TEST_F(BodyDrawn, HighlightsAndTheSearchPlaceholder) {
    chat.hear(said(Chan::General, "Tarn", "wings for wings", 10), "");
    chat.find = "WINGS";
    draw();
    EXPECT_EQ(highlights(), 2u);
    EXPECT_FALSE(left_of("Search"));
    chat.find = "   ";
    draw();
    EXPECT_EQ(highlights(), 0u) << "spaces highlight nothing";
    EXPECT_FALSE(left_of("Search")) << "but hide the placeholder";
    chat.find.clear();
    draw();
    EXPECT_TRUE(left_of("Search"));
}

TEST_F(BodyDrawn, EmptyListTexts) {
    struct Case {
        const char* what;
        std::size_t tab;  // of the default tabs; 10: a thread with Bruno
        const char* find;
        const char* want;
    };
    chat.tabs.push_back(chatwin::Tab::thread("Bruno"));
    const Case cases[] = {
        {"a thread", 10, "", "No messages yet. Write below to whisper Bruno."},
        {"a thread with a find text", 10, " zz ", "No lines with \"zz\"."},
        {"a public channel", 6, "", "Quiet for now. What the whole server posts here shows up as it comes."},
        {"another", 1, "", "Nothing here yet."},
    };
    for (const Case& c : cases) {
        chat.select(c.tab);
        chat.find = c.find;
        draw();
        EXPECT_TRUE(left_of(c.want)) << c.what;
    }
}

TEST_F(BodyDrawn, NewMarkerAndHitBackLines) {
    for (int i = 0; i < 5; ++i) chat.hear(said(Chan::General, "Tarn", "x" + std::to_string(i), 10), "");
    chat.unseen = 3;
    draw();
    EXPECT_FALSE(left_of("3 new")) << "at the newest line there is no marker";
    chat.scroll = 2;
    draw();
    EXPECT_TRUE(left_of("3 new"));
    for (const char* who : {"A", "B", "C", "D"}) chat.hit_back.emplace_back(who, 60.0f);
    chat.hit_back_secs = {10, 20, 30, 40};
    draw();
    EXPECT_TRUE(left_of("You can hit back C: 30 s"));
    EXPECT_FALSE(left_of("You can hit back D: 40 s")) << "three at most";
}

}  // namespace
