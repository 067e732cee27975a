// Cell and ground poses of item models, with the level overrides.
#include "items/look.hpp"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <vector>

// Poses printed field by field when a comparison fails.
namespace item_display {
// Checks the poses that place item models in an inventory cell and on the ground, first by kind
// and then with the overrides some kinds have at certain levels. display() and ground() take a
// group and number and give the kind's own pose; look() and ground_look() take an item and fall
// back to that pose when its level has no override. The last test walks every group, number and
// level in range against two tables of overrides. The PrintTo functions sit in the namespace of
// the pose types because googletest finds them there by argument type.
inline void PrintTo(const Pose& p, std::ostream* os) {
    *os << "(" << p.anchor_x << ", " << p.anchor_y << ", " << p.scale << ", " << p.offset_x << ", " << p.offset_y << ", "
        << p.offset_z << ", " << p.rot_x << ", " << p.rot_y << ", " << p.rot_z << ", " << p.pivot << ")";
}
inline void PrintTo(const GroundPose& p, std::ostream* os) {
    *os << "(";
    // The ground scale is optional, and "none" keeps a missing scale apart from any number in a
    // failure message.
    if (p.scale) *os << *p.scale;
    else *os << "none";
    *os << "; " << p.rot_x << ", " << p.rot_y << ", " << p.rot_z << "; " << p.pivot << ")";
}
}  // namespace item_display

