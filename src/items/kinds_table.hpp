// Storage of the item kind table (private to the items module): one sorted array of rows,
// generated from the kind list, with compile-time checks on its counts and order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace items::internal {

struct KindRow {
    std::uint8_t group;
    std::uint16_t number;
    std::string_view model;
    std::uint8_t width;
    std::uint8_t height;
};

template <std::size_t N>
constexpr std::size_t count_group(const KindRow (&rows)[N], std::uint8_t group) {
    std::size_t n = 0;
    for (const auto& r : rows) n += r.group == group ? 1 : 0;
    return n;
}

template <std::size_t N>
constexpr bool sorted(const KindRow (&rows)[N]) {
    for (std::size_t i = 1; i < N; ++i) {
        const auto& a = rows[i - 1];
        const auto& b = rows[i];
        if (a.group > b.group || (a.group == b.group && a.number >= b.number)) return false;
    }
    return true;
}

// All rows, sorted by (group, number).
std::span<const KindRow> kind_rows();

}  // namespace items::internal
