// Storage of the item definition table (private to item_info): generated arrays of names,
// the exact numeric rows, the placeholder rule for every other kind and per-kind flag lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace item_info::internal {

struct Named {
    std::uint8_t group;
    std::uint16_t number;
    std::string_view name;
};

// The numeric columns that vary freely per kind, in the order of Info.
struct Stats {
    std::uint16_t damage_min, damage_max, strength, agility, energy, vitality, command, req_level, item_level,
        durability, magic_durability, attack_speed, magic_power, defense, defense_rate, walk_speed, skill;
    std::uint8_t dark_wizard, dark_knight, elf, magic_gladiator, dark_lord, summoner, rage_fighter;
};

struct StatsRow {
    std::uint8_t group;
    std::uint16_t number;
    Stats stats;
};

// Numbers first..last of a group carry `value`.
struct KindRange {
    std::uint8_t group;
    std::uint16_t first;
    std::uint16_t last;
    std::uint8_t value;
};

struct ResistRow {
    std::uint8_t group;
    std::uint16_t number;
    std::uint8_t values[7];  // ice, poison, lightning, fire, earth, wind, water
};

template <class Row, std::size_t N>
constexpr std::size_t count_group(const Row (&rows)[N], std::uint8_t group) {
    std::size_t n = 0;
    for (const auto& r : rows) n += r.group == group ? 1 : 0;
    return n;
}

template <class Row, std::size_t N>
constexpr bool sorted(const Row (&rows)[N]) {
    for (std::size_t i = 1; i < N; ++i)
        if (rows[i - 1].group > rows[i].group ||
            (rows[i - 1].group == rows[i].group && rows[i - 1].number >= rows[i].number))
            return false;
    return true;
}

template <std::size_t N>
constexpr std::size_t kinds_in(const KindRange (&ranges)[N]) {
    std::size_t n = 0;
    for (const auto& r : ranges) n += r.last - r.first + 1u;
    return n;
}

std::span<const Named> names();                 // 949 rows, sorted
std::span<const StatsRow> given_stats();        // exact rows, sorted
Stats placeholder_stats(std::uint8_t group, std::uint16_t number);  // every other kind
std::span<const KindRange> two_handed();
std::span<const KindRange> wing_tiers();
std::span<const KindRange> ancient_stats();
std::span<const ResistRow> resistances();

}  // namespace item_info::internal
