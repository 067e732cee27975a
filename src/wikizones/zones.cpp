// The zone tables and the two look-ups: window regions by pane and docks, bar zones.
#include "wikizones/wikizones.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "i18n/i18n.hpp"
#include "items/names.hpp"
#include "ui/panes.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/windows/grids.hpp"

namespace wikizones {
namespace {

// [SECTION] Tables

struct PaneGuide {
    // The id must equal the pane's id exactly; the label is shown as written here, not looked up
    // as a translation key as the dock rows are.
    std::string_view id, page, label;
};
// Searched by id, so the order of rows carries no meaning. A pane whose id has no row does not
// block the look-up: window_at goes on to what lies beneath it.
constexpr std::array<PaneGuide, 21> PANE_GUIDES{{
    {"party", "guide-party-pk-and-commands.html#party", "Party"},
    {"party_rules", "guide-party-rules.html", "Party Rules"},
    {"map", "guide-live-map.html", "Live map"},
    {"helper", "guide-kessa-helper.html", "Kessa Helper"},
    {"command", "guide-command-window.html", "Command Window"},
    {"sidebar xp", "guide-in-game-tools.html#hunting-tracker", "Hunting Tracker"},
    {"sidebar target", "guide-in-game-tools.html#target-info", "Target Info"},
    {"sidebar settings", "guide-in-game-tools.html#sidebar", "Sidebar"},
    {"guild", "guide-guilds.html#guild-window", "Guild"},
    {"guildmaster", "guide-guilds.html#guild-window", "Guild Master"},
    {"guildrank", "guide-guilds.html#guild-window", "Guild ranking"},
    {"guildcode", "guide-guilds.html#guild-window", "Guild"},
    {"friends", "guide-chat-and-messages.html#letters-and-friends", "Friends"},
    {"letter_write", "guide-chat-and-messages.html#letters-and-friends", "Letters"},
    {"letter_read", "guide-chat-and-messages.html#letters-and-friends", "Letters"},
    {"friend_add", "guide-chat-and-messages.html#letters-and-friends", "Friends"},
    {"chat_win", "guide-chat-and-messages.html#the-chat-window", "Chat"},
    {"quest", "guide-class-quests.html", "Quests"},
    {"quest npc", "guide-class-quests.html", "Quests"},
    {"pet", "guide-pets-and-mounts.html", "Pet"},
    {"cashshop", "guide-kessa-gold-shop.html", "Kessa Gold shop"},
}};
static_assert(PANE_GUIDES.size() == 21);

// The docked windows, by what windows::docks reports.
enum class Dock : std::uint8_t { Character, Inventory, Equipment, ExpandedVault, ExpandedInventory, Npc };
// A row has no Dock field: its position in the table is what ties it to the enumerator.
struct DockGuide {
    std::string_view key, page;
};
// Indexed by the Dock value in dock_zone, so the rows must keep the enum's order. The key is a
// translation key, resolved at each look-up.
constexpr std::array<DockGuide, 5> DOCK_GUIDES{{
    {"windows.character_window", "guide-stats-and-builds.html#the-stats-at-a-glance"},  // Character
    {"windows.inventory", "guide-getting-started.html#keys"},                           // Inventory
    {"windows.equipment", "guide-getting-started.html#keys"},                           // Equipment
    {"windows.expanded_vault", "guide-getting-started.html#shops"},                     // ExpandedVault
    {"windows.expanded_inventory", "guide-getting-started.html#keys"},                  // ExpandedInventory
}};
// Npc has to stay the last enumerator, since its value is the number of rows before it. This
// catches a missing row but not two rows swapped.
static_assert(DOCK_GUIDES.size() == std::size_t(Dock::Npc));

// The NPC window by the open window's name.
struct NpcGuide {
    std::string_view name, key, page;
};
// Rows that share a key must stay next to each other, because dock_rows compares a row with the
// last one it added and would otherwise list the window twice.
constexpr std::array<NpcGuide, 5> NPC_GUIDES{{
    {"purchase", "windows.personal_store", "guide-party-pk-and-commands.html#personal-store"},
    {"store", "windows.personal_store", "guide-party-pk-and-commands.html#personal-store"},
    {"vault", "windows.vault", "guide-getting-started.html#shops"},
    {"trade", "windows.trade", "guide-party-pk-and-commands.html#trade"},
    {"chaos", "windows.chaos_machine", "guide-chaos-machine.html"},
}};
static_assert(NPC_GUIDES.size() == 5);
constexpr std::string_view SHOPS_PAGE = "guide-getting-started.html#shops";

// One row type for both the bar and the corner tables; the units of the rectangle depend on which
// table the row is in.
struct BarGuide {
    float x0, y0, x1, y1;
    std::string_view label, page;
};
// Neighbours share an edge and edges count as inside, so the earlier row wins there: a point at x
// 519, y 450 is "Kessa Gold shop", not "Character window".
constexpr std::array<BarGuide, 5> BAR_GUIDES{{
    {489, 429, 519, 470, "Kessa Gold shop", "guide-kessa-gold-shop.html"},
    {519, 429, 549, 470, "Character window", "guide-stats-and-builds.html#the-stats-at-a-glance"},
    {549, 429, 579, 470, "Inventory", "guide-getting-started.html#keys"},
    {579, 429, 609, 470, "Friends", "guide-chat-and-messages.html#letters-and-friends"},
    {609, 429, 639, 470, "Menu", "guide-options.html#the-system-menu"},
}};
static_assert(BAR_GUIDES.size() == 5);
// The labels pinned to the window's top-left corner, in the corner's own units.
constexpr std::array<BarGuide, 2> CORNER_GUIDES{{
    {0, 0, 134, 25, "Map and position", "guide-live-map.html"},
    {134, 0, 207, 20, "Kessa Helper", "guide-kessa-helper.html"},
}};
static_assert(CORNER_GUIDES.size() == 2);
constexpr std::string_view POTIONS_PAGE = "guide-getting-started.html#potions-and-safety";
// The index is the slot number that bar_zone also hands to the bag's quick look-up, so slot 0 is Q
// and slot 3 is R.
constexpr std::array<char, 4> POTION_KEYS{'Q', 'W', 'E', 'R'};

// [SECTION] Helpers

wiki::Thing guide(std::string_view page) { return {wiki::Thing::Guide{std::string(page)}}; }

// The first of the guides whose rectangle holds the point, edges included.
template <std::size_t N>
std::optional<Zone> first_guide(const std::array<BarGuide, N>& guides, glm::vec2 v) {
    for (const BarGuide& g : guides)
        if (v.x >= g.x0 && v.x <= g.x1 && v.y >= g.y0 && v.y <= g.y1)
            return Zone{std::string(g.label), guide(g.page), {g.x0, g.y0, g.x1, g.y1}};
    return std::nullopt;
}

// Holds only for a rectangle with left <= right and top <= bottom, which is why the dock
// rectangles are put in order with min and max before they get here.
bool inside(const hud::Virt& r, float x, float y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

// Not for Dock::Npc: its value is one past the last row of DOCK_GUIDES. NPC windows go through
// npc_zone.
Zone dock_zone(Dock d, hud::Virt rect) {
    const DockGuide& g = DOCK_GUIDES[std::size_t(d)];
    return {std::string(i18n::tr(g.key)), guide(g.page), rect};
}

// Needs open.shop to be set; dock_zones checks that before each call. A name in NPC_GUIDES wins
// over the NPC's kind, so "vault" gives the vault guide even when npc_kind is set. Other windows
// link to the NPC's monster page under their own title, and without a kind to the general shops
// page.
Zone npc_zone(const windows::Open& open, hud::Virt rect) {
    const std::string_view name = open.shop->name;
    const auto it = std::ranges::find(NPC_GUIDES, name, &NpcGuide::name);
    if (it != NPC_GUIDES.end()) return {std::string(i18n::tr(it->key)), guide(it->page), rect};
    if (open.npc_kind) return {open.shop->title, {wiki::Thing::Monster{*open.npc_kind}}, rect};
    return {std::string(i18n::tr("windows.shop")), guide(SHOPS_PAGE), rect};
}

// min and max keep the rectangle in order whatever the sign of COLUMN. The bottom, 429, is where
// the button rectangles of the main bar begin.
hud::Virt column(float x) { return {std::min(x, x + windows::COLUMN), 0, std::max(x, x + windows::COLUMN), 429}; }

// Builds the zones from one of two layouts: separate columns, each present when its x is set, or
// the two panels of d.two. The order of the result matters where zones overlap, as window_at takes
// the first that holds the point.
std::vector<Zone> dock_zones(const windows::Open& open) {
    const windows::Docks d = windows::docks(open);
    std::vector<Zone> out;
    const bool npc_open = open.shop.has_value();
    if (!d.two) {
        if (d.stats) out.push_back(dock_zone(Dock::Character, column(*d.stats)));
        if (d.inv) out.push_back(dock_zone(Dock::Inventory, column(*d.inv)));
        if (d.shop && npc_open) out.push_back(npc_zone(open, column(*d.shop)));
        // The side column counts as the expanded vault with or without an NPC window, except
        // beside the one named "market", where it gets no zone.
        if (d.side && !(npc_open && open.shop->name == "market")) out.push_back(dock_zone(Dock::ExpandedVault, column(*d.side)));
        if (d.expanded) out.push_back(dock_zone(Dock::ExpandedInventory, column(*d.expanded)));
        return out;
    }
    using K = windows::Pane::Kind;
    // Panel i is the rectangle of pane i, so both arrays are read with the same index.
    for (std::size_t i = 0; i < 2; ++i) {
        const windows::Rect& r = d.two->panels[i];
        const hud::Virt rect{std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1), std::max(r.y0, r.y1)};
        // Bag and Pack both lead to the inventory guide. A Dock pane gets a zone only while an NPC
        // window is open, as npc_zone reads open.shop; Auto and None add nothing.
        switch (d.two->panes[i].kind) {
            case K::Equip: out.push_back(dock_zone(Dock::Equipment, rect)); break;
            case K::Stats: out.push_back(dock_zone(Dock::Character, rect)); break;
            case K::Bag:
            case K::Pack: out.push_back(dock_zone(Dock::Inventory, rect)); break;
            case K::Dock:
                if (npc_open) out.push_back(npc_zone(open, rect));
                break;
            case K::Auto:
            case K::None: break;
        }
    }
    return out;
}

}  // namespace

// [SECTION] Look-ups

std::vector<std::pair<std::string_view, std::string_view>> dock_rows() {
    std::vector<std::pair<std::string_view, std::string_view>> out;
    for (const DockGuide& g : DOCK_GUIDES) out.emplace_back(g.key, g.page);
    // out.back() is valid from the first pass because the dock rows are already in. The five NPC
    // rows add four, as "store" repeats the key just added by "purchase"; with the five dock rows
    // and the shop row that makes ten.
    for (const NpcGuide& g : NPC_GUIDES)
        if (out.back().first != g.key) out.emplace_back(g.key, g.page);
    // The same key and page that npc_zone falls back to, so the list also covers shops without a
    // row of their own.
    out.emplace_back("windows.shop", SHOPS_PAGE);
    return out;
}

std::optional<Zone> window_at(const ui::Panes& panes, const windows::Open& open, float x, float y) {
    const std::vector<std::string_view> ids = panes.ids();
    // Walked from the back so that the topmost pane is tried first. Panes without a rectangle, or
    // without a guide, are passed over, and the docked windows come after all panes.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        const auto r = panes.rect(*it);
        if (!r) continue;
        const hud::Virt rect{r->x0, r->y0, r->x1, r->y1};
        if (!inside(rect, x, y)) continue;
        const auto g = std::ranges::find(PANE_GUIDES, *it, &PaneGuide::id);
        if (g != PANE_GUIDES.end()) return Zone{std::string(g->label), guide(g->page), rect};
    }
    // The vector lives until the loop ends and is not used again, so the matching zone can be
    // moved out of it.
    for (Zone& z : dock_zones(open))
        if (inside(z.rect, x, y)) return std::move(z);
    return std::nullopt;
}

