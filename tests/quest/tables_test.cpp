// The quest table and dialogue pages from scrambled bytes: every whole record (the table is no
// longer cut at 7 quests), the fixed maxima, text fields and the page bounds.
#include <gtest/gtest.h>

#include "quest/systems.hpp"
#include "quest/tables.hpp"
#include "support/digest/digest.hpp"
#include "support/formats/quest.hpp"

namespace {

namespace tf = test_formats;
using Bytes = std::vector<std::uint8_t>;

// Builds a record with one default act; tests that need more change the result before writing it.
tf::QuestRecord named(std::string name) {
    tf::QuestRecord q;
    q.name = std::move(name);
    q.npc = 229;
    q.acts = {tf::QuestAct{}};
    return q;
}

TEST(QuestTable, EveryWholeRecordIsReadNotOnlyTheFirstSeven) {
    std::vector<tf::QuestRecord> records;
    for (int i = 0; i < 9; ++i) records.push_back(named("Quest " + std::to_string(i)));
    Bytes file = tf::quest_file(records);
    // 743 bytes are too few for a whole record, so the tail must be dropped without harming the
    // nine before it. The same length alone gives an empty table.
    file.resize(file.size() + 743, 0x55);  // a cut tenth record
    const auto quests = quest::read_quests(file);
    ASSERT_EQ(quests.size(), 9u);
    EXPECT_EQ(quests[8].name, "Quest 8");
    EXPECT_TRUE(quest::read_quests(Bytes(743, 0)).empty());
}

// The values are chosen so that a field read at the wrong width or sign shows up: the NPC is -2,
// one page is -1 and another, 300, does not fit in a byte.
TEST(QuestTable, ARecordsFieldsComeBackAsWritten) {
    tf::QuestAct items{.kind = 1, .id = 17, .group = 14, .level = 3, .count = 4, .tag = 9,
                       .classes = {0, 1, 0, 0, 0, 0, 1}, .pages = {10, 11, -1, 300}};
    // The id 0x0123 has two different bytes, so reading them in the wrong order would give 0x2301.
    // The classes are left out and come back as all ones.
    tf::QuestAct kills{.kind = 2, .id = 0x0123, .count = 10, .tag = 2, .pages = {1, 2, 3, 4}};
    // The quest's zen is the largest among its requests, here 20000 from the third and not 5000
    // from the first. The second leaves out the quest to be done before, which comes back as
    // 0xFFFF.
    tf::QuestRecord r{.name = "Wolves", .npc = -2, .acts = {items, kills},
                      .requests = {{.tag = 9, .after = 3, .min_level = 20, .max_level = 150, .zen = 5000, .page = 70},
                                   {.zen = 0},
                                   {.tag = 2, .zen = 20000, .page = 71}}};
    const std::vector<tf::QuestRecord> one{r};
    const auto q = quest::read_quests(tf::quest_file(one)).at(0);
    EXPECT_EQ(q.name, "Wolves");
    EXPECT_EQ(q.npc, -2);
    EXPECT_EQ(q.zen, 20000u) << "the largest request";
    ASSERT_EQ(q.acts.size(), 2u);
    EXPECT_EQ(q.acts[0], (quest::Act{1, 17, 14, 3, 4, 9, {0, 1, 0, 0, 0, 0, 1}, {10, 11, -1, 300}}));
    EXPECT_EQ(q.acts[1], (quest::Act{2, 0x0123, 0, 0, 10, 2, {1, 1, 1, 1, 1, 1, 1}, {1, 2, 3, 4}}));
    ASSERT_EQ(q.requests.size(), 3u);
    EXPECT_EQ(q.requests[0], (quest::Request{9, 3, 20, 150, 5000, 70}));
    EXPECT_EQ(q.requests[1].after, 0xFFFF);
}

// The stored counts are set apart from the lists. An act count of 20 is cut to 16, since a larger
// one would read beyond the act slots. The request with 900 zen is in the record but not counted,
// so it must not reach the quest's zen either.
TEST(QuestTable, CountsAreCutToTheMaximaAndNoRequestMeansNoZen) {
    tf::QuestRecord r = named("Many");
    r.acts.assign(16, tf::QuestAct{});
    r.act_count = 20;
    r.request_count = 0;
    r.requests = {{.zen = 900}};
    const std::vector<tf::QuestRecord> one{r};
    const auto q = quest::read_quests(tf::quest_file(one)).at(0);
    EXPECT_EQ(q.acts.size(), 16u);
    EXPECT_TRUE(q.requests.empty());
    EXPECT_EQ(q.zen, 0u);
}

TEST(QuestTable, NamesTakeAllThirtyTwoBytesWithoutANulAndReplaceInvalidBytes) {
    // The first name fills its field and leaves no room for a terminator, so reading must stop at
    // 32 bytes. The second literal is split because \xFF followed directly by b would be read as
    // one longer hex escape.
    const std::vector<tf::QuestRecord> two{named(std::string(32, 'x') + "yy"), named("a\xFF" "b")};
    const auto q = quest::read_quests(tf::quest_file(two));
    EXPECT_EQ(q[0].name, std::string(32, 'x'));
    // The invalid byte becomes U+FFFD, which takes three bytes in UTF-8, so a name can come out
    // longer than its field.
    EXPECT_EQ(q[1].name, "a\xEF\xBF\xBD" "b");
}

TEST(QuestTable, UnscramblingUndoesScramblingFromAnyStartAndARecordDoesNotDependOnItsPlace) {
    Bytes any(50);
    for (std::size_t i = 0; i < any.size(); ++i) any[i] = std::uint8_t(i * 37);
    // Applying the same step twice gives the input back, but only with the same start; the next
    // check shows that another start gives other bytes.
    for (std::size_t start : {0u, 1u, 2u, 5u}) EXPECT_EQ(quest::unscramble(quest::unscramble(any, start), start), any) << start;
    EXPECT_NE(quest::unscramble(any, 0), quest::unscramble(any, 1));
    const std::vector<tf::QuestRecord> a{named("Same")}, b{named("Other"), named("Same")};
    // The same record stands first in one file and second in the other, and both must read alike.
    EXPECT_EQ(quest::read_quests(tf::quest_file(a))[0], quest::read_quests(tf::quest_file(b))[1]);
}

TEST(DialoguePages, PagesAreBoundedAndReplyCountsClamped) {
    // The optional third value is the reply count stored in the page, whatever replies are really
    // there: -4 must give none although one is stored, and 25 is cut to 10.
    const std::vector<tf::DialoguePage> pages{
        {"zero", {}},
        {"one", {{"Yes", 5, 1}, {"No", 0, 2}}},
        {"minus", {{"hidden", 1, 1}}, -4},
        {"many", {{"a", 1, 1}}, 25},
    };
    Bytes file = tf::dialogue_file(pages);
    const auto one = quest::read_page(file, 1);
    EXPECT_EQ(one, (quest::Page{"one", {{"Yes", 5, 1}, {"No", 0, 2}}}));
    EXPECT_TRUE(quest::read_page(file, 2).replies.empty());
    EXPECT_EQ(quest::read_page(file, 3).replies.size(), 10u);
    EXPECT_EQ(quest::read_page(file, -1), quest::Page{});
    // A page takes 1024 bytes, so page 3 now has only half its bytes and reads as an empty page,
    // while page 2 still ends inside the file.
    file.resize(3 * 1024 + 512);  // 3.5 pages
    EXPECT_EQ(quest::read_page(file, 3), quest::Page{});
    EXPECT_EQ(quest::read_page(file, 2).text, "minus");
}

// Text and reply fill their fields to the last byte, so the lengths must come from the field sizes
// and not from a terminator.
TEST(DialoguePages, ATextOfThreeHundredBytesIsKeptWhole) {
    const std::vector<tf::DialoguePage> pages{{std::string(300, 'p'), {{std::string(64, 'r'), 1, 1}}}};
    const auto p = quest::read_page(tf::dialogue_file(pages), 0);
    EXPECT_EQ(p.text.size(), 300u);
    EXPECT_EQ(p.replies.at(0).text.size(), 64u);
}

TEST(QuestFrames, TheFrameCodesAndTheirLengthsAreAsListed) {
    support::TableDigest d;
    // Each row joins a frame's code with its shortest length, so a change to either calls for a
    // new expected digest below.
    for (const quest::FrameCode& c : quest::FRAME_CODES) d.row(c.code, c.min_len);
    EXPECT_EQ(d.rows(), 6u);
    EXPECT_TRUE(d.check("15a47b3c3815c3e3"));
}

}  // namespace
