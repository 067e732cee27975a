// The window builder and the classic layout: 190-wide columns docked at the right edge (the
// shop column, the vault extension's side column, the shop grids, the inventory, the
// expanded inventory and the character window), and the character window's stat-box geometry.
//
// Index: [SECTION] Character geometry, [SECTION] Blocks, [SECTION] Columns, [SECTION] System
#include "windows/build.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "engine/ecs/world.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "tooltip/texts.hpp"
#include "ui/paint.hpp"
#include "vorn/files.hpp"
#include "windows/nodes.hpp"

namespace windows {

using engine::ecs::Entity;

// [SECTION] Character geometry

namespace {

// Redraws the window nodes from scratch whenever the state they depend on changes. `build`
// compares the current state with that of its last run, queues the old parts for removal, gathers
// a `BuildInput` and hands it with the docks either to the two-panel functions or to `classic`,
// which draws one column for each dock in use. Text that changes while a window is open is laid
// down empty with a marker component, and systems such as `char_text` find it by that marker and
// fill it in. `info_lines` and `StatsGeo::make` work from the same offset tables, so box heights
// follow the number of lines.
constexpr LineAt BOX0[] = {{20, 25}, {20, 38}};
// Rows sit 13 apart, and `StatsGeo::make` counts on that when it gives a box 13 units for each
// line. The entries must also agree with the cases of `box_line`: `stat_box` lays down one text
// for each entry, and an index without a case stays empty.
constexpr LineAt BOX1[] = {{20, 24}, {20, 37}, {20, 50}};
constexpr LineAt BOX2[] = {{20, 24}};
constexpr LineAt BOX3_ZORI[] = {{18, 24}, {18, 37}};
// The line at x 20 here and the gladiator's third line both show global text 582.
constexpr LineAt BOX3_KNIGHT_LORD[] = {{18, 24}, {20, 37}};
constexpr LineAt BOX3_GLADIATOR[] = {{18, 24}, {18, 37}, {20, 50}};
constexpr LineAt BOX3_OTHER[] = {{18, 24}};

constexpr std::uint32_t DARK_LORD = 5, MAGIC_GLADIATOR = 4;

// The fifth box is for stat index 4, command, which only the dark lord shows. `char_text` applies
// the same rule to the stat buttons.
std::size_t stat_boxes(std::uint32_t class_number) { return class_number == DARK_LORD ? 5 : 4; }

}  // namespace

// The returned spans view the constant arrays above, so they stay valid after the call. Box 4 and
// anything higher get an empty span: such a box has its value and no lines.
std::span<const LineAt> info_lines(std::uint8_t box, std::uint32_t class_number) {
    switch (box) {
        case 0: return BOX0;
        case 1: return BOX1;
        case 2: return BOX2;
        case 3:
            if (class_number == 1) return BOX3_ZORI;
            if (class_number == 2 || class_number == DARK_LORD) return BOX3_KNIGHT_LORD;
            if (class_number == MAGIC_GLADIATOR) return BOX3_GLADIATOR;
            return BOX3_OTHER;
        default: return {};
    }
}

// Measures the boxes at scale 1 with the smallest gaps, enlarges the result as far as width and
// height allow, then spreads what height is left. For class 5 the heights are 30, 43, 22, 30 and
// 22, so `total` is 70 + 147 + 32 = 249 and the height allows a scale of about 1.40. A panel 318
// wide allows (318 - 28) / 262, about 1.11, and the smaller one wins.
StatsGeo StatsGeo::make(std::uint32_t class_number, float left, float right) {
    StatsGeo g;
    const std::size_t boxes = stat_boxes(class_number);
    // The 62 units above the first gap plus that gap at its smallest, 8. The first entry of `tops`
    // uses the same 62 and 8, so these numbers have to change together.
    float total = 70;
    for (std::size_t i = 0; i < boxes; ++i) {
        const float lines = float(info_lines(std::uint8_t(i), class_number).size());
        // A box with one line would come to 17 and one with none to 4; both are raised to 22.
        g.heights.push_back(std::max(13 * lines + 4, 22.0f));
        total += g.heights.back();
    }
    // One gap fewer than there are boxes, because the gap above the first box is already in the
    // 70.
    total += float(boxes) * 8 - 8;
    const float free = right - left;
    // 347.8 is the height from the content's top (41.2) down to y 389.
    g.scale = std::max(std::min((free - 28) / 262, 347.8f / total), 1.0f);
    // When the height sets the scale nothing is left over and the gap stays 8. For class 5 at
    // scale 1, 98.8 units remain, or 19.76 for each box, which is capped at 18 and gives a gap of
    // 26. The division is by `boxes` because the gap above the first box grows too.
    const float gap = std::min(std::max(347.8f / g.scale - total, 0.0f) / float(boxes), 18.0f) + 8;
    g.tops.push_back(gap + 62);
    for (std::size_t i = 0; i + 1 < boxes; ++i) g.tops.push_back(g.tops[i] + gap + g.heights[i]);
    // Centres the scaled content, which is narrower than the panel when the height was the tighter
    // limit.
    g.top = left + (free - g.scale * 262) * 0.5f;
    g.inset = 41.2f;
    return g;
}

namespace internal {

// The eight pieces of a grid frame round (x, y, w, h).
void grid_frame(Nodes& n, float x, float y, float w, float h) {
    // The right and bottom corners start 9 and 8 units inside the area and are 14 in size, so the
    // frame reaches 4 left, 3 above, 5 right and 6 below it.
    const float ax = x - 4, ay = y - 3, bx = x + w - 9, by = y + h - 8;
    // The sides fill exactly what the corners leave open: a 76 x 22 area gets horizontal pieces 57
    // long and vertical ones 3 long. The floor of 0 keeps an area under 19 units from producing a
    // reversed rectangle.
    const float hr = std::max(w - 19, 0.0f), vr = std::max(h - 19, 0.0f);
    const Rect corner{0, 0, 14, 14};
    n.picture("newui_item_table01(L).OZT", {ax, ay, ax + 14, ay + 14}, corner, Z_CELLS);
    n.picture("newui_item_table01(R).OZT", {bx, ay, bx + 14, ay + 14}, corner, Z_CELLS);
    n.picture("newui_item_table02(L).OZT", {ax, by, ax + 14, by + 14}, corner, Z_CELLS);
    n.picture("newui_item_table02(R).OZT", {bx, by, bx + 14, by + 14}, corner, Z_CELLS);
    n.picture("newui_item_table03(Up).OZT", {ax + 14, ay, ax + 14 + hr, ay + 14}, std::nullopt, Z_CELLS);
    n.picture("newui_item_table03(Dw).OZT", {ax + 14, by, ax + 14 + hr, by + 14}, std::nullopt, Z_CELLS);
    n.picture("newui_item_table03(L).OZT", {ax, ay + 14, ax + 14, ay + 14 + vr}, std::nullopt, Z_CELLS);
    n.picture("newui_item_table03(R).OZT", {bx, ay + 14, bx + 14, ay + 14 + vr}, std::nullopt, Z_CELLS);
}

namespace {

namespace c = colour;

// [SECTION] Blocks

constexpr float FRAME_H = 429;

// The column is stacked in three bands, y 0 to 64, 64 to 384 and 384 to 429, which add up to
// `FRAME_H`. The title picture is placed in three parts, and its top right 40 x 40 is filled from
// the picture's own top left corner.
void frame(Nodes& n, float x, std::string_view title) {
    n.picture("newui_msgbox_back.OZJ", x, 0, COLUMN, FRAME_H, Z_BACK);
    n.picture(title, {x, 0, x + 150, 64}, Rect{0, 0, 150, 64}, Z_FRAME);
    n.picture(title, {x + 150, 40, x + 190, 64}, Rect{150, 40, 190, 64}, Z_FRAME);
    n.picture(title, {x + 150, 0, x + 190, 40}, Rect{0, 0, 40, 40}, Z_FRAME, true);
    n.picture("newui_item_back02-L.OZT", x, 64, 21, 320, Z_FRAME);
    n.picture("newui_item_back02-R.OZT", x + 169, 64, 21, 320, Z_FRAME);
    n.picture("newui_item_back03.OZT", x, 384, COLUMN, 45, Z_FRAME);
}

void cell_boxes(Nodes& n, float x, float y, std::int32_t cols, std::int32_t rows) {
    for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t col = 0; col < cols; ++col)
            n.picture("newui_item_box.OZT", x + CELL * float(col), y + CELL * float(r), 21, 21, Z_CELLS);
    // The frame takes its size from the cell pitch, so it fits a grid of any number of columns and
    // rows.
    grid_frame(n, x, y, CELL * float(cols), CELL * float(rows));
}

void exit_button(Nodes& n, float x, float y, ExitButton::Code code) {
    // `picture` can come back empty, and then no button is attached either.
    if (auto e = n.picture("newui_exit_00.OZT", x, y, 36, 29, Z_BUTTONS)) n.button(*e, ExitButton{code, 0});
}

void window_button(Nodes& n, std::string_view name, float x, float y, WinButton value) {
    if (auto e = n.picture(name, x, y, 36, 29, Z_BUTTONS)) n.button(*e, value, TwoFrames{36, 29});
}

void repair_button(Nodes& n, float x, float y, bool all) {
    if (auto e = n.picture("newui_repair_00.OZT", x, y, 36, 29, Z_BUTTONS)) n.button(*e, RepairButton{all}, TwoFrames{36, 29});
}

template <class M>
void marked(Nodes& n, const Words& w, M marker) {
    // The marker goes on the text's own entity, so a system that queries for the marker reaches
    // the text and its colour directly.
    n.commands().entity(n.text(w)).insert(marker);
}

Entity right_aligned(Nodes& n, Words w) {
    // `w` is a copy, and whatever alignment the caller filled in is overwritten; `vault` passes
    // `Left` and still gets right-aligned amounts.
    w.align = Justify::Right;
    return n.text(w);
}

// [SECTION] Columns

void npc_shop(Nodes& n, const BuildInput& in, float x) {
    frame(n, x, "newui_item_back04.OZT");
    const std::string title = tooltip::gt(230), tax = tooltip::fmt(1623, in.store_tax);
    n.text({title, x, 12, COLUMN, c::LIGHT_GREY, Justify::Center, true});
    n.text({tax, x, 27, COLUMN, c::LIGHT_GREY, Justify::Center, false});
    // Reads the shop without a test, so the caller must have checked that one is open, as
    // `classic` does.
    if (in.open.shop->repairs) {
        repair_button(n, x + 54, 390, false);
        repair_button(n, x + 98, 390, true);
        n.picture("newui_item_money2.OZT", x + 10, 355, 170, 24, Z_CELLS);
        const std::string price = tooltip::gt(239);
        n.text({price, x + 20, 362, 80, c::CREAM, Justify::Left, true});
        marked(n, {"", x + 100, 362, 80, c::CREAM, Justify::Left, true}, RepairSum{});
    }
    exit_button(n, x + 13, 390, ExitButton::Code::Shop);
}

void vault(Nodes& n, const BuildInput& in, float x) {
    frame(n, x, "newui_item_back01.OZT");
    // `char_text` fills these by number: 0 is the title with the lock state, 1 the stored zen and
    // 2 the fee.
    marked(n, {"", x, 11, COLUMN, c::WHITE, Justify::Center, true}, VaultLine{0});
    n.picture("newui_item_money3.OZT", x + 10, 342, 170, 46, Z_CELLS);
    n.commands().entity(right_aligned(n, {"", x + 58, 350, 110, c::CREAM, Justify::Left, true})).insert(VaultLine{1});
    const std::string lock = tooltip::gt(266);
    n.text({lock, x + 25, 371, 80, c::RED, Justify::Left, true});
    n.commands().entity(right_aligned(n, {"", x + 58, 371, 110, c::CREAM, Justify::Left, true})).insert(VaultLine{2});
    window_button(n, "newui_Bt_money01.OZT", x + 13, 391, WinButton::Deposit);
    window_button(n, "newui_Bt_money02.OZT", x + 50, 391, WinButton::Withdraw);
    window_button(n, in.vault.locked ? "newui_Bt_lock.OZT" : "newui_Bt_lock02.OZT", x + 87, 391, WinButton::Lock);
    const Shop& s = *in.open.shop;
    // Either a stash or the presence of grid -5 is enough to offer the expansion button.
    if (s.stash || s.grid(-5)) window_button(n, "newui_expansion_btn.OZT", x + 124, 391, WinButton::Expand);
}

void side(Nodes& n, float x) {
    frame(n, x, "newui_item_back01.OZT");
    n.text({i18n::tr("windows.expanded_vault"), x, 11, COLUMN, c::WHITE, Justify::Center, true});
    exit_button(n, x + 13, 391, ExitButton::Code::Expand);
}

void inventory_column(Nodes& n, const BuildInput& in, float x) {
    frame(n, x, "newui_item_back04.OZT");
    n.text({i18n::tr("windows.inventory"), x, 12, COLUMN, c::WHITE, Justify::Center, true});
    const std::string header = "[" + tooltip::gt(989) + "]";
    // The text is final here; only its colour changes later, when `char_text` turns it gold while
    // a set is active.
    marked(n, {header, x + 38, 25, 57, c::DARK_GREY, Justify::Center, true}, SetHeader{});
    for (const EquipSlot& e : equip_slots()) {
        if (e.slot == 2 && in.class_number == MAGIC_GLADIATOR) continue;  // the gladiator wears no helm
        const Rect& r = e.rect;
        n.picture(e.picture, x + r.x0, r.y0, r.width(), r.height(), r.width() >= 30 ? Z_FRAME : Z_CELLS);
    }
    cell_boxes(n, x + 15, 200, 8, 8);
    n.picture("newui_item_money.OZT", x + 11, 364, 170, 26, Z_CELLS);
    marked(n, {"", x + 50, 371, 130, c::CREAM, Justify::Left, true}, ZenText{});
    exit_button(n, x + 13, 391, ExitButton::Code::Inventory);
    const auto& shop = in.open.shop;
    // The level limits 50 and 6 used here are repeated in `build`, where crossing one of them
    // triggers a rebuild. Change them in both places, or the buttons appear only at the next
    // rebuild.
    if (!shop && in.level >= 50) repair_button(n, x + 50, 391, false);
    const bool own_store = shop && shop->name == "store";
    // The player's own store counts as an open shop, so it is let through here to keep the button
    // that closes it.
    if (in.level >= 6 && (!shop || own_store))
        window_button(n, own_store ? "newui_Bt_closeshop.OZT" : "newui_Bt_openshop.OZT", x + 87, 391, WinButton::Store);
    window_button(n, "newui_expansion_btn.OZT", x + 124, 391, WinButton::ExpandInv);
}

void expanded_column(Nodes& n, const BuildInput& in, float x) {
    frame(n, x, "newui_item_back04.OZT");
    n.text({i18n::tr("windows.expanded_inventory"), x, 12, COLUMN, c::WHITE, Justify::Center, true});
    for (std::uint8_t b = 0; b < 4; ++b) {
        const float y = 45.0f + 87.0f * float(b);
        // Bags unlock from the top down. With two extensions, rows 0 and 1 at y 45 and 132 get
        // cells, and rows 2 and 3 at y 219 and 306 get the locked pictures numbered 3 and 4.
        if (b < in.extensions) {
            cell_boxes(n, x + 15, y, 8, 4);
            continue;
        }
        n.picture("newui_item_add_table.OZT", x + 11, y - 3, 173, 87, Z_CELLS);
        n.picture("newui_item_add_marking_non.OZJ", x + 15, y, 161, 81, Z_CELLS);
        n.picture(fmt::format("newui_item_add_marking_no0{}.OZT", b + 1), x + 85, y + 26, 25, 28, Z_BUTTONS);
    }
    exit_button(n, x + 13, 391, ExitButton::Code::ExpandInv);
}

void stat_box(Nodes& n, const BuildInput& in, float x, std::uint8_t i, float top) {
    n.box({x + 13, top + 1, x + 85, top + 19}, c::BLACK, Z_FRAME);
    grid_frame(n, x + 11, top - 1, 76, 22);
    // Kind 8 carries the stat index and kind 9 below adds the line index; `char_line` uses them to
    // choose the text.
    marked(n, {"", x + 11, top + 4.5f, 76, c::YELLOW, Justify::Center, true}, CharLine{8, i, 0});
    const auto lines = info_lines(i, in.class_number);
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const LineAt at = lines[j];
        n.box({x + at.x - 3, top + at.y + 1, x + at.x + 134, top + at.y + 9}, c::SHADE, Z_FRAME);
        marked(n, {"", x + at.x, top + at.y, 165, c::WHITE, Justify::Left, false}, CharLine{9, i, std::uint8_t(j)});
    }
    // Both sizes share the centre (x + 168, top + 9.5), so the larger touch button grows evenly
    // and stays level with the value.
    const float w = in.touch ? 28 : 16, h = in.touch ? 26 : 15, cx = x + 168, cy = top + 9.5f;
    // Either size shows the picture's first 16 x 15 frame.
    if (auto e = n.picture("newui_chainfo_btn_level.OZT", {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2}, Rect{0, 0, 16, 15},
                           Z_BUTTONS))
        n.button(*e, StatButton{i}, ui::Clicks{});
}

void character_column(Nodes& n, const BuildInput& in, float x) {
    frame(n, x, "newui_item_back04.OZT");
    marked(n, {"", x, 12, COLUMN, c::WHITE, Justify::Center, true}, CharLine{0});
    marked(n, {"", x, 27, COLUMN, c::WHITE, Justify::Center, false}, CharLine{1});
    // Shares its place with the line above. `fades` gives one of the two an alpha of 0 at any
    // moment, so they take turns and don't overlap.
    marked(n, {"", x, 27, COLUMN, c::WHITE, Justify::Center, false}, CharLine{2});
    n.box({x + 13, 54, x + 99, 70}, c::BLACK, Z_FRAME);
    grid_frame(n, x + 11, 52, 90, 20);
    n.box({x + 15, 76, x + 170, 84}, c::SHADE, Z_FRAME);
    n.box({x + 15, 89, x + 152, 97}, c::SHADE, Z_FRAME);
    n.box({x + 15, 102, x + 152, 110}, c::SHADE, Z_FRAME);
    marked(n, {"", x + 18, 56, 80, c::YELLOW, Justify::Left, true}, CharLine{3});
    marked(n, {"", x + 110, 56, 70, c::ORANGE, Justify::Left, true}, CharLine{4});
    marked(n, {"", x + 18, 75, 160, c::WHITE, Justify::Left, false}, CharLine{5});
    marked(n, {"", x + 18, 88, 155, c::BLUE, Justify::Left, false}, CharLine{6});
    marked(n, {"", x + 18, 101, 155, c::BLUE, Justify::Left, false}, CharLine{7});
    exit_button(n, x + 13, 392, ExitButton::Code::Character);
    window_button(n, "newui_chainfo_btn_quest.OZT", x + 50, 392, WinButton::Quest);
    window_button(n, "newui_chainfo_btn_pet.OZT", x + 87, 392, WinButton::Pet);
    // Only a dimmed picture: no button is attached to it, unlike its neighbours.
    if (auto e = n.picture("newui_chainfo_btn_master.OZT", x + 124, 392, 36, 29, Z_BUTTONS)) n.tint(*e, c::DARK_GREY);
    const std::size_t boxes = stat_boxes(in.class_number);
    engine::log::info("windows: character window, {} stat boxes framed on their rects, values centred", boxes);
    // Fixed tops for the classic column, in place of `StatsGeo`. There must be at least as many
    // entries as `stat_boxes` can return, which is 5.
    constexpr float TOPS[] = {120, 175, 240, 295, 350};
    for (std::uint8_t i = 0; i < boxes; ++i) stat_box(n, in, x, i, TOPS[i]);
}

}  // namespace