std::optional<Zone> bar_zone(glm::vec2 v, const inventory::Inventory* bag) {
    if (v.y >= 441 && v.y <= 469)
        for (std::uint8_t s = 0; s < 4; ++s) {
            // Slots are 28 wide and start 38 apart: slot 0 spans 6 to 34, slot 1 spans 44 to 72
            // and slot 3 spans 120 to 148. A point in a gap, such as x 40, matches no slot and
            // falls through to the buttons, which start at 489.
            const float x0 = 6 + 38.0f * s, x1 = 34 + 38.0f * s;
            if (v.x < x0 || v.x > x1) continue;
            const hud::Virt rect{x0, 441, x1, 469};
            if (bag) {
                const inventory::Found f = bag->quick(s);
                // The slot counts only when quick reports a find and the bag really holds an item
                // there; otherwise the zone is the plain potion slot below, as it is without a
                // bag.
                if (const auto it = bag->items.find(f.slot); f.found && it != bag->items.end())
                    return Zone{items::name(it->second), wiki::item_thing(it->second, false), rect};
            }
            return Zone{fmt::format("Potion slot {}", POTION_KEYS[s]), guide(POTIONS_PAGE), rect};
        }
    return first_guide(BAR_GUIDES, v);
}

std::optional<Zone> corner_zone(glm::vec2 c) { return first_guide(CORNER_GUIDES, c); }

