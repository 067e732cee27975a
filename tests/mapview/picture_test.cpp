// The world map's pictures and marks as data: the walk grid and the hunting range drawn as
// pictures, the 45-degree turn (where the diamond's corners land, how transparent pixels
// blend, pictures of other sizes), the marks file's records and the names never shown.
#include <gtest/gtest.h>

#include <cmath>

#include "mapview/picture.hpp"
#include "support/digest/digest.hpp"
#include "support/formats/formats.hpp"
#include "vocab/world/map.hpp"

namespace {

using mapview::Bytes;
using mapview::Rgba;
namespace tf = test_formats;

Rgba at(const Bytes& pic, std::uint32_t side, std::uint32_t r, std::uint32_t c) {
    const std::size_t i = (std::size_t(r) * side + c) * 4;
    return {pic[i], pic[i + 1], pic[i + 2], pic[i + 3]};
}
constexpr Rgba CLEAR{0, 0, 0, 0};

// [SECTION] Tables

TEST(Tables, DroppedNamesAreTheEight) {
    support::TableDigest d;
    for (std::string_view n : mapview::DROPPED_NAMES) d.row(n);
    EXPECT_EQ(d.rows(), 8u);
    EXPECT_TRUE(d.check("8766b79a69c11c81"));
}

TEST(Tables, GridColours) {
    support::TableDigest d;
    for (const Rgba& c : {mapview::WALK_EDGE, mapview::WALK_EVEN, mapview::WALK_ODD, mapview::ROAM_EDGE, mapview::ROAM_FILL})
        d.row(c[0], c[1], c[2], c[3]);
    EXPECT_TRUE(d.check("615db078523e6b5d"));
}

TEST(Names, OnlyExactNamesAreDropped) {
    const struct {
        const char* name;
        bool dropped;
    } cases[] = {
        {"Entrance to Karutan", true},
        {"Mercenary Guild Manager Tercia", true},
        {"Entrance to Karutan 2", false},
        {"entrance to karutan", false},
        {"Chaos Card", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(mapview::dropped(c.name), c.dropped) << c.name;
}

TEST(WorldFolder, MapsEightyTwoAndThreeKeepTheirOwn) {
    world::Map m;
    m.info.world = 5;
    for (auto [number, folder] : {std::pair{82, 82u}, {83, 83u}, {0, 5u}, {81, 5u}}) {
        m.number = std::uint16_t(number);
        EXPECT_EQ(mapview::world_folder(m), folder) << number;
    }
}

// [SECTION] Grid pictures

// Closed ground with an open 5 x 5 field at tiles x 10..14, y 20..24 whose middle tile is a
// safe zone, and one open tile on the grid's top row.
std::vector<std::uint8_t> field() {
    std::vector<std::uint8_t> walk(65536, 2);
    for (int x = 10; x <= 14; ++x)
        for (int y = 20; y <= 24; ++y) walk[std::size_t(y) * 256 + std::size_t(x)] = 0;
    walk[22 * 256 + 12] = 1;
    walk[100 * 256 + 0] = 0;
    return walk;
}

TEST(WalkPicture, ColoursEachPixelByItsTileAndItsNeighbours) {
    const Bytes pic = mapview::walk_picture(field());
    ASSERT_EQ(pic.size(), 512u * 512u * 4u);
    // Pixel (row r, column c) shows tile (r / 2, c / 2).
    const struct {
        std::uint32_t r, c;
        Rgba want;
        const char* why;
    } cases[] = {
        {10, 10, CLEAR, "a closed tile"},
        {20, 40, mapview::WALK_EDGE, "the field's corner pixel touches closed tiles"},
        {21, 41, mapview::WALK_ODD, "the same tile's inner pixel sees open tiles only: the edge is one pixel wide"},
        {22, 42, mapview::WALK_EVEN, "inside, even column"},
        {22, 43, mapview::WALK_ODD, "inside, odd column"},
        {24, 44, CLEAR, "inside, on the safe zone"},
        {29, 49, mapview::WALK_EDGE, "the field's far corner"},
        {0, 200, mapview::WALK_EDGE, "an open tile on the grid's border"},
        {1, 201, mapview::WALK_EDGE, "its inner pixel too: the tile below is closed"},
    };
    for (const auto& c : cases) EXPECT_EQ(at(pic, 512, c.r, c.c), c.want) << c.why;
}

TEST(WalkPicture, BytesPastAShortGridAreClosed) {
    std::vector<std::uint8_t> walk(256 * 10, 0);  // ten rows of open tiles, the rest missing
    const Bytes pic = mapview::walk_picture(walk);
    EXPECT_EQ(at(pic, 512, 100, 10), mapview::WALK_EVEN) << "tile (50, 5)";
    EXPECT_EQ(at(pic, 512, 100, 19), mapview::WALK_EDGE) << "tile (50, 9) borders the missing row 10";
    EXPECT_EQ(at(pic, 512, 100, 20), CLEAR) << "tile (50, 10) is past the grid's bytes";
}

TEST(RoamPicture, EdgesByTileAndFillInside) {
    std::vector<bool> range(65536, false);
    range[60 * 256 + 50] = true;  // one tile alone
    for (int x = 99; x <= 101; ++x)
        for (int y = 99; y <= 101; ++y) range[std::size_t(y) * 256 + std::size_t(x)] = true;
    range[0] = range[1] = range[256] = range[257] = true;  // a 2 x 2 block in the corner
    const Bytes pic = mapview::roam_picture(range);
    const struct {
        std::uint32_t r, c;
        Rgba want;
        const char* why;
    } cases[] = {
        {100, 120, mapview::ROAM_EDGE, "the lone tile (50, 60): all four of its pixels"},
        {101, 121, mapview::ROAM_EDGE, ""},
        {99, 120, CLEAR, "beside it"},
        {200, 200, mapview::ROAM_FILL, "the block's middle tile (100, 100)"},
        {201, 201, mapview::ROAM_FILL, ""},
        {198, 198, mapview::ROAM_EDGE, "the block's corner tile"},
        {1, 1, mapview::ROAM_EDGE, "tile (0, 0): its neighbours off the grid count as out of range"},
        {3, 3, mapview::ROAM_EDGE, "tile (1, 1): (2, 2) is out of range"},
    };
    for (const auto& c : cases) EXPECT_EQ(at(pic, 512, c.r, c.c), c.want) << c.why;
}

// [SECTION] The turn

// The output point (row, column, in pixel centres) where tile position (u, v) lands.
std::pair<float, float> where(float u, float v) {
    const float x = (u + v) * 4.4194174f / 2, y = (u - v) * 4.4194174f / 2;
    return {(y + 565.6854f) / 0.5524272f - 0.5f, x / 0.5524272f - 0.5f};
}

// A square picture in four quadrants: rows (first tile coordinate) low/high, columns low/high.
tf::Pic quadrants(std::uint32_t side) {
    tf::Pic p = tf::Pic::solid(side, side, 0, 0, 0);
    for (std::uint32_t r = 0; r < side; ++r)
        for (std::uint32_t c = 0; c < side; ++c) {
            std::uint8_t* px = p.at(c, r);
            px[0] = r < side / 2 ? 200 : 20;
            px[1] = c < side / 2 ? 200 : 20;
            px[2] = 90;
        }
    return p;
}

Rgba turned_at(const Bytes& out, float u, float v) {
    const auto [r, c] = where(u, v);
    return at(out, 2048, std::uint32_t(std::lround(r)), std::uint32_t(std::lround(c)));
}

TEST(Rotate, TheDiamondStandsWithItsCornersOnTheEdges) {
    const tf::Pic src = quadrants(256);
    const Bytes out = mapview::rotate(src.rgba, 256, 256);
    ASSERT_EQ(out.size(), 2048u * 2048u * 4u);
    // The corners touch the square's edges, each in its quadrant's colour.
    // The corners touch the square's edges, each in its quadrant's colour (the rim thinner).
    const auto rim = [&](std::uint32_t r, std::uint32_t c) {
        const Rgba px = at(out, 2048, r, c);
        return px[3] > 0 ? Rgba{px[0], px[1], px[2], 255} : CLEAR;
    };
    EXPECT_EQ(rim(1023, 1), (Rgba{200, 200, 90, 255})) << "tile (0, 0) at the middle of the left edge";
    EXPECT_EQ(rim(2046, 1024), (Rgba{20, 200, 90, 255})) << "tile (256, 0) at the bottom";
    EXPECT_EQ(rim(1, 1023), (Rgba{200, 20, 90, 255})) << "tile (0, 256) at the top";
    EXPECT_EQ(rim(1024, 2046), (Rgba{20, 20, 90, 255})) << "tile (256, 256) at the right";
    // Each quadrant of the source lands in its quarter of the diamond.
    EXPECT_EQ(turned_at(out, 10, 10), (Rgba{200, 200, 90, 255})) << "near tile (0, 0)";
    EXPECT_EQ(turned_at(out, 246, 10), (Rgba{20, 200, 90, 255})) << "near the bottom corner";
    EXPECT_EQ(turned_at(out, 10, 246), (Rgba{200, 20, 90, 255})) << "near the top corner";
    EXPECT_EQ(turned_at(out, 246, 246), (Rgba{20, 20, 90, 255})) << "near the right corner";
    EXPECT_EQ(at(out, 2048, 0, 0), CLEAR) << "outside the diamond";
    EXPECT_EQ(at(out, 2048, 2047, 2047), CLEAR);
    EXPECT_EQ(turned_at(out, -3, 128), CLEAR) << "past the grid";
}

TEST(Rotate, TransparentPixelsDoNotTintTheirNeighbours) {
    // Left half opaque red, right half white with no alpha: the seam stays red, only thinner.
    tf::Pic src = tf::Pic::solid(256, 256, 255, 255, 255, 0);
    for (std::uint32_t r = 0; r < 256; ++r)
        for (std::uint32_t c = 0; c < 128; ++c) {
            std::uint8_t* px = src.at(c, r);
            px[0] = 220, px[1] = 10, px[2] = 10, px[3] = 255;
        }
    const Bytes out = mapview::rotate(src.rgba, 256, 256);
    for (float v = 126.6f; v < 129.4f; v += 0.2f) {
        const Rgba px = turned_at(out, 100, v);
        if (px[3] == 0) continue;
        EXPECT_EQ(px[0], 220) << "column " << v;
        EXPECT_EQ(px[1], 10) << "column " << v;
        EXPECT_LT(px[3], 256);
    }
    EXPECT_EQ(turned_at(out, 100, 100)[3], 255);
    EXPECT_EQ(turned_at(out, 100, 140), CLEAR);
}

std::size_t opaque(const Bytes& out) {
    std::size_t n = 0;
    for (std::size_t i = 3; i < out.size(); i += 4) n += out[i] != 0;
    return n;
}

TEST(Rotate, PicturesOfOtherSizesCoverTheSameDiamond) {
    const Bytes small = mapview::rotate(quadrants(256).rgba, 256, 256);
    const Bytes large = mapview::rotate(quadrants(512).rgba, 512, 512);
    const double a = double(opaque(small)), b = double(opaque(large));
    EXPECT_NEAR(a / b, 1.0, 0.005) << "the two diamonds differ by less than a pixel round their rim";
    EXPECT_GT(a, 0.45 * 2048 * 2048) << "the diamond fills half the square";
    for (auto [u, v] : {std::pair{10.f, 10.f}, {246.f, 10.f}, {10.f, 246.f}, {246.f, 246.f}, {60.f, 190.f}})
        EXPECT_EQ(turned_at(small, u, v), turned_at(large, u, v)) << u << "," << v;

    // Wider than high: the width scales both axes, so rows past the last are transparent.
    const tf::Pic half = tf::Pic::solid(256, 128, 50, 60, 70);
    const Bytes out = mapview::rotate(half.rgba, 256, 128);
    EXPECT_EQ(turned_at(out, 60, 128), (Rgba{50, 60, 70, 255})) << "the first 128 rows";
    EXPECT_EQ(turned_at(out, 200, 128), CLEAR) << "beyond the last row";
}

// [SECTION] The marks file

TEST(MarksFile, RecordsInFileOrder) {
    const tf::MapMark records[] = {
        {1, 10, 20, 45, "Guard"},
        {2, 30, -4, 0, "To the Keep"},
        {5, 1, 1, 0, "Odd kind"},
        {1, 7, 8, -90, "Smith"},
        {0, 0, 0, 0, "after the end"},
        {1, 9, 9, 0, "never read"},
    };
    const auto marks = mapview::parse_marks(tf::marks_file(records));
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0], (mapview::Mark{"Guard", 10.5f, 20.5f, std::nullopt, 45, false}));
    EXPECT_EQ(marks[1], (mapview::Mark{"To the Keep", 30.5f, -3.5f, std::nullopt, 0, true}));
    EXPECT_EQ(marks[2], (mapview::Mark{"Smith", 7.5f, 8.5f, std::nullopt, -90, false}));
}

TEST(MarksFile, CountsAndCuts) {
    const auto marks_of = [](std::size_t n, std::size_t stray) {
        std::vector<tf::MapMark> records(n, tf::MapMark{1, 5, 5, 0, "N"});
        Bytes file = tf::marks_file(records);
        file.insert(file.end(), stray, 0x55);
        return mapview::parse_marks(file).size();
    };
    EXPECT_EQ(marks_of(117, 0), 100u) << "only the first 100 records";
    EXPECT_EQ(marks_of(2, 10), 2u) << "232 bytes and 10 stray ones";
    EXPECT_EQ(marks_of(0, 115), 0u) << "less than one record";
    const tf::MapMark first_ends[] = {{0, 0, 0, 0, ""}, {1, 5, 5, 0, "N"}};
    EXPECT_TRUE(mapview::parse_marks(tf::marks_file(first_ends)).empty());
}

TEST(MarksFile, NamesFillTheirFieldAndBadBytesAreReplaced) {
    const tf::MapMark records[] = {{1, 0, 0, 0, std::string(100, 'n')}, {1, 0, 0, 0, "Ab\xff" "c"}};
    const auto marks = mapview::parse_marks(tf::marks_file(records));
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].name, std::string(100, 'n')) << "no zero byte: the name runs to the record's end";
    EXPECT_EQ(marks[1].name, "Ab\xEF\xBF\xBD" "c");
}

}  // namespace
