// The right edge and the layout choice, the two panels' geometry and panes, and the room in
// the right column.
#include "windows/edge.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "layout/layout.hpp"
#include "vocab/hud/screen.hpp"

namespace windows {

using namespace engine::ecs;

namespace {

// Measures the usable right edge, picks the classic or the two-panel layout, keeps both panels'
// panes in step with the open windows, and closes older right-column windows when new ones need
// room. edge() works on a copy of Open, which store_edge, store_layout and then settle or unsettle
// change in that order; make_room() does likewise through make_room_step. Both write back only
// when the copy differs, so change detection stays quiet on idle frames. Settled and the
// remembered ids carry over between runs and show what changed since the last one.
constexpr float PANEL_GAP = 4;
// The cell size is floored after the upper bound is applied, so the largest cell is really 43.
constexpr float MAX_CELL = 43.725f, MIN_CELL = 16;

float round_away(float v) { return std::round(v); }

bool shows(const std::array<Pane, 2>& p, const Pane& pane) { return p[0] == pane || p[1] == pane; }
bool shows(const std::array<Pane, 2>& p, Pane::Kind kind) { return p[0].is(kind) || p[1].is(kind); }

const Pane NONE = Pane::of(Pane::Kind::None);
const Pane EQUIP = Pane::of(Pane::Kind::Equip);
const Pane STATS = Pane::of(Pane::Kind::Stats);
const Pane BAG = Pane::of(Pane::Kind::Bag);

// The equipment takes the place of the stats unless the other panel already shows it, so no pane
// appears twice: (Stats, Bag) becomes (Equip, Bag), and (Stats, Equip) becomes (None, Equip).
void remove_stats(std::array<Pane, 2>& p) {
    for (std::size_t i = 0; i < 2; ++i)
        if (p[i].is(Pane::Kind::Stats)) p[i] = p[1 - i] == EQUIP ? NONE : EQUIP;
}

// An empty panel is filled first, the left before the right. With both taken the bag is spared:
// (Bag, Equip) becomes (Bag, Stats), and (Equip, Bag) becomes (Stats, Bag).
void place_stats(std::array<Pane, 2>& p) {
    if (shows(p, Pane::Kind::Stats)) return;
    if (p[0] == NONE) p[0] = STATS;
    else if (p[1] == NONE) p[1] = STATS;
    else if (p[0] == BAG && !(p[1] == BAG)) p[1] = STATS;
    else p[0] = STATS;
}

// Each panel that does not show None must show an offered pane.
void keep_offered(std::array<Pane, 2>& p, const std::vector<Pane>& offered) {
    // The second pass sees the first one's replacement through shows(), so the two panels cannot
    // be given the same one.
    for (std::size_t i = 0; i < 2; ++i) {
        if (p[i] == NONE || std::ranges::find(offered, p[i]) != offered.end()) continue;
        const auto other = std::ranges::find_if(offered, [&](const Pane& o) { return !shows(p, o); });
        p[i] = other == offered.end() ? NONE : *other;
    }
}

// The shop window's name as a literal that outlives the shop (the column's ids are literals).
std::optional<std::string_view> shop_id(const Open& open) {
    static constexpr std::string_view NAMES[] = {"vault", "shop", "purchase", "store", "trade", "chaos", "market"};
    if (!open.shop) return std::nullopt;
    for (std::string_view n : NAMES)
        if (open.shop->name == n) return n;
    return std::nullopt;
}

std::string joined(const std::vector<std::string_view>& ids) {
    std::string out;
    for (std::string_view id : ids) out += (out.empty() ? "" : ", ") + std::string(id);
    return out;
}

void store_edge(Open& open, const Edge& e) {
    if (open.edge != e.edge) {
        engine::log::debug("windows: the right edge at {} on VORN's screen", e.edge);
        open.edge = e.edge;
    }
    if (open.inset != e.inset) {
        engine::log::info("windows: a panel's X at the right edge stands {} in, out of the phone's rounded corner", e.inset);
        open.inset = e.inset;
    }
}

void store_layout(Open& open, std::optional<TwoPanel> geo) {
    if (geo && !open.opt) engine::log::info("windows: {} layout", "optimized (two panels)");
    if (!geo && open.opt) engine::log::info("windows: {} layout", "original");
    if (open.opt != geo) open.opt = geo;
}

}  // namespace

// [SECTION] Edge and layout

float edge_at(float width, float right_inset, float scale, float offset) {
    // With width 1280, scale 2 and no inset or offset the edge is 640. The lower bound of 0.01
    // keeps a zero scale from dividing by zero.
    return round_away((width - right_inset - offset) / std::max(scale, 0.01f));
}

Edge right_edge(const engine::window::Window& window, const hud::Display& display) {
    const hud::Transform s = hud::scale(window, display);
    const bool phone = hud::phone(window, display);
    const float r = phone || hud::tablet(window, display) ? 0 : safe::insets(display.safe, display.upright).right;
    const float width = hud::screen(window, display).width;
    return {edge_at(width, r, s.scale, s.x), phone ? round_away(30 / std::max(s.scale, 0.01f)) : 0};
}

bool two_panels_fit(const Open& open) {
    if (!open.inventory) return false;
    if (!open.shop) return true;
    const std::string& n = open.shop->name;
    return n == "vault" || n == "shop" || own_pane(n) != OWN_NONE;
}

TwoPanel panel_geometry(float edge, float left) {
    // Of the width, 4 is the gap, 32 the 16 extra units of each panel, and 56 stays free on the
    // left; 16 columns share the rest. For edge 640 and left 0 that is 548 / 16 = 34.25, so the
    // cell is 34, a panel is 288 wide, and the two span 60 to 348 and 352 to 640. The minimum of
    // 16 holds even when the room is narrower.
    const float cell = std::max(std::floor(std::min((edge - left - 4 - 32 - 56) / 16, MAX_CELL)), MIN_CELL);
    const float p = cell * 8 + 16;
    TwoPanel g;
    g.panels = {Rect{edge - 2 * p - PANEL_GAP, 0, edge - p - PANEL_GAP, 429}, Rect{edge - p, 0, edge, 429}};
    g.cell = cell;
    return g;
}

// [SECTION] Panel contents

void unsettle(const Open& open, Settled& m) {
    m.shop = open.shop ? std::optional(open.shop->name) : std::nullopt;
    m.character = open.character;
    // The next settle() then lets the character flag decide, even if it has not changed.
    m.settled = false;
}

void settle(Open& open, Settled& m, bool packs) {
    std::array<Pane, 2> p = panes_now(open);
    const std::optional<std::string> shop = open.shop ? std::optional(open.shop->name) : std::nullopt;
    // Default panes come in when the shop changed, or when a fresh two-panel layout has nothing to
    // show; otherwise the current panes are the starting point.
    if (shop != m.shop || (!m.settled && p[0] == NONE && p[1] == NONE)) p = default_panes(open);
    // The character flag and the Stats pane can each change on their own. A shop turns both off; a
    // fresh layout or a flag changed since the last run decides the pane; in the remaining case
    // the pane decides the flag further down.
    bool decided = false;
    if (open.shop) {
        open.character = false;
        remove_stats(p);
        decided = true;
    } else if (!m.settled || open.character != m.character) {
        if (open.character) place_stats(p);
        else remove_stats(p);
        decided = true;
    }
    keep_offered(p, offered(open, packs));
    if (p[0] == p[1]) p[1] = NONE;
    // A lone pane sits in the right panel, and its scroll position has to move with it.
    if (!(p[0] == NONE) && p[1] == NONE) {
        std::swap(p[0], p[1]);
        std::swap(open.scroll[0], open.scroll[1]);
    }
    if (open.shop && open.shop->name == "vault" && (open.shop->stash || open.shop->grid(-5)))
        open.show_ext(shows(p, Pane::dock(-5)));
    if (p != open.panes) {
        engine::log::info("windows: slots {}", debug(p));
        open.panes = p;
    }
    if (!decided) open.character = shows(p, Pane::Kind::Stats);
    for (std::uint8_t& s : open.scroll) s = std::min<std::uint8_t>(s, 7);
    m.shop = shop;
    // Stored after the flag has followed the pane, or the next run would take that for a change
    // from outside.
    m.character = open.character;
    m.settled = true;
}

void edge(std::optional<EdgeWindow> window, std::optional<Res<hud::Display>> display, std::optional<Res<menu::Menu>> menu,
          std::optional<Res<inventory::Inventory>> inv, ResMut<ui::Panes> panes, ResMut<Open> open, Local<Settled> memory) {
    if (!window) return;
    const hud::Display d = display ? **display : hud::Display{};
    const Edge e = right_edge(**window, d);
    Open now = open.read();
    store_edge(now, e);
    if (panes.read().right_edge != e.edge) {
        // The registry is edited without marking it, because only a layout() that reports a change
        // should wake the watchers of the panes.
        ui::Panes& registry = panes.bypass_change_detection();
        registry.right_edge = e.edge;
        if (registry.layout()) panes.set_changed();
    }
    const bool wanted = two_panels_fit(now) && layout::wanted(menu ? (*menu)->big_windows : std::nullopt, **window, d);
    std::optional<TwoPanel> geo;
    if (wanted) {
        const hud::Transform s = hud::scale(**window, d);
        const float left = safe::insets(d.safe, d.upright).left;
        geo = panel_geometry(e.edge, round_away((left - s.x) / std::max(s.scale, 0.01f)));
    }
    store_layout(now, geo);
    if (now.opt) settle(now, *memory, inv && (*inv)->extensions >= 1);
    else unsettle(now, *memory);
    if (!(open.read() == now)) *open = std::move(now);
}

// [SECTION] Room in the right column

std::vector<std::string_view> column_now(const Open& open, const ui::Panes& panes) {
    std::vector<std::string_view> ids;
    if (open.character) ids.push_back("character");
    if (open.inventory) ids.push_back("inventory");
    if (const auto s = shop_id(open)) ids.push_back(*s);
    for (std::string_view id : panes.column_ids()) ids.push_back(id);
    return ids;
}

void make_room_step(Open& open, ui::Panes& panes, std::vector<std::string_view>& remembered) {
    // The bag cannot stay expanded without the inventory, and an item held from the extension is
    // let go with it.
    if (open.expanded && !open.inventory) {
        if (in_extension_bag(open.held)) open.held.reset();
        open.expanded = false;
    }
    const std::vector<std::string_view> now = column_now(open, panes);
    // Closed windows are forgotten first, so one that is opened again counts as new and goes to
    // the end of the order.
    std::erase_if(remembered, [&](std::string_view id) { return std::ranges::find(now, id) == now.end(); });
    std::vector<std::string_view> added;
    for (std::string_view id : now)
        if (std::ranges::find(remembered, id) == remembered.end()) added.push_back(id);
    remembered.insert(remembered.end(), added.begin(), added.end());
    if (added.empty()) return;
    const bool main = std::ranges::any_of(added, [](std::string_view id) { return id == "inventory" || id == "character"; });
    // For the inventory or the character window the side windows go first; if close_sides()
    // reports a closing, nothing more is closed in this step.
    if (main && panes.close_sides()) {
        engine::log::info("ui: the right column's side windows close for {}", joined(added));
        const std::vector<std::string_view> still = panes.column_ids();
        std::erase_if(remembered, [&](std::string_view id) { return std::ranges::find(still, id) == still.end(); });
        return;
    }
    for (std::string_view id : ui::make_room(remembered, added)) {
        engine::log::info("ui: {} closes for {}", id, joined(added));
        if (id == "character") {
            open.character = false;
        } else if (id == "inventory") {
            open.inventory = false;
            open.held.reset();
        } else if (shop_id(open) == id) {
            open.shop.reset();
            open.held.reset();
        } else {
            panes.close(id);
        }
        std::erase(remembered, id);
    }
}

void make_room(ResMut<Open> open, ResMut<ui::Panes> panes, Local<std::vector<std::string_view>> remembered) {
    Open o = open.read();
    ui::Panes p = panes.read();
    make_room_step(o, p, *remembered);
    if (!(open.read() == o)) *open = std::move(o);
    if (!(panes.read() == p)) *panes = std::move(p);
}

}  // namespace windows
