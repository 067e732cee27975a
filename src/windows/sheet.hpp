// The hero's combat numbers as the character window shows them (windows::sheet): damage,
// wizardry, attack and defence rates, the stat bonuses of sets and ancient pieces, the
// wizardry rise of held staffs. Pure: read from hud::Stats and the equipment slots 0-11 each
// time they are needed; buffs are the character window's to add.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "items/item.hpp"
#include "items/item_info/sets.hpp"

namespace hud {
struct Stats;
}
namespace inventory {
struct Inventory;
}

namespace windows {

struct Sheet {
    std::uint32_t damage_min = 0;
    std::uint32_t damage_max = 0;
    std::uint32_t wizardry_min = 0;
    std::uint32_t wizardry_max = 0;
    std::uint32_t attack_rate = 0;
    std::uint32_t defense = 0;
    std::uint32_t defense_rate = 0;
    std::uint32_t set_defense_rate = 0;     // the full armour set's extra defence rate
    std::array<std::uint32_t, 5> bonus{};   // strength, agility, vitality, energy, command
    std::uint32_t rise = 0;                 // wizardry rise percent of the held staffs
    std::uint32_t rise_amount = 0;          // rise x wizardry_max / 100, before the pet
    bool boosted = false;                   // two weapons combined, or the ammunition bonus
    bool full_set = false;
    friend bool operator==(const Sheet&, const Sheet&) = default;
};

// What the sheet reads beside the hero: the worn items (slots 0-11), the harmony rows and
// the set options the worn ancient sets grant (id, value).
struct SheetInput {
    std::map<std::uint8_t, items::Item> worn;
    std::span<const std::optional<item_info::Harmony>> harmony;
    std::vector<item_info::SetOption> set_options;
};

Sheet sheet(const hud::Stats& stats, const SheetInput& in);
// With the run's harmony table and set data.
Sheet sheet(const hud::Stats& stats, const inventory::Inventory& inventory);

}  // namespace windows
