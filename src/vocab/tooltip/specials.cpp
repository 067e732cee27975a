// The item tooltip's content functions: special blocks, the option line, the hand-written
// lines of kinds without a definition, the two pets' tooltips and the ancient set lines.
//
// [SECTION] Special blocks   specials, option_special
// [SECTION] Own lines        own_lines
// [SECTION] Pets             pet_lines
// [SECTION] Sets             set_lines, set_option_text
#include <algorithm>

#include "engine/base/num.hpp"
#include "i18n/i18n.hpp"
#include "items/item_info/formulas.hpp"
#include "tooltip/names.hpp"
#include "tooltip/texts.hpp"
#include "vocab/tooltip/item_lines.hpp"
#include "vocab/tooltip/tables.hpp"

namespace tooltip {
namespace {

using num::in;

// Short name used by the lines below that are always blue.
constexpr LineColor BLUE = LineColor::Blue;

Line blue(std::string text) { return {std::move(text), false, BLUE}; }

// Picks the option table by kind, or nullptr when the kind has none: 12/0 to 12/2 and 12/41, for
// instance, get no wing blocks whatever their excellent bits are.
const tables::WingOptions* wing_options(std::uint8_t g, std::uint16_t n) {
    if (g == 12 && (in(n, 3, 6) || n == 42 || n == 49)) return &tables::WINGS_MID;
    if (g == 13 && n == 30) return &tables::WINGS_CAPE;
    if (g == 12 && (in(n, 36, 40) || n == 43 || n == 50)) return &tables::WINGS_HIGH;
    return nullptr;
}

// Reads the excellent bits as wing options: bit i shows table entry i, and an entry with text 0 is
// skipped even if its bit is set. On 12/3 at level 9, bit 0 gives text 740 with 5 x 9 + 50 = 95.
// Kinds with a wing table have ExcellentList::None, so excellent_blocks does not show the same
// bits a second time.
void wing_blocks(const items::Item& item, std::vector<Block>& out) {
    const tables::WingOptions* table = wing_options(item.group, item.number);
    if (!table) return;
    for (std::size_t i = 0; i < table->size(); ++i) {
        const tables::WingOption& o = (*table)[i];
        if (o.text == 0 || (item.excellent & (1u << i)) == 0) continue;
        out.push_back({blue(fmt(o.text, o.per_level * item.level + o.base))});
    }
}

// The first row for the skill decides, and the mana function is called only once a row matches.
// Skill 49 gives two lines, 745 with the mana and 179 on red; a skill without a row gives an empty
// block.
Block skill_block(std::uint16_t skill, SkillMana mana) {
    for (const tables::SkillLine& s : tables::SKILL_LINES) {
        if (s.skill != skill) continue;
        Block b{blue(fmt(s.text, mana(skill)))};
        if (s.second != 0) b.push_back({gt(s.second), false, LineColor::WhiteOnRed});
        return b;
    }
    return {};
}

// Says which kinds may show the luck lines; specials also requires the item's own luck flag.
bool has_luck_block(std::uint8_t g, std::uint16_t n) {
    if (g <= 11) return !(g == 4 && (n == 7 || n == 15));
    if (g == 12) return in(n, 0, 6) || in(n, 36, 43) || n == 49 || n == 50;
    return g == 13 && n == 30;
}

// For 13/3 the option is a set of bits, each with its own block: option 5 (bits 1 and 4) shows
// texts 744 and 633. For other kinds it is a level that option_special multiplies. The 13/3 branch
// needs no return, because option_line gives that kind text 0 and option_special then returns
// nothing.
void option_blocks(const items::Item& item, std::vector<Block>& out) {
    if (item.option == 0) return;
    if (item.group == 13 && item.number == 3) {
        if (item.option & 1) out.push_back({blue(fmt(744, 5))});
        if (item.option & 2) out.push_back({blue(fmt(743, 50))});
        if (item.option & 4) out.push_back({blue(fmt(633, 5))});
    }
    const auto o = option_special(item);
    if (!o) return;
    Block b{blue(fmt(o->first, o->second))};
    const std::uint16_t n = item.number;
    // These five group-0 kinds repeat the same value under text 89, in the same block as the first
    // line.
    if (item.group == 0 && o->first == 88 && (n == 21 || n == 23 || n == 25 || n == 28 || n == 31))
        b.push_back(blue(fmt(89, o->second)));
    out.push_back(std::move(b));
}

enum class ExcellentList { None, Armour, Weapon };

// Group 13 is split by number between the two lists, and what neither test names, group 12
// included, has no excellent lines.
ExcellentList excellent_list(std::uint8_t g, std::uint16_t n) {
    if (in(g, 6, 11) || (g == 13 && (n == 8 || n == 9 || in(n, 21, 24)))) return ExcellentList::Armour;
    if (g <= 5 || (g == 13 && (n == 12 || n == 13 || in(n, 25, 28)))) return ExcellentList::Weapon;
    return ExcellentList::None;
}

// Every "30%" of the text becomes "40%".
std::string forty_percent(std::string text) {
    // Only the first digit is overwritten, so the length stays the same and the search can resume
    // just past the match.
    for (std::size_t at = text.find("30%"); at != std::string::npos; at = text.find("30%", at + 3)) text[at] = '4';
    return text;
}

// Armour texts count down as the bit rises. Weapon bits 4 and 3 use weapon_base and the text after
// it, so the base must be the first of a pair: 629 and 630, or 631 and 632.
Line excellent_line(ExcellentList list, std::uint32_t weapon_base, int bit) {
    if (list == ExcellentList::Armour) {
        const std::uint32_t id = 627 - static_cast<std::uint32_t>(bit);  // bit 5: 622 .. bit 0: 627
        return blue(bit == 0 ? forty_percent(fmt(id)) : fmt(id));
    }
    switch (bit) {
        case 5: return blue(fmt(628));
        case 4: return blue(fmt(weapon_base));
        case 3: return blue(fmt(weapon_base + 1, 2));
        case 2: return blue(fmt(633, 7));
        case 1: return blue(fmt(634));
        default: return blue(fmt(635));
    }
}

// Goes from bit 5 down to bit 0, one block per set bit, so the highest bit stands first. A group-5
// item with bits 4 and 3 set shows text 631, then 632 with the value 2.
void excellent_blocks(const items::Item& item, std::vector<Block>& out) {
    const std::uint8_t g = item.group;
    const std::uint16_t n = item.number;
    const ExcellentList list = excellent_list(g, n);
    if (list == ExcellentList::None) return;
    const std::uint32_t base = (g == 5 || (g == 13 && (n == 12 || n == 25 || n == 27))) ? 631 : 629;
    for (int bit = 5; bit >= 0; --bit)
        if (item.excellent & (1u << bit)) out.push_back({excellent_line(list, base, bit)});
}

// The option line's (text, multiplier of the option level) for a group-12 kind and its
// option kind m; text 0 gives no line.
std::pair<std::uint32_t, std::uint16_t> wing_option_line(std::uint16_t n, std::uint8_t m) {
    using P = std::pair<std::uint32_t, std::uint16_t>;
    // Chooses by option kind: 0, 2 and 3 have a place, and 3 only where a third pair is passed.
    // Option kind 1 and those above 3 give text 0, so no line. Kind 36 with m = 2 and option 3
    // ends up as text 91 with 4 x 3 = 12.
    auto by_m = [m](P m0, P m2, P m3 = {0, 0}) { return m == 0 ? m0 : m == 2 ? m2 : m == 3 ? m3 : P{0, 0}; };
    switch (n) {
        case 0: return {92, 1};
        case 1: case 41: return {89, 4};
        case 2: return {88, 4};
        case 3: return by_m({88, 4}, {92, 1});
        case 4: return by_m({92, 1}, {89, 4});
        case 5: case 49: return by_m({92, 1}, {88, 4});
        case 6: return by_m({89, 4}, {88, 4});
        case 42: return by_m({1697, 4}, {89, 4});
        case 36: case 38: case 40: case 50: return by_m({92, 1}, {91, 4}, {88, 4});
        case 37: return by_m({92, 1}, {91, 4}, {89, 4});
        case 39: return by_m({92, 1}, {89, 4}, {88, 4});
        case 43: return by_m({92, 1}, {1697, 4}, {89, 4});
        default: return {0, 0};
    }
}

// The option kind m matters only for group 12. In group 13 the tests run in order: 24, 28 and 30
// must come before the wide 8 to 511 range, which would otherwise give them text 92. Kinds 4/7 and
// 4/15 pass every test and end without a line.
std::pair<std::uint32_t, std::uint16_t> option_line(std::uint8_t g, std::uint16_t n, std::uint8_t m) {
    if (g <= 3 || (g == 4 && n != 7 && n != 15)) return {88, 4};
    if (g == 5) return {in(n, 21, 23) ? 1697u : 89u, 4};
    if (g == 6) return {90, 5};
    if (in(g, 7, 11)) return {91, 4};
    if (g == 12) return wing_option_line(n, m);
    if (g == 13) {
        if (n == 24) return {1087, 1};
        if (n == 28) return {1088, 1};
        if (in(n, 0, 7) || in(n, 14, 18)) return {0, 0};
        if (n == 30) return {88, 4};
        if (in(n, 8, 511)) return {92, 1};
    }
    return {0, 0};
}

}  // namespace

// [SECTION] Special blocks

std::vector<Block> specials(const items::Item& item, std::uint16_t skill, SkillMana skill_mana) {
    // The order of these calls is the order of the blocks in the tooltip.
    std::vector<Block> out;
    wing_blocks(item, out);
    // Both the item's skill flag and a nonzero skill number are needed.
    if (item.skill && skill != 0) out.push_back(skill_block(skill, skill_mana));
    if (item.luck && has_luck_block(item.group, item.number)) out.push_back({blue(fmt(87)), blue(fmt(94))});
    option_blocks(item, out);
    excellent_blocks(item, out);
    // These three blocks depend on the level alone, not on excellent bits; 13/20 is in neither
    // excellent list, so they are its only lines of that sort.
    if (item.group == 13 && item.number == 20 && (item.level == 0 || item.level == 3)) {
        out.push_back({blue(fmt(632, 10))});
        out.push_back({blue(fmt(630, 10))});
        out.push_back({blue(fmt(633, 10))});
    }
    return out;
}

// Gives the text and the finished value, multiplier x option level: a group-6 item with option 3
// gives text 90 and 15. Returns nothing for option 0 or for a kind without an option line.
std::optional<std::pair<std::uint32_t, std::uint16_t>> option_special(const items::Item& item) {
    if (item.option == 0) return std::nullopt;
    const auto [text, times] = option_line(item.group, item.number, item.option_type);
    if (text == 0) return std::nullopt;
    return std::pair{text, static_cast<std::uint16_t>(times * item.option)};
}

// [SECTION] Own lines

Lines own_lines(std::uint8_t group, std::uint16_t index) {
    Lines out;
    for (const tables::OwnLines& row : tables::OWN_LINES) {
        if (row.group != group || row.index != index) continue;
        // Keys are translated on each call and fixed texts are copied as they stand. An empty
        // second text, as in the 14/172 row, adds no line.
        for (const tables::OwnText& t : row.lines)
            if (!t.text.empty()) out.push_back({std::string(t.key ? i18n::tr(t.text) : t.text), false, LineColor::White});
    }
    return out;
}

// [SECTION] Pets

namespace {

constexpr std::uint32_t HORSE_TITLE = 1187, RAVEN_TITLE = 1214;

// Three cases: no price adds nothing, a plain amount goes through price_lines, and any other price
// is worked out from the pet's level, which needs ctx.pet.
void pet_price(Lines& out, const items::Item& item, const TipContext& ctx, bool horse) {
    if (!ctx.price) return;
    if (ctx.price->is_amount()) {
        for (Line& l : price_lines(item, *ctx.price, LineColor::White)) out.push_back(std::move(l));
        return;
    }
    if (!ctx.pet) return;
    const std::uint32_t b = horse ? 2'000'000u : 1'000'000u;
    // Dividing before multiplying drops the remainder, so the result is a multiple of 100: a
    // level-10 horse gives 20,000,000 / 300 = 66,666, then 6,666,600. The product b x level must
    // fit 32 bits, which for the horse holds up to level 2147.
    const std::uint32_t g = (b * ctx.pet->level) / 300 * 100;  // unsigned 32 bits, as the prices are
    out.push_back({fmt(63, gold(g)), true, LineColor::White});
    out.push_back(Line::blank());
}

// Level and command are widened to 64 bits so that the experience product is not computed in a
// narrower type; at level 1 it is 2 x 2 x 2 x 1200 = 9600. Divisions drop the remainder: a raven
// at level 10 with command 200 shows 355, 400 and 1010.
void pet_details(Lines& out, const hud::Stats& stats, const PetInfo& pet, bool horse) {
    const std::uint64_t d = pet.level;
    const std::uint64_t command = stats.stats[hud::Stats::COMMAND];
    out.push_back({fmt(201, pet.exp, (d + 1) * (d + 1) * (d + 1) * (100 * d + 1100))});
    out.push_back({gt(368) + " : " + std::to_string(d)});
    if (!horse) {
        out.push_back({fmt(203, 15 * d + command / 8 + 180, 15 * d + command / 4 + 200, d + d / 15 + 1000)});
        out.push_back({fmt(64, (4 * d) / 5 + command / 50 + 20)});
    }
    out.push_back({fmt(70, pet.life)});
    // The requirement grows with the pet's level: at level 10 the horse asks for character level
    // 238, the raven for command 335.
    if (horse) need(out, 76, static_cast<std::uint16_t>(2 * d + 218), 0, stats.level);
    else need(out, 698, static_cast<std::uint16_t>(15 * d + 185), 0, static_cast<std::uint16_t>(command));
}

}  // namespace

// Number 4 is the horse and any other number is treated as the raven. Without ctx.pet the title
// and the class line remain, but the lines worked out from the pet's level are left out.
Lines pet_lines(const items::Item& item, const hud::Stats& stats, const TipContext& ctx, SkillMana skill_mana) {
    const bool horse = item.number == 4;
    Lines out;
    pet_price(out, item, ctx, horse);
    out.push_back({fmt(horse ? HORSE_TITLE : RAVEN_TITLE), true, BLUE});
    out.push_back(Line::blank());
    out.push_back(Line::blank());
    if (ctx.pet) pet_details(out, stats, *ctx.pet, horse);
    out.push_back(Line::blank());
    // The class line turns red unless the character's class is 5.
    out.push_back({fmt(61, gt(24)), false, stats.class_ == 5 ? LineColor::White : LineColor::WhiteOnRed});
    if (!horse) return out;
    if (item.skill) out.push_back(blue(fmt(1189, skill_mana(62))));
    if (ctx.pet) {
        const std::uint32_t d = ctx.pet->level;
        // With agility 400 and level 10 this is 20 + 20 + 5 = 45, and the next line shows (10 +
        // 30) / 2 = 20.
        out.push_back(blue(fmt(959, stats.stats[hud::Stats::AGILITY] / 20 + 2 * d + 5)));
        out.push_back(blue(fmt(744, (d + 30) / 2)));
        out.push_back(blue(fmt(1188, 2)));
    }
    return out;
}

// [SECTION] Sets

std::optional<std::uint32_t> set_option_text(std::uint8_t code) {
    // Codes 0 to 6 map to 950 to 956 and 8 to 20 go on from 957, since code 7 takes 632 from
    // outside the run. Codes 22 and 23 map in reverse order, and those above 23 have no text.
    if (code <= 6) return 950u + code;
    if (code == 7) return 632u;
    if (code <= 20) return 949u + code;
    if (code == 21) return 970u;
    if (code == 22) return 984u;
    if (code == 23) return 983u;
    return std::nullopt;
}

// Empty when the item belongs to no set. The count t stays 0 if worn_sets does not report this
// set, which leaves the options grey unless the set has no pieces.
Lines set_lines(const items::Item& item, Worn worn, bool set_flag, const item_info::Sets& sets) {
    const auto id = item_info::set_of(sets, item);
    if (!id) return {};
    const item_info::Set& set = sets.sets[*id];
    std::uint32_t t = 0;
    for (const item_info::WornSet& w : item_info::worn_sets(sets, worn))
        if (w.set == *id) t = w.worn;
    const std::uint32_t pieces = set.pieces;
    Lines out{Line::blank(), {gt(1089) + " " + gt(159), false, LineColor::Gold}, Line::blank(), Line::blank()};
    auto option = [&](const item_info::SetOption& o, LineColor c) {
        if (auto text = set_option_text(o.first)) out.push_back({fmt(*text, o.second), false, c});
    };
    // The test for 0 pieces keeps the unsigned subtraction from wrapping to a huge count.
    const std::size_t lists = std::min<std::size_t>(pieces == 0 ? 0 : pieces - 1, set.partial.size());
    for (std::size_t k = 0; k < lists; ++k) {
        // List k lights up from k + 2 worn pieces, and a complete set lights them all. With 3 of 5
        // pieces worn, lists 0 and 1 are blue and the later ones grey; without set_flag everything
        // is grey.
        const bool on = set_flag && (t >= pieces || t >= k + 2);
        for (const item_info::SetOption& o : set.partial[k]) option(o, on ? BLUE : LineColor::Grey);
    }
    const bool full = set_flag && t >= pieces;
    for (const item_info::SetOption& o : set.full) option(o, full ? LineColor::Gold : LineColor::Grey);
    out.insert(out.end(), 3, Line::blank());
    return out;
}

}  // namespace tooltip
