// The pure rules of the NPC talk: dialogue table reading, word wrap, the question box's
// layout, Lahap's jewel table and what a bag offers, and the close codes.
#include <gtest/gtest.h>

#include "vocab/inventory/inventory.hpp"
#include "npc/npc.hpp"
#include "npc/tables.hpp"
#include "support/digest/digest.hpp"
#include "support/tables/tables.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

using Answers = std::vector<std::pair<std::int32_t, std::int32_t>>;

Bytes record(std::uint32_t key, std::int32_t intro, const Answers& answers) {
    return test_tables::dialogue_record(key, intro, answers);
}

// Without a given length the shared helper gets an empty optional. Passing one lets a test store a
// length that disagrees with the text, such as the -5 used further down.
Bytes word(std::int32_t id, std::string_view text, std::optional<std::int16_t> length = std::nullopt) {
    return test_tables::quest_word(id, text, length);
}

// Joins the pieces in the given order with nothing between them, so a test can lay several records
// or words end to end as one table.
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

TEST(DialogueTables, RecordsWordsAndLookUp) {
    npc::tables::Data data;
    // The first record gives four answer pairs: {0, 0} is dropped and word 99 is never defined, so
    // three answers come back. The second record, with no answers at all, shows that reading goes
    // on past the first.
    Bytes table = cat({record(0x01010000, 5, {{6, 902}, {0, 0}, {7, 901}, {99, 902}}), record(7, 1, {})});
    table.resize(table.size() + 12, 0xAB);  // a trailing piece shorter than a record is ignored
    npc::tables::read_dialogues(data, table);
    EXPECT_EQ(data.dialogues.size(), 2u);
    // Word 7 is built with an explicit size of 5, because a plain literal would stop at the first
    // NUL and the trimming would go untested.
    npc::tables::read_words(data, cat({word(5, "Hello;;there"), word(6, "Yes"), word(7, std::string("abc\0\0", 5))}));
    const npc::Dialogue d = npc::tables::look_up(data, 0x01010000);
    EXPECT_EQ(d.intro, "Hello;;there");
    ASSERT_EQ(d.answers.size(), 3u) << "the empty pair is skipped";
    EXPECT_EQ(d.answers[0], (std::pair<std::string, std::int32_t>{"Yes", 902}));
    EXPECT_EQ(d.answers[1], (std::pair<std::string, std::int32_t>{"abc", 901})) << "trailing NULs removed";
    EXPECT_EQ(d.answers[2], (std::pair<std::string, std::int32_t>{"", 902})) << "a missing word is empty";
    const npc::Dialogue none = npc::tables::look_up(data, 12345);
    EXPECT_TRUE(none.intro.empty());
    EXPECT_TRUE(none.answers.empty());
}

TEST(DialogueTables, LaterRecordReplacesEarlierAndOddWords) {
    npc::tables::Data data;
    // Both records have key 3. The first names word 1, whose text is empty, and the second word 2,
    // so an intro of "two" proves that the later record won.
    npc::tables::read_dialogues(data, cat({record(3, 1, {}), record(3, 2, {})}));
    // A negative length has no text; a truncated last entry ends the reading.
    Bytes words = cat({word(1, "", std::int16_t(-5)), word(2, "two"), word(3, "\xFF" "ok"), word(5, "\xE2\x82" "ok")});
    const Bytes cut = word(4, "truncated");
    // Leaves out the last three bytes of entry 4, so the data ends inside it. The entry must
    // vanish as a whole instead of showing up with part of its text.
    words.insert(words.end(), cut.begin(), cut.end() - 3);
    npc::tables::read_words(data, words);
    EXPECT_EQ(npc::tables::look_up(data, 3).intro, "two");
    EXPECT_EQ(data.words.at(1), "");
    EXPECT_EQ(data.words.at(3), "\xEF\xBF\xBD" "ok") << "invalid UTF-8 becomes the replacement character";
    EXPECT_EQ(data.words.at(5), "\xEF\xBF\xBD" "ok") << "one for a cut-short character, not one a byte";
    EXPECT_FALSE(data.words.contains(4));
}

