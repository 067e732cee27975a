// Item stat formulas: damage and defence at a level with excellent and ancient rises, full
// durability, the requirements to use an item, one level's row for the item help window,
// repairability, skill teaching and the look-up of a kind by its name. Pure functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "items/item_info/info.hpp"
#include "items/item.hpp"

namespace item_info {

// One level of a kind as the item help window shows it (no excellent or ancient rises).
struct Row {
    std::uint16_t damage_min = 0;
    std::uint16_t damage_max = 0;
    std::uint16_t strength = 0;
    std::uint16_t agility = 0;
    std::uint16_t energy = 0;
    std::uint16_t vitality = 0;
    std::uint16_t command = 0;
    std::uint16_t req_level = 0;
    std::uint16_t magic_power = 0;
    std::uint16_t defense = 0;
    std::uint16_t defense_rate = 0;
    friend bool operator==(const Row&, const Row&) = default;
};

// What an item requires to be equipped or used.
struct Needs {
    std::uint16_t level = 0;
    std::uint16_t strength = 0;
    std::uint16_t agility = 0;
    std::uint16_t vitality = 0;
    std::uint16_t energy = 0;
    std::uint16_t command = 0;
    friend bool operator==(const Needs&, const Needs&) = default;
};

// (L - 9)(L - 8) / 2 above level 9: 1, 3, 6, 10, 15, 21 for levels 10 to 15.
std::uint32_t level_extra(std::uint32_t level);

// Base durability plus the per-level additions (0, 1, 2, 3, 4, 6, ... 47 at 15, then +8).
std::uint32_t durability_steps(std::uint32_t base, std::uint32_t level);

// Group 12 numbers 3-6, 36-43, 49, 50 and 13/30, 13/37: their excellent bits are wing options.
bool wing_like(std::uint8_t group, std::uint16_t number);

// The fixed damage rise of the three chaos weapons (2/6, 4/6, 5/7); 0 for every other kind.
std::uint16_t fixed_rise(std::uint8_t group, std::uint16_t number);

// Damage range at `level`; a bound of 0 stays 0.
std::pair<std::uint16_t, std::uint16_t> damage(std::uint16_t min, std::uint16_t max, std::uint16_t item_level,
                                               std::uint8_t level, bool excellent, bool ancient,
                                               std::uint16_t fixed_rise);

// Defence at `level`; shields (group 6) take neither the excellent rise nor the level steps.
std::uint16_t defense(const Info& info, std::uint8_t level, bool excellent, bool ancient, bool shield);

// Full durability (at most 255). For group 5 pass magic_durability when it is not 0.
std::uint16_t max_durability(std::uint16_t base, std::uint8_t level, bool excellent, bool ancient);

// Requirements of an item; all zero when its kind has no definition.
Needs needs(const items::Item& item);

// One level's row of a kind for the item help window.
Row row(std::uint8_t group, std::uint16_t number, const Info& info, std::uint8_t level);

bool repairable(std::uint8_t group, std::uint16_t number);
bool teaches_skill(std::uint8_t group, std::uint16_t number);

// Which kinds the look-up by name may answer (the content-season rule).
using KindShown = bool (*)(std::uint8_t group, std::uint16_t number);

// "/Name" -> the first kind (by group, then number) that the kind table knows, has a
// definition whose name equals Name ignoring ASCII case, and is shown. Nothing otherwise.
std::optional<std::pair<std::uint8_t, std::uint16_t>> by_name(std::string_view text, KindShown shown);
// The same with the run's content switches (seasons::on of the kind's season).
std::optional<std::pair<std::uint8_t, std::uint16_t>> by_name(std::string_view text);

}  // namespace item_info
