// The trade decoder over whole frames (shortest lengths, sub-codes, key byte orders, record
// lists cut short), the packets the module sends, and the text helpers.
#include <gtest/gtest.h>

#include "support/digest/digest.hpp"
#include "support/items/item.hpp"
#include "trade/trade.hpp"

namespace {

using trade::Bytes;
using trade::Heard;

// A frame with its length byte set; `pad` zero bytes appended first.
Bytes f(Bytes b, std::size_t pad = 0) {
    // Only for heads with a single length byte at index 1, so the whole frame must stay below 256
    // bytes. The 0xC2 frames in the tests below set their length at index 2 themselves.
    b.resize(b.size() + pad, 0);
    b[1] = std::uint8_t(b.size());
    return b;
}
Bytes with_name(Bytes head, std::string_view name, std::size_t width = 10) {
    // The field is zero-filled to its full width first, so a short name comes out padded. The name
    // must not be longer than the width, as the copy does not check it.
    Bytes n(width, 0);
    std::copy(name.begin(), name.end(), n.begin());
    head.insert(head.end(), n.begin(), n.end());
    return head;
}
// The five-byte wire form of a plain item.
Bytes rec(std::uint8_t group, std::uint16_t number, std::uint8_t level = 0, std::uint8_t dur = 1) {
    // The first byte shares its low half with the high bits of the number: group 14, number 13
    // gives E0 0D.
    return {std::uint8_t(group << 4 | (number >> 8)), std::uint8_t(number), level, dur, 0};
}
Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(TradeParse, ShortestFramesAndTheirContents) {
    const Bytes answer15 = f(with_name({0xC1, 0, 0x37, 1}, "Rosk"), 1);
    // 4 + 10 + 2 = 16 bytes is the shortest answer that is read; the level 0x012C in the last two
    // is 300.
    const Bytes answer16 = f(cat(with_name({0xC1, 0, 0x37, 1}, "Rosk"), {0x01, 0x2C}));
    EXPECT_FALSE(trade::parse(answer15)) << "14 or 15 bytes give nothing";
    const auto a = trade::parse(answer16);
    ASSERT_TRUE(a);
    const auto& ans = std::get<Heard::Answer>(a->what);
    EXPECT_EQ(ans.name, "Rosk");
    EXPECT_EQ(ans.level, 300) << "big-endian";

    // The zen goes low byte first: 40 E2 01 00 is 0x0001E240, or 123456. The same frame without
    // its last byte must give nothing, not a smaller sum.
    const auto z = trade::parse(f({0xC1, 0, 0x3B, 0, 0x40, 0xE2, 0x01, 0x00}));
    ASSERT_TRUE(z);
    EXPECT_EQ(std::get<Heard::TheirZen>(z->what).zen, 123456u);
    EXPECT_FALSE(trade::parse(f({0xC1, 0, 0x3B, 0, 0x40, 0xE2, 0x01})));

    // The duel's key has the opposite byte order to the store frames, where the high byte comes
    // first.
    const auto duel = trade::parse(f(with_name({0xC1, 0, 0xAA, 0x02, 0x34, 0x12}, "Tarn")));
    ASSERT_TRUE(duel);
    EXPECT_EQ(std::get<Heard::DuelAsked>(duel->what).key, 0x1234) << "low byte first";

    // The cell, here 5, stands before the five item bytes, so the frame is 9 bytes long. The one
    // after it carries only two of the five.
    const auto item = trade::parse(f(cat({0xC1, 0, 0x39, 5}, rec(14, 14))));
    ASSERT_TRUE(item);
    EXPECT_EQ(std::get<Heard::TheirItem>(item->what).item.group, 14);
    EXPECT_FALSE(trade::parse(f({0xC1, 0, 0x39, 5, 0xE0, 0x0E}))) << "an item cut short";

    // 82 00 reads as 0x8200, and without the top bit it is 0x0200.
    const auto closed = trade::parse(f({0xC1, 0, 0x3F, 0x03, 0, 0x82, 0x00}));
    ASSERT_TRUE(closed);
    EXPECT_EQ(std::get<Heard::StoreClosed>(closed->what).key, 0x0200) << "the top bit is cleared";

    // The codes 0x3F and 0xAA are known here, but not with these sub-codes or, for the last frame,
    // not under this head.
    for (const Bytes& unknown : {f({0xC1, 0, 0x3F, 0x09, 0}), f({0xC1, 0, 0xAA, 0x07, 0}), f({0xC3, 0, 0x3F, 0x02, 0, 0})})
        EXPECT_FALSE(trade::parse(unknown)) << "a sub-code not listed";
    // trade_range can say yes to a frame that parse gives nothing for: an unlisted sub-code of
    // 0x3F is still in the range, while this one of 0xAA is not.
    EXPECT_TRUE(trade::trade_range(f({0xC1, 0, 0x3F, 0x09, 0})));
    EXPECT_FALSE(trade::trade_range(f({0xC1, 0, 0xAA, 0x07, 0})));
}

TEST(TradeParse, TitleRecordsOutsideTheFrameAreSkipped) {
    // Byte 5 promises three records, but only two whole ones of 2 + 36 bytes follow. The reader
    // must go by the bytes that are there, not by the count.
    Bytes t{0xC2, 0, 0, 0x3F, 0x00, 3};
    t = cat(t, with_name({0x02, 0x00}, "Mine", 36));
    t = cat(t, with_name({0x01, 0x05}, "Cheap swords", 36));
    t = cat(t, {0x01, 0x06, 'x'});  // the third record is cut
    t[2] = std::uint8_t(t.size());
    const auto h = trade::parse(t);
    ASSERT_TRUE(h);
    const auto& r = std::get<Heard::Titles>(h->what).records;
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], (std::pair<std::uint16_t, std::string>{512, "Mine"}));
    EXPECT_EQ(r[1].second, "Cheap swords");
}