// The limit counts bytes, and a run of white space counts as one space. "a bb" is exactly 4 bytes
// and fits a limit of 4, while "one two three" would need 13 and breaks at 9. A single word longer
// than the limit is not cut: the 40 digits keep a line of their own at 32. Empty or blank text
// gives one empty line, not an empty list.
TEST(Wrap, ByBytes) {
    const struct {
        std::string_view text;
        std::size_t max;
        std::vector<std::string> lines;
    } rows[] = {
        {"a bb ccc", 4, {"a bb", "ccc"}},
        {"", 32, {""}},
        {"   ", 32, {""}},
        {std::string_view("0123456789012345678901234567890123456789 x"), 32,
         {"0123456789012345678901234567890123456789", "x"}},
        {"  one\t two\n\nthree ", 9, {"one two", "three"}},
        {"one\u3000two\u2003three", 32, {"one two three"}},  // ideographic and em spaces break too
    };
    for (const auto& r : rows) EXPECT_EQ(npc::wrap(r.text, r.max), r.lines) << r.text;
}

TEST(ChoiceBox, LayoutOfTheWorkedExampleAndGaps) {
    using T = npc::Row::Type;
    const std::vector<npc::Row> rows = {{T::Text, "a"}, {T::Text, "b"}, {T::Button, "x"}, {T::Button, "y"}};
    const npc::BoxLayout l = npc::layout(rows);
    // A text row moves the next row down by 15 and a button followed by a button by 33: 0, 15, 30,
    // 63. The last button adds 31, which makes the content 94.
    EXPECT_EQ(l.offsets, (std::vector<float>{0, 15, 30, 63}));
    EXPECT_EQ(l.content, 94);
    EXPECT_EQ(l.middles, 5);
    EXPECT_EQ(l.height, 192);
    EXPECT_EQ(l.first, 102);
    // Here a text follows a button, so it starts at 33 + 7 = 40, and the button after it at 40 +
    // 15 = 55.
    const std::vector<npc::Row> gap = {{T::Button, "x"}, {T::Text, "t"}, {T::Button, "y"}};
    EXPECT_EQ(npc::layout(gap).offsets, (std::vector<float>{0, 40, 55})) << "7 more after a button";
    const npc::BoxLayout empty = npc::layout({});
    EXPECT_EQ(empty.content, 0);
    EXPECT_EQ(empty.height, 117);
}

TEST(ChoiceBox, ButtonWidths) {
    // 30 digits come to 195, just under the 196 at which 40 digits are held. A short label and an
    // empty list both give 128, so the width stays between 128 and 196.
    EXPECT_EQ(npc::button_width(std::vector<std::string>{std::string(30, '7')}), 195);
    EXPECT_EQ(npc::button_width(std::vector<std::string>{std::string(40, '7')}), 196);
    EXPECT_EQ(npc::button_width(std::vector<std::string>{"OK"}), 128);
    EXPECT_EQ(npc::button_width({}), 128);
}

TEST(ChoiceBox, AskNumbersButtonsAfterLines) {
    npc::Choice c;
    c.ask("k", 3, "Title", {"one"}, {"a", "b", "c"});
    ASSERT_TRUE(c.box);
    // Counts button rows only; the text line in front does not shift the numbering of the answers.
    EXPECT_EQ(c.box->buttons(), 3u);
    EXPECT_EQ(c.box->rows.front().type, npc::Row::Type::Text);
    EXPECT_EQ(c.box->code, 3u);
}

TEST(Lahap, JewelTableRows) {
    support::TableDigest d;
    // The row number goes into the digest with the values, so reordering the table fails as surely
    // as changing a value. The order matters because a jewel's kind is its position here, and that
    // position is what the packets carry.
    for (std::size_t k = 0; k < npc::JEWELS.size(); ++k) d.row(k, npc::JEWELS[k].group, npc::JEWELS[k].index, npc::JEWELS[k].bundle);
    EXPECT_EQ(d.rows(), 10u);
    EXPECT_TRUE(d.check("722747ded02959ab"));
}