namespace {

// The corner label under the pointer, its rectangle moved into the screen's mapping (where the
// hint draws its box): the labels stand against the window's corner, which on a window wider
// than 4:3 lies left of the screen mapping's origin.
std::optional<Zone> corner_label(const engine::window::Window& win, const hud::Display& d) {
    const std::optional<glm::vec2> p = win.cursor_position();
    if (!p) return std::nullopt;
    const hud::Frame f = hud::Frame::of(win, d, false);
    hud::Marks pinned;
    pinned.pin_corner = true;
    // Placing a unit square pinned to the corner yields the corner's mapping: left and top are its
    // origin and sx is the size of one unit.
    const hud::Place unit = hud::place(f, hud::Virt{0, 0, 1, 1}, nullptr, pinned);
    // Written as a negated comparison so that NaN is refused along with zero and negative scales;
    // the next line divides by sx.
    if (!(unit.sx > 0) || !(f.general.scale > 0)) return std::nullopt;
    // Undoes the mapping to get corner units. With origin (0, 0) and sx 2, a cursor at (300, 20)
    // becomes (150, 10), which is the "Kessa Helper" label.
    std::optional<Zone> z = corner_zone((*p - glm::vec2{unit.left, unit.top}) / unit.sx);
    if (!z) return std::nullopt;
    z->rect = hud::in_general(f, hud::place(f, z->rect, nullptr, pinned));
    return z;
}

}  // namespace

