// The requests to the game server byte for byte, the letter packet with its shown-items
// marker and text limit, and the letter's dry run.
#include <gtest/gtest.h>

#include "friends/friends.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/friends/logged.hpp"

namespace {

using namespace logged::friends;

using friends::Bytes;

// The fixed name field: zeros fill a short name, and a longer one is cut at ten bytes with no
// regard for characters.
Bytes name10(std::string_view s) {
    Bytes b(s.begin(), s.end());
    b.resize(10, 0);
    return b;
}
Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(FriendRequests, EveryRequestByteForByte) {
    const std::string twelve = "Abcdefghij\xC3\xA9";  // 12 bytes, the cut falls inside the last character
    // Each second byte is the length of the whole frame: 0x0D is three bytes of head and ten of
    // name, 0x13 adds two for the room and four for the serial. Byte orders differ: a letter's key
    // goes low byte first (0x0102 as 02 01), the invitation's numbers high byte first.
    const std::vector<std::pair<Bytes, Bytes>> cases = {
        {friends::add_request("Rosk"), cat({0xC1, 0x0D, 0xC1}, name10("Rosk"))},
        {friends::add_request(twelve), cat({0xC1, 0x0D, 0xC1}, name10("Abcdefghij"))},
        {friends::delete_request("Rosk"), cat({0xC1, 0x0D, 0xC3}, name10("Rosk"))},
        {friends::answer_request(true, "Rosk"), cat({0xC1, 0x0E, 0xC2, 1}, name10("Rosk"))},
        {friends::answer_request(false, "Rosk"), cat({0xC1, 0x0E, 0xC2, 0}, name10("Rosk"))},
        {friends::refuse_request(0), Bytes{0xC1, 0x04, 0xC4, 0}},
        {friends::read_request(0x0102), Bytes{0xC1, 0x06, 0xC7, 0, 0x02, 0x01}},
        {friends::delete_letter_request(3), Bytes{0xC1, 0x06, 0xC8, 0, 3, 0}},
        {friends::room_request("Mira"), cat({0xC1, 0x0D, 0xCA}, name10("Mira"))},
        {friends::invite_request("Mira", 0x0102, 0x01020304),
         cat(cat({0xC1, 0x13, 0xCB}, name10("Mira")), {0x01, 0x02, 0x01, 0x02, 0x03, 0x04})},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
}

TEST(FriendRequests, TheLetterPacket) {
    // 82 bytes come before the text, so three letters make 85. The frame's length goes high byte
    // first, but the first argument and the text's length go low byte first.
    const Bytes f = friends::letter(0x01020304, "Rosk", "Wings", "abc", {});
    ASSERT_EQ(f.size(), 85u);
    EXPECT_EQ((Bytes(f.begin(), f.begin() + 8)), (Bytes{0xC4, 0, 85, 0xC5, 0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ((Bytes(f.begin() + 8, f.begin() + 18)), name10("Rosk"));
    Bytes subject(f.begin() + 18, f.begin() + 78);
    // The subject's field is 60 bytes, so five letters leave 55 zeros.
    EXPECT_EQ(subject, cat({'W', 'i', 'n', 'g', 's'}, Bytes(55, 0)));
    EXPECT_EQ((Bytes(f.begin() + 78, f.end())), (Bytes{0x8F, 0x02, 3, 0, 'a', 'b', 'c'}));
}

// Needs a whole letter packet, since the text starts at byte 82.
std::string text_of(const Bytes& f) { return std::string(f.begin() + 82, f.end()); }

TEST(FriendRequests, TheTextIsCutBeforeTheMarkerOnACharacterBoundary) {
    std::string wide(997, 'x');
    wide += "\xE2\x82\xAC";  // the 999th byte lies inside the euro sign
    const std::uint8_t two[] = {3, 17}, none[] = {0};
    // The limit of 999 bytes includes the marker. For slots 3 and 17 that takes seven bytes, which
    // leaves 992 for the body. The euro sign would end at byte 1000, so it goes whole and 997
    // remain. Slot 0 is a slot like the others and gets a marker; an empty list gets none.
    struct Case {
        std::string body;
        std::span<const std::uint8_t> slots;
        std::string text;
    } cases[] = {
        {std::string(1200, 'a'), two, std::string(992, 'a') + "\x1Fs:3,17"},
        {std::string(1200, 'a'), {}, std::string(999, 'a')},
        {wide, {}, std::string(997, 'x')},
        {"hi", std::span(none, 1), "hi\x1Fs:0"},
    };
    for (const Case& c : cases) {
        const Bytes f = friends::letter(1, "Rosk", "s", c.body, c.slots);
        EXPECT_EQ(text_of(f), c.text);
        EXPECT_EQ(f[80] | f[81] << 8, int(c.text.size()));
        EXPECT_EQ(std::size_t(f[1] << 8 | f[2]), f.size());
    }
    const std::uint8_t slots[] = {20, 21};
    EXPECT_EQ(friends::marker(slots), "\x1Fs:20,21");
    EXPECT_EQ(friends::marker({}), "");
}

TEST(FriendRequests, ADryRunOnlyLogsTheText) {
    const std::uint8_t slot[] = {5};
    support::LogCapture log;
    // With the dry run on, no connection is needed, so a null one will do. The log writes the
    // marker's control byte as <1F>.
    friends::post(nullptr, friends::letter(1, "Rosk", "s", "hi", slot), true);
    EXPECT_TRUE(log.has(DRY_LETTER, "hi<1F>s:5"));
}

}  // namespace
