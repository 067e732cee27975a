// Cell and ground poses of item models per group: each group's typical pose and the kinds that
// differ from it. Kinds of a group that no row names use the group's typical pose.
#include "items/item_display/poses.hpp"

#include "items/kinds.hpp"

namespace item_display {
namespace {

// Gives one pose to the kinds `first` to `last` of a group, both ends included; a single kind has
// the same number twice.
struct PoseRow {
    std::uint8_t group;
    std::uint16_t first, last;
    Pose pose;
};

struct GroundRow {
    std::uint8_t group;
    std::uint16_t first, last;
    GroundPose pose;
};

// These helpers take the pose by value, change the copy and return it, so a row can state just its
// difference from a typical pose while the typical pose stays as it is. All of it is evaluated at
// compile time.
constexpr Pose with_rot_z(Pose p, float z) { return p.rot_z = z, p; }
constexpr Pose with_scale(Pose p, float s) { return p.scale = s, p; }
constexpr Pose with_anchor_y(Pose p, float y) { return p.anchor_y = y, p; }
constexpr Pose with_offsets(Pose p, float x, float y, float z) { return p.offset_x = x, p.offset_y = y, p.offset_z = z, p; }

// [SECTION] Cell poses

constexpr Pose TYPICAL[16] = {
    {0.8f, 0.85f, 0.0025f, 0, 0, 0, 180, 270, 15, 0},   // 0 swords
    {0.8f, 0.7f, 0.0025f, 0, 0, 0, 180, 270, 15, 0},    // 1 axes
    {0.8f, 0.7f, 0.0025f, 0, 0, 0, 180, 270, 15, 0},    // 2 maces
    {0.6f, 0.65f, 0.0021f, 0, 0, 0, 180, 270, 25, 0},   // 3 spears
    {0.7f, 0.7f, 0.0025f, 0, 0, 0, 90, 180, 20, 0},     // 4 bows and crossbows
    {0.6f, 0.55f, 0.0022f, 0, 0, 0, 180, 270, 15, 0},   // 5 staffs
    {0.5f, 0.6f, 0.0025f, 0, 0, 0, 270, 270, 0, 0},     // 6 shields
    {0.5f, 0.8f, 0.0039f, 0, 0, 0, 270, -10, 0, -160},  // 7 helms
    {0.5f, 0.8f, 0.0039f, 0, 0, 0, 270, -10, 0, -100},  // 8 armour
    {0.5f, 0.9f, 0.0033f, 0, 0, 0, 270, -10, 0, -50},   // 9 pants
    {0.5f, 0.9f, 0.0038f, 0, 0, 0, 270, -10, 0, -70},   // 10 gloves
    {0.5f, 0.9f, 0.0032f, 0, 0, 0, 270, -10, 0, 0},     // 11 boots
    {0.5f, 0.6f, 0.002f, 0, 0, 0, 270, -10, 0, 0},      // 12 wings, orbs, jewels
    {0.5f, 0.7f, 0.0025f, 0, 0, 0, 270, -10, 0, 0},     // 13 pets, rings
    {0.5f, 0.95f, 0.0035f, 0, 0, 0, 270, -10, 0, 0},    // 14 potions, boxes
    {0.5f, 0.6f, 0.0025f, 0, 0, 0, 270, -10, 0, 0},     // 15 scrolls
};

// The slanted poses copy their group's typical pose and change only rot_z to 25, so a later edit
// of that typical pose reaches them too.
constexpr Pose SLANTED_0 = with_rot_z(TYPICAL[0], 25);
constexpr Pose SLANTED_2 = with_rot_z(TYPICAL[2], 25);
constexpr Pose SLANTED_5 = with_rot_z(TYPICAL[5], 25);
// From here on the poses are written out in full and do not follow edits of the typical table.
constexpr Pose GLOVE_FIST{0.55f, 0.6f, 0.0035f, 0.002f, 0.02f, 0, 0, 0, 0, 0};
constexpr Pose LONG_BOW{0.5f, 0.6f, 0.0025f, 0, 0, 0, 180, 270, 25, 0};
constexpr Pose ARROWS{0.5f, 0.6f, 0.0012f, 0, 0, 0, 0, 270, 15, 0};
constexpr Pose BOOK{0.6f, 0.55f, 0.004f, 0, 0, 0, 0, 0, 0, 0};
constexpr Pose HELM_40{0.5f, 0.8f, 0.007f, 0, -0.05f, 0, -90, 25, 0, -160};
constexpr Pose ARMOR_39{0.5f, 0.8f, 0.0039f, 0, -0.08f, 0, -90, 0, 0, -100};
constexpr Pose SPHERE{0.5f, 0.6f, 0.0017f, 0, 0, 0, 0, 0, 0, 0};
constexpr Pose NECKLACE{0.5f, 0.7f, 0.0025f, 0, 0, 0, 360, 0, 0, 0};
constexpr Pose RING{0.5f, 0.7f, 0.0025f, 0, 0, 0, 270, 160, 20, 0};
constexpr Pose TIMED_SCROLL{0.5f, 0.95f, 0.0025f, 0, 0.08f, 0, 0, 0, 0, 0};
constexpr Pose SECROMICON{0.5f, 0.95f, 0.004f, 0.005f, 0.05f, 0, 0, 0, 30, 0};
constexpr Pose PARCHMENT{0.5f, 0.6f, 0.0023f, 0.03f, 0.03f, 0, 270, 0, 0, 0};

// display takes the first row that matches. No ranges overlap at present, so the order within a
// group is free; a new row that overlaps an existing one must come before it to take effect.
// Numbers in a gap use the typical pose: 0/16 lies between the rows for 15 and for 17 to 18 and so
// gets TYPICAL[0].
constexpr PoseRow CELL_POSES[] = {
    {0, 9, 12, SLANTED_0},   {0, 15, 15, SLANTED_0},  {0, 17, 18, SLANTED_0},  {0, 21, 21, SLANTED_0},
    {0, 23, 23, SLANTED_0},  {0, 25, 25, SLANTED_0},  {0, 31, 31, SLANTED_0},  {0, 33, 34, GLOVE_FIST},
    {1, 5, 8, with_rot_z(TYPICAL[1], 25)},
    {2, 3, 6, SLANTED_2},    {2, 8, 11, with_scale(TYPICAL[2], 0.003f)},
    {4, 0, 6, LONG_BOW},     {4, 7, 7, ARROWS},       {4, 15, 15, ARROWS},
    {5, 1, 4, SLANTED_5},    {5, 8, 8, SLANTED_5},    {5, 21, 23, BOOK},
    {6, 6, 6, with_offsets(TYPICAL[6], 0.02f, -0.05f, 0)},
    {6, 14, 14, with_offsets(TYPICAL[6], -0.025f, -0.055f, 0)},
    {6, 15, 15, with_anchor_y(TYPICAL[6], 0.7f)},
    {6, 16, 16, with_anchor_y(TYPICAL[6], 0.9f)},
    {6, 21, 21, [] { Pose p = TYPICAL[6]; p.anchor_x = 0.55f; p.anchor_y = 0.5f; return p; }()},
    {7, 39, 44, HELM_40},
    {8, 38, 44, ARMOR_39},
    {8, 2, 2, with_anchor_y(TYPICAL[8], 1.05f)},
    {8, 4, 4, with_anchor_y(TYPICAL[8], 1.05f)},
    {8, 6, 6, with_anchor_y(TYPICAL[8], 1.05f)},
    {9, 10, 11, [] { Pose p = TYPICAL[9]; p.offset_y = -0.08f; p.rot_y = 0; return p; }()},
    {10, 38, 38, with_scale(TYPICAL[10], 0.0032f)},
    {12, 70, 72, SPHERE},    {12, 100, 129, SPHERE},
    {12, 5, 5, with_anchor_y(TYPICAL[12], 0.75f)},
    {12, 12, 14, with_anchor_y(TYPICAL[12], 0.75f)},
    {12, 16, 19, with_anchor_y(TYPICAL[12], 0.75f)},
    {12, 3, 3, with_anchor_y(TYPICAL[12], 0.45f)},
    {12, 4, 4, with_anchor_y(TYPICAL[12], 0.4f)},
    {13, 12, 13, NECKLACE},  {13, 25, 28, NECKLACE},  {13, 21, 24, RING},
    {14, 72, 77, TIMED_SCROLL}, {14, 170, 172, TIMED_SCROLL}, {14, 103, 108, SECROMICON},
    {15, 19, 24, PARCHMENT}, {15, 26, 27, PARCHMENT}, {15, 30, 36, PARCHMENT},
};

// [SECTION] Ground poses

constexpr GroundPose G(std::optional<float> scale, float x, float y, float z, float pivot) {
    // Passing {} as the scale leaves it empty, which is different from a scale of 0 or 1: the pose
    // then states no scale of its own.
    return GroundPose{scale, x, y, z, pivot};
}

// Indexed by group, four groups per line, so an entry must not be moved or dropped. No group sets
// a scale. The pivots of groups 7 to 10 (-160, -100, -50, -70) are the last numbers of their
// typical cell poses; change them together.
constexpr GroundPose GROUND_TYPICAL[16] = {
    G({}, 60, 0, -45, 0),   G({}, 60, 0, -45, 0),     G({}, 0, 270, -45, 0),   G({}, 0, 270, -45, 0),
    G({}, 0, 270, -45, 0),  G({}, 0, 270, -45, 0),    G({}, 0, 270, 225, 0),   G({}, 0, 0, -45, -160),
    G({}, 270, 0, -45, -100), G({}, 270, 0, -45, -50), G({}, 270, 0, -45, -70), G({}, 0, 0, -45, 0),
    G({}, 270, 0, 45, 0),   G({}, 0, 0, -45, 0),      G({}, 0, 0, -45, 0),     G({}, 0, 0, -45, 0),
};

// Searched like the cell rows, but with ranges of its own: 15/30 to 15/36 have a special cell pose
// and yet lie on the ground in the typical way. A row replaces the whole pose, so 7/39 to 7/44
// repeat the pivot -160 to keep it.
constexpr GroundRow GROUND_POSES[] = {
    {0, 19, 19, G(0.7f, 60, 0, -45, 0)},
    {4, 8, 16, G({}, 90, 0, -45, 0)},     {4, 18, 19, G({}, 90, 0, -45, 0)},  {4, 20, 22, G({}, 0, 0, -45, 0)},
    {7, 39, 44, G(1.5f, 0, 0, 45, -160)},
    {12, 60, 65, G(0.6f, 0, 0, -45, 0)},  {12, 70, 72, G(0.6f, 0, 0, -45, 0)}, {12, 100, 129, G(0.6f, 0, 0, -45, 0)},
    {12, 32, 34, G(0.3f, 0, 0, 90, 0)},
    {13, 21, 24, G({}, 0, 0, 20, 0)},     {13, 16, 17, G(0.48f, -45, -5, 18, 0)},
    {14, 72, 77, G(0.5f, 0, 0, 90, 0)},   {14, 171, 172, G(0.5f, 0, 0, 90, 0)},
    {14, 32, 34, G(0.7f, 0, 0, 90, 0)},   {14, 86, 86, G(0.7f, 0, 0, 90, 0)},
    {15, 19, 24, G(0.8f, 270, 0, -45, 0)}, {15, 26, 27, G(0.8f, 270, 0, -45, 0)},
};

}  // namespace

// Looks for a special row first and falls back to the group's typical pose. 4/7 gets ARROWS, while
// 5/5 matches no row and gets TYPICAL[5], provided both kinds are defined.
Pose display(std::uint8_t group, std::uint16_t number) {
    // The group is tested first, which also keeps the index into the sixteen typical poses in
    // range. An undefined kind gets the default pose even if a row's range covers its number.
    if (group > 15 || !items::item(group, number)) return DEFAULT_POSE;
    for (const auto& r : CELL_POSES)
        if (r.group == group && number >= r.first && number <= r.last) return r.pose;
    return TYPICAL[group];
}

// Takes the same steps as display over the ground tables. A defined 12/71 is found in the row 70
// to 72 with scale 0.6; a defined 4/17 falls between 8 to 16 and 18 to 19 and gets
// GROUND_TYPICAL[4].
GroundPose ground(std::uint8_t group, std::uint16_t number) {
    if (group > 15 || !items::item(group, number)) return DEFAULT_GROUND;
    for (const auto& r : GROUND_POSES)
        if (r.group == group && number >= r.first && number <= r.last) return r.pose;
    return GROUND_TYPICAL[group];
}

}  // namespace item_display
