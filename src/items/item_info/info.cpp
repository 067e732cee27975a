// Look-up of item definitions: joins the name, the numeric columns and the per-kind flag lists.
#include "items/item_info/info.hpp"

#include <algorithm>
#include <utility>

#include "items/item_info/tables.hpp"

namespace item_info {
namespace {

using internal::KindRange;

template <class Row>
const Row* find(std::span<const Row> rows, std::uint8_t group, std::uint16_t number) {
    // Binary search, so each table passed in must be sorted by group and then number; a row out of
    // order could be missed without any error.
    auto it = std::lower_bound(rows.begin(), rows.end(), std::pair{group, number},
                               [](const Row& r, std::pair<std::uint8_t, std::uint16_t> k) {
                                   return r.group < k.first || (r.group == k.first && r.number < k.second);
                               });
    // lower_bound stops at the first row not below the key, which may be a neighbour: looking for
    // 2/7 among 2/6 and 2/8 lands on 2/8. The equality test turns that into a miss.
    if (it == rows.end() || it->group != group || it->number != number) return nullptr;
    return &*it;
}

std::uint8_t ranged(std::span<const KindRange> ranges, std::uint8_t group, std::uint16_t number) {
    // Both ends of a range are included, and the first match wins, so table order decides if
    // ranges overlap.
    for (const auto& r : ranges)
        if (r.group == group && number >= r.first && number <= r.last) return r.value;
    return 0;
}

}  // namespace

std::optional<Info> info(std::uint8_t group, std::uint16_t number) {
    const auto* named = find(internal::names(), group, number);
    // The name table decides whether a kind exists; a stats row without a name is not reachable.
    if (!named) return std::nullopt;
    const auto* row = find(internal::given_stats(), group, number);
    // A named kind without a stats row still gets a definition, filled from placeholder_stats().
    const internal::Stats s = row ? row->stats : internal::placeholder_stats(group, number);
    Info i;
    i.name = named->name;
    i.damage_min = s.damage_min;
    i.damage_max = s.damage_max;
    i.strength = s.strength;
    i.agility = s.agility;
    i.energy = s.energy;
    i.vitality = s.vitality;
    i.command = s.command;
    i.req_level = s.req_level;
    i.item_level = s.item_level;
    i.durability = s.durability;
    i.magic_durability = s.magic_durability;
    i.attack_speed = s.attack_speed;
    i.magic_power = s.magic_power;
    i.defense = s.defense;
    i.defense_rate = s.defense_rate;
    i.walk_speed = s.walk_speed;
    i.skill = s.skill;
    i.dark_wizard = s.dark_wizard;
    i.dark_knight = s.dark_knight;
    i.elf = s.elf;
    i.magic_gladiator = s.magic_gladiator;
    i.dark_lord = s.dark_lord;
    i.summoner = s.summoner;
    i.rage_fighter = s.rage_fighter;
    // A kind without a row keeps the zeros of Info. The position in values fixes the element, so
    // both orders must change together.
    if (const auto* r = find(internal::resistances(), group, number)) {
        i.resist_ice = r->values[0];
        i.resist_poison = r->values[1];
        i.resist_lightning = r->values[2];
        i.resist_fire = r->values[3];
        i.resist_earth = r->values[4];
        i.resist_wind = r->values[5];
        i.resist_water = r->values[6];
    }
    i.wing_tier = ranged(internal::wing_tiers(), group, number);
    i.ancient_stat = ranged(internal::ancient_stats(), group, number);
    // The range value serves as a flag here: anything but 0 means two hands.
    i.two_handed = ranged(internal::two_handed(), group, number) != 0;
    return i;
}

// An index above 6 gives 0, which reads as a class that may not use the kind.
std::uint8_t class_column(const Info& i, std::uint8_t index) {
    switch (index) {
        case 0: return i.dark_wizard;
        case 1: return i.dark_knight;
        case 2: return i.elf;
        case 3: return i.magic_gladiator;
        case 4: return i.dark_lord;
        case 5: return i.summoner;
        case 6: return i.rage_fighter;
        default: return 0;
    }
}

}  // namespace item_info
