// The landing rules, the placement preview, the dropping and selling rules and the ground under
// the pointer.
//
// Index: [SECTION] Landing, [SECTION] Preview, [SECTION] Dropping, [SECTION] Ground,
// [SECTION] Selling
#include "windows/placement.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/ecs/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/components.hpp"
#include "items/item_info/price.hpp"
#include "net/net.hpp"
#include "tooltip/names.hpp"
#include "tooltip/texts.hpp"
#include "vocab/hud/layout.hpp"
#include "vorn/terrain.hpp"
#include "windows/kinds.hpp"
#include "windows/pointer.hpp"
#include "windows/rules.hpp"

namespace windows {

using namespace engine::ecs;
using internal::KindRun;
using internal::listed;

namespace {

constexpr float EQUIP_WIDE = 2.3013158f;  // the two-panel equipment figure's largest scale

// Rounds down, not toward zero: a point a third of a cell left of a grid must give -1, which the
// range checks reject, where a plain cast would give 0 and accept it.
std::int32_t floor_of(float v) { return static_cast<std::int32_t>(std::floor(v)); }

// The cell under an item's top-left corner with its centre at (x, y), for a grid at g with cells of c.
std::pair<std::int32_t, std::int32_t> corner_cell(glm::vec2 g, float c, std::uint8_t group, std::uint16_t number, float x,
                                                  float y) {
    // The pointer holds the item by its centre, so half of the extra width and height is taken off
    // to find the top-left cell. With the pointer 3.2 cells into the grid, a one-wide item gets
    // column 3, and a two-wide one gets floor(3.2 - 0.5) = 2. The result may be negative or past
    // the grid; callers check it.
    const auto [w, h] = inventory::size_of(group, number);
    return {floor_of((x - g.x) / c - float(w - 1) / 2), floor_of((y - g.y) / c - float(h - 1) / 2)};
}

// Turns a corner cell into a slot number, eight slots to a row: column 2, row 3 is base + 26. It
// looks at the corner alone and knows nothing of the item's footprint or of what lies in the
// cells.
std::optional<std::uint8_t> bag_cell(std::uint8_t base, std::int32_t column, std::int32_t row, std::int32_t rows) {
    if (column < 0 || column > 7 || row < 0 || row >= rows) return std::nullopt;
    return std::uint8_t(base + column + 8 * row);
}

// Rule 1: the classic extension column's bands. Outer none: no band; inner none: a band, no slot.
std::optional<std::optional<std::uint8_t>> classic_bands(const Docks& d, std::uint8_t group, std::uint16_t number, float x,
                                                         float y) {
    // An empty outer result tells drop_slot to try its next rule, which is what the two-panel
    // layout and a closed extension column need.
    if (d.two || !d.expanded) return std::nullopt;
    const float e = *d.expanded;
    if (x < e + 15 || x > e + 175) return std::nullopt;
    for (int b = 0; b < 4; ++b) {
        // Bands start at 45, 132, 219 and 306 and are 80 high, which leaves 7 units between them.
        // A pointer in such a gap, say at y = 128, matches no band and goes on to the later rules.
        const float top = 45.0f + 87.0f * float(b);
        if (y < top || y > top + 80) continue;
        const auto [column, row] = corner_cell({e + 15, top}, CELL, group, number, x, y);
        // The band is hit here, so the outer optional is filled even when bag_cell gives none. A
        // two-wide item held right at the left edge gets column -1: that ends the search with no
        // slot instead of falling through to the bag.
        return bag_cell(std::uint8_t(inventory::EXT + 32 * b), column, row, 4);
    }
    return std::nullopt;
}

// Rule 2: the extension bags in the two-panel Pack panels.
std::optional<std::optional<std::uint8_t>> panel_packs(const Docks& d, std::uint8_t group, std::uint16_t number, float x,
                                                       float y) {
    if (!d.two) return std::nullopt;
    const Opt& o = *d.two;
    for (std::int8_t pack = 1; pack <= 2; ++pack) {
        // A pack panel that is not showing is skipped, so with both hidden the rule reports no
        // band and the bag is tried.
        const auto i = o.showing(Pane::pack(pack));
        if (!i) continue;
        // This origin (panel edge, pad, 8 units) is computed again in bag_slot and panel_corner.
        // The three must stay equal, or the preview squares would no longer lie where the item
        // lands.
        const float gx = o.panels[*i].x0 + o.pads[*i] + 8, c = o.cell;
        for (int k = 0; k < 2; ++k) {
            const float gy = PANEL_TOP + 4 * c * float(k);
            if (x < gx || x > gx + 8 * c || y < gy || y > gy + 4 * c) continue;
            const auto [column, row] = corner_cell({gx, gy}, c, group, number, x, y);
            // Each pack panel stacks two bags of four rows. The lower half of pack 2 is 2 * (2 -
            // 1) + 1 = bag 3, whose slots start at EXT + 96.
            const int bag = 2 * (pack - 1) + k;
            return bag_cell(std::uint8_t(inventory::EXT + 32 * bag), column, row, 4);
        }
    }
    return std::nullopt;
}

// Rule 3: the 8 x 8 bag.
std::optional<std::uint8_t> bag_slot(const Docks& d, std::uint8_t group, std::uint16_t number, float x, float y) {
    if (!d.inv) return std::nullopt;
    glm::vec2 g{*d.inv + 15, 200};
    float c = CELL;
    if (d.two) {
        const auto i = d.two->showing(Pane::Kind::Bag);
        if (!i) return std::nullopt;
        g = {d.two->panels[*i].x0 + d.two->pads[*i] + 8, PANEL_TOP};
        c = d.two->cell;
    }
    // Unlike the extension rules, this one does not first test the pointer against the grid's
    // rectangle; the corner cell's range decides. A miss gives a plain none, so drop_slot still
    // goes on to the equipment slots.
    const auto [column, row] = corner_cell(g, c, group, number, x, y);
    if (y < g.y - c) return std::nullopt;
    return bag_cell(inventory::BAG, column, row, 8);
}

}  // namespace

// [SECTION] Landing

std::optional<std::uint8_t> drop_slot(const Docks& d, std::uint16_t number, std::uint8_t group, float x, float y) {
    // The order matters. A band that was hit ends the search even when it yields no slot, while a
    // miss in the bag falls through. Note that number comes before group here and in landing, but
    // after it in the helpers; both are integers, so a swap would compile.
    if (const auto band = classic_bands(d, group, number, x, y)) return *band;
    if (const auto band = panel_packs(d, group, number, x, y)) return *band;
    if (const auto s = bag_slot(d, group, number, x, y)) return s;
    // Bag cells have been settled above from the item's corner, so from slot_at just the equipment
    // slots, those below BAG, are taken.
    if (const auto s = slot_at(d, {x, y}); s && *s < inventory::BAG) return s;
    return std::nullopt;
}

// The same corner rule as drop_slot for any placed grid, without a range check: the cell can be
// negative or beyond the last column, and the caller must test it. The clip plays no part.
std::pair<std::int32_t, std::int32_t> landing(const Place& place, std::uint16_t number, std::uint8_t group, float x, float y) {
    return corner_cell(place.origin, CELL * place.scale, group, number, x, y);
}

// [SECTION] Preview

namespace {

// The index is the tint number that cell_squares and equip_square store in a Square, so the order
// of the rows is part of their contract.
constexpr engine::render::Color TINTS[] = {
    engine::render::Color::linear(0.1f, 0.4f, 0.8f, 0.4f),                   // 0 free, or the slot takes it
    engine::render::Color::linear(1.0f, 0.2f, 0.2f, 0.4f),                   // 1 taken, or out of the grid
    engine::render::Color::linear(0.2f, 0.4f, 0.2f, 0.4f),                   // 2 the jewel goes on the item
    engine::render::Color::linear(230.0f / 255.0f, 26.0f / 255.0f, 26.0f / 255.0f, 0.4f),  // 3 the slot refuses
};
static_assert(std::size(TINTS) == 4, "one colour per tint");


// An item of a placeable: its footprint and whether it is the held one.
struct Placed {
    // Column and row count from the grid's own top-left cell, not from slot 0 of the inventory.
    std::int32_t column = 0, row = 0, w = 1, h = 1;
    // Borrowed from the inventory or the shop grid, so a Placed must not outlive the preview call
    // that built it.
    const items::Item* item = nullptr;
    bool held = false;
};
// Bag, extension and shop grids are all brought to this one form, so that cell_squares needs no
// case for where a grid comes from. One cell measures CELL * scale.
struct Placeable {
    glm::vec2 origin{0};
    float scale = 1;
    std::optional<Rect> clip;
    std::int32_t cols = 8, rows = 8;
    std::vector<Placed> items;

