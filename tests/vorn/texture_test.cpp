// OZJ and OZT decoding through the test writers: run-length expansion, bit depths, row
// order, and sizes that must be refused before anything is allocated.
#include <gtest/gtest.h>

#include <cstring>

#include "support/formats/formats.hpp"
#include "vorn/texture.hpp"

namespace tf = test_formats;

namespace {

struct RleCase {
    const char* name;
    tf::Bytes packets;
    std::size_t wanted;
    std::optional<tf::Bytes> result;
};

TEST(Untga, Table) {
    const RleCase cases[] = {
        {"wanted zero is empty", {0x80, 1, 2, 3, 4}, 0, tf::Bytes{}},
        {"run of two", {0x81, 1, 2, 3, 4}, 8, tf::Bytes{1, 2, 3, 4, 1, 2, 3, 4}},
        {"raw of one", {0x00, 9, 8, 7, 6}, 4, tf::Bytes{9, 8, 7, 6}},
        {"run cut to size", {0x83, 1, 2, 3, 4}, 6, tf::Bytes{1, 2, 3, 4, 1, 2}},
        {"stops at wanted, rest ignored", {0x80, 1, 2, 3, 4, 0xFF}, 4, tf::Bytes{1, 2, 3, 4}},
        {"ends early", {0x80, 1, 2, 3, 4}, 8, std::nullopt},
        {"run packet cut short", {0x81, 1, 2, 3}, 8, std::nullopt},
        {"raw packet cut short", {0x01, 1, 2, 3, 4, 5}, 8, std::nullopt},
        {"empty data", {}, 4, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(vorn::untga_rle(c.packets, c.wanted), c.result) << c.name;
}

TEST(Untga, HugeWantedWithLittleDataFailsWithoutReserving) {
    const tf::Bytes packets{0xFF, 1, 2, 3, 4};
    EXPECT_FALSE(vorn::untga_rle(packets, std::size_t{1} << 40));
}

TEST(Ozt, RawAndRunLengthDecodeToTheSamePicture) {
    tf::Pic p = tf::Pic::pattern(5, 3);
    // Some equal neighbours so the writer emits runs too.
    for (std::uint32_t x = 0; x < 5; ++x) std::memcpy(p.at(x, 1), p.at(0, 1), 4);
    for (const auto& file : {tf::ozt(p), tf::ozt_rle(p)}) {
        auto t = vorn::decode_texture(file, "OZT");
        ASSERT_TRUE(t);
        EXPECT_EQ(t->width, 5u);
        EXPECT_EQ(t->height, 3u);
        EXPECT_TRUE(t->alpha);
        EXPECT_EQ(t->rgba, p.rgba);
    }
}

TEST(Ozt, RunLengthProducingTooMuchIsCutToSize) {
    // 2 x 1 pixels but a run of 4.
    const tf::Bytes packets{0x83, 10, 20, 30, 40};
    auto t = vorn::decode_ozt(tf::ozt_rle_raw(2, 1, packets));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rgba, (tf::Bytes{30, 20, 10, 40, 30, 20, 10, 40}));
}

TEST(Ozt, Refusals) {
    const tf::Pic p = tf::Pic::pattern(4, 4);
    tf::Bytes raw_short = tf::ozt(p);
    raw_short.pop_back();
    const tf::Bytes rle_short = tf::ozt_rle_raw(4, 4, tf::Bytes{0x80, 1, 2, 3, 4});
    const tf::Bytes zero_w = tf::ozt(tf::Pic{0, 4, {}});
    const tf::Bytes head_only(20, 0);
    // 65535 x 65535 claimed by a tiny file: refused by the size check, not by running
    // out of memory.
    const tf::Bytes huge = tf::ozt_rle_raw(65535, 65535, tf::Bytes{0xFF, 1, 2, 3, 4});
    struct Case {
        const char* name;
        tf::Bytes file;
    } cases[] = {
        {"24-bit", tf::ozt(p, 24)},
        {"raw one byte short", raw_short},
        {"run-length ends early", rle_short},
        {"zero width", zero_w},
        {"shorter than 21 bytes", head_only},
        {"huge size", huge},
    };
    for (const auto& c : cases) EXPECT_FALSE(vorn::decode_ozt(c.file)) << c.name;
}

TEST(Ozj, FlipByteDecidesRowOrder) {
    const tf::Pic p = tf::Pic::pattern(4, 3);
    for (std::uint8_t flip : {0, 1}) {
        auto t = vorn::decode_texture(tf::ozj(p, tf::Payload::Png, flip), "ozj");
        ASSERT_TRUE(t);
        EXPECT_FALSE(t->alpha);
        EXPECT_EQ(t->rgba, p.rgba) << int(flip);
    }
    // Stored top-down but flagged 0: decodes upside down.
    auto up = tf::ozj(p, tf::Payload::Png, 1);
    up[17] = 0;
    auto t = vorn::decode_ozj(up);
    ASSERT_TRUE(t);
    EXPECT_EQ(0, std::memcmp(t->rgba.data(), p.at(0, 2), 16));
}

TEST(Ozj, JpegPayloadDecodesApproximately) {
    const tf::Pic p = tf::Pic::solid(8, 8, 200, 100, 50);
    auto t = vorn::decode_ozj(tf::ozj(p, tf::Payload::Jpeg));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 8u);
    EXPECT_NEAR(t->rgba[0], 200, 4);
    EXPECT_NEAR(t->rgba[1], 100, 4);
    EXPECT_NEAR(t->rgba[2], 50, 4);
    EXPECT_EQ(t->rgba[3], 255);
}

TEST(Ozj, Refusals) {
    tf::Bytes garbage(24, 0);
    garbage.insert(garbage.end(), {1, 2, 3, 4, 5});
    EXPECT_FALSE(vorn::decode_ozj(tf::Bytes(23, 0)));
    EXPECT_FALSE(vorn::decode_ozj(garbage));
    EXPECT_FALSE(vorn::decode_texture(tf::ozj(tf::Pic::pattern(2, 2)), "png"));
    EXPECT_FALSE(vorn::decode_texture(tf::ozj(tf::Pic::pattern(2, 2)), "ozjx"));
}

}  // namespace

