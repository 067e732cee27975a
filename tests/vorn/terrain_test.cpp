// Terrain planes, attribute files, the walk map and object files through the test
// writers: the length rules of each form, interpolation and clamping, attribute edits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/formats/formats.hpp"
#include "vorn/terrain.hpp"

namespace tf = test_formats;

namespace {

// Planes are 256 by 256 cells in row order, so the cell at column x and row y is x + 256 * y and N
// - 1 is the last column of the last row.
constexpr std::size_t N = vorn::CELLS;

// Fills a whole plane by calling f with the linear cell index. A plain function pointer takes only
// lambdas without captures, and the cast to a byte wraps, so i * 5 at cell 52 gives 260 - 256 = 4.
tf::Bytes cells(std::uint8_t (*f)(std::size_t)) {
    tf::Bytes b(N);
    for (std::size_t i = 0; i < N; ++i) b[i] = f(i);
    return b;
}

TEST(Heights, FormChosenByLength) {
    std::vector<std::int32_t> h24(N, 0);
    h24[0] = -500;
    h24[1] = 1234;
    // 70000 needs more than 16 bits, so losing the third byte of a cell would show here. All three
    // probes are whole numbers below 2^24, which a float holds exactly, hence the plain equality
    // below.
    h24[N - 1] = 70000;
    const auto wide = tf::height24(h24);
    // Three bytes for each of 65,536 cells are 196,608, and the remaining 58 bytes are head. This
    // exact length is what selects the 24-bit form.
    ASSERT_EQ(wide.size(), 196'666u);
    auto a = vorn::decode_heights(wide);
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)[0], -500.0f);
    EXPECT_EQ((*a)[1], 1234.0f);
    EXPECT_EQ((*a)[N - 1], 70000.0f);

    // One byte more: the 8-bit form from the last 65,536 bytes.
    tf::Bytes narrow = wide;
    narrow.push_back(200);
    auto b = vorn::decode_heights(narrow);
    ASSERT_TRUE(b);
    // The appended 200 is now the last cell, and the 8-bit form scales by 1.5: 200 * 1.5 = 300.
    EXPECT_EQ((*b)[N - 1], 300.0f);
    EXPECT_EQ((*b)[N - 2], narrow[narrow.size() - 2] * 1.5f);

    // Exactly N bytes is the shortest 8-bit file, with no head at all. One byte less cannot fill
    // the plane and is refused.
    EXPECT_TRUE(vorn::decode_heights(tf::Bytes(N, 2)));
    EXPECT_EQ((*vorn::decode_heights(tf::Bytes(N, 2)))[5], 3.0f);
    EXPECT_FALSE(vorn::decode_heights(tf::Bytes(N - 1, 2)));
}

TEST(Light, PictureRowsBottomUpAndWhiteWhenUnfit) {
    // The picture is black except for two probes in different channels, columns and rows, so a
    // flip in the wrong direction or swapped channels cannot pass. The second probe is 51 / 255 =
    // 0.2.
    tf::Pic p = tf::Pic::solid(256, 256, 0, 0, 0);
    p.at(3, 255)[0] = 255;  // last picture row -> plane row 0
    p.at(7, 0)[1] = 51;     // first picture row -> plane row 255
    auto pic = vorn::decode_ozj(tf::light(p));
    ASSERT_TRUE(pic);
    const auto light = vorn::decode_light(pic);
    EXPECT_EQ(light[3], glm::vec3(1, 0, 0));
    EXPECT_EQ(light[7 + 256 * 255], glm::vec3(0, 0.2f, 0));
    EXPECT_EQ(light[0], glm::vec3(0, 0, 0));

    const auto none = vorn::decode_light(std::nullopt);
    EXPECT_EQ(none[12345], glm::vec3(1));
    // The small picture is black, so a white cell proves it was dropped for its size and not
    // stretched over the plane.
    const auto small = vorn::decode_light(vorn::decode_ozj(tf::light(tf::Pic::solid(128, 128, 0, 0, 0))));
    EXPECT_EQ(small[0], glm::vec3(1));
}

