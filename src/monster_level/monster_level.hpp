// Level and life of a monster by its number, for the target displays of the HUD and the
// sidebar. Numbers the table lists without known figures answer nothing, like absent ones.
#pragma once

#include <cstdint>
#include <optional>

namespace monster_level {

struct Row {
    std::int16_t level = 0;
    std::int32_t life = 0;
    friend constexpr bool operator==(const Row&, const Row&) = default;
};

// Binary search over the sorted table; allocates nothing.
std::optional<Row> row(std::uint16_t number);

}  // namespace monster_level