namespace {

// The packaged JPEG decoder writes past its Huffman tables when a table declares more
// than 256 codes; such files must be refused before it sees them.
TEST(Picture, JpegWithOversizedHuffmanTableIsRefused) {
    tf::Bytes jpg = tf::jpeg(tf::Pic::pattern(8, 8));
    ASSERT_TRUE(vorn::decode_picture(jpg));
    std::size_t at = 2;
    while (at + 4 < jpg.size() && !(jpg[at] == 0xFF && jpg[at + 1] == 0xC4)) ++at;
    ASSERT_LT(at + 4, jpg.size()) << "no DHT segment";
    for (std::size_t k = 0; k < 16; ++k) jpg[at + 5 + k] = 0x20;  // 512 codes
    EXPECT_FALSE(vorn::decode_picture(jpg));
    tf::Bytes ozj(24 + jpg.size(), 1);
    std::copy(jpg.begin(), jpg.end(), ozj.begin() + 24);
    EXPECT_FALSE(vorn::decode_ozj(ozj));
    // The decoder skips 0xFF fill bytes before the start marker; so does the check.
    tf::Bytes filled(3 + jpg.size(), 0xFF);
    std::copy(jpg.begin(), jpg.end(), filled.begin() + 3);
    EXPECT_FALSE(vorn::decode_picture(filled));
}

// A scan naming a Huffman table no DHT defined would make the decoder read uninitialised
// tables.
TEST(Picture, JpegScanWithUndefinedTableIsRefused) {
    tf::Bytes jpg = tf::jpeg(tf::Pic::pattern(8, 8));
    std::size_t at = 2;
    while (at + 6 < jpg.size() && !(jpg[at] == 0xFF && jpg[at + 1] == 0xDA)) ++at;
    ASSERT_LT(at + 6, jpg.size()) << "no SOS segment";
    jpg[at + 6] = 0x03;  // first component: DC table 0, AC table 3
    EXPECT_FALSE(vorn::decode_picture(jpg));
    jpg[at + 6] = 0x30;  // DC table 3
    EXPECT_FALSE(vorn::decode_picture(jpg));
    jpg[at + 6] = 0x00;
    EXPECT_TRUE(vorn::decode_picture(jpg));
}

// A PNG chunk claiming more bytes than the file holds would make the decoder grow its
// buffer to the claimed size first.
TEST(Picture, PngChunkLongerThanTheFileIsRefused) {
    tf::Bytes png = tf::png(tf::Pic::pattern(6, 5));
    ASSERT_TRUE(vorn::decode_picture(png));
    std::size_t at = 8;
    while (at + 8 < png.size() && std::memcmp(&png[at + 4], "IDAT", 4) != 0) at += 1;
    ASSERT_LT(at + 8, png.size());
    png[at] = 0x3F;  // length about 1 GiB
    EXPECT_FALSE(vorn::decode_picture(png));
}

TEST(Picture, OnlyJpegAndPng) {
    // A tiny BMP: stb_image could read it, the client has no use for it.
    tf::Bytes bmp{'B', 'M'};
    bmp.resize(64, 0);
    EXPECT_FALSE(vorn::decode_picture(bmp));
    EXPECT_FALSE(vorn::decode_picture(tf::Bytes{}));
}

}  // namespace