TEST(Lahap, WhatTheBagOffers) {
    inventory::Inventory inv;
    // Slots below 12 hold what is worn, the bag starts at 12. The items below sit on both sides of
    // that border: slot 12 counts, slots 5 and 6 do not.
    const auto put = [&](std::uint8_t slot, std::uint8_t group, std::uint16_t number, std::uint8_t level = 0) {
        items::Item i;
        i.group = group, i.number = number, i.level = level;
        inv.items[slot] = i;
    };
    put(20, 14, 41);   // kind 5
    put(30, 14, 13);   // kind 0
    put(31, 14, 13);
    put(5, 14, 14);    // equipped: never counts
    put(40, 12, 137, 2);
    put(12, 12, 30);
    put(6, 12, 31);    // equipped bundle
    put(50, 12, 29);   // not a bundle
    // Kinds come in table order and once each: kind 0 is listed first although kind 5 lies in an
    // earlier slot, and its two jewels give one entry.
    EXPECT_EQ(npc::jewel_kinds(inv), (std::vector<std::size_t>{0, 5}));
    EXPECT_EQ(npc::jewels_in_bag(inv, 0), 2u);
    EXPECT_EQ(npc::jewels_in_bag(inv, 1), 0u);
    // A kind beyond the ten rows of the table counts as zero jewels.
    EXPECT_EQ(npc::jewels_in_bag(inv, 99), 0u);
    EXPECT_EQ(npc::bundle_slots(inv), (std::vector<std::uint8_t>{12, 40}));
    // Each size is offered once the count reaches it, so 25 gives 10 and 20. Nothing above 30 is
    // offered, even for 99.
    const struct {
        std::size_t count;
        std::vector<std::uint32_t> sizes;
    } sizes[] = {{9, {}}, {10, {10}}, {25, {10, 20}}, {30, {10, 20, 30}}, {99, {10, 20, 30}}};
    for (const auto& s : sizes) EXPECT_EQ(npc::sizes_for(s.count), s.sizes) << s.count;
    // The bundle numbers form two runs: 30 and 31 are kinds 0 and 1, and 136 to 143 are kinds 2 to
    // 9 (the number less 134). The neighbours 29 and 144 must give nothing.
    const struct {
        std::uint16_t index;
        std::optional<std::uint8_t> kind;
    } kinds[] = {{30, 0}, {31, 1}, {136, 2}, {143, 9}, {29, std::nullopt}, {144, std::nullopt}, {15, std::nullopt}};
    for (const auto& k : kinds) EXPECT_EQ(npc::bundle_kind(k.index), k.kind) << k.index;
    EXPECT_EQ(npc::combine_price(1), 1'000'000u);
    // Both packets are 7 bytes long and differ in the fourth byte, 0 to combine and 1 to disband.
    // Kind and size position follow; the last byte is the bag slot when disbanding and 0 when
    // combining.
    EXPECT_EQ(npc::combine_packet(3, 2), (Bytes{0xC1, 0x07, 0xBC, 0x00, 3, 2, 0}));
    EXPECT_EQ(npc::disband_packet(3, 2, 40), (Bytes{0xC1, 0x07, 0xBC, 0x01, 3, 2, 40}));
}

TEST(Talk, CloseCodesAndWindowKinds) {
    // Window 3 depends on the NPC as well: 226 closes with 0x31, another NPC with 0x87. Window 17
    // with the same 226 and the value 255 both give 0x31.
    const struct {
        std::uint8_t window;
        std::optional<std::uint16_t> npc;
        std::uint8_t code;
    } codes[] = {{2, std::nullopt, 0x82}, {18, 5, 0x87}, {3, 226, 0x31}, {3, 1, 0x87},
                 {17, 226, 0x31}, {255, std::nullopt, 0x31}, {0, 1, 0x31}, {20, 1, 0x31}};
    // The cast makes a failure print the number; a uint8_t would be printed as a character.
    for (const auto& c : codes) EXPECT_EQ(npc::close_code(c.window, c.npc), c.code) << int(c.window);
    using A = npc::Answer;
    for (std::uint8_t k : {0, 1, 2, 3, 4, 6, 7, 12, 13, 17, 18, 19}) EXPECT_EQ(npc::answer_of(k), A::Elsewhere) << int(k);
    for (std::uint8_t k : {5, 8, 10, 11, 14, 15, 16, 20, 255}) EXPECT_EQ(npc::answer_of(k), A::Unknown) << int(k);
    EXPECT_EQ(npc::answer_of(9), A::Lahap);
}

// The limit is on NPC 238 alone and level 10 already passes. Without an NPC nobody is refused,
// even at level 1.
TEST(Talk, DevazOdodovTurnsAwayLowLevels) {
    EXPECT_TRUE(npc::refuses(238, 9, nullptr));
    EXPECT_FALSE(npc::refuses(238, 10, nullptr));
    EXPECT_FALSE(npc::refuses(std::nullopt, 1, nullptr));
    EXPECT_FALSE(npc::refuses(237, 1, nullptr));
}
