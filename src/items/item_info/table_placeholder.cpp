// Placeholder numeric columns of every kind whose real figures are not known yet: a rule, not
// rows. Kinds with exact figures (table_given.cpp) never reach it; replace a kind's placeholder
// by adding its exact row there, no code needs to change. Column order: Stats in tables.hpp.
#include "engine/base/num.hpp"
#include "items/item_info/tables.hpp"

namespace item_info::internal {
namespace {

using num::in;

constexpr std::uint8_t CONSUMABLES = 14;
constexpr std::uint8_t WINGS = 12;

// Neutral figures: all 0, every class may use the kind, with three known exceptions.
constexpr Stats placeholder(std::uint8_t group, std::uint16_t number) {
    Stats s{};
    // Consumables are used, not worn: no class column.
    if (group != CONSUMABLES)
        s.dark_wizard = s.dark_knight = s.elf = s.magic_gladiator = s.dark_lord = s.summoner = s.rage_fighter = 1;
    // Arrows count their stack in the durability; the second-version armour 62-72 of the
    // helm, armour, pants, gloves and boots groups carries its full durability.
    if ((group == 4 && number == 15) || (in(group, 7, 11) && in(number, 62, 72))) s.durability = 255;
    // The third wings and capes.
    if (group == WINGS && (in(number, 37, 40) || number == 43 || number == 50)) s.req_level = 400;
    return s;
}

static_assert(placeholder(0, 1).dark_wizard == 1 && placeholder(0, 1).durability == 0);
static_assert(placeholder(14, 1).rage_fighter == 0);
static_assert(placeholder(9, 72).durability == 255 && placeholder(4, 14).durability == 0);
static_assert(placeholder(12, 43).req_level == 400 && placeholder(12, 41).req_level == 0);

}  // namespace

Stats placeholder_stats(std::uint8_t group, std::uint16_t number) { return placeholder(group, number); }

}  // namespace item_info::internal
