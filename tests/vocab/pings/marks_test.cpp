// Ping tags and the marks on show: the tag grammar both ways, the per-sender throttles, what is
// shown on a map, the party changing and expiry.
#include <gtest/gtest.h>

#include <cmath>

#include "vocab/pings/pings.hpp"

namespace pings {
namespace {

// Comparing the whole optional makes a nullopt row demand a full refusal, not a partly filled tag.
// The numbers are a map up to 65535 and a tile with x and y up to 255.
TEST(Tags, DecodeReadsOnlyWholeTags) {
    struct Case {
        std::string_view text;
        std::optional<Tag> tag;
    };
    // One leading plus and leading zeros are accepted, so "077" reads as 77. A minus, a second
    // plus, an empty number, a space, hex, capitals or text after the bracket refuses the whole
    // tag.
    const Case cases[] = {
        {"[ping:3:120:77]", Ping{3, 120, 77}},
        {"[pin:0:0:255]", Pin{0, 0, 255}},
        {"[pin:off]", Off{}},
        {"[ping:3:+120:077]", Ping{3, 120, 77}},
        {"[ping:+1:+2:+3]", Ping{1, 2, 3}},
        {"[ping:65535:1:1]", Ping{65535, 1, 1}},
        {"[pin:off]x", std::nullopt},
        {"[pin:of]", std::nullopt},
        {"pin:off", std::nullopt},
        {"[pin:off ]", std::nullopt},
        {" [pin:off]", std::nullopt},
        {"[]", std::nullopt},
        {"[", std::nullopt},
        {"[ping]", std::nullopt},
        {"[ping:1:2]", std::nullopt},
        {"[ping:3:1:2:4]", std::nullopt},
        {"[PING:3:1:2]", std::nullopt},
        {"[pong:3:1:2]", std::nullopt},
        {"[ping:70000:1:1]", std::nullopt},
        {"[ping:1:300:1]", std::nullopt},
        {"[ping:3:1:256]", std::nullopt},
        {"[ping:3:-1:2]", std::nullopt},
        {"[ping:3::2]", std::nullopt},
        {"[ping:3:+:2]", std::nullopt},
        {"[ping:3:++1:2]", std::nullopt},
        {"[ping:3:1 :2]", std::nullopt},
        {"[ping:3:0x1:2]", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.text), c.tag) << c.text;
}

TEST(Tags, EncodedTagsReadBackAndFitTheChatLine) {
    const Tag tags[] = {Ping{3, 120, 77}, Pin{65535, 255, 255}, Pin{0, 0, 0}, Off{}};
    for (const Tag& t : tags) {
        // The round trip holds for tiles from 0 to 255 and for maps up to 65535.
        EXPECT_EQ(decode(encode(t)), t) << encode(t);
        EXPECT_EQ(tag_of_line(chat_line(t)), t);
        // The bound is the longest ping line: "~[ping:65535:255:255]" has 21 characters, and the
        // same pin has 20.
        EXPECT_LE(chat_line(t).size(), 21u);
    }
    // encode does not check the range, so it writes a text that decode refuses.
    EXPECT_EQ(encode(Ping{3, -1, 2}), "[ping:3:-1:2]") << "a negative tile keeps its sign";
    EXPECT_EQ(chat_line(Off{}), "~[pin:off]");
    EXPECT_EQ(tag_of_line("[pin:off]"), std::nullopt) << "a tag line is a party line";
    EXPECT_EQ(tag_of_line("~hello"), std::nullopt);
}

// [SECTION] Throttles

TEST(Marks, OnePingOfASenderEveryTwoSeconds) {
    // Times are plain seconds handed in by the caller, so the throttle can be tested without
    // waiting.
    Marks m;
    EXPECT_TRUE(m.apply("Rosk", Ping{0, 10, 10}, true, 100.0f));
    EXPECT_FALSE(m.apply("Rosk", Ping{0, 11, 10}, true, 101.9f)) << "1.9 s later";
    // A refused ping must leave the list untouched, so the mark is still the one at x 10.
    EXPECT_EQ(m.marks.size(), 1u);
    EXPECT_EQ(m.marks[0].x, 10);
    EXPECT_TRUE(m.apply("Rosk", Ping{0, 12, 10}, true, 102.0f)) << "2.0 s later";
    ASSERT_EQ(m.marks.size(), 1u) << "replacing the first";
    EXPECT_EQ(m.marks[0].x, 12);
    EXPECT_TRUE(m.apply("Ayla", Ping{0, 1, 1}, false, 102.5f)) << "another sender has a throttle of its own";
    // Comparisons with NaN are false, so a check of the form "refuse when the gap is below 2"
    // would let this one through.
    EXPECT_FALSE(m.apply("Rosk", Ping{0, 1, 1}, true, NAN)) << "a time that is no number refuses";
}

TEST(Marks, PinSpacingDependsOnWhoPlacedIt) {
    struct Case {
        bool remote;
        float gap;
        bool accepted;
    };
    // The same 1.5 s gap passes for a remote pin and fails for a local one, which needs 2.0 s.
    // Both limits count as long enough.
    const Case cases[] = {{true, 1.5f, true}, {true, 1.4f, false}, {false, 1.5f, false}, {false, 2.0f, true}};
    for (const Case& c : cases) {
        // A new Marks for each row keeps the throttle times of one case out of the next.
        Marks m;
        ASSERT_TRUE(m.apply("Rosk", Pin{0, 5, 5}, c.remote, 10.0f));
        EXPECT_EQ(m.apply("Rosk", Pin{0, 9, 9}, c.remote, 10.0f + c.gap), c.accepted) << c.remote << " " << c.gap;
        ASSERT_EQ(m.marks.size(), 1u) << "one pin per sender";
        EXPECT_EQ(m.marks[0].x, c.accepted ? 9 : 5);
    }
}

TEST(Marks, ARepeatedPinIsNeverThrottledAndKeepsItsTime) {
    Marks m;
    ASSERT_TRUE(m.apply("Rosk", Pin{0, 5, 5}, true, 10.0f));
    EXPECT_TRUE(m.apply("Rosk", Pin{0, 5, 5}, true, 10.1f));
    ASSERT_EQ(m.marks.size(), 1u);
    // Neither the mark's time nor the throttle time moves to 10.1, so sending the same pin again
    // does not lengthen its life.
    EXPECT_EQ(m.marks[0].at, 10.0f);
    EXPECT_EQ(m.pin_at.at("Rosk"), 10.0f);
    // Ten seconds have passed, so the throttle would accept this anyway; the map number checked
    // below shows that the old pin was really replaced.
    EXPECT_TRUE(m.apply("Rosk", Pin{7, 5, 5}, true, 20.0f)) << "the same tile of another map is another pin";
    EXPECT_EQ(m.marks[0].map, 7);
}

TEST(Marks, OffTakesOnlyTheSendersPin) {
    Marks m;
    m.apply("Rosk", Pin{0, 5, 5}, true, 1);
    m.apply("Rosk", Ping{0, 6, 6}, true, 1);
    m.apply("Ayla", Pin{0, 7, 7}, false, 1);
    // Off comes 0.1 s after the pin and is still accepted, so the pin spacing does not hold it
    // back.
    EXPECT_TRUE(m.apply("Rosk", Off{}, true, 1.1f));
    ASSERT_EQ(m.marks.size(), 2u);
    EXPECT_FALSE(m.marks[0].pin);
    EXPECT_EQ(m.marks[1].who, "Ayla");
    EXPECT_EQ(m.mine("Ayla"), (std::tuple<std::uint16_t, std::int32_t, std::int32_t>{0, 7, 7}));
    // Rosk still has a ping in the list, so mine must look at pins alone.
    EXPECT_EQ(m.mine("Rosk"), std::nullopt);
}

// [SECTION] Shown, party changes, expiry

TEST(Marks, ShownOnTheMapWithTheSendersSlot) {
    Marks m;
    m.apply("Rosk", Ping{0, 1, 1}, true, 0);
    m.apply("Ayla", Pin{0, 2, 2}, false, 0);
    m.apply("Mira", Pin{0, 3, 3}, true, 0);
    m.apply("Oth", Pin{0, 4, 4}, true, 0);
    m.apply("Rosk", Pin{5, 5, 5}, true, 0);
    const std::vector<std::string> party{"Rosk", "Ayla", "Mira"};
    // The slot returned with each mark is the sender's index in this party list.
    auto shown = m.shown(0, 3.9f, party, "Ayla");
    ASSERT_EQ(shown.size(), 3u) << "a stranger's mark and another map's are left out";
    EXPECT_EQ(shown[0].first.who, "Rosk");
    EXPECT_EQ(shown[0].second, 0u);
    EXPECT_EQ(shown[1].second, 1u);
    EXPECT_EQ(shown[2].second, 2u);
    // shown leaves out old marks by itself; expire has not been called here.
    EXPECT_EQ(m.shown(0, 4.0f, party, "Ayla").size(), 2u) << "a ping of 4.0 s is past its time";
    EXPECT_EQ(m.shown(0, 119.0f, party, "Ayla").size(), 2u) << "pins stay";
    // With an empty party only the hero's own marks pass, and Ayla's slot goes from 1 to 0.
    const auto alone = m.shown(0, 1, {}, "Ayla");
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].second, 0u) << "the hero without a party has slot 0";
}

