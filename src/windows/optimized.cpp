// The two-panel layout for small screens: two panels side by side, each with its frame, a tab
// strip of the panes offered, an exit button and the content of its pane (equipment, bag,
// extension packs, the docked shop's grid), and the character window's content inside the
// panel that shows Stats. Geometry comes from windows::Docks; items are drawn elsewhere.
//
// Index: [SECTION] Blocks, [SECTION] Frame and tabs, [SECTION] Panes, [SECTION] Character
// window, [SECTION] Both panels
#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "tooltip/texts.hpp"
#include "ui/paint.hpp"
#include "windows/build.hpp"
#include "windows/nodes.hpp"

namespace windows::internal {

// Only a Dock pane leaves the first switch by break. Its label then depends on whose dock it is
// (own), and for the store, the mix box and the default case also on the tab width w, so a narrow
// tab gets the short word.
std::string tab_label(const Pane& p, std::uint8_t own, float w) {
    switch (p.kind) {
        case Pane::Kind::Equip: return std::string(i18n::tr("windows.equip"));
        case Pane::Kind::Stats: return std::string(i18n::tr("windows.stats"));
        case Pane::Kind::Bag: return std::string(i18n::tr("windows.bag"));
        // The argument is the pair of packs, matching pack(): 1 shows packs 1 and 2, any other
        // value is labelled as 3 and 4.
        case Pane::Kind::Pack: return p.arg == 1 ? "1-2" : "3-4";
        case Pane::Kind::Dock: break;
        default: return "";
    }
    switch (own) {
        case OWN_NONE:
            // Without an owner the dock argument tells the grids apart: 2 is the vault, -5 its
            // extension, and any other value takes the general shop text.
            if (p.arg == 2) return std::string(i18n::tr("windows.vault"));
            if (p.arg == -5) return std::string(i18n::tr("windows.vault_2"));
            return tooltip::gt(230);
        case OWN_STORE: return w < 80 ? std::string(i18n::tr("windows.store")) : tooltip::gt(1102);
        case OWN_TRADE: return tooltip::gt(226);
        case OWN_MIX: return std::string(i18n::tr(w >= 90 ? "windows.chaos_machine" : "windows.mix"));
        default: return w >= 90 ? "Grand Market" : "Market";
    }
}

namespace {

namespace c = colour;
using engine::ecs::Entity;

// One panel being drawn: its index, rectangle, pane, pad, scroll rows and the cell size.
struct Panel {
    std::size_t index = 0;
    // The rectangle's x edges steer the whole panel. Most heights are fixed numbers shared by both
    // panels, so a panel can change in width but not in height.
    Rect r;
    Pane pane;
    float pad = 0, cell = 0;
    std::uint8_t scroll = 0;
    float gx() const { return r.x0 + pad + 8; }     // left of an 8-column grid
    float gr() const { return gx() + 8 * cell; }    // its right
    float mid() const { return (r.x0 + r.x1) / 2; }
};

// The bottom row's buttons are the 36 x 29 source at 1.15: 36 * 1.15 = 41.4 wide and 29 * 1.15 =
// 33.35 high, which is the distance between the two y values. Change the three numbers together or
// the pictures distort.
constexpr float BOTTOM_Y0 = 394.325f, BOTTOM_Y1 = 427.675f, BUTTON_W = 41.4f;
// The width of the zen amounts on the money bars.
constexpr float ZEN_W = 143.75f;

// [SECTION] Blocks

Entity line(Nodes& n, Words w, Justify align) {
    // The align argument overrides whatever the caller put into the braces of w. The entity is
    // returned so that a caller can attach a marker to the text.
    w.align = align;
    return n.text(w);
}

// The eight pieces of a panel's grid frame round (x0, y0)-(x1, y1), corners 11.2 square.
void grid_frame(Nodes& n, Rect g) {
    // The corners stand a little outside the grid: 3.2 to the left, 2.4 above, and, once the 11.2
    // of a corner is added, 4 to the right and 4.8 below.
    const float ax = g.x0 - 3.2f, ay = g.y0 - 2.4f, bx = g.x1 - 7.2f, by = g.y1 - 6.4f, k = 11.2f;
    // The straight pieces fill what the corners leave. A grid 160 wide needs 160 - 7.2 + 3.2 -
    // 11.2 = 144.8 between them. The clamp to 0 keeps a grid smaller than its corners from getting
    // pieces of negative size.
    const float hr = std::max(g.width() - 7.2f + 3.2f - k, 0.0f), vr = std::max(g.height() - 6.4f + 2.4f - k, 0.0f);
    n.picture("newui_item_table01(L).OZT", {ax, ay, ax + k, ay + k}, std::nullopt, Z_CELLS);
    n.picture("newui_item_table01(R).OZT", {bx, ay, bx + k, ay + k}, std::nullopt, Z_CELLS);
    n.picture("newui_item_table02(L).OZT", {ax, by, ax + k, by + k}, std::nullopt, Z_CELLS);
    n.picture("newui_item_table02(R).OZT", {bx, by, bx + k, by + k}, std::nullopt, Z_CELLS);
    n.picture("newui_item_table03(Up).OZT", {ax + k, ay, ax + k + hr, ay + k}, std::nullopt, Z_CELLS);
    n.picture("newui_item_table03(Dw).OZT", {ax + k, by, ax + k + hr, by + k}, std::nullopt, Z_CELLS);
    n.picture("newui_item_table03(L).OZT", {ax, ay + k, ax + k, ay + k + vr}, std::nullopt, Z_CELLS);
    n.picture("newui_item_table03(R).OZT", {bx, ay + k, bx + k, ay + k + vr}, std::nullopt, Z_CELLS);
}

// Cell boxes of `cols` x `rows` cells of side `cell` at (x, y), then their frame.
void cell_boxes(Nodes& n, float x, float y, float cell, std::int32_t cols, std::int32_t rows) {
    // Cells run row by row, so i % cols is the column and i / cols the row. With no columns or no
    // rows the loop never starts, which also keeps the division from meeting a zero.
    for (std::int32_t i = 0; i < cols * rows; ++i) {
        // Each box is 21/20 of a cell, so neighbours overlap by a twentieth and share their border
        // line. At cell 20 the picture keeps its own 21 units while the step stays 20.
        const float cx = x + cell * float(i % cols), cy = y + cell * float(i / cols), side = 21 * cell / 20;
        n.picture("newui_item_box.OZT", {cx, cy, cx + side, cy + side}, Rect{0, 0, 21, 21}, Z_CELLS);
    }
    grid_frame(n, {x, y, x + cell * float(cols), y + cell * float(rows)});
}

// A 36 x 29 button picture stretched over the bottom row from x0, `w` wide.
std::optional<Entity> bottom_button(Nodes& n, std::string_view name, float x0, float w = BUTTON_W) {
    // The result may be empty when no picture was made. Callers have to test it before they attach
    // a button or a tint.
    return n.picture(name, {x0, BOTTOM_Y0, x0 + w, BOTTOM_Y1}, Rect{0, 0, 36, 29}, Z_BUTTONS);
}

void window_button(Nodes& n, std::string_view name, float x0, WinButton value) {
    // The frame size given to the button equals the source rectangle in bottom_button(). The two
    // have to agree for the other state to be cut out at the right place.
    if (auto e = bottom_button(n, name, x0)) n.button(*e, value, TwoFrames{36, 29});
}

void repair_button(Nodes& n, float x0, bool all, float x1) {
    // The last argument is a right edge, not a width as in bottom_button(), hence the subtraction.
    // The flag travels in the RepairButton, so both kinds of repair share this one function.
    if (auto e = bottom_button(n, "newui_repair_00.OZT", x0, x1 - x0)) n.button(*e, RepairButton{all}, TwoFrames{36, 29});
}

// [SECTION] Frame and tabs

void frame(Nodes& n, const Rect& r) {
    // The frame pieces are drawn at 0.8 of their source (58 becomes 46.4, 45 becomes 36) and at
    // fixed heights from 0 to 429. The middle pieces at the top and bottom take up the panel's
    // width. The two bottom corners need 112 together, so a panel has to be wider than that.
    n.picture("newui_msgbox_back.OZJ", r, std::nullopt, Z_BACK);
    const float x0 = r.x0, x1 = r.x1;
    n.picture("newui_item_back04.OZT", {x0, 0, x0 + 46.4f, 35.2f}, Rect{0, 0, 58, 44}, Z_FRAME);
    n.picture("newui_item_back04.OZT", {x1 - 46.4f, 0, x1, 35.2f}, Rect{0, 0, 58, 44}, Z_FRAME, true);
    n.picture("newui_item_back04.OZT", {x0 + 46.4f, 0, x1 - 46.4f, 35.2f}, Rect{58, 0, 134, 44}, Z_FRAME);
    n.picture("newui_item_back02-L.OZT", {x0, 35.2f, x0 + 16.8f, 393}, Rect{0, 0, 21, 320}, Z_FRAME);
    n.picture("newui_item_back02-R.OZT", {x1 - 16.8f, 35.2f, x1, 393}, Rect{0, 0, 21, 320}, Z_FRAME);
    n.picture("newui_item_back03.OZT", {x0, 393, x0 + 56, 429}, Rect{0, 0, 70, 45}, Z_FRAME);
    n.picture("newui_item_back03.OZT", {x1 - 56, 393, x1, 429}, Rect{120, 0, 190, 45}, Z_FRAME);
    n.picture("newui_item_back03.OZT", {x0 + 56, 393, x1 - 56, 429}, Rect{70, 0, 120, 45}, Z_FRAME);
}

void tabs(Nodes& n, const BuildInput& in, const Opt& two, const Panel& p, float right) {
    const std::vector<Pane> panes = offered(in.open, in.extensions >= 1);
    // Besides having nothing to draw, an empty list would make the width below a division by zero.
    if (panes.empty()) return;
    const float count = float(panes.size());
    // The strip runs from 7 inside the left edge to 49 before right, which leaves 4 before the
    // exit button, with gaps of 1 between tabs. With the left edge at 0, right at 249 and four
    // panes, a tab is (200 - 7 - 3) / 4 = 47.5 wide.
    const float w = ((right - 49) - (p.r.x0 + 7) - (count - 1)) / count;
    // There are exactly two panels, so 1 - index names the other one. An index above 1 would read
    // outside the array.
    const Pane& other = two.panes[1 - p.index];
    for (std::size_t i = 0; i < panes.size(); ++i) {
        const float x = p.r.x0 + 7 + float(i) * (w + 1);
        const bool current = panes[i] == p.pane;
        // The tab picture holds two states above each other: rows 22 to 44 for the pane shown
        // here, rows 0 to 22 for the rest.
        const Rect source = current ? Rect{0, 22, 56, 44} : Rect{0, 0, 56, 22};
        const auto e = n.picture("newui_guild_tab04.OZT", {x, 1, x + w, 23}, source, Z_BUTTONS);
        if (!e) continue;
        // The panel index goes along with the pane, because the same pane is offered in both
        // strips and a click has to say which panel should change.
        n.button(*e, Tab{std::uint8_t(p.index), panes[i]}, ui::Clicks{});
        // Three colours tell the state: white for the pane in this panel, a second one for the
        // pane the other panel shows now, and the idle colour for the rest.
        n.label(*e, tab_label(panes[i], two.own, w), current ? c::WHITE : panes[i] == other ? c::TAB_ELSEWHERE : c::TAB_IDLE);
    }
}

void exit_button(Nodes& n, const Panel& p, float right) {
    const auto e = n.picture("newui_exit_00.OZT", {right - 45, 0, right, 36.25f}, Rect{0, 0, 36, 29}, Z_BUTTONS);
    if (!e) return;
    // A docked shop's button carries the Shop code. The vault extension (-5) counts as an ordinary
    // pane here and gets the Slot code, as the bag or the equipment does.
    const bool shop_x = p.pane.is(Pane::Kind::Dock) && p.pane.arg != -5;
    n.button(*e, ExitButton{shop_x ? ExitButton::Code::Shop : ExitButton::Code::Slot, std::uint8_t(p.index)},
             TwoFrames{36, 29});
}

// [SECTION] Panes

void scrolled_shop_extras(Nodes& n, const BuildInput& in, const Panel& p, const std::string& rows_line) {
    // The shop is dereferenced unchecked here and in scrolled_dock(). content() returns early when
    // none is docked, so any new caller needs the same test.
    const Shop& shop = *in.open.shop;
    const float gx = p.gx(), gr = p.gr();
    if (shop.name == "vault") {
        const bool ext = p.pane.arg == -5;
        if (!ext) {
            const std::string lock = tooltip::gt(266) + " ";
            n.text({lock, p.r.x0 + 20, 23.5f, 80, c::RED, Justify::Left, true, 0.8f});
            // This text is spawned empty and marked VaultLine{2}. The marker is what lets its
            // content be found and set later without another rebuild of the nodes.
            n.commands().entity(n.text({"", p.r.x0 + 94, 23.5f, 70, c::CREAM, Justify::Left, true, 0.8f})).insert(VaultLine{2});
        }
        // The box ends 54 before the panel's right edge: 160 + (width - 214) = width - 54. The
        // exit button begins 49 before that edge when there is no inset, so the right-aligned line
        // stops just short of it.
        line(n, {rows_line, p.r.x0 + 160, 23.5f, p.r.width() - 214, c::GOLD, Justify::Left, true, 0.8f}, Justify::Right);
        // The extension has no money bar and no buttons of its own, so the bottom row stays empty.
        if (ext) return;
        n.picture("newui_item_money.OZT", {gx, 395.325f, gx + 195.5f, 425.225f}, Rect{0, 0, 170, 26}, Z_CELLS);
        // Below a cell of about 42 the three buttons reach into the money bar: the amount then
        // ends just left of the first one instead of running under their labels.
        const float deposit = gr - 128.2f;
        // With a cell of 40 the grid is 320 wide and the first button starts at gx + 187.8. The
        // amount then ends at gx + 183.8 instead of its usual gx + 201.25.
        const float zen_right = std::min(gx + 57.5f + ZEN_W, deposit - 4);
        const Entity zen = line(n, {"", zen_right - ZEN_W, 402.325f, ZEN_W, c::CREAM, Justify::Left, true, 1.2f}, Justify::Right);
        n.commands().entity(zen).insert(VaultLine{1});
        // The three buttons end at the grid's right edge and stand 43.4 apart, which is their
        // width of 41.4 and a gap of 2.
        window_button(n, "newui_Bt_money01.OZT", deposit, WinButton::Deposit);
        window_button(n, "newui_Bt_money02.OZT", gr - 84.8f, WinButton::Withdraw);
        // The picture follows the current lock state, but both pictures send the same Lock value.
        // The receiver has to look up the state itself to know which way to switch.
        window_button(n, in.vault.locked ? "newui_Bt_lock.OZT" : "newui_Bt_lock02.OZT", gr - BUTTON_W, WinButton::Lock);
        return;
    }
    const std::string tax = tooltip::fmt(1623, in.store_tax);
    n.text({tax, p.r.x0, 23.5f, p.r.width(), c::LIGHT_GREY, Justify::Center, true, 0.8f});
    // A shop without repairs puts the rows line into the free bottom row. A repairing shop needs
    // that row for the price and two buttons, so there the scroll bar alone shows the position.
    if (!shop.repairs) {
        n.text({rows_line, gx + 8, 404.325f, 8 * p.cell, c::GOLD, Justify::Left, true, 1.0f});
        return;
    }
    n.picture("newui_item_money2.OZT", {gx, 396.325f, gx + 195.5f, 423.925f}, Rect{0, 0, 170, 24}, Z_CELLS);
    const std::string price = tooltip::gt(239);
    n.text({price, gx + 10, 403.325f, 70, c::CREAM, Justify::Left, true, 1.0f});
    n.commands().entity(n.text({"", gx + 80, 403.325f, 105, c::CREAM, Justify::Left, true, 1.0f})).insert(RepairSum{});
    // The pair differs only in the flag: the first button carries false, the one at the grid's
    // edge carries true.
    repair_button(n, gr - 84.8f, false, gr - 84.8f + BUTTON_W);
    repair_button(n, gr - BUTTON_W, true, gr);
}

// Dock(k) of the vault, its extension or the NPC shop: an 8 x 8 window over the scrolled grid.
void scrolled_dock(Nodes& n, const BuildInput& in, const Panel& p) {
    const Grid* g = in.open.shop->grid(p.pane.arg);
    // A known grid counts as at least 8 rows, because the window always draws 8. When the shop has
    // no grid for this argument, 15 rows are assumed.
    const std::int32_t total = g ? std::max(g->rows, 8) : 15;
    // Rows are shown counting from 1. With scroll 7 of 15 rows the line names rows 8 to 15 of 15,
    // and the min keeps the last row from passing the total.
    const std::string rows_line = i18n::fill(i18n::tr("windows.rows_first_rows_of_rows2"),
                                             {{"first", p.scroll + 1}, {"rows", std::min<std::int32_t>(p.scroll + 8, total)},
                                              {"rows2", total}});
    scrolled_shop_extras(n, in, p, rows_line);
    const float gx = p.gx(), gr = p.gr(), c8 = 8 * p.cell;
    cell_boxes(n, gx, PANEL_TOP, p.cell, 8, 8);
    n.box({gr + 3, PANEL_TOP, gr + 6, PANEL_TOP + c8}, engine::render::Color::linear(0, 0, 0, 0.5f), Z_BUTTONS);
    // The thumb takes the share of the track that 8 rows have in the total: cell 20 and 15 rows
    // give 64 * 20 / 15 = 85.3 on a track of 160. At exactly 8 rows it fills the track, and the
    // max with 1 avoids dividing by zero steps.
    const float h = 64 * p.cell / float(total), steps = float(std::max(total - 8, 1));
    // The free part of the track is split into the scroll steps. In the same example scroll 7 of 7
    // steps moves the thumb down by 74.7, so its lower end meets the end of the track.
    const float top = PANEL_TOP + (c8 - h) * float(p.scroll) / steps;
    n.box({gr + 2, top, gr + 7, top + h}, c::THUMB, Z_TEXT);
}

// Dock of a personal store, trade, mix box or market: every grid at its own place.
void own_dock(Nodes& n, const BuildInput& in, const Panel& p, std::uint8_t own) {
    for (const Grid& g : in.open.shop->grids) {
        // Cell size and top come from own_grid() for each grid kind, so grids of one dock may
        // differ in size. The panel's own cell is just an input.
        const auto [cell, top] = own_grid(own, p.cell, g.kind);
        // Half of 8 columns is subtracted whatever g.cols says, so a narrower grid starts at the
        // left edge of an 8-column one rather than being centred. Rounding puts that edge on a
        // whole unit.
        const float x = std::round(p.mid() - 4 * cell);
        cell_boxes(n, x, top, cell, g.cols, g.rows);
    }
}

void equip(Nodes& n, const BuildInput& in, const Docks& docks, const Panel& p) {
    const std::string header = "[" + tooltip::gt(989) + "]";
    // The header starts with a fixed text and is marked SetHeader, so it can be replaced while the
    // nodes stay.
    n.commands().entity(n.text({header, p.r.x0, 23.5f, p.r.width(), c::DARK_GREY, Justify::Center, true, 0.95f})).insert(SetHeader{});
    if (auto e = n.picture("newui_btn_empty.OZT", {p.gx(), BOTTOM_Y0, p.gx() + 124.2f, BOTTOM_Y1}, Rect{0, 0, 108, 29}, Z_BUTTONS)) {
        n.button(*e, WinButton::Character, ui::Frames{108, 29});
        n.label(*e, i18n::tr("windows.character"), c::WHITE);
    }
    for (const EquipSlot& e : equip_slots()) {
        if (e.slot == 2 && in.class_number == 4) continue;  // the gladiator wears no helm
        // No item is passed, so this is the place of the slot itself and not of something worn in
        // it. A slot without a place in this layout is left out.
        const auto at = slot_rect(docks, e.slot, nullptr);
        if (!at) continue;
        n.picture(e.picture, *at, Rect{0, 0, e.rect.width(), e.rect.height()}, e.rect.width() >= 30 ? Z_FRAME : Z_CELLS);
    }
}

void bag(Nodes& n, const BuildInput& in, const Panel& p) {
    const float gx = p.gx(), gr = p.gr();
    cell_boxes(n, gx, PANEL_TOP, p.cell, 8, 8);
    n.picture("newui_item_money.OZT", {gx, 395.325f, gx + 195.5f, 425.225f}, Rect{0, 0, 170, 26}, Z_CELLS);
    n.commands().entity(n.text({"", gx + 57.5f, 402.325f, ZEN_W, c::CREAM, Justify::Left, true, 1.2f})).insert(ZenText{});
    const auto& shop = in.open.shop;
    // The bottom buttons depend on the dock. With nothing docked, the store button needs level 6
    // and repair needs level 50. With the own store docked the close button appears, and beside
    // any other dock there is neither.
    if (!shop) {
        if (in.level >= 6) window_button(n, "newui_Bt_openshop.OZT", gr - BUTTON_W, WinButton::Store);
        // The edges give 86.8 - 45.4 = 41.4, the normal button width, and leave a gap of 4 before
        // the store button.
        if (in.level >= 50) repair_button(n, gr - 86.8f, false, gr - 45.4f);
    } else if (shop->name == "store" && in.level >= 6) {
        window_button(n, "newui_Bt_closeshop.OZT", gr - BUTTON_W, WinButton::Store);
    }
}

void pack(Nodes& n, const BuildInput& in, const Panel& p) {
    const float gx = p.gx(), c8 = 8 * p.cell, u = p.cell / 20;
    // Pane argument 1 covers packs 0 and 1, argument 2 covers packs 2 and 3. b counts from 0,
    // while names and picture files use b + 1.
    for (int b = 2 * p.pane.arg - 2; b <= 2 * p.pane.arg - 1; ++b) {
        // The even pack takes the upper four rows and the odd one the lower four, so two packs
        // fill the same 8 x 8 area as the bag.
        const float y = PANEL_TOP + 4 * p.cell * float(b % 2);
        // Packs below the owned count get real cells, the others the picture of a pack to be
        // added. With three extensions, the second pane shows pack 3 as cells and pack 4 as the
        // picture.
        if (b < in.extensions) {
            cell_boxes(n, gx, y, p.cell, 8, 4);
            const std::string name = i18n::fill(i18n::tr("windows.pack_n"), {{"n", b + 1}});
            line(n, {name, gx, y + 4 * p.cell - 14, c8 - 6, c::GOLD, Justify::Left, true, 1.0f}, Justify::Right);
            continue;
        }
        n.picture("newui_item_add_table.OZT", {gx - 4, y - 3, gx + c8 + 6, y + 4 * p.cell + 4}, Rect{0, 0, 173, 87}, Z_CELLS);
        n.picture("newui_item_add_marking_non.OZJ", {gx, y, gx + c8, y + 4 * p.cell}, Rect{0, 0, 161, 81}, Z_CELLS);
        const float cx = gx + 4 * p.cell, cy = y + 2 * p.cell;
        // The number is centred in the pack's half at 25 x 28 times u, so it grows with the cell.
        // The text after it starts 18 u below the centre, 4 u under the number.
        n.picture(fmt::format("newui_item_add_marking_no0{}.OZT", b + 1), {cx - 12.5f * u, cy - 14 * u, cx + 12.5f * u, cy + 14 * u},
                  Rect{0, 0, 25, 28}, Z_BUTTONS);
        n.text({i18n::tr("windows.magic_backpack_in_the_coin"), gx, y + 2 * p.cell + 18 * u, c8, c::CREAM, Justify::Center, true, 1.0f});
    }
}

void content(Nodes& n, const BuildInput& in, const Docks& docks, const Opt& two, const Panel& p) {
    switch (p.pane.kind) {
        case Pane::Kind::Dock:
            if (!in.open.shop) return;
            // A dock without an owner has one grid that scrolls through 8 rows. An owned dock lays
            // out all of its grids at once and ignores the scroll value.
            if (two.own == OWN_NONE) return scrolled_dock(n, in, p);
            return own_dock(n, in, p, two.own);
        case Pane::Kind::Equip: return equip(n, in, docks, p);
        case Pane::Kind::Bag: return bag(n, in, p);
        case Pane::Kind::Pack: return pack(n, in, p);
        default: return;  // Stats: the character window follows; Auto: nothing
    }
}

std::string shown(const Rect& r) { return fmt::format("({}, {})-({}, {})", r.x0, r.y0, r.x1, r.y1); }

}  // namespace

// [SECTION] Both panels

void optimized(Nodes& n, const BuildInput& in, const Docks& docks) {
    // The layout is dereferenced without a test, so this may be called only when docks.two is set.
    const Opt& two = *docks.two;
    for (std::size_t i = 0; i < 2; ++i) {
        // The values follow the member order of Panel. Pad and scroll belong to one panel, while
        // the cell size is common to both.
        const Panel p{i, two.panels[i], two.panes[i], two.pads[i], two.cell, two.scroll[i]};
        if (p.pane.is(Pane::Kind::None)) continue;
        frame(n, p.r);
        // The X keeps out of a phone's rounded corner at the column edge.
        const float right = p.r.x1 - 4 - (p.r.x1 >= in.open.right() - 1 ? in.open.inset : 0);
        // The tabs and the exit button get the same right edge. The strip's width is measured from
        // it, so differing values would let them overlap.
        tabs(n, in, two, p, right);
        exit_button(n, p, right);
        content(n, in, docks, two, p);
    }
    engine::log::info("windows: optimized panels, cell {}, slots {}, left {}, right {}", two.cell, debug(two.panes),
                      shown(two.panels[0]), shown(two.panels[1]));
}

// [SECTION] Character window

namespace {

// Callers here pass an empty text, and the CharLine tells which value belongs in it. Codes 0 to 7
// stand alone, while 8 and 9 also carry the stat row, and 9 the line within it.
void char_line(Nodes& n, Words w, CharLine which) { n.commands().entity(n.text(w)).insert(which); }

// l and t are the window's origin in panel units, while top is an unscaled offset inside it. That
// is why top is multiplied by s everywhere and l and t are not.
void panel_stat_box(Nodes& n, const BuildInput& in, float l, float t, float s, std::uint8_t i, float top) {
    n.box({l + 2, t + s * top + 2, l + 76 * s - 2, t + s * (top + 22) - 2}, c::BLACK, Z_FRAME);
    internal::grid_frame(n, l, t + s * top, 76 * s, 22 * s);
    char_line(n, {"", l, t + s * (top + 4.5f), 76 * s, c::YELLOW, Justify::Center, true, s}, CharLine{8, i, 0});
    const std::size_t lines = info_lines(i, in.class_number).size();
    // Info lines stand 13 apart below an offset of 3. Their number depends on the stat and the
    // class, so the second line of a row with top 70 sits at 70 + 3 + 13 = 86 before scaling.
    for (std::size_t j = 0; j < lines; ++j) {
        const float r = top + 3 + 13 * float(j);
        n.box({l + 81 * s, t + s * (r + 1), l + 229 * s, t + s * (r + 9)}, c::SHADE, Z_FRAME);
        char_line(n, {"", l + 84 * s, t + s * r, 148 * s, c::WHITE, Justify::Left, false, s}, CharLine{9, i, std::uint8_t(j)});
    }
    if (auto e = n.picture("newui_chainfo_btn_level.OZT", {l + 233 * s, t + s * (top - 2), l + 261 * s, t + s * (top + 24)},
                           Rect{0, 0, 16, 15}, Z_BUTTONS))
        n.button(*e, StatButton{i}, ui::Clicks{});
}

}  // namespace

void stats_in_panel(Nodes& n, const BuildInput& in, const Opt& two) {
    const auto i = two.showing(Pane::Kind::Stats);
    // When neither panel shows the Stats pane there is nothing to place, so calling this is
    // harmless then.
    if (!i) return;
    const float x0 = two.panels[*i].x0, x1 = two.panels[*i].x1, w = x1 - x0;
    char_line(n, {"", x0 + 20, 23.5f, 0.45f * (w - 74), c::WHITE, Justify::Left, true, 0.9f}, CharLine{0});
    for (std::uint8_t k : {1, 2})
        char_line(n, {"", x0 + 20 + 0.4f * (w - 74), 23.5f, 0.6f * (w - 74), c::WHITE, Justify::Right, false, 0.9f}, CharLine{k});
    const StatsGeo g = StatsGeo::make(in.class_number, x0, x1);
    const float l = g.top, t = g.inset, s = g.scale;
    n.box({l + 2, t + 2, l + 90 * s - 2, t + 20 * s - 2}, c::BLACK, Z_FRAME);
    // This form of grid_frame takes a width and a height, unlike the one above that takes a
    // rectangle with its right and bottom edges.
    internal::grid_frame(n, l, t, 90 * s, 20 * s);
    char_line(n, {"", l + 7 * s, t + 4 * s, 80 * s, c::YELLOW, Justify::Left, true, s}, CharLine{3});
    char_line(n, {"", l + 99 * s, t + 4 * s, 150 * s, c::ORANGE, Justify::Left, true, s}, CharLine{4});
    constexpr engine::render::Color ROWS[] = {c::WHITE, c::BLUE, c::BLUE};
    for (std::uint8_t k = 0; k < 3; ++k) {
        n.box({l, t + s * (13 * float(k) + 24), l + 262 * s, t + s * (13 * float(k) + 32)}, c::SHADE, Z_FRAME);
        // The three rows continue the numbering of the lines before them with codes 5, 6 and 7.
        // The text starts one unit above its shade.
        char_line(n, {"", l + 4 * s, t + s * (13 * float(k) + 23), 255 * s, ROWS[k], Justify::Left, false, s},
                  CharLine{std::uint8_t(5 + k)});
    }
    engine::log::info("windows: character window in a slot, {} stat rows at {:.2f}x, {}", g.tops.size(), s,
                      shown({l, t, l + 262 * s, t + 62 * s}));
    for (std::uint8_t b = 0; b < g.tops.size(); ++b) panel_stat_box(n, in, l, t, s, b, g.tops[b]);
    for (int k = 0; k < 3; ++k) {
        // The centres lie at one, three and five sixths of the width inside margins of 14. A panel
        // 328 wide puts them at x0 + 64, x0 + 164 and x0 + 264.
        const float cx = x0 + 14 + (w - 28) * float(2 * k + 1) / 6;
        constexpr std::string_view NAMES[] = {"newui_chainfo_btn_quest.OZT", "newui_chainfo_btn_pet.OZT",
                                              "newui_chainfo_btn_master.OZT"};
        // 20.7 is half of BUTTON_W and turns the centre into a left edge. It has to change along
        // with that width.
        const auto e = bottom_button(n, NAMES[k], cx - 20.7f);
        if (!e) continue;
        if (k == 2) n.tint(*e, c::DARK_GREY);  // the master button is not in use
        else n.button(*e, k == 0 ? WinButton::Quest : WinButton::Pet, TwoFrames{36, 29});
    }
}

}  // namespace windows::internal