    // The part of the grid that can be seen: its full size cut to the clip. preview tests the
    // pointer against this, so cells hidden by the clip never react.
    Rect extent() const {
        Rect r{origin.x, origin.y, origin.x + CELL * scale * float(cols), origin.y + CELL * scale * float(rows)};
        return clip ? Rect{std::max(r.x0, clip->x0), std::max(r.y0, clip->y0), std::min(r.x1, clip->x1),
                           std::min(r.y1, clip->y1)}
                    : r;
    }
};

// Keeps the address of item, so callers must pass a reference to the stored element, as their
// `const auto&` loops do, and not a copy.
Placed placed(std::int32_t column, std::int32_t row, const items::Item& item, bool held) {
    const auto [w, h] = inventory::size_of(item.group, item.number);
    return {column, row, w, h, &item, held};
}

// The bag slots first..first + cells - 1 as an 8-column grid at `corner`.
Placeable inventory_grid(const inventory::Inventory& inv, const Open& open, std::pair<glm::vec2, float> corner,
                         std::uint8_t first, std::int32_t rows) {
    Placeable p{corner.first, corner.second, std::nullopt, 8, rows, {}};
    for (const auto& [slot, item] : inv.items) {
        // The inventory holds all slots in one map, so this picks out the grid's own run: 64 slots
        // for the bag's 8 rows, 32 for an extension's 4.
        if (slot < first || slot >= first + 8 * rows) continue;
        const bool held = open.held && open.held->kind == 0 && open.held->cell == slot;
        // The reverse of bag_cell: slot first + 26 goes back to column 2, row 3.
        p.items.push_back(placed((slot - first) % 8, (slot - first) / 8, item, held));
    }
    return p;
}

// The scale is the panel's cell over CELL, so that CELL * scale gives back the panel's own cell
// size. None when the pane is not showing, and its grid is then left out.
std::optional<std::pair<glm::vec2, float>> panel_corner(const Opt& o, const Pane& pane, float dy) {
    const auto i = o.showing(pane);
    if (!i) return std::nullopt;
    return std::pair{glm::vec2{o.panels[*i].x0 + o.pads[*i] + 8, PANEL_TOP + dy}, o.cell / CELL};
}

std::vector<Placeable> placeables(const Open& open, const inventory::Inventory& inv, const Docks& d) {
    std::vector<Placeable> out;
    if (d.inv) {
        std::optional<std::pair<glm::vec2, float>> bag;
        if (!d.two) bag = std::pair{glm::vec2{*d.inv + 15, 200}, 1.0f};
        else bag = panel_corner(*d.two, Pane::of(Pane::Kind::Bag), 0);
        if (bag) out.push_back(inventory_grid(inv, open, *bag, inventory::BAG, 8));
    }
    // Goes by the extensions the inventory has, capped at MAX_EXTENSIONS. In the two-panel layout
    // b = 3 becomes pack 3 / 2 + 1 = 2, lower half (3 % 2 = 1), matching the numbering in
    // panel_packs.
    for (int b = 0; b < std::min<int>(inv.extensions, inventory::MAX_EXTENSIONS); ++b) {
        std::optional<std::pair<glm::vec2, float>> at;
        if (!d.two && d.expanded) at = std::pair{glm::vec2{*d.expanded + 15, 45.0f + 87.0f * float(b)}, 1.0f};
        else if (d.two) at = panel_corner(*d.two, Pane::pack(std::int8_t(b / 2 + 1)), 4 * d.two->cell * float(b % 2));
        if (at) out.push_back(inventory_grid(inv, open, *at, std::uint8_t(inventory::EXT + 32 * b), 4));
    }
    if (!open.shop || !d.shop) return out;
    for (const Grid& g : open.shop->grids) {
        if (g.kind == -3 || g.kind == -1) continue;
        const auto at = d.grid(g);
        if (!at) continue;
        Placeable p{at->origin, at->scale, at->clip, g.cols, g.rows, {}};
        // A grid with zero columns would otherwise divide by zero in the cell arithmetic below.
        const std::int32_t c = std::max(g.cols, 1);
        for (const auto& [cell, item] : g.items)
            p.items.push_back(placed(cell % c, cell / c, item, open.held && open.held->kind == g.kind && open.held->cell == cell));
        out.push_back(std::move(p));
    }
    return out;
}

// Drops a square that the clip cuts to half a unit or less. Where the two do not meet, the width
// or height comes out negative and is dropped as well; the negated test also catches NaN.
std::optional<Rect> clipped(Rect r, const std::optional<Rect>& clip) {
    if (clip) r = {std::max(r.x0, clip->x0), std::max(r.y0, clip->y0), std::min(r.x1, clip->x1), std::min(r.y1, clip->y1)};
    if (!(r.width() > 0.5f && r.height() > 0.5f)) return std::nullopt;
    return r;
}

// The squares of one placeable under the pointer.
void cell_squares(const Placeable& p, const items::Item& held, glm::vec2 at, Preview& out) {
    const auto [column, row] = landing(Place{p.clip, p.origin, p.scale}, held.number, held.group, at.x, at.y);
    const auto [w8, h8] = inventory::size_of(held.group, held.number);
    const std::int32_t w = w8, h = h8;
    // One cell outside spoils the whole placement. A two-wide item at column 7 of 8 needs column
    // 8, so its squares in column 7 turn red, and the loop below skips the cells that lie outside.
    const bool out_of_grid = column < 0 || row < 0 || column + w > p.cols || row + h > p.rows;
    const bool jewel = listed(internal::jewel_kinds(), held);
    const float k = CELL * p.scale;
    for (std::int32_t j = 0; j < h; ++j)
        for (std::int32_t i = 0; i < w; ++i) {
            const std::int32_t cc = column + i, cr = row + j;
            if (cc < 0 || cr < 0 || cc >= p.cols || cr >= p.rows) continue;
            const auto cover = std::ranges::find_if(p.items, [&](const Placed& q) {
                // The held item's own cells count as free; otherwise moving a piece by one cell
                // would show red where it overlaps its old place.
                return !q.held && cc >= q.column && cc < q.column + q.w && cr >= q.row && cr < q.row + q.h;
            });
            std::uint8_t tint = 0;
            if (out_of_grid) tint = 1;
            else if (cover == p.items.end()) tint = 0;
            else if (jewel && upgrades(held.number, *cover->item)) {
                // Reached just when the footprint fits the grid and the covered item accepts this
                // jewel. The pair holds copies, and placement uses it for its log line.
                tint = 2;
                out.jewel = std::pair{held, *cover->item};
            } else tint = 1;
            const Rect r{p.origin.x + k * float(cc), p.origin.y + k * float(cr), p.origin.x + k * float(cc + 1),
                         p.origin.y + k * float(cr + 1)};
            if (const auto c = clipped(r, p.clip)) out.squares.push_back({*c, tint});
        }
}

// The source kinds from which a held piece may go onto an empty equipment slot. Kind 0, the
// inventory itself, is missing because equip_square handles it before asking.
bool wearable_from(std::int8_t kind) { return kind == 2 || kind == 3 || (kind >= 5 && kind <= 8) || kind == -5; }

void equip_square(const PreviewInput& in, const Docks& d, const items::Item& held, glm::vec2 at, Preview& out) {
    if (!d.inv) return;
    const auto e = slot_at(d, at);
    // slot_at can answer with bag slots too; those are drawn by cell_squares.
    if (!e || *e >= inventory::BAG) return;
    const auto r = slot_rect(d, *e, nullptr);
    if (!r) return;
    const auto there = in.inv.items.find(*e);
    const bool held_here = in.open.held && in.open.held->kind == 0 && in.open.held->cell == *e;
    // Starts as refused and turns to 0 only if nothing speaks against the slot.
    std::uint8_t tint = 3;
    // Two refusals come before the wearing rules: another piece is already in the slot, or the
    // slot is empty and the piece comes from a kind outside wearable_from. A piece held over the
    // slot it was taken from passes both.
    const bool refused = (there != in.inv.items.end() && !held_here) ||
                         (there == in.inv.items.end() && in.open.held && in.open.held->kind != 0 &&
                          !wearable_from(in.open.held->kind));
    if (!refused && wearable(held, *e, in.stats, in.code, in.map)) tint = 0;
    float k = 1;
    if (d.two) {
        const auto i = d.two->showing(Pane::Kind::Equip);
        // The square's inset grows with the equipment figure. A panel 348 wide gives (348 - 16) /
        // 166 = 2, so the square loses 2 units on the left, 6 on the right and 8 at the bottom;
        // one 600 wide would give 3.52 and is capped at EQUIP_WIDE.
        if (i) k = std::min((d.two->panels[*i].width() - 16) / 166, EQUIP_WIDE);
    }
    out.squares.push_back({{r->x0 + k, r->y0, r->x1 - 3 * k, r->y1 - 4 * k}, tint});
    out.equip = std::pair{*e, tint};
}

}  // namespace

// A tint outside the table falls back to 1, the red of a taken cell, instead of reading past the
// array.
engine::render::Color square_color(std::uint8_t tint) { return TINTS[tint < std::size(TINTS) ? tint : 1]; }

// open.held stores a place (kind and cell), not the item, so the item is looked up anew on each
// call. Null when nothing is held, the place has become empty, or the shop or its grid is gone.
// The pointer belongs to the inventory or shop and is good only while that is unchanged.
const items::Item* held_item(const Open& open, const inventory::Inventory& inv) {
    if (!open.held) return nullptr;
    if (open.held->kind == 0) {
        const auto it = inv.items.find(open.held->cell);
        return it == inv.items.end() ? nullptr : &it->second;
    }
    if (!open.shop) return nullptr;
    const Grid* g = open.shop->grid(open.held->kind);
    if (!g) return nullptr;
    const auto it = g->items.find(open.held->cell);
    return it == g->items.end() ? nullptr : &it->second;
}

// Works from its input alone, without touching entities. With no held item or no pointer the
// result is empty, which makes placement remove the squares still shown.
Preview preview(const PreviewInput& in) {
    Preview out;
    const items::Item* held = held_item(in.open, in.inv);
    if (!held || !in.pointer) return out;
    const Docks d = docks(in.open);
    for (const Placeable& p : placeables(in.open, in.inv, d))
        if (p.extent().contains(*in.pointer)) cell_squares(p, *held, *in.pointer, out);
    equip_square(in, d, *held, *in.pointer, out);
    return out;
}

void placement(PlacementInputs in, Commands commands, Res<Open> open, Res<inventory::Inventory> inv,
               Query<Entity, With<PlaceSquare>> shown, Local<std::vector<Square>> kept) {
    // Stays empty without a window or panes, so preview yields nothing and old squares are
    // cleared.
    std::optional<glm::vec2> pointer;
    if (in.window && in.panes) pointer = cursor_grid(**in.window, in.display ? **in.display : hud::Display{}, **in.panes);
    const std::uint8_t code = class_code(*in.stats, in.hero ? std::span((*in.hero)->classes) : std::span<const std::pair<std::string, std::uint8_t>>{});
    const Preview now = preview({*open, *inv, pointer, *in.stats, code, in.map ? (*in.map)->number : std::uint16_t{0}});
    // Runs again and again with mostly the same answer, so the squares are rebuilt only when they
    // differ from the last ones. The log lines below depend on this too: without it they would
    // repeat on every run.
    if (now.squares == *kept) return;
    if (now.equip) engine::log::info("windows: placement over equipment slot {}: {}", now.equip->first, now.equip->second == 3 ? "red" : "blue");
    if (now.jewel) {
        const auto& [jewel, target] = *now.jewel;
        engine::log::info("windows: placement: jewel {}/{} would go on {}/{} +{} (option {})", jewel.group, jewel.number,
                          target.group, target.number, target.level, target.option);
    }
    for (Entity e : shown) commands.entity(e).despawn();
    for (const Square& s : now.squares)
        commands.spawn(engine::ui::Node::absolute(), hud::Virt{s.rect.x0, s.rect.y0, s.rect.x1, s.rect.y1},
                       engine::ui::BackgroundColor{square_color(s.tint)}, engine::ui::GlobalZIndex{7}, PlaceSquare{});
    *kept = now.squares;
}

// [SECTION] Dropping

namespace {

// Always valuable, whatever their level.
constexpr KindRun VALUABLE[] = {
    {0, 19, 19}, {2, 13, 13}, {4, 18, 18}, {5, 10, 10}, {5, 36, 36},
    {12, 0, 6}, {12, 15, 15}, {12, 30, 30}, {12, 31, 31}, {12, 36, 43}, {12, 49, 49}, {12, 50, 50}, {12, 130, 143},
    {13, 3, 3}, {13, 4, 4}, {13, 5, 5}, {13, 14, 19}, {13, 30, 30}, {13, 31, 31}, {13, 34, 37}, {13, 52, 52},
    {13, 53, 53}, {13, 64, 64}, {13, 65, 65}, {13, 76, 76}, {13, 80, 80}, {13, 109, 115}, {13, 122, 122}, {13, 123, 123},
    {14, 13, 13}, {14, 14, 14}, {14, 16, 19}, {14, 22, 22}, {14, 28, 28}, {14, 29, 29}, {14, 31, 31}, {14, 41, 44},
    {14, 112, 112}, {14, 113, 113}, {14, 121, 121}, {14, 122, 122},
};
// Catches a row lost or added by accident; a deliberate change to the table must change this
// number too. It does not notice a wrong number inside a row.
static_assert(std::size(VALUABLE) == 41, "the always-valuable kinds as listed");

// Valuable from level 5: every weapon and armour, and these pieces of jewellery.
constexpr KindRun VALUABLE_FROM_5[] = {{13, 8, 8}, {13, 9, 9}, {13, 12, 12}, {13, 13, 13}, {13, 21, 28}};

// Valuable, yet dropped freely.
constexpr KindRun DROPPABLE[] = {{13, 16, 16}, {13, 17, 17}, {14, 17, 17}, {14, 18, 18}, {14, 28, 28}, {14, 29, 29}};
// Valuable, yet sold without asking.
constexpr KindRun SOLD_UNASKED[] = {{13, 16, 16}, {13, 17, 17}, {14, 17, 17}, {14, 18, 18}, {14, 29, 29}};

}  // namespace

bool expensive(const items::Item& item) {
    // Decided before the general tests: at level 0 this kind counts as valuable exactly when its
    // durability is not 0, whatever its other properties. At other levels it falls through, and as
    // neither table lists it, only an ancient or excellent mark can make it valuable.
    if (item.group == 13 && item.number == 20 && item.level == 0) return item.durability != 0;
    if (item.ancient != 0 || item.excellent != 0) return true;
    if (listed(VALUABLE, item.group, item.number)) return true;
    // Level 5 is included: a group 0 weapon outside VALUABLE is not valuable at level 4 and is at
    // level 5, and so is 13/8. Groups 12 and up need a row in the table.
    return item.level >= 5 && (item.group <= 11 || listed(VALUABLE_FROM_5, item.group, item.number));
}

// Returns the first reason that applies, or none when the drop may go ahead. DROPPABLE lifts just
// the last one: 14/28 is valuable yet passes, but with a harmony option it would still give
// "harmony".
std::optional<std::string_view> no_drop(const items::Item& item, bool dead) {
    if (dead) return "dead";
    if (item.harmony_option != 0) return "harmony";
    if (expensive(item) && !listed(DROPPABLE, item.group, item.number)) return "expensive";
    return std::nullopt;
}

// [SECTION] Ground

std::optional<player::Tile> ground_hit(glm::vec3 origin, glm::vec3 direction, const vorn::Terrain& terrain) {
    // Walks along the ray in steps of 20 times direction and takes the first point on or under the
    // terrain. With a unit direction that reaches 19,980 units, and the point may lie up to one
    // step past the true surface.
    for (int i = 0; i < 1000; ++i) {
        const glm::vec3 p = origin + 20.0f * float(i) * direction;
        // The terrain's second axis runs against world z, hence -p.z here and in the tile below.
        if (!(p.y <= terrain.height_at(p.x, -p.z))) continue;
        const float tx = std::floor(p.x / 100), ty = std::floor(-p.z / 100);
        // Tiles are 100 units wide: x = 1234 and z = -567 give tile (12, 5). Ground met outside 0
        // to 255 ends the search with none; the ray is not followed further.
        if (!(tx >= 0 && tx <= 255 && ty >= 0 && ty <= 255)) return std::nullopt;
        return player::Tile{std::int32_t(tx), std::int32_t(ty)};
    }
    return std::nullopt;
}

std::optional<player::Tile> ground_tile(const engine::window::Window& window, GroundCameras& cameras, const world::Map* map) {
    // The ray makes sense for one camera only, so none or several give no tile. This is also why
    // the loop below can return in its first pass.
    if (!map || cameras.count() != 1) return std::nullopt;
    const auto at = window.cursor_position();
    const glm::vec2 size(window.width(), window.height());
    // The far edges are excluded: in a window 640 wide, x = 640 is already outside.
    if (!at || at->x < 0 || at->y < 0 || at->x >= size.x || at->y >= size.y) return std::nullopt;
    for (auto [cam, proj, global] : cameras) {
        (void)cam;
        const auto ray = engine::render::viewport_to_world(proj.matrix(size), global.matrix, size, *at);
        if (!ray) return std::nullopt;
        return ground_hit(ray->origin, ray->direction, map->terrain);
    }
    return std::nullopt;
}

// [SECTION] Selling

namespace {

constexpr KindRun UNSELLABLE[] = {
    {12, 130, 135},
    {13, 19, 19}, {13, 43, 48}, {13, 54, 65}, {13, 69, 69}, {13, 70, 70}, {13, 76, 76}, {13, 80, 94}, {13, 103, 107},
    {13, 109, 116}, {13, 121, 127}, {13, 135, 144},
    {14, 11, 11}, {14, 53, 53}, {14, 54, 54}, {14, 58, 62}, {14, 70, 82}, {14, 91, 98}, {14, 112, 120}, {14, 123, 123},
    {14, 124, 124}, {14, 126, 140}, {14, 145, 150}, {14, 160, 160}, {14, 161, 161},
    {14, 20, 20, 1, 5}, {14, 21, 21, 1, 1},
};
// The count guards against a lost row, as for VALUABLE. 13/20 is absent because its answer depends
// on durability, which unsellable tests itself.
static_assert(std::size(UNSELLABLE) == 27, "the kinds no NPC shop buys as listed (13/20 is a rule of its own)");

constexpr std::uint32_t ZEN_CAP = 2'000'000'000;

}  // namespace

bool unsellable(const items::Item& item) {
    // Sellable only at level 0 with durability 0, the same state in which expensive calls it not
    // valuable.
    if (item.group == 13 && item.number == 20) return item.level != 0 || item.durability != 0;
    // Passes the whole item, not just group and number, because the last two rows of the table
    // carry two more numbers.
    return listed(UNSELLABLE, item);
}

// The checks run in a fixed order and the first that applies decides. The result is true while
// another sale is waiting, over the zen cap or for a harmony item, and false after an unsellable
// refusal, a question or a sale. Neither the item nor the zen is changed here.
bool sell(std::uint8_t slot, const items::Item& item, std::uint32_t zen, Open& open, ui::Asks& asks, chat::ChatLog& log,
          net::Net* line) {
    // One sale at a time: open.waiting, set at the end of this function, blocks the next until it
    // is cleared elsewhere.
    if (open.waiting) return true;
    const std::int64_t value = std::max<std::int64_t>(item_info::value(item, item_info::VALUE_SELL), 0);
    // Summed in 64 bits so it cannot wrap. With 1,999,999,000 zen a value of 1,000 just reaches
    // the cap and passes, while 1,500 is refused.
    if (value + std::int64_t(zen) > ZEN_CAP) {
        log.push(tooltip::gt(3148), chat::NOTICE_BLUE);
        return true;
    }
    if (item.harmony_option != 0) {
        log.push(tooltip::gt(2211), REFUSAL);
        return true;
    }
    if (unsellable(item)) {
        log.push(tooltip::gt(668), REFUSAL);
        return false;
    }
    // Only asks: nothing is sent and open.waiting stays empty, so other sales are not blocked
    // while the question is open. The slot goes along to tell which item it is about.
    if (expensive(item) && !listed(SOLD_UNASKED, item.group, item.number)) {
        engine::log::info("windows: sell slot {} asks first (high value)", slot);
        asks.ask("sell", slot, tooltip::gt(536) + "\n" + tooltip::gt(537) + "\n" + tooltip::gt(538));
        return false;
    }
    engine::log::info("windows: sell slot {}", slot);
    if (line) line->sell(slot);
    open.waiting = Held{0, slot};
    return false;
}

std::string thousands(std::uint64_t n) { return tooltip::gold(n); }

namespace internal {
// These spans give access to tables that are otherwise local to this source. The arrays are
// constants that live as long as the program, so a span may be kept.
std::span<const KindRun> valuable_kinds() { return VALUABLE; }
std::span<const KindRun> valuable_from_5() { return VALUABLE_FROM_5; }
std::span<const KindRun> droppable_kinds() { return DROPPABLE; }
std::span<const KindRun> sold_unasked() { return SOLD_UNASKED; }
std::span<const KindRun> unsellable_kinds() { return UNSELLABLE; }
std::span<const engine::render::Color> square_colors() { return TINTS; }
}  // namespace internal

}  // namespace windows