TEST(Marks, LeavingThePartyKeepsOnlyTheHerosPings) {
    Marks m;
    m.apply("Ayla", Ping{0, 1, 1}, false, 0);
    m.apply("Ayla", Pin{0, 2, 2}, false, 0);
    m.apply("Rosk", Pin{0, 3, 3}, true, 0);
    m.apply("Mira", Ping{0, 4, 4}, true, 0);
    const std::vector<std::string> three{"Rosk", "Ayla", "Mira"}, two{"Ayla", "Mira"}, one{"Ayla"};
    // The new member list comes before the old one, and the result is the number of marks removed.
    EXPECT_EQ(m.party_changed("Ayla", two, three), 1u) << "Rosk left";
    EXPECT_EQ(m.marks.size(), 3u);
    // A list holding just the hero counts as no party: Ayla's pin and Mira's ping go, Ayla's ping
    // stays.
    EXPECT_EQ(m.party_changed("Ayla", one, two), 2u) << "the party broke up";
    ASSERT_EQ(m.marks.size(), 1u);
    EXPECT_FALSE(m.marks[0].pin);
    EXPECT_EQ(m.marks[0].who, "Ayla");
    m.apply("Ayla", Pin{0, 2, 2}, false, 10);
    EXPECT_EQ(m.party_changed("Ayla", {}, one), 0u) << "alone before and after: nothing changes";
    EXPECT_EQ(m.marks.size(), 2u);
}

TEST(Marks, ExpiryAtTheLifetime) {
    Marks m;
    m.apply("Rosk", Ping{0, 1, 1}, true, 0);
    m.apply("Rosk", Pin{0, 2, 2}, true, 0);
    // A mark goes once its age reaches its lifetime, 4 s for a ping and 120 s for a pin, so 3.99
    // keeps the ping and 4.0 removes it.
    EXPECT_EQ(m.expire(3.99f), 0u);
    EXPECT_EQ(m.expire(4.0f), 1u);
    EXPECT_EQ(m.expire(119.9f), 0u);
    EXPECT_EQ(m.expire(120.0f), 1u);
    EXPECT_TRUE(m.marks.empty());
    EXPECT_EQ(m.ping_at.size(), 1u) << "the throttle times stay until the reset";
}

}  // namespace
}  // namespace pings
