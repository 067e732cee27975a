// Lists of item kinds the game windows' rules name (what is valuable, unsellable, worn out,
// counted), written as runs of numbers within a group, and the test of an item against one.
// Private to the windows module; the lists themselves live next to the rules that read them.
#pragma once

#include <cstdint>
#include <span>

#include "items/item.hpp"

namespace windows::internal {

// The kinds group/lo to group/hi, at levels min_level to max_level.
struct KindRun {
    std::uint8_t group = 0;
    std::uint16_t lo = 0, hi = 0;
    std::uint8_t min_level = 0, max_level = 255;
};

inline bool listed(std::span<const KindRun> runs, std::uint8_t group, std::uint16_t number, std::uint8_t level = 0) {
    for (const KindRun& r : runs)
        if (r.group == group && number >= r.lo && number <= r.hi && level >= r.min_level && level <= r.max_level)
            return true;
    return false;
}
inline bool listed(std::span<const KindRun> runs, const items::Item& item) {
    return listed(runs, item.group, item.number, item.level);
}

}  // namespace windows::internal
