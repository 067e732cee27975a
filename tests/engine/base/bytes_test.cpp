// Byte readers and writers: round trips, endianness, and reads past the end.
#include "engine/base/bytes.hpp"
#include "engine/base/num.hpp"
#include "engine/base/text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Bytes, RoundTripBothEndians) {
    bytes::Writer w;
    // Nothing in the buffer marks types or sizes, so the reads below must repeat these calls in
    // the same order. 1.5 and -2.25 are exact in binary, which is why plain equality works for
    // them.
    w.u8(0xAB).u16le(0x1234).u16be(0x1234).u32le(0xDEADBEEF).f32le(1.5f).f64le(-2.25);
    auto d = w.take();
    bytes::Reader r(d);
    EXPECT_EQ(r.u8(), 0xAB);
    EXPECT_EQ(r.u16le(), 0x1234);
    EXPECT_EQ(r.u16be(), 0x1234);
    EXPECT_EQ(r.u32le(), 0xDEADBEEFu);
    EXPECT_EQ(r.f32le(), 1.5f);
    EXPECT_EQ(r.f64le(), -2.25);
    EXPECT_TRUE(r.ok());
    // Nothing left over proves that the reads took exactly as many bytes as the writes produced.
    EXPECT_EQ(r.left(), 0u);
}

TEST(Bytes, SignedAndWideFieldsBothEndians) {
    bytes::Writer w;
    w.i16be(-2).i32be(-70000).u64be(0x0102030405060708ull).i64le(-5);
    auto d = w.take();
    // -2 in 16 bits is 0xFFFE, so big-endian order puts 0xFF first and 0xFE second.
    EXPECT_EQ(d[0], 0xFF);
    EXPECT_EQ(d[1], 0xFE);
    // The 64-bit field starts at offset 6, behind 2 bytes of i16 and 4 bytes of i32.
    EXPECT_EQ(d[6], 0x01);  // big-endian: most significant byte first
    bytes::Reader r(d);
    EXPECT_EQ(r.i16be(), -2);
    EXPECT_EQ(r.i32be(), -70000);
    EXPECT_EQ(r.u64be(), 0x0102030405060708ull);
    EXPECT_EQ(r.i64le(), -5);
    EXPECT_EQ(r.left(), 0u);
}

TEST(Bytes, ReadPastEndFailsAndStaysFailed) {
    std::vector<std::uint8_t> d{1, 2, 3};
    bytes::Reader r(d);
    EXPECT_EQ(r.u16le(), 0x0201);
    // One byte is left and two are asked for. The failure sticks, so the u8 below gets nothing
    // although a single byte would still fit.
    EXPECT_EQ(r.u16le(), std::nullopt);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.u8(), std::nullopt);  // a failed reader never yields again
    EXPECT_EQ(bytes::le<std::uint32_t>(d, 0), std::nullopt);
    // These calls take an offset and keep no state. At offset 2 only one of the two bytes exists,
    // and offset 99 lies wholly outside, where computing size minus offset without a check would
    // wrap.
    EXPECT_EQ(bytes::be<std::uint16_t>(d, 2), std::nullopt);
    EXPECT_EQ(bytes::be<std::uint16_t>(d, 99), std::nullopt);
}

TEST(Num, SaturateTable) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // A plain cast of NaN or of an out-of-range float to an integer is undefined in C++, so each
    // such case needs a fixed answer: 0 for NaN, the nearest limit for the others.
    EXPECT_EQ(num::saturate<std::int32_t>(std::nanf("")), 0);
    EXPECT_EQ(num::saturate<std::int32_t>(inf), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(num::saturate<std::int32_t>(-inf), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(num::saturate<std::uint8_t>(300.0f), 255);
    EXPECT_EQ(num::saturate<std::uint8_t>(-3.0f), 0);
    // Fractions are cut towards zero, so -2.9 gives -2 and not -3.
    EXPECT_EQ(num::saturate<std::int16_t>(-2.9), -2);
    EXPECT_EQ(num::saturate<std::int64_t>(1e30), std::numeric_limits<std::int64_t>::max());
}

// Both ends included; mixed signedness compares values, so nothing wraps around.
TEST(Num, InTable) {
    EXPECT_TRUE(num::in(std::uint16_t{62}, 62, 72));
    EXPECT_TRUE(num::in(std::uint16_t{72}, 62, 72));
    EXPECT_FALSE(num::in(std::uint16_t{73}, 62, 72));
    EXPECT_FALSE(num::in(std::uint16_t{61}, 62, 72));
    EXPECT_TRUE(num::in(std::uint8_t{255}, 0, 255));
    EXPECT_TRUE(num::in(5u, -3, 5));
    // A plain comparison would turn -1 into 4294967295 before comparing it with 0u; by value it is
    // below the range.
    EXPECT_FALSE(num::in(-1, 0u, 5u));
    // Two to the 40th has only zeros in its low 32 bits, so narrowing it to the type of a bound
    // would yield 0 and wrongly land in range.
    EXPECT_FALSE(num::in(std::uint64_t{1} << 40, 0, std::uint16_t{65535}));
    // A range of a single value contains that value, and the static_assert also requires that the
    // function can run at compile time.
    static_assert(num::in(3, 3, 3));
}

TEST(Text, ParseUintTable) {
    struct Case { const char* in; std::optional<std::uint16_t> out; };
    // The whole string must be digits after at most one plus, so spaces, a minus and a hex prefix
    // are refused. 65536 is one too many for 16 bits and gives no value; it is neither wrapped nor
    // clamped.
    const Case cases[] = {
        {"0", 0}, {"+7", 7}, {"65535", 65535}, {"65536", std::nullopt}, {"", std::nullopt},
        {"+", std::nullopt}, {"-1", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt},
        {"++1", std::nullopt}, {"0x10", std::nullopt},
    };
    for (auto& c : cases) EXPECT_EQ(text::parse_uint<std::uint16_t>(c.in), c.out) << c.in;
}

TEST(Text, ParseIntTable) {
    struct Case { const char* in; std::optional<std::int32_t> out; };
    // 2147483648 is one above the largest value, yet its negative is exactly the smallest. Reading
    // the digits as a positive 32-bit number and negating afterwards would lose that last case.
    const Case cases[] = {
        {"-5", -5}, {"+5", 5}, {"+-5", std::nullopt}, {"--5", std::nullopt}, {"", std::nullopt},
        {"2147483648", std::nullopt}, {"-2147483648", std::numeric_limits<std::int32_t>::min()},
    };
    for (auto& c : cases) EXPECT_EQ(text::parse_int<std::int32_t>(c.in), c.out) << c.in;
}