void bar(PrimaryWindow windows, std::optional<engine::ecs::Res<hud::Display>> display,
         std::optional<engine::ecs::Res<wiki::Lookup>> lookup, std::optional<engine::ecs::Res<inventory::Inventory>> bag,
         engine::ecs::ResMut<wiki::Under> under) {
    // Stays empty when the look-up is not armed, there is no single primary window or the pointer
    // has no position, so those cases also withdraw an earlier "zone" entry below.
    std::optional<Zone> z;
    auto win = windows.try_single();
    if (lookup && (*lookup)->armed && win) {
        const hud::Display d = display ? **display : hud::Display{};
        if (const auto v = ui::pointer(*win, d)) {
            z = bar_zone(*v, bag ? &**bag : nullptr);
            // Tried second, so a bar zone wins over a corner label.
            if (!z) z = corner_label(*win, d);
        }
    }
    const wiki::Entry* had = under.read().try_get("zone");
    if (!had && !z) return;  // leave the registry unmarked
    if (!z) {
        under->set("zone", std::nullopt);
        return;
    }
    wiki::Entry e{std::move(z->thing), std::move(z->label), z->rect};
    // An unchanged entry is not set again, so holding the pointer still over one zone does not
    // write to the registry on every update.
    if (had && *had == e) return;
    under->set("zone", std::move(e));
}

}  // namespace wikizones
