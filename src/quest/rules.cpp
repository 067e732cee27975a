// The start-page rules of quest talk, shared by the talk and the quest window.
#include <algorithm>

#include "quest/state.hpp"
#include "vocab/inventory/inventory.hpp"

namespace quest {

namespace {

constexpr std::uint8_t BAG_FIRST = 12, BAG_LAST = 203;
constexpr std::int16_t REFUSED_PAGE = 73;

bool complete(const Quests& qs, std::size_t q) { return qs.state(q) == COMPLETE; }

// Tag 0xFF applies whatever the acts; any other tag needs an act with the same tag. start_page
// passes only the acts of the hero's class, so requests for other classes drop out.
bool applies(const Request& r, std::span<const Act> acts) {
    return r.tag == 0xFF || std::ranges::any_of(acts, [&](const Act& a) { return a.tag == r.tag; });
}

// 0xFFFF means no earlier quest is required and a max_level of 0 means no upper limit. Both level
// bounds are inclusive: with 10 to 20, levels 10 and 20 pass. Zen counts only under zen_rule.
bool unmet(const Request& r, const Quests& qs, const Hero& hero, bool zen_rule) {
    if (r.after != 0xFFFF && !complete(qs, r.after)) return true;
    if (hero.level < r.min_level) return true;
    if (r.max_level != 0 && r.max_level < hero.level) return true;
    return zen_rule && hero.zen < r.zen;
}

}  // namespace

std::string_view state_name(std::uint8_t s) {
    switch (s) {
        case UNDEFINED: return "undefined";
        case ACTIVE: return "active";
        case COMPLETE: return "complete";
        case INACTIVE: return "inactive";
        default: return "unknown";
    }
}

std::vector<Act> acts_for(const Quest& q, std::uint8_t class_index) {
    std::vector<Act> out;
    // Keeps the index within each act's class table; such a class simply gets no acts.
    if (class_index >= CLASSES) return out;
    for (const Act& a : q.acts)
        if (a.classes[class_index] != 0) out.push_back(a);
    return out;
}

std::size_t carried(const inventory::Inventory* inv, const Act& act) {
    if (!inv) return 0;
    std::size_t n = 0;
    for (auto it = inv->items.lower_bound(BAG_FIRST); it != inv->items.end() && it->first <= BAG_LAST; ++it) {
        const items::Item& i = it->second;
        // Each matching slot adds one. The level must be equal, so a higher one does not count.
        n += i.group == act.group && i.number == act.id && i.level == act.level;
    }
    return n;
}

bool fulfilled(const Act& act, const Quests& qs, const inventory::Inventory* inv) {
    if (act.kind == 2)
        return std::ranges::any_of(qs.kills, [&](const auto& k) { return k.first == act.id && k.second >= act.count; });
    return carried(inv, act) >= act.count;
}

// Gives -1 when there is no page: a quest outside the list, or no act for the class and no unmet
// request.
std::int16_t start_page(std::span<const Quest> list, std::size_t q, const Quests& qs, const Hero& hero,
                        const inventory::Inventory* inv, bool zen_rule, bool refused) {
    if (q >= list.size()) return -1;
    const Quest& quest = list[q];
    const std::vector<Act> acts = acts_for(quest, hero.class_index);
    const std::uint8_t s = qs.state(q);
    if (s == ACTIVE) {
        if (acts.empty()) return -1;
        const bool all = std::ranges::all_of(acts, [&](const Act& a) { return fulfilled(a, qs, inv); });
        // The first act's pages stand for the whole quest: 0 offers it, 1 is under way, 2 is ready
        // to hand in, 3 is complete.
        return all ? acts.front().pages[2] : acts.front().pages[1];
    }
    if (s == COMPLETE) return acts.empty() ? -1 : acts.front().pages[3];
    std::int16_t page = acts.empty() ? std::int16_t(-1) : acts.front().pages[0];
    // Requests are tried in table order and the first unmet one decides the page, so their order
    // sets which reason the hero sees.
    for (const Request& r : quest.requests)
        if (applies(r, acts) && unmet(r, qs, hero, zen_rule)) {
            page = r.page;
            break;
        }
    // Only an offer page is swapped. If the offer is 40 and an unmet request gives 41, a refused
    // talk keeps 41; with nothing unmet, 40 becomes 73.
    if (refused && std::ranges::any_of(quest.acts, [&](const Act& a) { return a.pages[0] == page; })) page = REFUSED_PAGE;
    return page;
}

// The second byte is the length of the whole packet, five bytes, and must change with it.
std::vector<std::uint8_t> set_quest_packet(std::uint8_t q) { return {0xC1, 0x05, 0xA2, q, 0x01}; }

}  // namespace quest
