// The game windows' geometry, pure functions of windows::Open and the inventory: where the
// docked columns (classic layout) or the two panels (two-panel layout) stand, where each item
// grid and inventory slot is drawn, and the hit tests that map a virtual point back to a grid
// cell, a slot or an item. Nothing is cached: callers compute windows::Docks afresh.
// Coordinates are virtual units of the 640 x 480 screen, y downwards.
#pragma once

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vocab/windows/windows.hpp"

namespace inventory {
struct Inventory;
}

namespace windows {

// [SECTION] Constants

inline constexpr float COLUMN = 190;      // width of a docked column
inline constexpr float CELL = 20;         // grid units of one cell
inline constexpr float PANEL_TOP = 39.2f;  // top of an 8-row grid in a panel
inline constexpr float FIGURE_BAND = 349.8f;  // height of the band y 39.2 - 389.0 the equipment figure is centred in

// Own-pane kinds: shop windows whose grids stand in a panel at places of their own.
inline constexpr std::uint8_t OWN_STORE = 0, OWN_TRADE = 1, OWN_MIX = 2, OWN_MARKET = 3, OWN_NONE = 255;

inline constexpr std::int8_t OWN_STORE_GRID = 4;  // the grid kind of the own personal store
// The inventory slot an own-store wire slot stands for: the store's cells travel as their
// inventory slot less 52, and its grid's `base` counts in those (204 goes as 152).
inline constexpr std::uint8_t store_slot(std::uint8_t wire) { return std::uint8_t(wire + 52); }
// The slot that cell 0 of a grid stands for where the server keeps it (the inventory for the
// own store, whose base counts in wire slots; the vault for its extension; 0 for the others).
inline std::uint8_t first_slot(const Grid& g) { return g.kind == OWN_STORE_GRID ? store_slot(g.base) : g.base; }

// [SECTION] Tables

// One equipment slot of the inventory window: its rectangle in the window's own units (the
// window is 190 wide), the slot and the picture of the empty slot.
struct EquipSlot {
    Rect rect;
    std::uint8_t slot = 0;
    std::string_view picture;
};
std::span<const EquipSlot> equip_slots();  // 12 records, by slot

// [SECTION] Docks

// The two-panel part of the docks: the panes (Auto resolved when both were Auto), the panel
// rectangles, pads, cell size, scroll rows and the own-pane kind of the shop window.
struct Opt {
    std::array<Pane, 2> panes{};
    std::array<Rect, 2> panels{};
    std::array<float, 2> pads{};
    float cell = 0;
    std::array<std::uint8_t, 2> scroll{};
    std::uint8_t own = OWN_NONE;

    // The panels whose pane is Equip, Stats, Bag or Pack, left first.
    std::vector<Rect> inventory() const;
    // The index of the first panel (left, then right) showing exactly `pane`, or of kind `kind`.
    std::optional<std::size_t> showing(const Pane& pane) const;
    std::optional<std::size_t> showing(Pane::Kind kind) const;
    friend bool operator==(const Opt&, const Opt&) = default;
};

// The docked columns of the current layout, each by its left x (190 wide), absent when closed.
struct Docks {
    std::optional<float> inv, shop, stats, side, expanded;
    std::optional<Opt> two;  // the two-panel layout

    // Where a shop grid is drawn now; none when it is not.
    std::optional<Place> grid(const Grid& grid) const;
    // The point is over the shop columns or the Dock panels (y below 433).
    bool in_shop(glm::vec2 p) const;
    friend bool operator==(const Docks&, const Docks&) = default;
};

Docks docks(const Open& open);
// The cell size and top y of a grid of `grid_kind` in an own pane of kind `own`, for the
// panels' cell size `cell`.
std::pair<float, float> own_grid(std::uint8_t own, float cell, std::int8_t grid_kind);
// The shop grids that want a Dock pane (the vault extension also while parked).
std::vector<Pane> dock_panes(const Open& open);
// The own-pane kind of a shop window's name (OWN_NONE for every other name).
std::uint8_t own_pane(std::string_view shop_name);
// The panes offered as tabs: with a shop its dock panes, Equip, Bag; without Equip, Stats,
// Bag; then Pack(1) and Pack(2) when `packs`.
std::vector<Pane> offered(const Open& open, bool packs);
// The panes to use while both are Auto: (Equip, Bag) without a shop, else (its first dock
// pane or Equip, Bag).
std::array<Pane, 2> default_panes(const Open& open);
// `open.panes`, or the default panes when both are Auto.
std::array<Pane, 2> panes_now(const Open& open);

// The point is over the inventory columns or inventory panels (y below 433).
bool inv_zone(const Docks& docks, glm::vec2 p);

// [SECTION] Inventory slots

// The rectangle of an inventory slot as drawn (with the item's size in bag slots); none where
// the slot is not drawn.
std::optional<Rect> slot_rect(const Docks& docks, std::uint8_t slot, const items::Item* item);
// The inventory slot under the point, empty or not.
std::optional<std::uint8_t> slot_at(const Docks& docks, glm::vec2 p);
// The slot whose item lies under the point (slots 204 and up and locked bags skipped).
std::optional<std::uint8_t> item_at(const inventory::Inventory& inv, const Docks& docks, glm::vec2 p);

// [SECTION] Searches over the shop grids

// A free place for an item kind: the grid (index into the searched list: the shop's grids,
// then its stash), column and row.
struct FreeCell {
    const Grid* grid = nullptr;
    std::int32_t column = 0, row = 0;
};
std::optional<FreeCell> free_cell(const Shop& shop, std::uint8_t group, std::uint16_t number);
// The grid under the point that takes items (not -1 or -3), with its place.
std::optional<std::pair<const Grid*, Place>> grid_under(const Open& open, const Docks& docks, glm::vec2 p);
// The same for the item held: the grid kind must be the held one, or both vault kinds.
std::optional<std::pair<const Grid*, Place>> grid_for_held(const Open& open, const Docks& docks, glm::vec2 p);
// The trade window holds the hero's own offer grid.
bool own_offer(const Open& open);
// A drawable shop item: its grid kind, cell, rectangle, the item and the place's scale.
struct Drawn {
    std::int8_t kind = 0;
    std::uint8_t cell = 0;
    Rect rect;
    items::Item item;
    float scale = 1;
};
// Every shown item of the shop's drawn grids, in grid and cell order. The parked extension
// is hidden and so draws nothing.
std::vector<Drawn> drawn_items(const Open& open, const Docks& docks);

}  // namespace windows
