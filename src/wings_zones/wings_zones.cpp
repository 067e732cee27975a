// The ice spans of map 82 and the flying test of a look block.
#include "wings_zones/wings_zones.hpp"

#include <iterator>

namespace wings_zones {

namespace {

using internal::Span;

// The ice spans: x from, y from, x to, map, y to; bounds inclusive. Written out by hand;
// pinned by MonsterTables.WingsZonesMatchTheDesignTable's digest.
constexpr Span SPANS[] = {
    {110, 91, 115, 82, 91},  // row 1
    {107, 92, 117, 82, 92},  // row 2
    {105, 93, 118, 82, 93},  // row 3
    {104, 94, 120, 82, 94},  // row 4
    {102, 95, 120, 82, 95},  // row 5
    {101, 96, 121, 82, 96},  // row 6
    {100, 97, 122, 82, 97},  // row 7
    {98, 98, 122, 82, 98},  // row 8
    {97, 99, 123, 82, 99},  // row 9
    {96, 100, 123, 82, 100},  // row 10
    {95, 101, 124, 82, 101},  // row 11
    {94, 102, 124, 82, 102},  // row 12
    {93, 103, 124, 82, 103},  // row 13
    {92, 104, 125, 82, 105},  // row 14
    {91, 106, 125, 82, 106},  // row 15
    {91, 107, 126, 82, 107},  // row 16
    {90, 108, 127, 82, 108},  // row 17
    {90, 109, 128, 82, 109},  // row 18
    {90, 110, 129, 82, 110},  // row 19
    {90, 111, 132, 82, 111},  // row 20
    {90, 112, 134, 82, 112},  // row 21
    {90, 113, 108, 82, 113},  // row 22
    {116, 113, 136, 82, 113},  // row 23
    {90, 114, 106, 82, 114},  // row 24
    {118, 114, 138, 82, 114},  // row 25
    {90, 115, 105, 82, 115},  // row 26
    {119, 115, 139, 82, 115},  // row 27
    {90, 116, 104, 82, 116},  // row 28
    {120, 116, 140, 82, 116},  // row 29
    {90, 117, 103, 82, 118},  // row 30
    {121, 117, 141, 82, 117},  // row 31
    {121, 118, 142, 82, 118},  // row 32
    {90, 119, 102, 82, 124},  // row 33
    {122, 119, 142, 82, 119},  // row 34
    {122, 120, 143, 82, 125},  // row 35
    {89, 125, 102, 82, 125},  // row 36
    {89, 126, 103, 82, 126},  // row 37
    {121, 126, 143, 82, 127},  // row 38
    {88, 127, 103, 82, 127},  // row 39
    {88, 128, 104, 82, 128},  // row 40
    {120, 128, 142, 82, 128},  // row 41
    {87, 129, 105, 82, 129},  // row 42
    {119, 129, 142, 82, 129},  // row 43
    {87, 130, 106, 82, 130},  // row 44
    {118, 130, 141, 82, 130},  // row 45
    {87, 131, 108, 82, 131},  // row 46
    {116, 131, 140, 82, 131},  // row 47
    {86, 132, 140, 82, 132},  // row 48
    {86, 133, 139, 82, 133},  // row 49
    {86, 134, 138, 82, 134},  // row 50
    {86, 135, 137, 82, 135},  // row 51
    {85, 136, 136, 82, 136},  // row 52
    {85, 137, 135, 82, 137},  // row 53
    {85, 138, 134, 82, 138},  // row 54
    {85, 139, 133, 82, 139},  // row 55
    {86, 140, 132, 82, 140},  // row 56
    {86, 141, 130, 82, 141},  // row 57
    {86, 142, 129, 82, 142},  // row 58
    {87, 143, 128, 82, 143},  // row 59
    {87, 144, 126, 82, 144},  // row 60
    {88, 145, 108, 82, 145},  // row 61
    {116, 145, 123, 82, 145},  // row 62
    {89, 146, 104, 82, 146},  // row 63
    {91, 147, 101, 82, 147},  // row 64
};
static_assert(std::size(SPANS) == 64, "one row per listed span");

constexpr bool covers(const Span& s, std::uint16_t map, std::int32_t x, std::int32_t y) {
    return s.map == map && x >= s.x_from && x <= s.x_to && y >= s.y_from && y <= s.y_to;
}

constexpr bool flying_wings(std::uint8_t group, std::uint16_t i) {
    if (group == 12)
        return i <= 6 || (i >= 36 && i <= 43) || i == 49 || i == 50 || (i >= 130 && i <= 135);
    return group == 13 && i == 30;
}

constexpr std::size_t WINGS_SLOT = 7;
constexpr std::size_t PET_SLOT = 8;

}  // namespace

bool flies(const net::WornSet& look) {
    const auto& wings = look[WINGS_SLOT];
    if (wings && flying_wings(wings->group, wings->index)) return true;
    const auto& pet = look[PET_SLOT];
    return pet && pet->group == 13 && pet->index == 3;
}

bool allowed(std::uint16_t map, std::int32_t x, std::int32_t y, bool flies) {
    if (flies) return true;
    for (const Span& s : SPANS)
        if (covers(s, map, x, y)) return false;
    return true;
}

std::span<const Span> internal::spans() { return SPANS; }

bool Refusals::take(bool refused, double now) {
    if (!refused) return false;
    if (last && now - *last < REFUSAL_GAP_SECONDS) return false;
    last = now;
    return true;
}

}  // namespace wings_zones
