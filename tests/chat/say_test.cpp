// Public lines (stat commands, the level gate and the wait between posts, what reaches the
// server), halves of long texts and the chat line's history.
#include "chat/say.hpp"

#include <gtest/gtest.h>

#include "engine/base/env.hpp"
#include "net/net.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The short forms are matched in any letter case, and extra spaces shrink to one. The stat must be
// a whole word, so "/strength" is left alone, as is a bare "/add". A stat without a number is
// still rewritten, with no space left at the end.
TEST(Stats, CommandRewrites) {
    struct Case {
        std::string_view typed, sent;
    };
    const Case cases[] = {
        {"/str 10", "/add str 10"},       {"/STR   5", "/add str 5"},  {"/addvit 3", "/add vit 3"},
        {"/ADDCMD 2", "/add cmd 2"},      {"/Add CMD 2", "/add cmd 2"}, {"/add str 5", "/add str 5"},
        {"/strength 10", "/strength 10"}, {"/add", "/add"},            {"hello", "hello"},
        {"", ""},                         {"/ene", "/add ene"},
    };
    for (const Case& c : cases) EXPECT_EQ(chat::stat_command(c.typed), c.sent) << c.typed;
}

// Only posts meet the two gates: the first row's ordinary line passes at level 1 with no time gone
// since the last post. The tag is written out in full even when the post is refused, so the line
// is compared in every row. A post 4.2 s after the last has 5.8 s to go, told as 6; at exactly 10
// s it passes. An empty last time means no post yet.
TEST(Public, LevelGateAndWaitByChannel) {
    struct Case {
        const char* what;
        std::string_view line;
        std::uint16_t level;
        std::optional<float> last;
        float now;
        bool no_wait;
        std::string_view sent;
        std::optional<std::string_view> refusal;
    };
    const Case cases[] = {
        {"ordinary line of a low hero", "hello", 1, 100.0f, 100.0f, false, "hello", {}},
        {"party line", "~go", 1, {}, 0, false, "~go", {}},
        {"global post under level 10", "/post hi", 9, {}, 0, false, "/post hi", "Global chat opens at level 10."},
        {"selling post under level 10", "/post #sell bow", 9, {}, 0, false, "/post [#selling] bow",
         "Global chat opens at level 10."},
        {"first post", "/post hi", 10, {}, 5000.0f, false, "/post hi", {}},
        {"a post 4.2 s after the last", "/post #lfp tank", 50, 100.0f, 104.2f, false,
         "/post [#looking-for-party] tank", "You can post again in 6 s."},
        {"ten seconds later", "/post hi", 50, 100.0f, 110.0f, false, "/post hi", {}},
        {"no wait switch", "/post hi", 50, 100.0f, 100.0f, true, "/post hi", {}},
        {"stat command of a low hero", "/str 10", 1, {}, 0, false, "/add str 10", {}},
    };
    for (const Case& c : cases) {
        const chat::Verdict v = chat::judge(c.line, c.level, c.last, c.now, c.no_wait);
        EXPECT_EQ(v.line, c.sent) << c.what;
        EXPECT_EQ(v.refusal ? std::optional<std::string_view>(*v.refusal) : std::nullopt, c.refusal) << c.what;
    }
}

// The hero's level of 20 is past the level gate of 10, so only the wait can refuse a post here.
struct Line : ::testing::Test {
    net::Net::Loose line = net::Net::loose();
    chatwin::PostGate gate;
    chat::ChatLog log;
    hud::Stats hero;

    void SetUp() override {
        line.in_world->store(true);
        hero.name = "Ayla";
        hero.level = 20;
    }
    // Reading empties the queue, so each call gives only the packets sent since the call before.
    std::vector<Bytes> sent() { return line.packets.drain(); }
};

TEST_F(Line, APostGoesOutAndClosesTheGate) {
    // The variable is unset for the length of the test, so that a value from outside cannot decide
    // whether the second post has to wait.
    env::Scoped wait("VORN_POST_NOWAIT", std::nullopt);
    chat::say_public(*line.net, hero, "/post #buy jewels", gate, log, 50.0f);
    const auto packets = sent();
    // This check has to end the test when it fails, because the next lines read packets[0].
    ASSERT_EQ(packets.size(), 1u);
    const std::string text(packets[0].begin() + 13, packets[0].end() - 1);
    EXPECT_EQ(text, "/post [#buying] jewels");
    EXPECT_EQ(gate.last_post, 50.0f);

    chat::say_public(*line.net, hero, "/post again", gate, log, 54.2f);
    EXPECT_TRUE(sent().empty());
    ASSERT_EQ(log.strip.size(), 1u);
    EXPECT_EQ(log.strip[0].text, "You can post again in 6 s.");
    EXPECT_EQ(log.strip[0].colour, chat::NOTICE_BLUE);
    EXPECT_EQ(gate.last_post, 50.0f) << "a refused post leaves the gate";
    // The ordinary line goes out at the very moment the post was refused, so the wait holds back
    // posts alone.
    chat::say_public(*line.net, hero, "ordinary", gate, log, 54.2f);
    EXPECT_EQ(sent().size(), 1u);
}

// A text of 19 characters stays whole. A longer one is cut at a space, which is dropped, or with
// no space at half its length rounded down: 25 gives 12 and 13. A space at the very end still
// counts, and the empty second half is kept.
TEST(Halves, CutNearTheMiddle) {
    using V = std::vector<std::string>;
    EXPECT_EQ(chat::halves(std::string(19, 'x')), V{std::string(19, 'x')});
    EXPECT_EQ(chat::halves(std::string(10, 'a') + " " + std::string(10, 'b')), (V{std::string(10, 'a'), std::string(10, 'b')}));
    EXPECT_EQ(chat::halves(std::string(25, 'z')), (V{std::string(12, 'z'), std::string(13, 'z')}));
    EXPECT_EQ(chat::halves("ab " + std::string(20, 'c')), (V{"ab", std::string(20, 'c')})) << "the only space before the middle";
    EXPECT_EQ(chat::halves(std::string(30, 'c') + " "), (V{std::string(30, 'c'), ""}));
    std::string wide;
    for (int i = 0; i < 20; ++i) wide += "\u00E9";
    // The size is in bytes: the cut after 10 of the 20 characters falls at byte 20 and splits no
    // letter.
    EXPECT_EQ(chat::halves(wide)[0].size(), 20u) << "ten two-byte characters";
}

// The newest text is last. Saying "a" again moves it to the end and adds no second copy. The
// twelve numbers then push out both "b" and "a", leaving "0" as the oldest.
TEST(Remember, NoRepeatsAtMostTwelve) {
    std::vector<std::string> list;
    for (auto t : {"a", "b", "a"}) chat::remember(list, t);
    EXPECT_EQ(list, (std::vector<std::string>{"b", "a"}));
    for (int i = 0; i < 12; ++i) chat::remember(list, std::to_string(i));
    EXPECT_EQ(list.size(), 12u);
    EXPECT_EQ(list.front(), "0");
    EXPECT_EQ(list.back(), "11");
}

}  // namespace
