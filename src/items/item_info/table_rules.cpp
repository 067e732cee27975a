// Per-kind flags of the definition table given as kind lists: two-handed weapons, wing tiers,
// the stat an ancient bonus raises, and the resistances of rings and pendants.
#include "items/item_info/tables.hpp"

namespace item_info::internal {

// Holds constant lists that attach a small value to item kinds, and hands them out as read-only
// views. Most lists use inclusive number ranges within a group, while the resistances have one row
// per kind. The arrays live for the whole run, so the spans from the accessors at the end never
// dangle. Each list is followed by a compile-time check of its size, which has to be updated
// together with the rows.
constexpr KindRange TWO_HANDED[] = {
    {0, 9, 12, 1},
    {0, 15, 15, 1},
    {0, 17, 18, 1},
    {0, 21, 21, 1},
    {0, 23, 25, 1},
    {0, 31, 31, 1},
    {1, 5, 8, 1},
    {2, 3, 6, 1},
    {3, 0, 11, 1},
    {4, 0, 6, 1},
    {4, 8, 14, 1},
    {4, 16, 24, 1},
    {4, 27, 27, 1},
    {5, 1, 4, 1},
    {5, 7, 8, 1},
};
// Sums the range lengths, so {0, 9, 12, 1} adds 4. An overlap would be counted twice rather than
// reported.
static_assert(kinds_in(TWO_HANDED) == 62);
// Ordered by tier and not by kind: a group 13 row stands between group 12 rows, so a search that
// relies on kind order would miss entries.
constexpr KindRange WING_TIERS[] = {
    {12, 0, 2, 1},
    {12, 41, 41, 1},
    {12, 130, 135, 1},
    {12, 3, 6, 2},
    {12, 42, 42, 2},
    {12, 49, 49, 2},
    {13, 30, 30, 2},
    {12, 36, 40, 3},
    {12, 43, 43, 3},
    {12, 50, 50, 3},
};
static_assert(kinds_in(WING_TIERS) == 24);
// Ordered by value first, then by group and number. No kind appears under two values, so the first
// matching range is the only one; keep it so when adding rows. Gaps are meaningful: group 7 skips
// number 71 and group 10 skips 72, and those kinds get no value from this list.
constexpr KindRange ANCIENT_STATS[] = {
    {0, 0, 18, 1},
    {0, 20, 21, 1},
    {0, 32, 32, 1},
    {0, 39, 40, 1},
    {1, 0, 8, 1},
    {2, 0, 5, 1},
    {2, 7, 13, 1},
    {2, 16, 16, 1},
    {2, 21, 21, 1},
    {3, 0, 11, 1},
    {8, 59, 59, 1},
    {8, 83, 83, 1},
    {13, 13, 13, 1},
    {13, 22, 22, 1},
    {13, 25, 25, 1},
    {4, 0, 5, 2},
    {4, 8, 14, 2},
    {4, 16, 17, 2},
    {4, 19, 20, 2},
    {4, 23, 23, 2},
    {4, 27, 27, 2},
    {7, 59, 59, 2},
    {7, 83, 83, 2},
    {9, 59, 59, 2},
    {9, 83, 83, 2},
    {11, 59, 59, 2},
    {11, 83, 83, 2},
    {13, 8, 8, 2},
    {13, 23, 23, 2},
    {13, 26, 26, 2},
    {0, 31, 31, 3},
    {5, 0, 6, 3},
    {5, 8, 9, 3},
    {5, 30, 30, 3},
    {5, 38, 38, 3},
    {13, 12, 12, 3},
    {13, 21, 21, 3},
    {13, 24, 24, 3},
    {13, 38, 38, 3},
    {6, 0, 21, 4},
    {6, 27, 28, 4},
    {7, 0, 14, 4},
    {7, 16, 19, 4},
    {7, 21, 22, 4},
    {7, 24, 28, 4},
    {7, 39, 41, 4},
    {7, 62, 70, 4},
    {7, 72, 72, 4},
    {7, 78, 82, 4},
    {8, 0, 28, 4},
    {8, 39, 41, 4},
    {8, 62, 72, 4},
    {8, 78, 82, 4},
    {9, 0, 28, 4},
    {9, 39, 41, 4},
    {9, 62, 72, 4},
    {9, 78, 82, 4},
    {10, 0, 28, 4},
    {10, 39, 41, 4},
    {10, 62, 71, 4},
    {10, 78, 82, 4},
    {11, 0, 28, 4},
    {11, 39, 41, 4},
    {11, 62, 72, 4},
    {11, 78, 82, 4},
    {13, 9, 9, 4},
    {13, 27, 27, 4},
};
static_assert(kinds_in(ANCIENT_STATS) == 370);
// ice, poison, lightning, fire, earth, wind, water
constexpr ResistRow RESISTANCES[] = {
    {13, 8, {1, 0, 0, 0, 0, 0, 0}},
    {13, 9, {0, 1, 0, 0, 0, 0, 0}},
    {13, 12, {0, 0, 1, 0, 0, 0, 0}},
    {13, 13, {0, 0, 0, 1, 0, 0, 0}},
    {13, 21, {0, 0, 0, 1, 0, 0, 0}},
    {13, 22, {0, 0, 0, 0, 1, 0, 0}},
    {13, 23, {0, 0, 0, 0, 0, 1, 0}},
    {13, 25, {1, 0, 0, 0, 0, 0, 0}},
    {13, 26, {0, 0, 0, 0, 0, 1, 0}},
    {13, 27, {0, 0, 0, 0, 0, 0, 1}},
    {13, 42, {255, 255, 255, 255, 255, 255, 255}},
};
static_assert(std::size(RESISTANCES) == 11);

std::span<const KindRange> two_handed() { return TWO_HANDED; }
std::span<const KindRange> wing_tiers() { return WING_TIERS; }
std::span<const KindRange> ancient_stats() { return ANCIENT_STATS; }
std::span<const ResistRow> resistances() { return RESISTANCES; }

}  // namespace item_info::internal
