// Lists of item kinds the game windows' rules name (what is valuable, unsellable, worn out,
// counted), written as runs of numbers within a group, and the test of an item against one.
// Private to the windows module; the lists themselves live next to the rules that read them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/render/color.hpp"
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

// The lists and bands the rules read, for the tables' tests.
std::span<const KindRun> valuable_kinds();   // always valuable
std::span<const KindRun> valuable_from_5();  // valuable from level 5 (beside groups 0-11)
std::span<const KindRun> droppable_kinds();  // valuable, yet dropped freely
std::span<const KindRun> sold_unasked();     // valuable, yet sold without asking
std::span<const KindRun> unsellable_kinds();
std::span<const KindRun> dropped_by_use();   // a right click drops them
std::span<const KindRun> dead_tickets();
std::span<const KindRun> dead_scrolls();
std::span<const KindRun> jewel_kinds();      // jewels that go onto items
std::span<const KindRun> wearing_kinds();    // beside groups 0-11
std::span<const KindRun> stack_kinds();      // counted by durability
std::span<const KindRun> bundle_kinds();     // counted by level

// A wear band: the durability at most `tenths` tenths of the full one (0: broken), with the
// colours of a bag cell's tint and of a worn slot's background (8-bit channels).
struct WearBand {
    std::uint8_t tenths;
    std::array<std::uint8_t, 3> cell, worn;
};
std::span<const WearBand> wear_bands();  // worst first
std::span<const engine::render::Color> square_colors();  // the placement squares by tint

}  // namespace windows::internal
