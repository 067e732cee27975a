// The lines of an item's tooltip, for every window that shows items: tooltip::item_lines_as
// assembles them (price, name, figures, durability, resistances, requirements, classes,
// options, harmony, specials, per-kind texts, the ancient set) from the item, the hero's
// numbers and the caller's context; tooltip::name_line names an item in one line. The content
// functions and line helpers it is built from are public too. All are plain functions that
// read only their arguments, the item definition tables and the process-wide global texts;
// they never fail (a missing text gives an empty line, a kind without a rule fewer lines).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "items/item.hpp"
#include "items/item_info/info.hpp"
#include "items/item_info/sets.hpp"
#include "items/seasons/seasons.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/tooltip/context.hpp"
#include "vocab/tooltip/line.hpp"

namespace tooltip {

using Lines = std::vector<Line>;
// One special block: the lines of one wing option, the skill, luck, an option or an
// excellent option. An empty block still counts.
using Block = std::vector<Line>;

// [SECTION] The tooltip

// The whole tooltip of `item`, top to bottom. `worn` and `set_flag` feed the ancient set
// lines; `skill_mana` answers the mana lines (0 by default).
Lines item_lines_as(const items::Item& item, const hud::Stats& stats, const TipContext& ctx, Worn worn, bool set_flag,
                    SkillMana skill_mana = {});

// The item's name line: its name text, bold, in the colour its special blocks give it.
Line name_line(const items::Item& item, const cashshop::Kinds* shop = nullptr);

// [SECTION] Line helpers

// The item's title, with "Excellent" in front where that applies.
std::string name_text(const items::Item& item);
// The colour of the item's name for `specials` special blocks.
LineColor name_color(const items::Item& item, std::size_t specials, const cashshop::Kinds* shop = nullptr);
// The price line and a blank line, or nothing for kinds that show no price.
Lines price_lines(const items::Item& item, const TipPrice& price, LineColor name_color);
// Appends the requirement line (and the shortfall line when the hero falls short) of global
// text `text_id`; nothing when `required` is 0.
void need(Lines& lines, std::uint32_t text_id, std::uint16_t required, std::uint16_t reduction, std::uint16_t hero);
// The "Can be equipped by" lines of a kind; none when every class may use it at tier 1. Seven
// class positions count when `switches` holds "all" or "later", else five.
Lines class_lines(const item_info::Info& def, bool class_known, std::uint32_t position, std::uint8_t tier,
                  std::span<const std::string> switches = seasons::switched_on());
// The divine weapons: 0/19, 2/13, 4/18, 5/10 and 5/36.
bool divine(std::uint8_t group, std::uint16_t index);

// The excellent flag of the figures: some of bits 0 to 5 set, but never for the kinds whose
// bits name wing options (group 12 wings and capes, 13/30, 13/37).
bool excellent_flag(const items::Item& item);

// The global text of a class position's name for a tier (1-3); 0 when the tier has none.
std::uint32_t class_text(std::uint32_t position, std::uint8_t tier);
inline constexpr std::size_t CLASS_POSITIONS = 7;

// [SECTION] Content functions

// The special blocks of an item whose definition names skill `skill`.
std::vector<Block> specials(const items::Item& item, std::uint16_t skill, SkillMana skill_mana = {});
// The text id and value of the item's option line; none when it has none.
std::optional<std::pair<std::uint32_t, std::uint16_t>> option_special(const items::Item& item);
// Hand-written lines of four kinds that have no definition (13/145, 14/170, 14/171, 14/172).
Lines own_lines(std::uint8_t group, std::uint16_t index);
// The whole tooltip of the two pets (13/4 the horse, 13/5 the raven).
Lines pet_lines(const items::Item& item, const hud::Stats& stats, const TipContext& ctx, SkillMana skill_mana = {});
// The ancient set lines at the foot of a tooltip; none when the item belongs to no set.
Lines set_lines(const items::Item& item, Worn worn, bool set_flag, const item_info::Sets& sets = item_info::set());

// The global text of a set option code; none for codes 24 and above.
std::optional<std::uint32_t> set_option_text(std::uint8_t code);

}  // namespace tooltip
