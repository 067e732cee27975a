// Inside the item tooltip: the five places where particular kinds add lines of their own
// (kinds.cpp), called by the assembly (assembly.cpp). Not for other modules.
#pragma once

#include "vocab/tooltip/item_lines.hpp"

namespace tooltip::internal {

// What every per-kind block reads.
struct KindIn {
    const items::Item& item;
    const hud::Stats& stats;
    SkillMana mana;
};

void header_block(const KindIn& k, Lines& out);   // after the name
void middle_block(const KindIn& k, Lines& out);   // after the defence and speed lines
void option_block(const KindIn& k, Lines& out);   // before the durability line
void arrow_block(const KindIn& k, Lines& out);    // after the durability line
void trailer_block(const KindIn& k, Lines& out);  // after the special blocks

// The class rule of the event entry tables: the hero's class is 4 or 5.
bool class_rule(const hud::Stats& stats);

// `v` right-aligned in a field of `width` characters.
std::string right(std::uint64_t v, std::size_t width);

}  // namespace tooltip::internal