TEST(Terrain, AssembleAndTileFileLength) {
    // The three planes repeat with different periods (7, 11 and 5), so layers read in the wrong
    // order or from a shifted offset would not compare equal.
    const auto l1 = cells([](std::size_t i) { return std::uint8_t(i % 7); });
    const auto l2 = cells([](std::size_t i) { return std::uint8_t(i % 11); });
    const auto al = cells([](std::size_t i) { return std::uint8_t(i % 5); });
    const tf::Bytes heights(N, 10);
    // The attribute plane has only three bytes and is still accepted: assemble keeps it at the
    // length given, so code that indexes attr must check its size.
    auto t = vorn::Terrain::assemble(heights, std::nullopt, tf::map_plain(l1, l2, al), {1, 2, 3});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->layer1, l1);
    EXPECT_EQ(t->layer2, l2);
    EXPECT_EQ(t->alpha, al);
    EXPECT_EQ(t->attr, (tf::Bytes{1, 2, 3}));
    EXPECT_EQ(t->attr_kept, t->attr);
    EXPECT_FALSE(t->changed);
    // A tile file of 196,609 bytes (one short) makes the terrain none.
    const auto cut = tf::map_plain(l1, l2, al, 1);
    ASSERT_EQ(cut.size(), 196'609u);
    EXPECT_FALSE(vorn::Terrain::assemble(heights, std::nullopt, cut, {}));
    EXPECT_FALSE(vorn::Terrain::assemble(tf::Bytes(N - 1, 0), std::nullopt, tf::map_plain(l1, l2, al), {}));
}

// Each height spells out its own cell as 1000 * row + column, so an expected value can be read
// back: 254000 is row 254, column 0. Only the height and attribute planes are filled.
vorn::Terrain ramp() {
    vorn::Terrain t;
    t.height.resize(N);
    for (std::size_t i = 0; i < N; ++i) t.height[i] = float(i % 256) + 1000.0f * float(i / 256);
    t.attr.assign(N, 0);
    t.attr_kept.assign(N, 0);
    return t;
}

