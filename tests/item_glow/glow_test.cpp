// Tests of the item glow table: lookups at the edges of groups and runs, shine-level rules,
// and the mesh-set answers that the shine passes rely on.
#include <gtest/gtest.h>

#include "item_glow/glow.hpp"

namespace {

using item_glow::glow;
using item_glow::Meshes;

bool is_default(const item_glow::Glow& g) {
    const item_glow::Glow d{};
    return !g.key && !g.alt_key && g.bare_meshes.empty() &&
           g.level_meshes.kind == Meshes::Kind::All && g.chrome_meshes.kind == Meshes::Kind::All &&
           g.level_colour == d.level_colour && g.chrome_colour == d.chrome_colour &&
           g.ancient_colour == d.ancient_colour &&
           g.shine_level.kind == item_glow::Level::Kind::ItemLevel && !g.excellent_mesh &&
           !g.alone_excellent_mesh && !g.white_chrome && g.excellent;
}

TEST(Glow, DefaultRecordValues) {
    const auto d = glow(0, 0);
    ASSERT_TRUE(is_default(d));
    EXPECT_EQ(d.level_colour, (item_glow::Rgb{1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(d.ancient_colour, (item_glow::Rgb{0.1f, 0.6f, 1.0f}));
}

TEST(Glow, KindsWithoutRowGetDefault) {
    struct Case { std::uint8_t group; std::uint16_t index; };
    const Case cases[] = {
        {16, 19}, {255, 0}, {1, 0}, {1, 5}, {1, 65535},  // no group, and group 1 has no rows
        {0, 29}, {0, 30},                                  // between 0/28 and 0/31
        {0, 36}, {14, 151}, {14, 65535}, {15, 28}, {15, 37},  // past a run, past a group's end
        {12, 20},                                          // a hole in group 12
    };
    for (auto c : cases) EXPECT_TRUE(is_default(glow(c.group, c.index))) << +c.group << "/" << c.index;
}

TEST(Glow, EveryRunEndHasItsRow) {
    struct Case { std::uint8_t group; std::uint16_t index; std::string_view key; };
    const Case cases[] = {
        {0, 19, "divineSwordOfArchangel"}, {0, 28, "runeBastardSword"}, {0, 31, "runeBlade"},
        {2, 14, "sylphWindBow"}, {5, 12, "sylphWindBow"}, {7, 62, "luckyItem"}, {9, 72, "luckyItem"},
        {14, 150, "rareItemTicket12"}, {15, 19, "skillParchment"}, {15, 36, "skillParchment"},
        {13, 54, "textured"}, {14, 98, "textured"}, {12, 129, "socketSeedSphere"},
    };
    for (auto c : cases) {
        const auto g = glow(c.group, c.index);
        ASSERT_TRUE(g.key) << +c.group << "/" << c.index;
        EXPECT_EQ(*g.key, c.key);
    }
}

TEST(Glow, ShineLevelRules) {
    struct Case { std::uint8_t group; std::uint16_t index; std::uint8_t level; std::uint8_t shine; };
    const Case cases[] = {
        {4, 7, 0, 0}, {4, 7, 4, 9}, {4, 7, 8, 17}, {4, 7, 255, 31},  // ByLevel, clamped at entry 15
        {14, 17, 6, 6}, {14, 17, 7, 13}, {14, 17, 15, 13},
        {12, 36, 13, 0}, {12, 7, 0, 9}, {13, 39, 2, 13},             // Fixed
        {0, 19, 11, 11}, {3, 3, 200, 200},                           // item level as is
    };
    for (auto c : cases)
        EXPECT_EQ(glow(c.group, c.index).shine_level.of(c.level), c.shine)
            << +c.group << "/" << c.index << " at " << +c.level;
}

TEST(Glow, WingOfStormRow) {
    const auto g = glow(12, 36);
    EXPECT_EQ(g.key, "wingOfStorm");
    EXPECT_EQ(g.alt_key, "wingOfStorm");
    EXPECT_EQ(g.shine_level.of(15), 0);
    EXPECT_FALSE(g.excellent);
}

TEST(Glow, HelmRowWithWhiteChrome) {
    const auto g = glow(7, 44);
    EXPECT_TRUE(g.white_chrome);
    EXPECT_EQ(g.alone_excellent_mesh, 2);
    EXPECT_FALSE(g.excellent_mesh);
    EXPECT_EQ(g.level_colour, (item_glow::Rgb{0.6f, 0.4f, 0.8f}));
}

TEST(Glow, ColumnsMeetInOneRow) {
    // 7/17 takes a level colour, a chrome colour and an ancient colour from three columns.
    const auto g = glow(7, 17);
    EXPECT_EQ(g.level_colour, (item_glow::Rgb{0.5f, 0.5f, 0.8f}));
    EXPECT_EQ(g.chrome_colour, (item_glow::Rgb{1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(g.ancient_colour, (item_glow::Rgb{1.0f, 0.7f, 0.2f}));
    // 8/73: key, level and chrome meshes, colour and excellent mesh.
    const auto p = glow(8, 73);
    EXPECT_EQ(p.key, "phoenixSoulArmor");
    EXPECT_TRUE(p.level_meshes.has(2));
    EXPECT_FALSE(p.level_meshes.has(0));
    EXPECT_TRUE(p.chrome_meshes.has(2));
    EXPECT_EQ(p.excellent_mesh, 2);
    EXPECT_EQ(glow(5, 6).bare_meshes.size(), 1u);
    EXPECT_EQ(glow(5, 6).bare_meshes[0], 2);
}

TEST(Meshes, Has) {
    static constexpr std::uint8_t ONE_TWO[] = {1, 2};
    struct Case { Meshes set; std::size_t mesh; bool has; };
    const Case cases[] = {
        {Meshes::All(), 0, true}, {Meshes::All(), 1000, true},
        {Meshes::Except(5), 5, false}, {Meshes::Except(5), 4, true}, {Meshes::Except(5), 261, true},
        {Meshes::Only({}), 0, false}, {Meshes::Only(ONE_TWO), 2, true}, {Meshes::Only(ONE_TWO), 0, false},
        {Meshes::Only(ONE_TWO), 257, false},  // not cut down to a byte
    };
    for (auto c : cases) EXPECT_EQ(c.set.has(c.mesh), c.has) << c.mesh;
}

}  // namespace
