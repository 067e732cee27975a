// The built-in definition of every item kind: English name and numeric columns (damage,
// requirements, durability, class columns, resistances, wing tier, ancient stat, two hands).
// Constant data compiled into the program: no allocation, no locking, same answer every call.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace item_info {

// Class columns: the lowest stage of the class that may use the kind: 0 never, 1 any stage,
// 2 from the second stage, 3 from the third. Index by class code / 4 with class_column().
struct Info {
    std::string_view name;  // static storage
    std::uint16_t damage_min = 0;
    std::uint16_t damage_max = 0;
    std::uint16_t strength = 0;          // requirement factors, 0 = none
    std::uint16_t agility = 0;
    std::uint16_t energy = 0;
    std::uint16_t vitality = 0;
    std::uint16_t command = 0;           // used unchanged as the requirement
    std::uint16_t req_level = 0;
    std::uint16_t item_level = 0;
    std::uint16_t durability = 0;        // 255 for bolts and arrows (stack count)
    std::uint16_t magic_durability = 0;  // group 5 only
    std::uint16_t attack_speed = 0;
    std::uint16_t magic_power = 0;
    std::uint16_t defense = 0;
    std::uint16_t defense_rate = 0;
    std::uint16_t walk_speed = 0;
    std::uint16_t skill = 0;
    std::uint8_t dark_wizard = 0;
    std::uint8_t dark_knight = 0;
    std::uint8_t elf = 0;
    std::uint8_t magic_gladiator = 0;
    std::uint8_t dark_lord = 0;
    std::uint8_t summoner = 0;
    std::uint8_t rage_fighter = 0;
    std::uint8_t resist_ice = 0;
    std::uint8_t resist_poison = 0;
    std::uint8_t resist_lightning = 0;
    std::uint8_t resist_fire = 0;
    std::uint8_t resist_earth = 0;
    std::uint8_t resist_wind = 0;
    std::uint8_t resist_water = 0;
    std::uint8_t wing_tier = 0;     // 1-3 for wings and capes
    std::uint8_t ancient_stat = 0;  // 1 strength, 2 agility, 3 energy, 4 vitality
    bool two_handed = false;

    friend bool operator==(const Info&, const Info&) = default;
};

// The definition of a kind; nothing for a number without one or a group above 15.
std::optional<Info> info(std::uint8_t group, std::uint16_t number);

// Class column by index 0-6 (dark wizard, dark knight, elf, magic gladiator, dark lord,
// summoner, rage fighter); 0 for any other index.
std::uint8_t class_column(const Info& info, std::uint8_t index);

}  // namespace item_info
