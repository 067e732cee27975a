// Level and life of a monster by its number, for the target displays of the HUD and the
// sidebar. Numbers the table lists without known figures answer nothing, like absent ones.
// No plug-in.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace monster_level {

struct Row {
    std::int16_t level = 0;
    std::int32_t life = 0;
    friend constexpr bool operator==(const Row&, const Row&) = default;
};

// Binary search over the sorted table; allocates nothing.
std::optional<Row> row(std::uint16_t number);

namespace internal {
// One listed monster number and its figures, if known.
struct Entry {
    std::uint16_t number;
    std::optional<Row> row;
};
// The whole table in its sorted order (for the table test).
std::span<const Entry> entries();
}  // namespace internal

}  // namespace monster_level
