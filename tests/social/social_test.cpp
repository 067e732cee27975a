// Player-to-player requests: the variants in tag order and their text form; the ping tags
// that party lines carry.
#include "social/social.hpp"

#include <gtest/gtest.h>

#include "vocab/pings/pings.hpp"

namespace {

using social::Social;

// Pins each alternative's position in the variant, since index() is the tag: inserting or
// reordering an alternative shifts every later one and fails here. The text form is the
// alternative's name, with its fields in parentheses when it has any. Numbers stay bare and
// strings are quoted with inner quotes escaped, so Bo "B" comes out as "Bo \"B\"".
TEST(Social, TagsAndTextForms) {
    struct Case {
        Social request;
        std::size_t tag;
        std::string_view text;
    };
    const Case cases[] = {
        {Social::Whisper{"Tarn"}, 0, "Whisper(\"Tarn\")"},
        {Social::Trade{7}, 1, "Trade(7)"},
        {Social::Party{8}, 2, "Party(8)"},
        {Social::Join{"Mira"}, 3, "Join(\"Mira\")"},
        {Social::Guild{1}, 4, "Guild(1)"},
        {Social::Alliance{2}, 5, "Alliance(2)"},
        {Social::Rival{3}, 6, "Rival(3)"},
        {Social::RivalOff{4}, 7, "RivalOff(4)"},
        {Social::Soccer{"Oda"}, 8, "Soccer(\"Oda\")"},
        {Social::Friend{"Ana"}, 9, "Friend(\"Ana\")"},
        {Social::Follow{5}, 10, "Follow(5)"},
        {Social::Buy{12, "Tarn"}, 11, "Buy(12, \"Tarn\")"},
        {Social::OpenStore{}, 12, "OpenStore"},
        {Social::StoreTitles{true}, 13, "StoreTitles(true)"},
        {Social::DuelStart{9, "Bo \"B\""}, 14, "DuelStart(9, \"Bo \\\"B\\\"\")"},
        {Social::DuelStop{}, 15, "DuelStop"},
        {Social::Chat{}, 16, "Chat"},
        {Social::Thread{"Lyra"}, 17, "Thread(\"Lyra\")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.index(), c.tag);
        EXPECT_EQ(social::text(c.request), c.text);
    }
}

TEST(Pings, TagsReadBackAndNothingElseDoes) {
    using pings::Tag;
    EXPECT_EQ(pings::decode("[ping:3:120:77]"), Tag(pings::Ping{3, 120, 77}));
    // Numbers are read by value, not by spelling: a plus sign and leading zeros pass, so +120 and
    // 077 give 120 and 77.
    EXPECT_EQ(pings::decode("[ping:3:+120:077]"), Tag(pings::Ping{3, 120, 77}));
    EXPECT_EQ(pings::decode("[pin:65535:0:255]"), Tag(pings::Pin{65535, 0, 255}));
    EXPECT_EQ(pings::decode("[pin:off]"), Tag(pings::Off{}));
    // The whole string has to match. 256 overflows the last field, which still takes 255 above; a
    // minus sign, capitals, a missing or fourth field, a bare plus, and a space or text around the
    // closing bracket each yield no tag.
    for (auto bad : {"[PING:3:1:2]", "[ping:3:1:256]", "[ping:3:-1:2]", "[pin:off ]", "[ping:3:1:2:4]", "[pin:off]x",
                     "[pin:of]", "pin:off", "[ping:3:1]", "[ping::1:2]", "[ping:3:+:2]", "[]", "["})
        EXPECT_FALSE(pings::decode(bad)) << bad;
    // Whatever encode writes, decode must read back as an equal tag, the variant without fields
    // included.
    for (const Tag& t : {Tag(pings::Ping{1, 2, 3}), Tag(pings::Pin{9, 255, 0}), Tag(pings::Off{})})
        EXPECT_EQ(pings::decode(pings::encode(t)), t);
}

}  // namespace
