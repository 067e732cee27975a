// Held weapons, hand bones and head bones of monster models (generated rows), plus the
// archers' bow and the player-shaped NPCs' gear built from them.
#include "monsters/gear.hpp"

#include <iterator>
#include <span>

#include "monsters/keyed.hpp"
#include "monsters/names.hpp"

namespace monsters {

namespace {

using internal::index_rows;
using internal::indexed;
using internal::numbers_in;

// The arguments run group, index, level, the order in which the rows below are written, while
// HeldItem declares index before group; the braces here put them back. held(3, 9, 9) thus becomes
// index 9, group 3, level 9, and held(5, 2) leaves the level at 0. A row written with plain
// HeldItem braces would swap the first two.
constexpr HeldItem held(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0) {
    return HeldItem{index, group, level};
}

// The span only points at one of the W arrays, so those need static storage. An empty optional
// means that the hand holds nothing, which differs from held(0, 0), an ordinary item value.
// index_rows and numbers_in read the member by the name numbers, so it can't be renamed here
// alone.
struct WeaponRow {
    std::span<const std::uint16_t> numbers;
    std::optional<HeldItem> main;
    std::optional<HeldItem> off;
};

struct BoneRow {
    std::string_view stem;
    std::uint32_t main;
    std::uint32_t off;
};

struct HeadRow {
    std::uint32_t number;
    std::uint32_t bone;
};

// [SECTION] Held items by monster number

constexpr std::uint16_t W0[] = {0};
constexpr std::uint16_t W1[] = {1};
constexpr std::uint16_t W2[] = {4};
constexpr std::uint16_t W3[] = {5};
// Monsters share a row when both of their hands match: 6 and 13 resolve to the same row and hold
// group 5, index 2 in the main hand.
constexpr std::uint16_t W4[] = {6, 13};
constexpr std::uint16_t W5[] = {7};
constexpr std::uint16_t W6[] = {8};
constexpr std::uint16_t W7[] = {9};
constexpr std::uint16_t W8[] = {10};
constexpr std::uint16_t W9[] = {14};
constexpr std::uint16_t W10[] = {15};
constexpr std::uint16_t W11[] = {16};
constexpr std::uint16_t W12[] = {17};
constexpr std::uint16_t W13[] = {18};
constexpr std::uint16_t W14[] = {23};
constexpr std::uint16_t W15[] = {25};
constexpr std::uint16_t W16[] = {26};
constexpr std::uint16_t W17[] = {28};
constexpr std::uint16_t W18[] = {29};
constexpr std::uint16_t W19[] = {31};
constexpr std::uint16_t W20[] = {33};
constexpr std::uint16_t W21[] = {34};
constexpr std::uint16_t W22[] = {35, 86, 92, 98, 115, 121, 127, 140};
constexpr std::uint16_t W23[] = {38, 67};
constexpr std::uint16_t W24[] = {40};
constexpr std::uint16_t W25[] = {41};
constexpr std::uint16_t W26[] = {47, 52};
constexpr std::uint16_t W27[] = {48};
constexpr std::uint16_t W28[] = {54, 151};
constexpr std::uint16_t W29[] = {57};
constexpr std::uint16_t W30[] = {58};
constexpr std::uint16_t W31[] = {59};
constexpr std::uint16_t W32[] = {64};
constexpr std::uint16_t W33[] = {71};
constexpr std::uint16_t W34[] = {72};
constexpr std::uint16_t W35[] = {74};
constexpr std::uint16_t W36[] = {78};
constexpr std::uint16_t W37[] = {80};
constexpr std::uint16_t W38[] = {82};
constexpr std::uint16_t W39[] = {83};
constexpr std::uint16_t W40[] = {85, 91, 97, 114, 120, 126, 139};
constexpr std::uint16_t W41[] = {88, 94};
constexpr std::uint16_t W42[] = {89, 95, 112, 118, 124, 130, 143};
constexpr std::uint16_t W43[] = {111, 117, 123, 129, 142};
constexpr std::uint16_t W44[] = {137};
constexpr std::uint16_t W45[] = {145, 148, 175, 178, 183, 186, 191, 194, 261, 264, 269, 272, 332, 336};
constexpr std::uint16_t W46[] = {160, 161, 180, 181, 188, 189, 196, 197, 266, 267, 274, 337, 338};
constexpr std::uint16_t W47[] = {162, 164, 166, 168, 170, 172};
constexpr std::uint16_t W48[] = {163, 165, 167, 169, 171, 173};
constexpr std::uint16_t W49[] = {275};
constexpr std::uint16_t W50[] = {700};
constexpr std::uint16_t W51[] = {701};
constexpr std::uint16_t W52[] = {702};
// 1173 equals LAST_NUMBER in keyed.hpp. A greater number would reach past the end of the index
// while it is built at compile time, which stops the build, so that limit has to grow first.
constexpr std::uint16_t W53[] = {1163, 1165, 1167, 1169, 1171, 1173};

// Rows are found by position: weapons(13) reads 4 from WEAPON_INDEX and takes the fifth row.
// Moving a row changes no result, because the index is rebuilt from the table at compile time.
constexpr WeaponRow WEAPON_ROWS[] = {
    {W0, held(1, 6), std::nullopt},  // 0
    {W1, held(0, 4), std::nullopt},  // 1
    {W2, held(3, 7), std::nullopt},  // 4
    {W3, held(0, 7), held(6, 9)},  // 5
    {W4, held(5, 2), std::nullopt},  // 6, 13
    {W5, held(1, 2), held(1, 2)},  // 7
    {W6, held(3, 8), std::nullopt},  // 8
    {W7, held(5, 3), std::nullopt},  // 9
    {W8, held(0, 13), std::nullopt},  // 10
    {W9, held(0, 6), held(6, 4)},  // 14
    {W10, std::nullopt, held(4, 2)},  // 15
    {W11, held(1, 3), held(6, 6)},  // 16
    {W12, held(1, 8), std::nullopt},  // 17
    {W13, held(5, 4), std::nullopt},  // 18
    {W14, held(1, 7), held(6, 10)},  // 23
    {W15, held(5, 1), std::nullopt},  // 25
    {W16, held(1, 0), std::nullopt},  // 26
    {W17, held(3, 1), std::nullopt},  // 28
    {W18, held(4, 10), std::nullopt},  // 29
    {W19, held(0, 8), held(0, 8)},  // 31
    {W20, held(2, 1), held(6, 1)},  // 33
    {W21, held(5, 5), held(6, 14)},  // 34
    {W22, held(1, 8), held(1, 8)},  // 35, 86, 92, 98, 115, 121, 127, 140
    {W23, held(3, 9, 9), std::nullopt},  // 38, 67
    {W24, held(0, 14), std::nullopt},  // 40
    {W25, held(2, 3), std::nullopt},  // 41
    {W26, held(4, 13), std::nullopt},  // 47, 52
    {W27, held(5, 6), std::nullopt},  // 48
    {W28, std::nullopt, held(4, 14)},  // 54, 151
    {W29, held(4, 14), std::nullopt},  // 57
    {W30, held(0, 16), std::nullopt},  // 58
    {W31, held(5, 8), std::nullopt},  // 59
    {W32, std::nullopt, held(4, 3, 3)},  // 64
    {W33, held(0, 18, 5), held(6, 14)},  // 71
    {W34, held(0, 17, 5), std::nullopt},  // 72
    {W35, held(0, 18, 9), held(6, 14, 9)},  // 74
    {W36, held(1, 0, 9), std::nullopt},  // 78
    {W37, held(5, 7), std::nullopt},  // 80
    {W38, held(0, 16), std::nullopt},  // 82
    {W39, held(4, 14), std::nullopt},  // 83
    {W40, std::nullopt, held(4, 3, 1)},  // 85, 91, 97, 114, 120, 126, 139
    {W41, held(2, 6, 8), std::nullopt},  // 88, 94
    {W42, held(5, 0, 11), std::nullopt},  // 89, 95, 112, 118, 124, 130, 143
    {W43, held(2, 6), std::nullopt},  // 111, 117, 123, 129, 142
    {W44, std::nullopt, held(4, 3, 5)},  // 137
    {W45, held(3, 10, 7), std::nullopt},  // 145, 148, 175, 178, 183, 186, 191, 194, 261, 264, 269, 272, 332, 336
    {W46, held(0, 13), held(0, 13)},  // 160-161, 180-181, 188-189, 196-197, 266-267, 274, 337-338
    {W47, held(0, 16), held(0, 16)},  // 162, 164, 166, 168, 170, 172
    {W48, held(4, 19), std::nullopt},  // 163, 165, 167, 169, 171, 173
    {W49, std::nullopt, held(5, 11)},  // 275
    {W50, held(2, 5, 11), std::nullopt},  // 700
    {W51, held(0, 19, 13), std::nullopt},  // 701
    {W52, held(5, 1, 9), std::nullopt},  // 702
    {W53, held(5, 5), std::nullopt},  // 1163, 1165, 1167, 1169, 1171, 1173
};
static_assert(std::size(WEAPON_ROWS) == 54, "one row per listed weapon set");
// This counts listings, while the check on the index below counts distinct numbers. Listing 13
// under W5 as well would give 123 here and still 122 there, as index_rows keeps the first row, so
// the two figures have to stay equal.
static_assert(numbers_in(WEAPON_ROWS) == 122);
constexpr auto WEAPON_INDEX = index_rows(WEAPON_ROWS);
static_assert(indexed(WEAPON_INDEX) == 122, "no number holds two weapon sets");

// [SECTION] Hand bones by file stem

constexpr BoneRow BONE_ROWS[] = {
    {"monster01", 42, 33},
    {"monster31", 42, 33},
    {"monster02", 19, 14},
    {"monster04", 26, 36},
    {"monster05", 41, 32},
    {"monster06", 41, 32},
    {"monster11", 41, 32},
    {"monster09", 29, 38},
    {"monster12", 30, 39},
    {"monster17", 30, 39},
    {"monster30", 30, 39},
    {"monster35", 30, 39},
    {"monster36", 30, 39},
    {"monster54", 30, 39},
    {"monster58", 30, 39},
    {"monster19", 26, 35},
    {"monster20", 31, 22},
    {"monster22", 24, 19},
    {"monster23", 25, 16},
    {"monster25", 39, 30},
    {"monster27", 16, 25},
    {"monster28", 17, 28},
    {"monster37", 52, 65},
    {"monster41", 20, 33},
    {"monster42", 23, 23},
    {"monster43", 43, 43},
    {"monster45", 55, 70},
    {"monster47", 39, 39},
    {"monster48", 27, 38},
    {"monster49", 32, 43},
    {"monster53", 36, 45},
    {"monster56", 27, 18},
    {"monster60", 33, 20},
    {"monster61", 1, 1},
    {"monster65", 29, 49},
    {"monster67", 13, 14},
    {"monster68", 56, 42},
    {"monster69", 60, 60},
    {"monster70", 41, 51},
};
static_assert(std::size(BONE_ROWS) == 39, "one row per listed stem");

// [SECTION] Head bones by model number

constexpr HeadRow HEAD_ROWS[] = {
    {1, 20},
    {5, 20},
    {6, 20},
    {8, 20},
    {11, 20},
    {12, 20},
    {13, 20},
    {14, 20},
    {15, 20},
    {30, 20},
    {31, 20},
    {35, 20},
    {43, 20},
    {48, 20},
    {49, 20},
    {71, 20},
    {72, 20},
    {73, 20},
    {2, 5},
    {22, 5},
    {26, 5},
    {29, 5},
    {3, 7},
    {44, 7},
    {47, 7},
    {4, 16},
    {9, 16},
    {19, 16},
    {25, 16},
    {16, 19},
    {36, 19},
    {37, 19},
    {40, 19},
    {20, 6},
    {23, 6},
    {24, 6},
    {27, 6},
    {28, 6},
    {33, 6},
    {41, 6},
    {45, 6},
    {46, 6},
    {42, 3},
};
static_assert(std::size(HEAD_ROWS) == 43, "one row per listed model number");

// The order is main, then off. An unlisted model therefore carries the main item on bone 33 and
// the other on 42, the reverse of the monster01 row.
constexpr std::pair<std::uint32_t, std::uint32_t> DEFAULT_BONES = {33, 42};

// The golden monsters' weapons carry the excellent glow.
constexpr bool excellent_holder(std::uint16_t n) { return n == 80 || n == 82 || n == 83; }

}  // namespace

// The glow comes from the number, not from the row, so 58 and 82 can hold the same item, group 0
// index 16, and only 82 gets the glow.
Held weapons(std::uint16_t number) {
    // The result is a row position and 0 is a valid one (monster 0), so test the optional itself
    // and not the value in it.
    const auto row = internal::at(WEAPON_INDEX, number);
    if (!row) return {};
    return Held{WEAPON_ROWS[*row].main, WEAPON_ROWS[*row].off, excellent_holder(number)};
}

std::pair<std::uint32_t, std::uint32_t> link_bones(std::string_view model) {
    // Model paths spell the stem both ways, as in "Monster/Monster67.bmd" and
    // "Monster/monster68.bmd", while the rows are in lower case, hence the comparison through
    // iequals.
    const auto stem = internal::strip_bmd(internal::file_name(model), false);
    for (const BoneRow& row : BONE_ROWS)
        if (internal::iequals(stem, row.stem)) return {row.main, row.off};
    return DEFAULT_BONES;
}

std::optional<std::uint32_t> head_bone(std::string_view model) {
    // This path has no row to match, so it is settled before a number is looked for. The
    // comparison is exact, letter case included.
    if (model == "Player/player.bmd") return 20;
    const auto nn = internal::model_number(model);
    if (!nn) return std::nullopt;
    // The number is that of the model, not of the monster: monsters 0, 4 and 8 all use Monster01
    // and so share bone 20. The rows are grouped by bone, not sorted by number, so the scan can't
    // stop early.
    for (const HeadRow& row : HEAD_ROWS)
        if (row.number == *nn) return row.bone;
    // Unlike link_bones there is no fallback pair here: a numbered model without a row, such as
    // 10, gives an empty result that the caller has to handle.
    return std::nullopt;
}

}  // namespace monsters
