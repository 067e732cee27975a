// The game windows' geometry: docked columns and panels, grid places, slot rectangles and the
// hit tests. Pure functions over windows::Open and the inventory.
#include "vocab/windows/grids.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "vocab/inventory/inventory.hpp"

namespace windows {

namespace {

constexpr float ZONE_BOTTOM = 433;  // the window areas end above the bar's top rows

// Records must stand in slot order, because slot_rect indexes the table by slot number while
// equip_slot_at returns the record's slot field. Some rectangles overlap on purpose of the hit
// test: slot 9 covers parts of slots 0 and 3.
constexpr EquipSlot EQUIP[] = {
    {{15, 87, 61, 153}, 0, "newui_item_weapon(L).OZT"},
    {{135, 87, 181, 153}, 1, "newui_item_weapon(R).OZT"},
    {{75, 44, 121, 90}, 2, "newui_item_cap.OZT"},
    {{75, 87, 121, 153}, 3, "newui_item_upper.OZT"},
    {{75, 150, 121, 196}, 4, "newui_item_lower.OZT"},
    {{15, 150, 61, 196}, 5, "newui_item_gloves.OZT"},
    {{135, 150, 181, 196}, 6, "newui_item_boots.OZT"},
    {{120, 44, 181, 90}, 7, "newui_item_wing.OZT"},
    {{15, 44, 61, 90}, 8, "newui_item_fairy.OZT"},
    {{54, 87, 82, 115}, 9, "newui_item_necklace.OZT"},
    {{114, 150, 142, 178}, 10, "newui_item_ring.OZT"},
    {{54, 150, 82, 178}, 11, "newui_item_ring.OZT"},
};
static_assert(std::size(EQUIP) == 12, "one record per equipment slot");

// The equipment figure's extent in table units (x 15-181, y 44-196).
constexpr float FIGURE_W = 166, FIGURE_H = 152, FIGURE_X = 15, FIGURE_Y = 44;

// Whole cells counted down from a position: floor, so a point left of the grid is negative.
std::int32_t cell_of(float v) { return static_cast<std::int32_t>(std::floor(v)); }

bool shop_named(const Open& open, std::string_view name) { return open.shop && open.shop->name == name; }

bool in_spans(std::span<const std::pair<float, float>> spans, glm::vec2 p) {
    // Only the lower end of the area is tested, so any y above it counts. The spans are half-open,
    // which gives an edge shared by two neighbouring columns to the right one alone.
    if (p.y >= ZONE_BOTTOM) return false;
    return std::ranges::any_of(spans, [&](const auto& s) { return s.first <= p.x && p.x < s.second; });
}

// The corner and scale of the equipment figure; none where it is not drawn.
std::optional<std::pair<glm::vec2, float>> equip_corner(const Docks& d) {
    if (!d.inv) return std::nullopt;
    if (!d.two) return std::pair{glm::vec2{*d.inv, 0}, 1.0f};
    const auto i = d.two->showing(Pane::Kind::Equip);
    if (!i) return std::nullopt;
    const Rect& p = d.two->panels[*i];
    // The scale is the tighter of two fits, the panel's width less 8 units on each side and the
    // band's height, so the figure keeps its proportions.
    const float s = std::min((p.x1 - p.x0 - 16) / FIGURE_W, FIGURE_BAND / FIGURE_H);
    // This is the origin of the table's coordinates, not the figure's own corner, hence the
    // subtracted FIGURE_X and FIGURE_Y. For a panel from 0 to 182 at scale 1 the origin is 91 - 83
    // - 15 = -7, and the leftmost slot, at table x 15, lands on 8.
    return std::pair{glm::vec2{(p.x0 + p.x1) / 2 - 83 * s - FIGURE_X * s, (FIGURE_BAND - FIGURE_H * s) / 2 + PANEL_TOP - FIGURE_Y * s},
                     s};
}

// The corner and scale of the 8 x 8 bag.
std::optional<std::pair<glm::vec2, float>> bag_corner(const Docks& d) {
    if (!d.inv) return std::nullopt;
    if (!d.two) return std::pair{glm::vec2{*d.inv + 15, 200}, 1.0f};
    const auto i = d.two->showing(Pane::Kind::Bag);
    if (!i) return std::nullopt;
    // Callers lay cells out in CELL units and multiply by this scale, which makes each one exactly
    // `two->cell` wide.
    return std::pair{glm::vec2{d.two->panels[*i].x0 + d.two->pads[*i] + 8, PANEL_TOP}, d.two->cell / CELL};
}

// The corner and scale of extension bag `bag` (0-3).
std::optional<std::pair<glm::vec2, float>> pack_corner(const Docks& d, int bag) {
    if (!d.two) {
        if (!d.expanded) return std::nullopt;
        return std::pair{glm::vec2{*d.expanded + 15, 45.0f + 87.0f * float(bag)}, 1.0f};
    }
    if (!d.inv) return std::nullopt;
    // Two bags share one pack pane: bags 0 and 1 are pack 1, bags 2 and 3 are pack 2. The odd bag
    // starts four rows lower, so bag 3 is the lower half of pack 2.
    const auto i = d.two->showing(Pane::pack(std::int8_t(bag / 2 + 1)));
    if (!i) return std::nullopt;
    return std::pair{glm::vec2{d.two->panels[*i].x0 + d.two->pads[*i] + 8, PANEL_TOP + 4 * d.two->cell * float(bag % 2)},
                     d.two->cell / CELL};
}

glm::vec2 item_size(const items::Item* item) {
    if (!item) return {CELL, CELL};
    const auto [w, h] = inventory::size_of(item->group, item->number);
    return {CELL * float(w), CELL * float(h)};
}

// A grid's whole rectangle at a place, cut to the place's clip.
Rect grid_extent(const Grid& g, const Place& at) {
    Rect r{at.origin.x, at.origin.y, at.origin.x + CELL * at.scale * float(g.cols), at.origin.y + CELL * at.scale * float(g.rows)};
    if (at.clip) {
        r = {std::max(r.x0, at.clip->x0), std::max(r.y0, at.clip->y0), std::min(r.x1, at.clip->x1), std::min(r.y1, at.clip->y1)};
        // A grid wholly outside its clip would come out inverted here. With a clip ending at y 210
        // and a grid starting at 250, y0 is pulled back to 210 and the rectangle is merely empty.
        r.x0 = std::min(r.x0, r.x1);
        r.y0 = std::min(r.y0, r.y1);
    }
    return r;
}

bool takes_items(std::int8_t kind) { return kind != -1 && kind != -3; }
// The two vault grids count as one store for a held item: what was lifted from kind 2 may go to
// kind -5 and the other way round, where other kinds must match exactly.
bool vault_kind(std::int8_t kind) { return kind == 2 || kind == -5; }

std::optional<std::pair<const Grid*, Place>> grid_under_if(const Open& open, const Docks& d, glm::vec2 p,
                                                           std::optional<std::int8_t> held_kind) {
    if (!open.shop) return std::nullopt;
    // The parked extension is hidden: nothing is put into it by pointing.
    for (const Grid& g : open.shop->grids) {
        if (!takes_items(g.kind)) continue;
        if (held_kind && g.kind != *held_kind && !(vault_kind(g.kind) && vault_kind(*held_kind))) continue;
        const auto at = d.grid(g);
        // The first grid in list order that contains the point wins. The pointer refers into
        // open.shop->grids, so it must not be kept across dock or show_ext, which change that
        // list.
        if (at && grid_extent(g, *at).contains(p)) return std::pair{&g, *at};
    }
    return std::nullopt;
}

}  // namespace

// [SECTION] Tables

std::span<const EquipSlot> equip_slots() { return EQUIP; }

// [SECTION] Panes

std::string debug(const Pane& pane) {
    switch (pane.kind) {
        case Pane::Kind::Auto: return "Auto";
        case Pane::Kind::None: return "None";
        case Pane::Kind::Equip: return "Equip";
        case Pane::Kind::Stats: return "Stats";
        case Pane::Kind::Bag: return "Bag";
        case Pane::Kind::Pack: return "Pack(" + std::to_string(pane.arg) + ")";
        case Pane::Kind::Dock: return "Dock(" + std::to_string(pane.arg) + ")";
    }
    return "?";
}

std::string debug(const std::array<Pane, 2>& panes) { return "(" + debug(panes[0]) + ", " + debug(panes[1]) + ")"; }

std::uint8_t own_pane(std::string_view name) {
    if (name == "store" || name == "purchase") return OWN_STORE;
    if (name == "trade") return OWN_TRADE;
    if (name == "chaos") return OWN_MIX;
    if (name == "market") return OWN_MARKET;
    // OWN_NONE, which the vault gets among others, makes Docks::grid use the clipped and scrolled
    // pane view; the other values select the fixed places of own_grid.
    return OWN_NONE;
}

std::vector<Pane> dock_panes(const Open& open) {
    std::vector<Pane> out;
    if (!open.shop) return out;
    const Shop& s = *open.shop;
    if (s.name == "market") return {Pane::dock(-6)};
    if (s.name == "vault") {
        // Kind 2 goes in first because default_panes opens the front entry. The extension is
        // offered even while it is parked in the stash, so its pane can be chosen before its grid
        // is shown.
        for (const Grid& g : s.grids)
            if (g.kind == 2) out.push_back(Pane::dock(2));
        if (s.stash || s.grid(-5)) out.push_back(Pane::dock(-5));
        return out;
    }
    // Only the first grid's kind names the pane, so a trade with several grids still has one dock
    // pane. A shop without grids offers none, and default_panes then falls back to the equipment.
    if (!s.grids.empty()) out.push_back(Pane::dock(s.grids.front().kind));
    return out;
}

std::vector<Pane> offered(const Open& open, bool packs) {
    std::vector<Pane> out;
    if (open.shop) {
        out = dock_panes(open);
        out.push_back(Pane::of(Pane::Kind::Equip));
        out.push_back(Pane::of(Pane::Kind::Bag));
    } else {
        out = {Pane::of(Pane::Kind::Equip), Pane::of(Pane::Kind::Stats), Pane::of(Pane::Kind::Bag)};
    }
    if (packs) {
        out.push_back(Pane::pack(1));
        out.push_back(Pane::pack(2));
    }
    return out;
}

std::array<Pane, 2> default_panes(const Open& open) {
    const Pane bag = Pane::of(Pane::Kind::Bag), equip = Pane::of(Pane::Kind::Equip);
    if (!open.shop) return {equip, bag};
    const auto docks = dock_panes(open);
    return {docks.empty() ? equip : docks.front(), bag};
}

std::array<Pane, 2> panes_now(const Open& open) {
    // The defaults apply only while both panes are Auto; as soon as one is chosen the pair is
    // returned as it stands.
    const bool both_auto = open.panes[0].is(Pane::Kind::Auto) && open.panes[1].is(Pane::Kind::Auto);
    return both_auto ? default_panes(open) : open.panes;
}

// [SECTION] Opt

std::vector<Rect> Opt::inventory() const {
    std::vector<Rect> out;
    for (std::size_t i = 0; i < 2; ++i) {
        const Pane::Kind k = panes[i].kind;
        if (k == Pane::Kind::Equip || k == Pane::Kind::Stats || k == Pane::Kind::Bag || k == Pane::Kind::Pack)
            out.push_back(panels[i]);
    }
    return out;
}

std::optional<std::size_t> Opt::showing(const Pane& pane) const {
    for (std::size_t i = 0; i < 2; ++i)
        if (panes[i] == pane) return i;
    return std::nullopt;
}

// The pane's arg is ignored: asking for Dock finds a dock pane of any grid kind, the first panel
// winning. The overload taking a Pane is for telling two docks or two packs apart.
std::optional<std::size_t> Opt::showing(Pane::Kind kind) const {
    for (std::size_t i = 0; i < 2; ++i)
        if (panes[i].kind == kind) return i;
    return std::nullopt;
}

// [SECTION] Docks

namespace {

Docks classic_docks(const Open& open) {
    Docks d;
    const float e = open.right();
    if (open.expanded && open.inventory) {
        // Counted from the right edge e, the character panel gives stats at e-190, extension bags
        // at e-380, inventory at e-570 and shop at e-760. Without it the inventory takes e-190 and
        // the shop e-570, with the bags still at e-380 between them.
        d.inv = open.character ? e - 570 : e - 190;
        if (open.shop) d.shop = open.character ? e - 760 : e - 570;
        if (open.character) d.stats = e - 190;
        d.expanded = e - 380;
        return d;
    }
    // r is the right edge left over once the character column is taken. The inventory stands
    // against it, and the shop goes left of the inventory or takes its place when that is closed.
    const float r = open.character ? e - COLUMN : e;
    if (open.inventory) d.inv = r - COLUMN;
    if (open.shop) d.shop = (open.inventory ? r - COLUMN : r) - COLUMN;
    if (open.character) d.stats = e - COLUMN;
    // The side column needs d.shop, which the line above has set whenever open.shop holds. in_shop
    // and left_edge both count it as part of the shop's area.
    if (open.shop && (open.shop->grid(-5) || open.shop->name == "market")) d.side = *d.shop - COLUMN;
    return d;
}

Docks two_panel_docks(const Open& open, const TwoPanel& geo) {
    Docks d;
    Opt o;
    o.panes = panes_now(open);
    o.panels = geo.panels;
    o.pads = geo.pads;
    o.cell = geo.cell;
    o.scroll = open.scroll;
    o.own = open.shop ? own_pane(open.shop->name) : OWN_NONE;
    // This is set whatever the panes show, so in two-panel mode a filled `inv` does not mean that
    // the bag is visible; the corner helpers ask `showing` for that.
    d.inv = geo.panels[1].x0;
    // Without a dock pane `shop` stays empty even though a shop is open, and Docks::grid and
    // Open::grid_at then find nothing.
    if (const auto i = o.showing(Pane::Kind::Dock)) d.shop = geo.panels[*i].x0;
    if (const auto i = o.showing(Pane::Kind::Stats)) d.stats = (geo.panels[*i].x0 + geo.panels[*i].x1) / 2 - COLUMN / 2;
    d.two = o;
    return d;
}

}  // namespace

std::pair<float, float> own_grid(std::uint8_t own, float cell, std::int8_t grid_kind) {
    if (own == OWN_TRADE) {
        const float c = std::min(cell, 29.0f);
        // The own offer stands 87 units below the bottom of the partner's four rows.
        return {c, grid_kind == 1 ? 67 + 4 * c + 3 + 84 : 67};
    }
    if (own == OWN_MIX) return {std::min(cell, 30.0f), 110};
    return {cell, 72};
}

Docks docks(const Open& open) { return open.opt ? two_panel_docks(open, *open.opt) : classic_docks(open); }

std::optional<Place> Docks::grid(const Grid& g) const {
    if (!shop) return std::nullopt;
    if (!two) return Place{std::nullopt, {*shop + g.at.x, g.at.y}, 1};
    if (two->own == OWN_NONE) {
        const auto i = two->showing(Pane::dock(g.kind));
        if (!i) return std::nullopt;
        const float gx = two->panels[*i].x0 + two->pads[*i] + 8, c = two->cell;
        // The clip stays fixed while the origin moves up with the scroll: at cell 30 and scroll 2
        // the origin is 60 units above PANEL_TOP, and the first two rows fall outside the clip.
        return Place{Rect{gx, PANEL_TOP, gx + 8 * c, PANEL_TOP + 8 * c}, {gx, PANEL_TOP - c * float(two->scroll[*i])}, c / CELL};
    }
    const auto i = two->showing(Pane::Kind::Dock);
    if (!i) return std::nullopt;
    const auto [c, top] = own_grid(two->own, two->cell, g.kind);
    const Rect& p = two->panels[*i];
    // Four cells to each side of the panel's middle centre a grid of eight columns; a panel
    // centred on 320 with cell 30 gives x 200. Rounding keeps the left edge on a whole unit.
    const float x = std::round((p.x0 + p.x1) / 2 - 4 * c);
    return Place{std::nullopt, {x, top}, c / CELL};
}

bool Docks::in_shop(glm::vec2 p) const {
    std::vector<std::pair<float, float>> spans;
    if (two) {
        for (std::size_t i = 0; i < 2; ++i)
            if (two->panes[i].is(Pane::Kind::Dock)) spans.emplace_back(two->panels[i].x0, two->panels[i].x1);
    } else if (shop) {
        // One span runs from the side column, if there is one, to the shop column's right edge, so
        // both count as the shop.
        spans.emplace_back(side.value_or(*shop), *shop + COLUMN);
    }
    return in_spans(spans, p);
}

bool inv_zone(const Docks& d, glm::vec2 p) {
    std::vector<std::pair<float, float>> spans;
    if (d.two) {
        for (const Rect& r : d.two->inventory()) spans.emplace_back(r.x0, r.x1);
    } else {
        // The two columns are separate spans because their order changes: in the expanded layout
        // the bags lie left of the inventory, but right of it once the character panel is open.
        if (d.inv) spans.emplace_back(*d.inv, *d.inv + COLUMN);
        if (d.expanded) spans.emplace_back(*d.expanded, *d.expanded + COLUMN);
    }
    return in_spans(spans, p);
}

// [SECTION] Grids

Rect Grid::item_rect(const Place& place, std::uint8_t cell, const items::Item& item) const {
    // The floor of 1 keeps the division and remainder defined for a grid with no columns. Cells
    // are numbered row by row: with 8 columns, cell 19 is column 3 of row 2.
    const std::int32_t c = std::max(cols, 1);
    const float column = float(cell % c), row = float(cell / c);
    const auto [w, h] = inventory::size_of(item.group, item.number);
    const float k = place.scale * CELL;
    return {place.origin.x + k * column, place.origin.y + k * row, place.origin.x + k * (column + float(w)),
            place.origin.y + k * (row + float(h))};
}

bool Grid::shown(const Place& place, std::uint8_t cell, const items::Item& item) const {
    if (!place.clip) return true;
    const Rect r = item_rect(place, cell, item);
    const Rect& c = *place.clip;
    // An item must lie wholly inside the clip, so one cut by the scroll edge is neither drawn nor
    // hit. The half unit absorbs rounding in the scaled coordinates.
    return r.x0 >= c.x0 - 0.5f && r.y0 >= c.y0 - 0.5f && r.x1 <= c.x1 + 0.5f && r.y1 <= c.y1 + 0.5f;
}

std::optional<std::uint8_t> Grid::item_at(const Place& place, glm::vec2 p) const {
    for (const auto& [cell, item] : items)
        if (shown(place, cell, item) && item_rect(place, cell, item).contains(p)) return cell;
    return std::nullopt;
}

bool Grid::fits(std::int32_t column, std::int32_t row, std::uint8_t group, std::uint16_t number,
                std::optional<std::uint8_t> ignore) const {
    const auto [w8, h8] = inventory::size_of(group, number);
    const std::int32_t w = w8, h = h8, c = std::max(cols, 1);
    if (column < 0 || row < 0 || column + w > cols || row + h > rows) return false;
    for (const auto& [cell, item] : items) {
        // Skipping the ignored cell lets an item be tried at a place that overlaps the one it
        // already occupies.
        if (ignore && cell == *ignore) continue;
        const auto [iw8, ih8] = inventory::size_of(item.group, item.number);
        const std::int32_t ic = cell % c, ir = cell / c, iw = iw8, ih = ih8;
        // The strict comparisons let items touch: one 2 wide at column 2 ends where another at
        // column 4 begins, and both fit.
        if (column < ic + iw && ic < column + w && row < ir + ih && ir < row + h) return false;
    }
    return true;
}

const Grid* Shop::grid(std::int8_t kind) const {
    for (const Grid& g : grids)
        if (g.kind == kind) return &g;
    return nullptr;
}

Grid* Shop::grid(std::int8_t kind) {
    for (Grid& g : grids)
        if (g.kind == kind) return &g;
    return nullptr;
}

// [SECTION] Open

bool in_extension_bag(const std::optional<Held>& held) {
    // For kind 0 the cell is an inventory slot number, which is why it is compared with the
    // inventory's own slot bounds.
    return held && held->kind == 0 && held->cell >= inventory::EXT && held->cell < inventory::EXT_END;
}

void Open::dock(Shop box) {
    shop = std::move(box);
    inventory = true;
    // A held item is known only by grid kind and cell, which could name something else in the new
    // box, so it is let go along with the scroll offsets and modes of the previous one. `expanded`
    // and `character` are left alone.
    held.reset();
    waiting.reset();
    repair = false;
    mixing = false;
    panes = {};
    scroll = {0, 0};
}

void Open::show_ext(bool show) {
    if (!shop_named(*this, "vault")) return;
    if (show) {
        // The expanded bags are closed because the classic layout sets no side column while they
        // are open with the inventory.
        expanded = false;
        // The exchange empties the stash as the grid moves out, so the extension is in one place
        // only and a second call to show it adds nothing.
        if (shop->stash) shop->grids.push_back(*std::exchange(shop->stash, std::nullopt));
        return;
    }
    const auto it = std::ranges::find(shop->grids, std::int8_t(-5), &Grid::kind);
    if (it == shop->grids.end()) return;
    shop->stash = std::move(*it);
    shop->grids.erase(it);
    // The grid of this held item has just been hidden, so the hold would name a cell that
    // Shop::grid can no longer reach.
    if (held && held->kind == -5) held.reset();
}

bool Open::ext_shown() const { return shop && shop->grid(-5); }

std::optional<Held> Open::grid_at(glm::vec2 p) const {
    if (!shop) return std::nullopt;
    const Docks d = docks(*this);
    if (!d.shop) return std::nullopt;
    // Unlike grid_under, this searches all docked grids, including kinds -1 and -3, which
    // takes_items rules out as places to put things.
    for (const Grid& g : shop->grids)
        if (const auto at = d.grid(g))
            if (const auto cell = g.item_at(*at, p)) return Held{g.kind, *cell};
    return std::nullopt;
}

std::optional<Rect> Open::grid_rect(std::int8_t kind) const {
    if (!shop) return std::nullopt;
    // Shop::grid searches only the listed grids, so a parked extension has no rectangle.
    const Grid* g = shop->grid(kind);
    if (!g) return std::nullopt;
    const auto at = docks(*this).grid(*g);
    if (!at) return std::nullopt;
    return grid_extent(*g, *at);
}

std::optional<float> Open::left_edge() const {
    const Docks d = docks(*this);
    std::optional<float> out;
    auto take = [&](std::optional<float> x) {
        // Empty positions are passed over and the smallest x is kept; with nothing docked the
        // result stays empty.
        if (x && (!out || *x < *out)) out = x;
    };
    if (d.two) {
        for (std::size_t i = 0; i < 2; ++i)
            if (!d.two->panes[i].is(Pane::Kind::None)) take(d.two->panels[i].x0);
    } else {
        for (auto x : {d.inv, d.shop, d.stats, d.side, d.expanded}) take(x);
    }
    return out;
}

// [SECTION] Inventory slots

std::optional<Rect> slot_rect(const Docks& d, std::uint8_t slot, const items::Item* item) {
    if (slot < inventory::BAG) {
        const auto corner = equip_corner(d);
        if (!corner) return std::nullopt;
        const auto [at, s] = *corner;
        // Worn items use the record's rectangle whatever their own size; `item` matters only in
        // the bags, where a null item gives a single cell.
        const Rect& t = EQUIP[slot].rect;
        return Rect{at.x + s * t.x0, at.y + s * t.y0, at.x + s * t.x1, at.y + s * t.y1};
    }
    if (slot >= inventory::EXT_END) return std::nullopt;
    std::optional<std::pair<glm::vec2, float>> corner;
    int index = 0;
    if (slot < inventory::EXT) {
        corner = bag_corner(d);
        index = slot - inventory::BAG;
    } else {
        const int e = slot - inventory::EXT;
        // Each extension bag holds 32 slots in rows of 8. An offset of 77 is bag 2, index 13, thus
        // column 5 of row 1.
        corner = pack_corner(d, e / 32);
        index = e % 32;
    }
    if (!corner) return std::nullopt;
    const auto [at, s] = *corner;
    const glm::vec2 size = item_size(item);
    const float x = CELL * float(index % 8), y = CELL * float(index / 8);
    return Rect{at.x + s * x, at.y + s * y, at.x + s * (x + size.x), at.y + s * (y + size.y)};
}

namespace {

std::optional<std::uint8_t> ext_slot_at(const Docks& d, glm::vec2 p) {
    if (!d.two) {
        if (!d.expanded) return std::nullopt;
        const std::int32_t column = cell_of((p.x - (*d.expanded + 15)) / CELL);
        if (column < 0 || column > 7) return std::nullopt;
        for (int k = 0; k < 4; ++k) {
            const std::int32_t row = cell_of((p.y - (45.0f + 87.0f * float(k))) / CELL);
            if (row >= 0 && row <= 3) return std::uint8_t(inventory::EXT + 32 * k + 8 * row + column);
        }
        return std::nullopt;
    }
    if (!d.inv) return std::nullopt;
    for (int bag = 0; bag < 4; ++bag) {
        const auto corner = pack_corner(d, bag);
        if (!corner) continue;
        const auto [at, u] = *corner;
        // Dividing by the scale and then by CELL reverses slot_rect, so this must change together
        // with pack_corner.
        const std::int32_t column = cell_of(((p.x - at.x) / u) / CELL), row = cell_of(((p.y - at.y) / u) / CELL);
        if (column >= 0 && column <= 7 && row >= 0 && row <= 3) return std::uint8_t(inventory::EXT + 32 * bag + 8 * row + column);
    }
    return std::nullopt;
}

std::optional<std::uint8_t> equip_slot_at(glm::vec2 at, float s, glm::vec2 p) {
    // The point is taken back to table units so that the unscaled records can be tested. Table
    // point (58, 100) lies in slots 0 and 9; slot 9, with area 784 against 3036, gets it.
    const glm::vec2 t{(p.x - at.x) / s, (p.y - at.y) / s};
    const EquipSlot* best = nullptr;
    for (const EquipSlot& e : EQUIP) {
        if (!e.rect.contains(t)) continue;
        // Overlaps go to the smaller record; on equal areas the earlier one keeps it.
        if (!best || e.rect.width() * e.rect.height() < best->rect.width() * best->rect.height()) best = &e;
    }
    return best ? std::optional(best->slot) : std::nullopt;
}

}  // namespace

std::optional<std::uint8_t> slot_at(const Docks& d, glm::vec2 p) {
    // The extension bags are asked first and have their own test for being open. Equipment comes
    // next and the bag last, where column 3 of row 2 gives BAG + 19.
    if (const auto s = ext_slot_at(d, p)) return s;
    if (!d.inv) return std::nullopt;
    if (const auto corner = equip_corner(d))
        if (const auto s = equip_slot_at(corner->first, corner->second, p)) return s;
    const auto corner = bag_corner(d);
    if (!corner) return std::nullopt;
    const auto [at, s] = *corner;
    const std::int32_t column = cell_of(((p.x - at.x) / s) / CELL), row = cell_of(((p.y - at.y) / s) / CELL);
    if (column < 0 || column > 7 || row < 0 || row > 7) return std::nullopt;
    return std::uint8_t(inventory::BAG + 8 * row + column);
}

std::optional<std::uint8_t> item_at(const inventory::Inventory& inv, const Docks& d, glm::vec2 p) {
    for (const auto& [slot, item] : inv.items) {
        // Leaving the loop here relies on the items coming in ascending slot order.
        if (slot >= inventory::EXT_END) break;
        // Bags beyond the owned count are passed over: with 2 extensions, slots from EXT + 64 on
        // cannot be hit.
        if (slot >= inventory::EXT && (slot - inventory::EXT) / 32 >= inv.extensions) continue;
        // The item is passed along so that the rectangle covers its full size, and pointing at any
        // of its cells returns the slot it is stored under.
        if (const auto r = slot_rect(d, slot, &item); r && r->contains(p)) return slot;
    }
    return std::nullopt;
}

// [SECTION] Searches

std::optional<FreeCell> free_cell(const Shop& shop, std::uint8_t group, std::uint16_t number) {
    auto accepts = [&](const Grid& g) {
        const std::int8_t k = g.kind;
        // Kind 1 is accepted only in a trade. Grids with no rows or columns are refused before the
        // search.
        const bool takes = k == 2 || k == 3 || (k >= 5 && k <= 8) || k == -5 || (k == 1 && shop.name == "trade");
        return takes && g.rows >= 1 && g.cols >= 1;
    };
    auto search = [&](const Grid& g) -> std::optional<FreeCell> {
        if (!accepts(g)) return std::nullopt;
        for (std::int32_t row = 0; row < g.rows; ++row)
            for (std::int32_t column = 0; column < g.cols; ++column)
                if (g.fits(column, row, group, number, std::nullopt)) return FreeCell{&g, column, row};
        return std::nullopt;
    };
    for (const Grid& g : shop.grids)
        if (auto f = search(g)) return f;
    // The parked extension is tried last, so the returned pointer may refer to a grid that is not
    // on screen. It holds only until the shop's grids or stash change.
    if (shop.stash) return search(*shop.stash);
    return std::nullopt;
}

std::optional<std::pair<const Grid*, Place>> grid_under(const Open& open, const Docks& d, glm::vec2 p) {
    return grid_under_if(open, d, p, std::nullopt);
}

std::optional<std::pair<const Grid*, Place>> grid_for_held(const Open& open, const Docks& d, glm::vec2 p) {
    if (!open.held) return std::nullopt;
    return grid_under_if(open, d, p, open.held->kind);
}

bool own_offer(const Open& open) { return shop_named(open, "trade") && open.shop->grid(1); }

std::vector<Drawn> drawn_items(const Open& open, const Docks& d) {
    std::vector<Drawn> out;
    if (!open.shop) return out;
    for (const Grid& g : open.shop->grids) {
        const auto at = d.grid(g);
        if (!at) continue;
        for (const auto& [cell, item] : g.items)
            if (g.shown(*at, cell, item)) out.push_back({g.kind, cell, g.item_rect(*at, cell, item), item, at->scale});
    }
    return out;
}

}  // namespace windows
