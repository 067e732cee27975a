// caret::Caret on its own: moving, deleting and inserting by character, word and line over
// UTF-8 text, length limits, selection, scrolling a one-line field and placing by a click.
#include <gtest/gtest.h>

#include "caret/caret.hpp"

namespace caret {
namespace {

using engine::input::Key;
using engine::input::NamedKey;

// Every character 10 wide.
float even(std::size_t from, std::size_t to) { return 10.0f * float(to - from); }

struct Edit {
    std::string text;
    Caret c;
    explicit Edit(std::string t, std::optional<std::size_t> at = std::nullopt) : text(std::move(t)) {
        c.sync(text);
        if (at) c.at = *at;
    }
    bool key(NamedKey k, bool word = false, bool line = false, bool select = false) {
        return c.key(text, Key::of(k), word, line, select);
    }
};

TEST(Caret, TypingStopsAtTheLimitAndDropsTheRest) {
    Edit e("123456789");
    e.c.insert(e.text, "abc", 10);
    EXPECT_EQ(e.text, "123456789a");
    EXPECT_EQ(e.c.at, 10u);
    // The test form gives the same answer.
    Edit f("123456789");
    f.c.insert(f.text, "abc", [](std::string_view t) { return count(t) <= 10; });
    EXPECT_EQ(f.text, "123456789a");
}

TEST(Caret, PasteLongerThanTheLimitIsCutAtACharacterBoundary) {
    Edit e("ab", 1);
    e.c.insert(e.text, "ééééé", 5);  // two bytes each: the cut counts characters, never bytes
    EXPECT_EQ(e.text, "aéééb");
    EXPECT_EQ(e.c.at, 4u);
}

TEST(Caret, ControlCharactersAreNeverInserted) {
    Edit e("");
    e.c.insert(e.text, "a\tb\x7f" "c\xc2\x85" "d\r\n", 100);
    EXPECT_EQ(e.text, "abcd");
}

TEST(Caret, BackspaceRemovesAWholeMultiByteCharacter) {
    Edit e("héé");
    EXPECT_TRUE(e.key(NamedKey::Backspace));
    EXPECT_EQ(e.text, "hé");
    EXPECT_EQ(e.c.at, 2u);
    Edit f("a😀b", 2);  // four bytes
    f.key(NamedKey::Backspace);
    EXPECT_EQ(f.text, "ab");
    EXPECT_EQ(f.c.at, 1u);
}

TEST(Caret, WordAndLineUnits) {
    struct Case {
        const char* text;
        std::size_t at;
        NamedKey key;
        bool word, line;
        const char* after;
        std::size_t at_after;
    };
    const Case cases[] = {
        {"two words  ", 11, NamedKey::Backspace, true, false, "two ", 4},  // the word and both spaces
        {"abc def", 1, NamedKey::ArrowRight, true, false, "abc def", 4},   // before the next word
        {"abc def", 6, NamedKey::ArrowLeft, true, false, "abc def", 4},    // start of this word
        {"abc def", 4, NamedKey::ArrowLeft, true, false, "abc def", 0},
        {"abc def", 3, NamedKey::Backspace, false, true, " def", 0},       // line: all before
        {"abc def", 3, NamedKey::Delete, false, true, "abc", 3},           // line: all after
        {"abc def", 3, NamedKey::Delete, true, false, "abcdef", 3},        // word forward: the space only
        {"abc", 3, NamedKey::Home, true, true, "abc", 0},                  // Home ignores modifiers
        {"abc", 0, NamedKey::End, true, true, "abc", 3},
        {"abc", 0, NamedKey::ArrowLeft, false, false, "abc", 0},           // nothing before the start
    };
    for (const Case& k : cases) {
        Edit e(k.text, k.at);
        EXPECT_TRUE(e.key(k.key, k.word, k.line)) << k.text;
        EXPECT_EQ(e.text, k.after) << k.text << " at " << k.at;
        EXPECT_EQ(e.c.at, k.at_after) << k.text << " at " << k.at;
    }
}

TEST(Caret, OtherKeysAreNotEditingKeys) {
    Edit e("abc", 1);
    EXPECT_FALSE(e.c.key(e.text, Key::character("x"), false, false));
    EXPECT_FALSE(e.key(NamedKey::Tab));
    EXPECT_EQ(e.text, "abc");
    EXPECT_EQ(e.c.at, 1u);
}

TEST(Caret, TextSetFromOutsidePutsTheCaretAtItsEnd) {
    Edit e("abc", 1);
    e.text = "hello";
    e.c.sync(e.text);
    EXPECT_EQ(e.c.at, 5u);
    e.text = "hi";  // the same length rule on a shorter text
    EXPECT_EQ(e.c.target(e.text, Dir::Backward, Unit::Character), 1u);
}

TEST(Caret, ShiftSelectsAndTypingReplacesTheSelection) {
    Edit e("hello wörld");
    e.key(NamedKey::ArrowLeft, true, false, true);  // select "wörld"
    ASSERT_EQ(e.c.selection(), (std::pair<std::size_t, std::size_t>{6, 11}));
    EXPECT_EQ(e.c.selected(e.text), "wörld");
    e.c.insert(e.text, "there", 100);
    EXPECT_EQ(e.text, "hello there");
    EXPECT_FALSE(e.c.selection());

    e.c.select_all(e.text);
    e.key(NamedKey::Backspace);
    EXPECT_EQ(e.text, "");

    Edit f("abcd", 1);
    f.key(NamedKey::ArrowRight, false, false, true);
    f.key(NamedKey::ArrowRight, false, false, true);
    f.key(NamedKey::ArrowLeft);  // an arrow without Shift collapses to the selection's side
    EXPECT_EQ(f.c.at, 1u);
    EXPECT_FALSE(f.c.selection());
}

TEST(Caret, OneLineFieldScrollsToKeepTheCaretAndBackWhenTheRestFits) {
    Edit e("abcdefghij", 0);  // 100 wide in a 50-wide field
    auto [first, x] = e.c.view(e.text, 50, even);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(x, 0);
    e.c.at = 8;
    std::tie(first, x) = e.c.view(e.text, 50, even);
    EXPECT_EQ(first, 3u);  // "defgh" shows, the caret at the field's right edge
    EXPECT_EQ(x, 50);
    e.key(NamedKey::Backspace);
    e.key(NamedKey::Backspace);
    e.key(NamedKey::Backspace);  // "abcdeij": the rest from 2 on fits again
    ASSERT_EQ(e.text, "abcdeij");
    std::tie(first, x) = e.c.view(e.text, 50, even);
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(x, 30);
}

TEST(Caret, ClickPutsTheCaretAtTheNearestBoundaryEarlierOnATie) {
    Edit e("abcdef", 0);
    e.c.click(e.text, e.text, 24, even);
    EXPECT_EQ(e.c.at, 2u);
    e.c.click(e.text, e.text, 25, even);  // halfway: the earlier boundary
    EXPECT_EQ(e.c.at, 2u);
    e.c.click(e.text, e.text, 500, even);
    EXPECT_EQ(e.c.at, 6u);
    // A masked field is measured by its stars, the caret index counts the real text.
    Edit m("pässwd", 0);
    auto star = [](std::size_t from, std::size_t to) { return 5.56f * float(to - from); };
    m.c.click(m.text, "******", 12, star);
    EXPECT_EQ(m.c.at, 2u);
}

}  // namespace
}  // namespace caret
