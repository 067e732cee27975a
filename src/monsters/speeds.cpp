// Action-slot speeds per monster model: a default set, a factor for a few numbered models,
// per-number slot overrides and three named models built on numbered ones.
#include "monsters/speeds.hpp"

#include <cstdint>
#include <iterator>
#include <span>

#include "monsters/names.hpp"

namespace monsters {

namespace {

// One replacement speed: slot is an index into Speeds and value is the final number stored there.
// numbered() indexes with slot unchecked, so it must stay within the array; the rows below use 0
// to 6.
struct Slot {
    std::uint8_t slot;
    float value;
};

// Joins the model numbers that share a set of replacements with that set. Both spans only view the
// N and S arrays, so those arrays must outlive the table, as the namespace-scope constants here
// do.
struct Override {
    std::span<const std::uint32_t> numbers;
    std::span<const Slot> slots;
};

// [SECTION] Overrides by model number, applied after the factor (never scaled)
constexpr std::uint32_t N0[] = {3, 9};
// Slots a set leaves out keep the default, scaled by factor() where one applies. Models 3 and 9
// therefore change in slot 2 alone.
constexpr Slot S0[] = {{2, 0.7f}};
constexpr std::uint32_t N1[] = {7, 20};
constexpr Slot S1[] = {{2, 0.6f}};
constexpr std::uint32_t N2[] = {10};
constexpr Slot S2[] = {{2, 1.2f}};
constexpr std::uint32_t N3[] = {11, 14};
constexpr Slot S3[] = {{2, 0.28f}};
constexpr std::uint32_t N4[] = {13, 29};
constexpr Slot S4[] = {{2, 0.3f}};
constexpr std::uint32_t N5[] = {15};
constexpr Slot S5[] = {{1, 0.35f}};
constexpr std::uint32_t N6[] = {18, 22};
constexpr Slot S6[] = {{2, 0.5f}};
constexpr std::uint32_t N7[] = {21};
constexpr Slot S7[] = {{2, 0.4f}};
constexpr std::uint32_t N8[] = {32};
constexpr Slot S8[] = {{1, 0.8f}, {3, 0.5f}, {4, 0.7f}};
constexpr std::uint32_t N9[] = {35};
constexpr Slot S9[] = {{3, 0.5f}, {4, 0.5f}};
constexpr std::uint32_t N10[] = {38};
// Model 38 also has a factor of 0.4. Slots 0, 1, 2 and 5 end at 0.4 times the default, while 3, 4
// and 6 hold exactly these values.
constexpr Slot S10[] = {{3, 0.15f}, {4, 0.15f}, {6, 0.2f}};
constexpr std::uint32_t N11[] = {40};
constexpr Slot S11[] = {{2, 0.22f}};
constexpr std::uint32_t N12[] = {42};
constexpr Slot S12[] = {{2, 0.18f}};
constexpr std::uint32_t N13[] = {43};
// Model 43 is scaled by 0.4 as well, but slots 3 and 4 end at 0.35, not 0.14.
constexpr Slot S13[] = {{3, 0.35f}, {4, 0.35f}};
constexpr std::uint32_t N14[] = {45};
constexpr Slot S14[] = {{6, 0.3f}};
constexpr std::uint32_t N15[] = {50, 51, 52, 53, 54, 55};
constexpr Slot S15[] = {{6, 0.22f}};
constexpr std::uint32_t N16[] = {57};
constexpr Slot S16[] = {{3, 0.01f}, {4, 0.01f}, {6, 0.22f}};
constexpr std::uint32_t N17[] = {64, 67, 70};
constexpr Slot S17[] = {{6, 0.1f}};
constexpr std::uint32_t N18[] = {65};
constexpr Slot S18[] = {{3, 0.3f}, {4, 0.25f}, {5, 0.15f}, {6, 0.25f}};
constexpr std::uint32_t N19[] = {68};
constexpr Slot S19[] = {{3, 0.2f}, {4, 0.3f}};
constexpr std::uint32_t N20[] = {71, 72};
constexpr Slot S20[] = {{2, 0.3f}, {3, 0.5f}, {4, 0.5f}};
constexpr std::uint32_t N21[] = {73};
constexpr Slot S21[] = {{2, 0.3f}, {3, 0.4f}, {4, 0.4f}};
constexpr std::uint32_t N22[] = {87};
constexpr Slot S22[] = {{0, 0.05f}, {1, 0.05f}, {2, 0.1f}};
constexpr std::uint32_t N23[] = {95};
constexpr Slot S23[] = {{2, 0.2f}};
constexpr std::uint32_t N24[] = {100};
constexpr Slot S24[] = {{3, 0.37f}, {4, 0.37f}, {6, 0.15f}};
constexpr std::uint32_t N25[] = {101, 105};
constexpr Slot S25[] = {{6, 0.2f}};
constexpr std::uint32_t N26[] = {102};
constexpr Slot S26[] = {{0, 0.15f}, {1, 0.15f}, {2, 0.3f}, {3, 0.23f}, {4, 0.23f}, {6, 0.2f}};
constexpr std::uint32_t N27[] = {103};
// Differs from the set for 102 in slot 6 only, 0.15 against 0.2, so the two models need separate
// rows.
constexpr Slot S27[] = {{0, 0.15f}, {1, 0.15f}, {2, 0.3f}, {3, 0.23f}, {4, 0.23f}, {6, 0.15f}};
constexpr std::uint32_t N28[] = {106};
constexpr Slot S28[] = {{2, 0.15f}};
constexpr std::uint32_t N29[] = {107};
constexpr Slot S29[] = {{0, 0.25f}, {1, 0.25f}, {2, 0.23f}, {3, 0.28f}, {4, 0.28f}, {6, 0.19f}};
constexpr std::uint32_t N30[] = {108, 110};
constexpr Slot S30[] = {{0, 0.25f}, {1, 0.25f}, {2, 0.27f}, {3, 0.3f}, {4, 0.3f}, {6, 0.3f}};
constexpr std::uint32_t N31[] = {109};
constexpr Slot S31[] = {{0, 0.25f}, {1, 0.25f}, {2, 0.27f}, {3, 0.25f}, {4, 0.25f}, {6, 0.25f}};
constexpr std::uint32_t N32[] = {111};
constexpr Slot S32[] = {{3, 0.23f}, {4, 0.23f}, {6, 0.2f}};
constexpr std::uint32_t N33[] = {112};
constexpr Slot S33[] = {{0, 0.25f}, {1, 0.25f}, {2, 0.27f}, {3, 0.27f}, {4, 0.27f}, {6, 0.25f}};
constexpr std::uint32_t N34[] = {113};
constexpr Slot S34[] = {{3, 0.26f}, {4, 0.26f}, {6, 0.21f}};
constexpr std::uint32_t N35[] = {114};
// The only set that covers slots 0 to 6 without a gap, so model 114 keeps none of those defaults.
constexpr Slot S35[] = {{0, 0.25f}, {1, 0.25f}, {2, 0.25f}, {3, 0.3f}, {4, 0.3f}, {5, 0.5f}, {6, 0.3f}};
constexpr std::uint32_t N36[] = {115};
constexpr Slot S36[] = {{0, 0.25f}, {1, 0.25f}, {2, 0.34f}, {3, 0.33f}, {4, 0.33f}, {6, 0.23f}};
constexpr std::uint32_t N37[] = {116};
constexpr Slot S37[] = {{0, 0.25f}, {1, 0.25f}, {2, 0.34f}, {3, 0.23f}, {4, 0.23f}, {6, 0.23f}};
constexpr std::uint32_t N38[] = {117};
constexpr Slot S38[] = {{0, 0.25f}, {1, 0.25f}, {2, 0.34f}, {3, 0.25f}, {4, 0.25f}, {6, 0.25f}};
constexpr std::uint32_t N39[] = {119, 120};
constexpr Slot S39[] = {{6, 0.12f}};
constexpr std::uint32_t N40[] = {122};
constexpr Slot S40[] = {{0, 0.22f}, {1, 0.22f}, {2, 0.25f}, {3, 0.25f}, {4, 0.25f}, {6, 0.12f}};
constexpr std::uint32_t N41[] = {123};
constexpr Slot S41[] = {{5, 0.3f}, {6, 0.22f}};
constexpr std::uint32_t N42[] = {128};
constexpr Slot S42[] = {{0, 0.4f}, {1, 0.4f}, {2, 0.4f}, {5, 0.4f}, {6, 0.5f}};

// Searched from the top, and the first row containing the number ends the search. A number
// repeated in a later row would have no effect there, so each belongs in one row.
constexpr Override OVERRIDES[] = {
    {N0, S0},  // 3, 9
    {N1, S1},  // 7, 20
    {N2, S2},  // 10
    {N3, S3},  // 11, 14
    {N4, S4},  // 13, 29
    {N5, S5},  // 15
    {N6, S6},  // 18, 22
    {N7, S7},  // 21
    {N8, S8},  // 32
    {N9, S9},  // 35
    {N10, S10},  // 38
    {N11, S11},  // 40
    {N12, S12},  // 42
    {N13, S13},  // 43
    {N14, S14},  // 45
    {N15, S15},  // 50, 51, 52, 53, 54, 55
    {N16, S16},  // 57
    {N17, S17},  // 64, 67, 70
    {N18, S18},  // 65
    {N19, S19},  // 68
    {N20, S20},  // 71, 72
    {N21, S21},  // 73
    {N22, S22},  // 87
    {N23, S23},  // 95
    {N24, S24},  // 100
    {N25, S25},  // 101, 105
    {N26, S26},  // 102
    {N27, S27},  // 103
    {N28, S28},  // 106
    {N29, S29},  // 107
    {N30, S30},  // 108, 110
    {N31, S31},  // 109
    {N32, S32},  // 111
    {N33, S33},  // 112
    {N34, S34},  // 113
    {N35, S35},  // 114
    {N36, S36},  // 115
    {N37, S37},  // 116
    {N38, S38},  // 117
    {N39, S39},  // 119, 120
    {N40, S40},  // 122
    {N41, S41},  // 123
    {N42, S42},  // 128
};
// Counts rows only, so the figure has to change with every added or removed row. It does not check
// that an N array is paired with the S array of the same index.
static_assert(std::size(OVERRIDES) == 43, "one row per listed override set");

// Multiplier for slots 0 to 5 of a model; 1 leaves the defaults as they are.
float factor(std::uint32_t nn) {
    switch (nn) {
    case 6: case 26: return 0.7f;
    case 38: case 43: return 0.4f;
    default: return 1.0f;
    }
}

// Builds the set for a model number in a fixed order: defaults, then factor, then overrides. A
// number with neither factor nor row, however large, gets the plain defaults.
Speeds numbered(std::uint32_t nn) {
    // Number 0 is treated as model 1, which has no factor or row and so ends with the defaults.
    if (nn == 0) nn = 1;
    Speeds s = DEFAULT_SPEEDS;
    // Model 4 is a plain 1.2 times faster set and takes no override.
    if (nn == 4) {
        // Slot 6 stays at its default, as it does in the factor loop below.
        for (std::size_t i = 0; i < 6; ++i) s[i] *= 1.2f;
        // Returns before the table search, so a row added for 4 would be ignored.
        return s;
    }
    const float f = factor(nn);
    // Must run before the overrides are written, or their values would be scaled too.
    for (std::size_t i = 0; i < 6; ++i) s[i] *= f;
    for (const Override& row : OVERRIDES) {
        for (std::uint32_t n : row.numbers) {
            if (n != nn) continue;
            for (const Slot& slot : row.slots) s[slot.slot] = slot.value;
            return s;
        }
    }
    return s;
}

// Takes the finished set of another model and replaces slot 2, after that model's own factor and
// override. The call back into speeds() ends after one step as long as base_model is a numbered
// file, not one of the names that lead here.
Speeds with_walk(std::string_view base_model, float walk) {
    Speeds s = speeds(base_model);
    s[2] = walk;
    return s;
}

}  // namespace

// Tries the three special file names first, then the model number, and falls back to the defaults
// for anything else. Only "/" separates folders, and letter case is ignored.
Speeds speeds(std::string_view model) {
    const auto name = internal::file_name(model);
    // The special names must match in full, including a single ".bmd"; "yetiking" alone gets the
    // defaults. Numbered files may omit the extension.
    if (internal::iequals(name, "yetiking.bmd")) return {0.25f, 0.2f, 0.12f, 0.23f, 0.23f, 0.5f, 0.55f};
    // Model 14 brings 0.28 in slot 2 from its override, which 0.18 replaces; the other slots are
    // the defaults.
    if (internal::iequals(name, "sandgolem.bmd")) return with_walk("Monster/Monster14.bmd", 0.18f);
    // Model 26 has a factor of 0.7, so slots 0, 1, 3, 4 and 5 are scaled, slot 6 is the default
    // and slot 2 is exactly 0.19.
    if (internal::iequals(name, "glaciergiant.bmd")) return with_walk("Monster/Monster26.bmd", 0.19f);
    if (const auto nn = internal::model_number(name)) return numbered(*nn);
    return DEFAULT_SPEEDS;
}

}  // namespace monsters
