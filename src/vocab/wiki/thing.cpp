// wiki::Thing's debug form and the things of items: which page an item stands for and the
// option query its page address carries.
#include "vocab/wiki/under.hpp"

#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "items/item_info/sets.hpp"
#include "items/kinds.hpp"
#include "items/seasons/seasons.hpp"
#include "vocab/tooltip/item_lines.hpp"

namespace wiki {

std::string debug(const Thing& thing) {
    // The visitor has one overload per alternative of Thing::what and no catch-all, so a new
    // alternative stops the build here until it gets its own text.
    struct {
        std::string operator()(const Thing::Item& t) const { return fmt::format("Item({}, {})", t.group, t.index); }
        std::string operator()(const Thing::ItemLevel& t) const {
            return fmt::format("ItemLevel({}, {}, {})", t.group, t.index, t.level);
        }
        std::string operator()(const Thing::ItemOf& t) const {
            const items::Item& i = t.item;
            return fmt::format("ItemOf({}, {}, level {}, option {}/{}, luck {}, skill {}, excellent {}, ancient {}/{})",
                               i.group, i.number, i.level, i.option, i.option_type, i.luck, i.skill, i.excellent,
                               i.ancient, i.ancient_bonus);
        }
        std::string operator()(const Thing::Monster& t) const { return fmt::format("Monster({})", t.kind); }
        std::string operator()(const Thing::Skill& t) const { return fmt::format("Skill({})", t.number); }
        std::string operator()(const Thing::Guide& t) const { return "Guide(" + text::debug(t.page) + ")"; }
        std::string operator()(const Thing::Map& t) const { return fmt::format("Map({})", t.map); }
        std::string operator()(const Thing::Player& t) const { return fmt::format("Player({})", t.key); }
        std::string operator()(const Thing::Profile& t) const { return "Profile(" + text::debug(t.who) + ")"; }
        std::string operator()(const Thing::Stall& t) const { return "Stall(" + text::debug(t.who) + ")"; }
        std::string operator()(const Thing::Letter& t) const {
            return "Letter(" + text::debug(t.from) + ", " + text::debug(t.at) + ")";
        }
        std::string operator()(const Thing::Market& t) const {
            return t.kind ? fmt::format("Market(Some(({}, {})))", t.kind->first, t.kind->second) : "Market(None)";
        }
        std::string operator()(const Thing::Home&) const { return "Home"; }
    } v;
    return std::visit(v, thing.what);
}

bool item_has_page(std::uint8_t group, std::uint16_t index) {
    // The table look-up comes first and short-circuits, so the season is asked only for a kind the
    // item table knows.
    return items::item(group, index) && seasons::on(seasons::item(group, index));
}

namespace {

struct QueryKind {
    bool query = false;
    bool option_type = false;
};

QueryKind query_kind(std::uint8_t g, std::uint16_t i) {
    // Groups 0 to 11 have a query for every index except 7 and 15 of group 4. The second flag lets
    // item_query add "ot="; it is set for all querying kinds of group 12 but only for index 30 in
    // group 13.
    if (g <= 11) return {!(g == 4 && (i == 7 || i == 15)), false};
    if (g == 12) {
        const bool yes = i <= 6 || (i >= 36 && i <= 43) || i == 49 || i == 50;
        return {yes, yes};
    }
    if (g == 13) {
        const bool yes = i == 8 || i == 9 || i == 12 || i == 13 || (i >= 21 && i <= 28) || i == 30;
        return {yes, i == 30};
    }
    return {};
}

// The set's name for the address: lower case, runs of anything but ASCII letters and digits
// turned into single '-', none at the ends.
std::string slug(std::string_view name) {
    std::string out;
    // A gap is only remembered here and written when the next letter or digit arrives, which is
    // why a trailing run leaves no '-'; the empty test drops a leading one. " Ab's  Set!" becomes
    // "ab-s-set". Each byte of a non-ASCII character counts as part of a gap.
    bool gap = false;
    for (const char c : name) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) {
            gap = true;
            continue;
        }
        if (gap && !out.empty()) out += '-';
        gap = false;
        out += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return out;
}

}  // namespace

std::string item_query(const items::Item& item) {
    const QueryKind k = query_kind(item.group, item.number);
    if (!k.query) return {};
    std::vector<std::string> parts;
    if (item.level) parts.push_back(fmt::format("lvl={}", item.level));
    // The option type is nested under the amount, so "ot=" never appears without "add=".
    if (const auto special = tooltip::option_special(item)) {
        parts.push_back(fmt::format("add={}", special->second));
        if (k.option_type) parts.push_back(fmt::format("ot={}", item.option_type));
    }
    if (item.luck) parts.emplace_back("luck=1");
    if (item.skill) parts.emplace_back("skill=1");
    const item_info::Sets& sets = item_info::set();
    // A set item writes its set and bonus instead of its excellent options, even when excellent
    // bits are set. A bonus of 2 is written as "bonus=10".
    if (const auto set = item_info::set_of(sets, item)) {
        parts.push_back("anc=" + slug(sets.sets[*set].name));
        if (item.ancient_bonus) parts.push_back(fmt::format("bonus={}", unsigned(item.ancient_bonus) * 5));
    } else {
        std::string exc;
        // Only the low six bits are listed, by bit number: a value of 37 has bits 0, 2 and 5 and
        // gives "exc=0,2,5".
        for (int i = 0; i < 6; ++i)
            if (item.excellent & (1u << i)) exc += (exc.empty() ? "" : ",") + std::to_string(i);
        if (!exc.empty()) parts.push_back("exc=" + exc);
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "&") + p;
    return out;
}

Thing item_thing(const items::Item& item, bool check_season) {
    if (check_season && !item_has_page(item.group, item.number))
        return {Thing::Guide{"guide-kessa-gold-shop.html"}};
    // For a kind that has a query any nonzero level already yields "lvl=", so ItemLevel below is
    // reached only by kinds query_kind turns down. A plain level 0 item of either sort ends as
    // Item.
    if (!item_query(item).empty()) return {Thing::ItemOf{item}};
    if (item.level) return {Thing::ItemLevel{item.group, item.number, item.level}};
    return {Thing::Item{item.group, item.number}};
}

}  // namespace wiki
