// cashshop::Kinds: the item kinds the cash shop sells, which item tooltips name in orange.
// The cash shop replaces the list when its catalogue arrives; until then it is empty.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace cashshop {

// Resource: the cash shop's kinds as (group, index) pairs. Main thread only.
struct Kinds {
    std::vector<std::pair<std::uint8_t, std::uint16_t>> list;

    bool has(std::uint8_t group, std::uint16_t index) const {
        return std::ranges::find(list, std::pair{group, index}) != list.end();
    }
};

}  // namespace cashshop
