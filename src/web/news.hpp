// web::News: the news items the web front listed and the last one the player has seen; the
// game menu counts the unread ones for its badge. The news window that fills it comes later.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace web {

// Resource: the numbers of the news items and the last seen number.
struct News {
    std::vector<std::uint32_t> items;
    std::uint32_t seen = 0;

    // Items whose number is above the last seen one.
    std::size_t unread() const {
        return std::size_t(std::ranges::count_if(items, [&](std::uint32_t n) { return n > seen; }));
    }
};

}  // namespace web
