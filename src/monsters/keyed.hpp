// Compile-time index from monster number to table row, for tables whose rows list several
// numbers. Internal to the monsters module; building it at compile time keeps lookups O(1)
// and allocation-free while the tables stay in their listed order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace monsters::internal {

// Every monster table stops at this number; anything above has no row anywhere.
inline constexpr std::uint16_t LAST_NUMBER = 1173;
inline constexpr std::uint16_t NO_ROW = 0xFFFF;

using Index = std::array<std::uint16_t, LAST_NUMBER + 1>;

// Rows must expose `numbers` (a span of u16). A number listed twice keeps its first row.
template <class Row, std::size_t N>
constexpr Index index_rows(const Row (&rows)[N]) {
    static_assert(N < NO_ROW, "too many rows for a 16-bit index");
    Index idx{};
    for (auto& v : idx) v = NO_ROW;
    for (std::size_t r = 0; r < N; ++r)
        for (std::uint16_t n : rows[r].numbers)
            if (idx[n] == NO_ROW) idx[n] = static_cast<std::uint16_t>(r);
    return idx;
}

template <class Row, std::size_t N>
constexpr std::size_t numbers_in(const Row (&rows)[N]) {
    std::size_t count = 0;
    for (auto& r : rows) count += r.numbers.size();
    return count;
}

constexpr std::size_t indexed(const Index& idx) {
    std::size_t count = 0;
    for (auto v : idx) count += v != NO_ROW;
    return count;
}

constexpr std::optional<std::size_t> at(const Index& idx, std::uint16_t number) {
    if (number > LAST_NUMBER || idx[number] == NO_ROW) return std::nullopt;
    return idx[number];
}

}  // namespace monsters::internal