namespace {

using item_display::GroundPose;
using item_display::Pose;

items::Item kind(std::uint8_t group, std::uint16_t number, std::uint8_t level = 0) {
    items::Item it;
    it.group = group;
    it.number = number;
    it.level = level;
    return it;
}

TEST(Poses, KindsWithoutARowGetTheDefaults) {
    // Values are given by position, in the order PrintTo writes them: anchor, scale, offsets,
    // rotations, pivot. A field added in the middle would shift every literal in these tests.
    const Pose def{0.5f, 0.6f, 0.0025f, 0, 0, 0, 270, -10, 0, 0};
    EXPECT_EQ(item_display::display(0, 29), def);
    EXPECT_EQ(item_display::display(16, 0), def);
    EXPECT_EQ(item_display::ground(0, 29), (GroundPose{std::nullopt, 0, 0, -45, 0}));
    // A group far past the last one gets the defaults as well, so callers need not check the range
    // first.
    EXPECT_EQ(item_display::ground(200, 1), (GroundPose{std::nullopt, 0, 0, -45, 0}));
}

TEST(Poses, GroupPosesAndOverrides) {
    struct Case {
        std::uint8_t group;
        std::uint16_t number;
        Pose pose;
    };
    // Kinds of one group can differ in a single field: 0/1 and 0/9 have the same pose but for
    // rot_z, 15 against 25.
    const Case cases[] = {
        {0, 1, {0.8f, 0.85f, 0.0025f, 0, 0, 0, 180, 270, 15, 0}},
        {0, 9, {0.8f, 0.85f, 0.0025f, 0, 0, 0, 180, 270, 25, 0}},
        {0, 33, {0.55f, 0.6f, 0.0035f, 0.002f, 0.02f, 0, 0, 0, 0, 0}},
        {2, 9, {0.8f, 0.7f, 0.003f, 0, 0, 0, 180, 270, 15, 0}},
        {4, 7, {0.5f, 0.6f, 0.0012f, 0, 0, 0, 0, 270, 15, 0}},
        {5, 22, {0.6f, 0.55f, 0.004f, 0, 0, 0, 0, 0, 0, 0}},
        {6, 14, {0.5f, 0.6f, 0.0025f, -0.025f, -0.055f, 0, 270, 270, 0, 0}},
        {6, 21, {0.55f, 0.5f, 0.0025f, 0, 0, 0, 270, 270, 0, 0}},
        {7, 40, {0.5f, 0.8f, 0.007f, 0, -0.05f, 0, -90, 25, 0, -160}},
        {8, 4, {0.5f, 1.05f, 0.0039f, 0, 0, 0, 270, -10, 0, -100}},
        {9, 11, {0.5f, 0.9f, 0.0033f, 0, -0.08f, 0, 270, 0, 0, -50}},
        {10, 38, {0.5f, 0.9f, 0.0032f, 0, 0, 0, 270, -10, 0, -70}},
        {12, 110, {0.5f, 0.6f, 0.0017f, 0, 0, 0, 0, 0, 0, 0}},
        {12, 4, {0.5f, 0.4f, 0.002f, 0, 0, 0, 270, -10, 0, 0}},
        {13, 22, {0.5f, 0.7f, 0.0025f, 0, 0, 0, 270, 160, 20, 0}},
        {14, 171, {0.5f, 0.95f, 0.0025f, 0, 0.08f, 0, 0, 0, 0, 0}},
        {15, 30, {0.5f, 0.6f, 0.0023f, 0.03f, 0.03f, 0, 270, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(item_display::display(c.group, c.number), c.pose) << int(c.group) << "/" << c.number;
}

TEST(Poses, Ground) {
    // 0/19 and 0/18 lie the same way; only the first has a scale of its own.
    EXPECT_EQ(item_display::ground(0, 19), (GroundPose{0.7f, 60, 0, -45, 0}));
    EXPECT_EQ(item_display::ground(0, 18), (GroundPose{std::nullopt, 60, 0, -45, 0}));
    EXPECT_EQ(item_display::ground(4, 18), (GroundPose{std::nullopt, 90, 0, -45, 0}));
    EXPECT_EQ(item_display::ground(7, 41), (GroundPose{1.5f, 0, 0, 45, -160}));
    EXPECT_EQ(item_display::ground(12, 33), (GroundPose{0.3f, 0, 0, 90, 0}));
    EXPECT_EQ(item_display::ground(14, 86), (GroundPose{0.7f, 0, 0, 90, 0}));
}

TEST(Look, LevelOverrides) {
    const Pose box = item_display::display(14, 11);
    EXPECT_EQ(items::look(kind(14, 11, 4)), box);
    EXPECT_EQ(items::look(kind(14, 11, 7)), box);
    EXPECT_EQ(items::look(kind(14, 11, 3)), (Pose{0.5f, 0.5f, 0.0039f, 0, 0, 0, 270, 90, 0, 0}));
    // Starting from the kind's own pose shows that level 10 changes the scale and leaves the rest
    // alone.
    Pose small = box;
    small.scale = 0.001f;
    EXPECT_EQ(items::look(kind(14, 11, 10)), small);
    // At level 1, 13/19 takes the pose of another kind, 0/19, and then its own anchor and scale on
    // top.
    Pose arch = item_display::display(0, 19);
    arch.anchor_x = 0.7f;
    arch.anchor_y = 0.8f;
    arch.scale = 0.001f;
    EXPECT_EQ(items::look(kind(13, 19, 1)), arch);
    EXPECT_EQ(items::look(kind(0, 0, 9)), item_display::display(0, 0));
}

TEST(Look, GroundLevelOverrides) {
    // On the ground the pose of 0/19 is taken over unchanged, its scale of 0.7 included.
    EXPECT_EQ(items::ground_look(kind(13, 19, 1)), item_display::ground(0, 19));
    EXPECT_EQ(items::ground_look(kind(13, 19, 2)), item_display::ground(4, 18));
    EXPECT_EQ(items::ground_look(kind(13, 19, 5)), (GroundPose{std::nullopt, 0, 270, -45, 0}));
    EXPECT_EQ(items::ground_look(kind(14, 11, 9)), (GroundPose{0.2f, 0, 0, -45, 0}));
    EXPECT_EQ(items::ground_look(kind(14, 11, 4)), item_display::ground(14, 11));
}

// A row of a level table: the kind, the levels it names and the pose they get.
template <class P>
struct LevelRow {
    std::uint8_t group;
    std::uint16_t number;
    // Levels that share one pose go in one row; a level left out of every row must give the kind's
    // own pose.
    std::vector<std::uint8_t> levels;
    P pose;
};

// Every kind at every level: the pose of its table row, else the kind's own pose.
template <class P, class Look, class Own>
void expect_levels(const std::vector<LevelRow<P>>& rows, Look look, Own own) {
    std::map<std::pair<unsigned, unsigned>, P> table;  // (kind, level) -> pose
    // The key is group * 512 + number with the level, unique as long as numbers stay below 512. If
    // two rows name the same kind and level, the later one silently wins.
    for (const auto& r : rows)
        for (std::uint8_t level : r.levels) table[{r.group * 512u + r.number, level}] = r.pose;
    // 16 groups of 512 numbers at 16 levels make 131072 comparisons, so an override that leaks to
    // a wrong kind or level is caught as well as one that is missing.
    for (std::uint8_t g = 0; g < 16; ++g)
        for (std::uint16_t n = 0; n < 512; ++n)
            for (std::uint8_t level = 0; level < 16; ++level) {
                const auto it = table.find({g * 512u + n, level});
                const P want = it != table.end() ? it->second : own(g, n);
                // ASSERT stops at the first mismatch instead of printing thousands of them. It
                // leaves only this helper, so the caller still goes on to its next table.
                ASSERT_EQ(look(kind(g, n, level)), want) << int(g) << "/" << n << " +" << int(level);
            }
}

// Every row of the two level tables, and every other level of their kinds (and every other
// kind) falling back to the kind's own pose.
TEST(Look, LevelTablesRowByRow) {
    auto own = [](std::uint8_t g, std::uint16_t n) { return item_display::display(g, n); };
    // The pose comes in by value, so the edit changes a copy. Calls can be nested: the inner one
    // sets the anchor, the outer one the scale.
    auto with = [](Pose p, auto edit) {
        edit(p);
        return p;
    };
    // The returned lambda must capture x and y by value, since they are gone once anchor() has
    // returned.
    auto anchor = [](float x, float y) { return [=](Pose& p) { p.anchor_x = x, p.anchor_y = y; }; };
    auto scaled = [](float s) { return [=](Pose& p) { p.scale = s; }; };
    auto lifted = [](float y) { return [=](Pose& p) { p.offset_y = y; }; };
    // The pose type is spelled out because it cannot be deduced from a braced list of rows. Rows
    // built with own() follow the kind's pose when that changes, while those written in full do
    // not. Levels 0, 4 and 7 of 14/11 are in no row, so they are expected to show its own pose.
    expect_levels<Pose>(
        {
            {13, 11, {1}, with(own(13, 11), anchor(0.5f, 0.5f))},
            {13, 14, {1}, {0.55f, 0.85f, 0.002f, 0, 0, 0, -90, 0, 0, 0}},
            {13, 19, {0}, with(with(own(5, 10), anchor(0.5f, 0.5f)), scaled(0.001f))},
            {13, 19, {1}, with(with(own(0, 19), anchor(0.7f, 0.8f)), scaled(0.001f))},
            {13, 19, {2}, with(with(own(4, 18), anchor(0.7f, 0.7f)), scaled(0.0015f))},
            {13, 20, {0}, {0.5f, 0.65f, 0.0023f, 0, 0, 0, 270, 0, 0, 0}},
            {13, 20, {1, 2, 3}, {0.5f, 0.8f, 0.0028f, 0, 0, 0, 255, 160, 0, 0}},
            {14, 9, {1}, {0.5f, 0.8f, 0.0025f, 0, 0, 0, 270, 0, 0, 0}},
            {14, 11, {1}, with(own(14, 11), scaled(0.0025f))},
            {14, 11, {2}, {0.5f, 0.95f, 0.0025f, 0, 0, 0, 270, 180, 0, 0}},
            {14, 11, {3, 13}, {0.5f, 0.5f, 0.0039f, 0, 0, 0, 270, 90, 0, 0}},
            {14, 11, {5}, with(own(14, 11), scaled(0.0015f))},
            {14, 11, {6}, with(own(14, 11), scaled(0.0019f))},
            {14, 11, {8, 9, 10, 11, 12}, with(own(14, 11), scaled(0.001f))},
            {14, 11, {14, 15}, {0.5f, 0.8f, 0.0025f, 0, 0, 0, 270, 180, 0, 0}},
            {14, 21, {1, 2}, {0.4f, 0.8f, 0.0015f, 0, 0, 0, -90, -20, -20, 0}},
            {14, 23, {1}, {0.5f, 0.95f, 0.0012f, 0, 0, 0, 250, 140, 0, 0}},
            {14, 24, {1}, with(own(14, 24), anchor(0.5f, 0.8f))},
            {14, 32, {1}, with(own(14, 32), lifted(0.08f))},
            {14, 33, {1}, with(own(14, 33), lifted(0.06f))},
            {14, 34, {1}, with(own(14, 34), lifted(0.06f))},
        },
        items::look, own);

    const GroundPose group5 = item_display::ground(5, 0);
    // The shared pose is first checked against plain numbers, so the rows that use it do not rest
    // on ground() alone.
    EXPECT_EQ(group5, (GroundPose{std::nullopt, 0, 270, -45, 0}));
    // The ground table is not a copy of the cell table. 13/19 is named here at all 16 levels but
    // in the cell at only three, and 13/20 has cell overrides but no ground row, so on the ground
    // it must keep its own pose at every level.
    expect_levels<GroundPose>(
        {
            {13, 14, {1}, {0.5f, 0, 0, 45, 0}},
            {13, 19, {1}, item_display::ground(0, 19)},
            {13, 19, {2}, item_display::ground(4, 18)},
            {13, 19, {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, group5},
            {14, 9, {1}, {std::nullopt, 0, 0, 45, 0}},
            {14, 11, {1, 2, 14, 15}, {std::nullopt, 90, 0, -45, 0}},
            {14, 11, {5, 6}, {std::nullopt, 270, 0, 45, 0}},
            {14, 11, {8, 9, 10, 11, 12}, {0.2f, 0, 0, -45, 0}},
            {14, 21, {1, 2}, {0.4f, 115, 75, 8, 0}},
            {14, 23, {1}, {0.38f, 160, -183, 198, 0}},
            {14, 24, {1}, {0.54f, 160, -183, 198, 0}},
        },
        items::ground_look, item_display::ground);
}

}  // namespace