TEST(TradeParse, StallListsStopAtARecordCutShort) {
    // A whole ware takes 14 bytes: price in 4, four zeros, the slot, and the item in 5. The count
    // pushed below says three wares.
    Bytes s{0xC2, 0, 0, 0x3F, 0x05, 1, 0x01, 0x07};
    s = with_name(s, "Tarn");
    s = with_name(s, "Blades", 36);
    s.push_back(3);
    auto ware = [](std::uint32_t price, std::uint8_t slot, const Bytes& item) {
        return cat({std::uint8_t(price), std::uint8_t(price >> 8), std::uint8_t(price >> 16), std::uint8_t(price >> 24), 0, 0, 0, 0,
                    slot},
                   item);
    };
    s = cat(s, ware(5000, 204, rec(0, 5, 7)));
    s = cat(s, ware(90, 210, rec(14, 13)));
    // The third ware has its price and slot but one item byte of five. It is dropped, and the two
    // read before it stay.
    s = cat(s, cat(ware(1, 211, {}), {0x10}));  // the item's bytes run out
    s[2] = std::uint8_t(s.size());
    const auto h = trade::parse(s);
    ASSERT_TRUE(h);
    const auto& st = std::get<Heard::Stall>(h->what);
    EXPECT_EQ(st.key, 0x0107);
    EXPECT_EQ(st.name, "Tarn");
    EXPECT_EQ(st.title, "Blades");
    EXPECT_FALSE(st.update);
    ASSERT_EQ(st.wares.size(), 2u);
    EXPECT_EQ(st.wares[0].price, 5000u);
    EXPECT_EQ(st.wares[1].slot, 210);
    Bytes closed = s;
    // Everything else in the frame is unchanged, so only this byte can be the cause of the
    // refusal.
    closed[5] = 0;
    EXPECT_FALSE(trade::parse(closed)) << "byte 5 must be 1";
}