// A cell is 100 units wide, so (150, 250) is column 1.5 and row 2.5, giving 1.5 + 2500 = 2501.5.
// Outside the grid the lower corner is clamped to 0..254 and the fraction dropped, so 25550, which
// is cell 255.5, reads 254. NaN counts as 0 and the infinities clamp like any far point.
TEST(HeightAt, InterpolatesAndClamps) {
    const auto t = ramp();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x, y, want;
    } cases[] = {
        {0, 0, 0},
        {150, 0, 1.5f},
        {0, 250, 2500},
        {150, 250, 2501.5f},
        {-50, 30000, 254000},     // column 0, row 254, fractions 0
        {30000, -50, 254},        // column 254 with fraction 0
        {25550, 25550, 254254},   // never the last row or column as lower corner
        {nan, nan, 0},
        {inf, -inf, 254},
        {-inf, inf, 254000},
        {1e30f, 1e30f, 254254},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(t.height_at(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST(SetAttr, BitsAndPlanes) {
    auto t = ramp();
    // Both corners are inclusive and clamped to the grid, so this covers columns and rows 0 to 1,
    // and cell 2 stays untouched. A mask of 0x04 alone reaches attr but neither attr_kept nor the
    // changed flag.
    t.set_attr(-5, -5, 1, 1, 0x04, true);
    EXPECT_EQ(t.attr[0], 0x04);
    EXPECT_EQ(t.attr[1 + 256], 0x04);
    EXPECT_EQ(t.attr[2], 0);
    EXPECT_EQ(t.attr_kept[0], 0);
    EXPECT_FALSE(t.changed);

    // The far corner clamps from 999 to 255. With 0x08 in the mask the edit also reaches
    // attr_kept, there with both bits, and sets changed.
    t.set_attr(250, 250, 999, 999, 0x0C, true);
    EXPECT_EQ(t.attr[N - 1], 0x0C);
    EXPECT_EQ(t.attr_kept[N - 1], 0x0C);
    EXPECT_TRUE(t.changed);

    // Clearing 0x04 from 0x0C leaves 0x08 in attr, while attr_kept still holds 0x0C: the two
    // planes may differ from here on.
    t.set_attr(255, 255, 255, 255, 0x04, false);
    EXPECT_EQ(t.attr[N - 1], 0x08);
    EXPECT_EQ(t.attr_kept[N - 1], 0x0C);

    // Empty rectangle: nothing happens.
    auto before = t.attr;
    // The right column 9 lies left of the first column 10. The corners are not swapped to make a
    // valid rectangle.
    t.set_attr(10, 10, 9, 20, 0xFF, true);
    EXPECT_EQ(t.attr, before);

    // A short attribute plane: cells beyond it are skipped.
    t.attr.assign(10, 0);
    t.set_attr(0, 0, 255, 255, 0x01, true);
    EXPECT_EQ(t.attr, tf::Bytes(10, 1));
}

TEST(WalkMap, MustBeLongerThan65538Bytes) {
    auto t = ramp();
    const auto c = cells([](std::size_t i) { return std::uint8_t(i * 3); });
    // The walk file puts 3 bytes before its cells, so N - 1 cells give 65,538 bytes, one short of
    // a full plane. The refusal must leave attr as it was.
    const auto short_file = tf::walk_map(std::span(c).first(N - 1), 0);
    ASSERT_EQ(short_file.size(), 65'538u);
    EXPECT_FALSE(t.use_server_walk_bytes(short_file));
    EXPECT_EQ(t.attr, tf::Bytes(N, 0));
    EXPECT_TRUE(t.use_server_walk_bytes(tf::walk_map(c, 0)));
    EXPECT_EQ(t.attr, c);
    // The server's bytes replace attr only, and attr_kept keeps what the terrain had before.
    EXPECT_EQ(t.attr_kept, tf::Bytes(N, 0));
    EXPECT_TRUE(t.use_server_walk_bytes(tf::walk_map(c, 500)));
}

TEST(Att, Widths) {
    const auto c = cells([](std::size_t i) { return std::uint8_t(i * 5); });
    const auto wide = tf::att_wide_plain(c);
    // The wide form is a 4-byte head and two bytes for each cell: 4 + 2 * 65,536 = 131,076. Only
    // this exact length is read as wide.
    ASSERT_EQ(wide.size(), 131'076u);
    EXPECT_EQ(vorn::decode_att(wide), c);
    EXPECT_EQ(vorn::decode_att(tf::att_narrow_plain(c)), c);
    // One byte off the wide length: narrow, every byte after the head is a cell.
    tf::Bytes odd = wide;
    odd.pop_back();
    // 131,075 bytes less the 4 of the head leave 131,071 cells, so a narrow result can be longer
    // than a plane as well as shorter.
    EXPECT_EQ(vorn::decode_att(odd)->size(), 131'071u);
    // A file that is only a head gives an empty plane, which is a result. Less than a head gives
    // none.
    EXPECT_EQ(vorn::decode_att(tf::Bytes{1, 2, 3, 4}), tf::Bytes{});
    EXPECT_FALSE(vorn::decode_att(tf::Bytes{1, 2, 3}));
}

TEST(Objects, VersionsAndLengths) {
    const std::vector<tf::Obj> objs{{12, {1, 2, 3}, {0, 90, 180}, 1.5f}, {-3, {4, 5, 6}, {1, 2, 3}, 0.5f}};
    // Bytes that each version adds to the 30-byte record, indexed by version. Version 5 with two
    // objects is 4 + 2 * (30 + 24) = 112 bytes. The loop below needs an entry here for each
    // version it visits.
    const std::size_t extra[] = {0, 2, 3, 15, 16, 24};
    for (std::uint8_t v = 0; v <= 5; ++v) {
        const auto file = tf::objects_plain(v, objs);
        ASSERT_EQ(file.size(), 4 + 2 * (30 + extra[v]));
        auto got = vorn::decode_objects(file);
        ASSERT_TRUE(got) << int(v);
        ASSERT_EQ(got->size(), 2u);
        EXPECT_EQ((*got)[1].kind, -3);
        EXPECT_EQ((*got)[1].position, glm::vec3(4, 5, 6));
        EXPECT_EQ((*got)[0].angles, glm::vec3(0, 90, 180));
        EXPECT_EQ((*got)[0].scale, 1.5f);
        tf::Bytes cut = file;
        cut.pop_back();
        EXPECT_FALSE(vorn::decode_objects(cut)) << int(v);
    }
    // An unknown version is refused even with no objects to read. The next two lines keep the
    // version valid and make the record count negative, then far larger than the two records
    // present.
    EXPECT_FALSE(vorn::decode_objects(tf::objects_plain(6, {})));
    EXPECT_FALSE(vorn::decode_objects(tf::objects_plain(0, objs, -1)));
    EXPECT_FALSE(vorn::decode_objects(tf::objects_plain(0, objs, 32767)));
    EXPECT_FALSE(vorn::decode_objects(tf::Bytes{0, 0, 0}));
    EXPECT_EQ(vorn::decode_objects(tf::Bytes{0, 0, 0, 0})->size(), 0u);
}

}  // namespace

namespace {

// Light is the one optional part: without its picture the terrain still loads and turns white, but
// without the attribute file there is no terrain. The world number is part of the attribute file's
// name, so asking for 8 in the folder of world 7 finds nothing.
TEST(TerrainFolder, LoadsScrambledFilesAndFallsBackToWhiteLight) {
    tf::TempDir dir("terrain");
    tf::write_terrain(dir.path(), 7);
    auto t = vorn::Terrain::load(dir.path(), 7);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->layer1[8], 1);
    EXPECT_EQ(t->layer2[12], 1);
    EXPECT_EQ(t->alpha[300], 300 % 251);
    EXPECT_EQ(t->attr[13], 4);
    EXPECT_EQ(t->attr[14], 0);
    EXPECT_EQ(t->height[1], std::uint8_t(31) * 1.5f);
    EXPECT_NE(t->light[0], glm::vec3(1));
    EXPECT_FALSE(vorn::Terrain::load(dir.path(), 8));  // no such world number

    std::filesystem::remove(dir / "TerrainLight.OZJ");
    t = vorn::Terrain::load(dir.path(), 7);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->light[0], glm::vec3(1));

    std::filesystem::remove(dir / "EncTerrain7.att");
    EXPECT_FALSE(vorn::Terrain::load(dir.path(), 7));
}

TEST(TerrainFolder, WideHeightsAndTooShortHeights) {
    tf::TempDir dir("terrain24");
    tf::write_terrain(dir.path(), 1, true);
    auto t = vorn::Terrain::load(dir.path(), 1);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->height[999], 799.0f);
    // One byte below the 65,536 cells: bad heights refuse the whole terrain, unlike a missing
    // light picture.
    tf::write(dir / "TerrainHeight.OZB", tf::Bytes(65'535, 1));
    EXPECT_FALSE(vorn::Terrain::load(dir.path(), 1));
}

TEST(Files, AttributeObjectAndWalkFiles) {
    tf::TempDir dir("files");
    const auto c = cells([](std::size_t i) { return std::uint8_t(i * 5 + 1); });
    tf::write(dir / "wide.att", tf::att_file(tf::att_wide_plain(c)));
    // Three cells come back as three bytes. Reading from disk keeps the rule of decode_att that a
    // narrow file may have any number of cells.
    tf::write(dir / "narrow.att", tf::att_file(tf::att_narrow_plain(tf::Bytes{9, 8, 7})));
    tf::write(dir / "short.att", tf::att_file(tf::Bytes{1, 2, 3}));
    EXPECT_EQ(vorn::read_att(dir / "wide.att"), c);
    EXPECT_EQ(vorn::read_att(dir / "narrow.att"), (tf::Bytes{9, 8, 7}));
    EXPECT_FALSE(vorn::read_att(dir / "short.att"));
    EXPECT_FALSE(vorn::read_att(dir / "missing.att"));

    const std::vector<tf::Obj> objs{{5, {1, 2, 3}, {4, 5, 6}, 2.0f}};
    tf::write(dir / "o.obj", tf::objects_file(4, objs));
    auto o = vorn::load_objects(dir / "o.obj");
    ASSERT_TRUE(o);
    ASSERT_EQ(o->size(), 1u);
    EXPECT_EQ((*o)[0].kind, 5);
    EXPECT_EQ((*o)[0].scale, 2.0f);

    auto t = ramp();
    tf::write(dir / "walk.att", tf::walk_map(c));
    // A missing walk file only returns false, and the same terrain can still take the next file.
    EXPECT_FALSE(t.use_server_walk_map(dir / "nothing.att"));
    EXPECT_TRUE(t.use_server_walk_map(dir / "walk.att"));
    EXPECT_EQ(t.attr, c);
}

TEST(Files, LoadTextureByExtensionInAnyCase) {
    tf::TempDir dir("tex");
    const auto p = tf::Pic::pattern(3, 2);
    tf::write(dir / "a.OzT", tf::ozt(p));
    tf::write(dir / "b.ozj", tf::ozj(p));
    tf::write(dir / "c.tga", tf::ozt(p));
    tf::write(dir / "d.jpeg", tf::ozj(p));
    EXPECT_EQ(vorn::load_texture(dir / "a.OzT")->rgba, p.rgba);
    EXPECT_EQ(vorn::load_texture(dir / "b.ozj")->rgba, p.rgba);
    EXPECT_FALSE(vorn::load_texture(dir / "c.tga"));
    EXPECT_FALSE(vorn::load_texture(dir / "d.jpeg"));
    EXPECT_FALSE(vorn::load_texture(dir / "missing.ozj"));
}

}  // namespace