void classic(Nodes& n, const BuildInput& in, const Docks& d) {
    const auto& shop = in.open.shop;
    // Only "shop" and "vault" get a frame here. Their grids, like those of other shop kinds, are
    // drawn further down at offsets from the shop column's left edge.
    if (d.shop && shop) {
        if (shop->name == "shop") npc_shop(n, in, *d.shop);
        else if (shop->name == "vault") vault(n, in, *d.shop);
    }
    if (d.side && shop && shop->name != "market") side(n, *d.side);
    if (d.shop && shop)
        for (const Grid& g : shop->grids) cell_boxes(n, *d.shop + g.at.x, g.at.y, g.cols, g.rows);
    if (d.inv) inventory_column(n, in, *d.inv);
    if (d.expanded) expanded_column(n, in, *d.expanded);
    if (d.stats) character_column(n, in, *d.stats);
}

}  // namespace internal

// [SECTION] System

void build(engine::ecs::Commands commands, BuildFacts facts, WinParts parts, assets::Loader loader,
           std::optional<engine::ecs::Res<hud::BoldFont>> bold, engine::ecs::Local<BuiltFor> seen) {
    auto& [open, vault, stats, inv, siege, display] = facts;
    // The sum gives band 0 below level 6, 1 from 6 and 2 from 50. Going from 49 to 50 therefore
    // rebuilds, while 50 to 51 does not.
    const BuiltFor now{inv->extensions, std::uint8_t((stats->level >= 6) + (stats->level >= 50))};
    if (!open.is_changed() && now == *seen) return;
    *seen = now;
    // Removal is queued, so the `alive` test runs when the command is applied. By then an earlier
    // despawn in the same queue may already have taken `e` with it.
    for (Entity e : parts)
        commands.queue([e](engine::ecs::World& w) {
            if (w.alive(e)) w.despawn(e);  // a label goes with its button
        });
    internal::Nodes n(commands, loader, vorn::data_dir() / "Interface", bold ? (*bold)->font : engine::asset::Handle<engine::asset::Font>{});
    // Holds references to `open` and `vault`, so it must not outlive this call. Without a siege
    // the tax is 0, and without a display the small stat buttons are used.
    const BuildInput in{*open,
                        *vault,
                        stats->class_,
                        stats->level,
                        inv->extensions,
                        siege ? (*siege)->store_tax : std::uint8_t{0},
                        display && (*display)->touch};
    const Docks d = docks(*open);
    // The docks decide the layout: with `two` set, the panels are drawn first and the character
    // content goes in after them.
    if (!d.two) return internal::classic(n, in, d);
    internal::optimized(n, in, d);
    internal::stats_in_panel(n, in, *d.two);
}

}  // namespace windows