TEST(TradePackets, BytesAsTheServerReadsThem) {
    struct Row {
        const char* what;
        Bytes got, want;
    };
    // Store slots go out lowered by 52, so 204 becomes 152 and 210 becomes 158. Prices and zen go
    // low byte first, 5000 being 88 13 00 00. Player keys go high byte first, except in the duel
    // answer.
    const Row rows[] = {
        {"request", trade::request_packet(0x0104), {0xC3, 5, 0x36, 0x01, 0x04}},
        {"zen", trade::zen_packet(0x01020304), {0xC1, 8, 0x3A, 0, 4, 3, 2, 1}},
        {"price of 204 goes as 152", trade::price_packet(204, 5000), {0xC3, 9, 0x3F, 1, 152, 0x88, 0x13, 0, 0}},
        {"buy 210 as 158", trade::buy_packet(0x0107, "Tarn", 210),
         {0xC3, 0x11, 0x3F, 6, 0x01, 0x07, 'T', 'a', 'r', 'n', 0, 0, 0, 0, 0, 0, 158}},
        {"duel answer, key low first", trade::duel_answer_packet(false, 0x1234, "Tarn"),
         {0xC3, 0x11, 0xAA, 2, 0, 0x34, 0x12, 'T', 'a', 'r', 'n', 0, 0, 0, 0, 0, 0}},
    };
    for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
    // The packet has a fixed size of 30: 4 bytes of head and 26 for the title, so ten characters
    // leave 16 zeros.
    const Bytes ten = trade::open_store_packet("0123456789");
    ASSERT_EQ(ten.size(), 30u);
    EXPECT_EQ(std::count(ten.begin() + 14, ten.end(), 0), 16) << "16 zero bytes after a 10-byte title";
    // The text is 13 + 7 * 2 = 27 bytes, one more than the 26 there is room for. A plain cut would
    // keep half of the seventh two-byte character, so it goes as a whole and byte 29 stays zero.
    const Bytes long_title = trade::open_store_packet(std::string(13, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    ASSERT_EQ(long_title.size(), 30u);
    EXPECT_EQ(long_title[29], 0) << "the cut never splits a character: 13 + 6 x 2 bytes";
}

TEST(TradeTexts, Helpers) {
    struct Num {
        std::uint32_t n;
        const char* text;
    };
    // Tried on both sides of the first comma and at the largest 32-bit value, which needs three of
    // them.
    for (const Num& r : {Num{0, "0"}, Num{999, "999"}, Num{1000, "1,000"}, Num{4294967295u, "4,294,967,295"}})
        EXPECT_EQ(trade::thousands(r.n), r.text);
    // A level belongs to the last band that starts at or below it, so 49 is still in band 10 and
    // 50 is the first of the next.
    EXPECT_EQ(trade::band(49).band, 10);
    EXPECT_EQ(trade::band(50).band, 50);
    EXPECT_EQ(trade::band(400).band, 400);
    EXPECT_EQ(trade::zen_colour(99'999), trade::Color::linear8(255, 220, 150));
    EXPECT_EQ(trade::zen_colour(100'000), trade::Color::linear8(0, 201, 24));
    EXPECT_EQ(trade::zen_colour(10'000'000), trade::Color::linear8(255, 0, 0));
    struct Text {
        const char* in;
        std::size_t width;
        const char* out;
    };
    // A line may be exactly as long as the width, as "one two" is with 7. A longer word is left
    // whole, and spaces at the start, at the end or in a row do not survive.
    for (const Text& r : {Text{"one two three", 7, "one two\nthree"}, Text{"twelveletter", 7, "twelveletter"},
                          Text{"  a   b ", 7, "a b"}})
        EXPECT_EQ(trade::wrap_say(r.in, r.width), r.out) << r.in;
    // The width is unused in these rows. At most one space turns into the line break, and a title
    // without spaces stays in one line. In "a  b" the second space is the one replaced, so the
    // first remains at the end of the upper line.
    for (const Text& r : {Text{"ab cd", 0, "ab\ncd"}, Text{"abcdef", 0, "abcdef"}, Text{"a bcdefgh", 0, "a\nbcdefgh"},
                          Text{"abcdefg h", 0, "abcdefg\nh"}, Text{"a  b", 0, "a \nb"}})
        EXPECT_EQ(trade::cut_title(r.in), r.out) << r.in;
    // Here the width column holds the expected number. Characters that are not digits are skipped,
    // so "12a3" gives 123; no digits at all give 0, and so does 4294967296, one more than 32 bits
    // can hold.
    for (const Text& r : {Text{"1,000", 1000, ""}, Text{"zen", 0, ""}, Text{"4294967296", 0, ""}, Text{"12a3", 123, ""}})
        EXPECT_EQ(trade::digits(r.in), r.width) << r.in;
}

// The lock's seconds at their bounds; the float clock's rounding at a whole second (an offer
// changed at 0.05 s, the press 3 s later: 3.0000002 s left) reads as that second.
TEST(TradeTexts, AcceptWaitCountsTheWholeSecondsLeft) {
    struct Case { float lock_until, now; int secs; };
    const Case cases[] = {
        {6.0f, 0.0f, 6},                        // the moment the offer changed
        {6.0f, 0.01f, 6},
        {10.0f, 7.0f, 3},
        {0.05f + 6.0f, 3.05f, 3},               // 3.0000002 left
        {1018.05f + 6.0f, 1021.05f, 3},         // 3.0000610 left, later in the session
        {10.0f, 6.9f, 4},                       // 3.1 s left: a 4th second begun
        {10.0f, 9.0f, 1},
        {10.0f, 9.5f, 1},
        {10.0f, 9.9999f, 1},                    // never 0 while locked
        {10.0f, 10.0f, 1},
    };
    // The time left is rounded up, so 3.1 s reads as 4, but an excess as small as 0.000061 s is
    // not counted as a new second. The result is at least 1, even with nothing left.
    for (const Case& c : cases) EXPECT_EQ(trade::accept_wait(c.lock_until, c.now), c.secs) << c.lock_until << " - " << c.now;
}

TEST(TradeTables, AsWritten) {
    // Each table is folded into a digest of all its rows, so a changed, added or reordered row
    // fails here. A deliberate change to a table needs its digest below renewed as well.
    support::TableDigest bands, zen, results;
    for (const trade::BandRow& b : trade::BANDS) bands.row(b.from, b.band, b.r, b.g, b.b);
    for (const trade::ZenRow& z : trade::ZEN_COLOURS) zen.row(z.from, z.r, z.g, z.b);
    for (std::uint8_t i = 0; i < trade::RESULT_NAMES.size(); ++i) results.row(i, trade::result_name(i));
    EXPECT_TRUE(bands.check("d151eba0098c805c"));
    EXPECT_TRUE(zen.check("c4c9cd8719e36989"));
    EXPECT_TRUE(results.check("573b2a260352789a"));
    // A result without a name must still give a text, since the code comes from the server.
    EXPECT_EQ(trade::result_name(7), "unknown");
}

}  // namespace
