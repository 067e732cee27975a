// Items in the window cells, drawn plainly until the turning item models of the item views
// take their place: one tile per item over the cells it covers, coloured by its kind's group,
// with its level; the zen amount under the bag; and a one-line name box over the item under
// the pointer, the hook where the full item tooltip will stand.
#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/ecs/world.hpp"
#include "engine/ui/text.hpp"
#include "items/names.hpp"
#include "ui/text.hpp"
#include "vocab/inventory/inventory.hpp"
#include "windows/pointer.hpp"
#include "windows/windows.hpp"

namespace windows {

using namespace engine::ecs;
namespace eui = engine::ui;
using engine::render::Color;

namespace {

// The level text sits one step above its tile, and the name box far above both, so a tile cannot
// hide its own level or the name.
constexpr int Z_ITEM = 7, Z_ITEM_TEXT = 8, Z_TIP = 58;
constexpr float TIP_HEIGHT = 15;

// Tile colours by item group: weapons, shields, armour, wings, jewellery and pets, potions and
// jewels, scrolls.
Color tile_colour(std::uint8_t group) {
    // The tests run upward, so each needs only its upper bound: group 9 fails the first two and
    // stops at `<= 11`. Groups of 15 and above reach the last return.
    if (group <= 5) return Color::linear8(120, 130, 150, 235);
    if (group == 6) return Color::linear8(140, 100, 60, 235);
    if (group <= 11) return Color::linear8(60, 95, 160, 235);
    if (group == 12) return Color::linear8(130, 80, 160, 235);
    if (group == 13) return Color::linear8(190, 150, 50, 235);
    if (group == 14) return Color::linear8(170, 60, 60, 235);
    return Color::linear8(200, 185, 140, 235);
}

hud::Virt virt(const Rect& r) { return {r.x0, r.y0, r.x1, r.y1}; }

// Whatever is spawned here must carry ItemView, because item_views finds the old tiles by that
// marker alone; an entity without it would outlive the next rebuild.
void spawn_tile(Commands& commands, const Rect& at, const items::Item& item) {
    // One unit comes off each side, so tiles in touching cells keep a gap of two: 100 to 120
    // becomes 101 to 119.
    const Rect inner{at.x0 + 1, at.y0 + 1, at.x1 - 1, at.y1 - 1};
    auto tile = commands.spawn(eui::Node::absolute(), virt(inner), eui::GlobalZIndex{Z_ITEM},
                               eui::BackgroundColor{tile_colour(item.group)},
                               eui::Outline{eui::Val::px(1), eui::ZERO, Color::linear8(20, 20, 20)}, ItemView{});
    if (item.level == 0) return;
    const std::string level = fmt::format("+{}", item.level);
    // The level is an entity of its own, not a child of the tile, so it needs its own rectangle,
    // depth and marker.
    commands.spawn(eui::Node::absolute(), virt({inner.x0 + 1, inner.y0, inner.x1, inner.y0 + 12}), eui::GlobalZIndex{Z_ITEM_TEXT},
                   eui::Text{level}, eui::TextFont{{}, 9, {}}, eui::TextColor{Color::linear(1, 1, 1, 1)},
                   eui::TextLayout{eui::Justify::Left, eui::LineBreak::NoWrap}, hud::FontScale{0.8f}, ItemView{});
    (void)tile;
}

// Inventory items that are drawn: none in locked extension bags or personal-store slots.
bool drawn_slot(const inventory::Inventory& inv, std::uint8_t slot) {
    if (slot >= inventory::EXT_END) return false;
    // Each extension bag has 32 slots, so the division gives the bag's index from 0. With one
    // usable bag, offsets 0 to 31 give 0 and are drawn; offset 32 gives 1 and is not.
    return slot < inventory::EXT || (slot - inventory::EXT) / 32 < inv.extensions;
}

std::string thousands(std::uint32_t zen) {
    std::string digits = std::to_string(zen), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: "1234567" gets
        // one at i = 1 (six left) and i = 4 (three left), giving "1,234,567". The test on i keeps
        // "123" from starting with a comma.
        if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

void item_views(Commands commands, Res<Open> open, Res<inventory::Inventory> inv, Query<Entity, With<ItemView>> shown) {
    // The tiles are rebuilt from nothing, so this runs only when the windows or the bag changed.
    // Code that marks Open as changed without need costs a full rebuild.
    if (!open.is_changed() && !inv.is_changed()) return;
    for (Entity e : shown) commands.entity(e).despawn();
    const Docks d = docks(*open);
    for (const auto& [slot, item] : inv->items) {
        if (!drawn_slot(*inv, slot)) continue;
        // A slot without a rectangle in the present docks is left out, though its item stays in
        // the inventory.
        if (const auto at = slot_rect(d, slot, &item)) spawn_tile(commands, *at, item);
    }
    for (const Drawn& item : drawn_items(*open, d)) spawn_tile(commands, item.rect, item.item);
}

void zen_text(Res<hud::Stats> stats, Query<Mut<eui::Text>, With<ZenText>> texts) {
    const std::string want = thousands(stats->zen);
    // The text is compared through read() first, so an unchanged amount causes no write.
    for (auto text : texts)
        if (text.read().text != want) text->text = want;
}

void name_tip(Commands commands, std::optional<Single<const engine::window::Window, With<engine::window::PrimaryWindow>>> window,
              std::optional<Res<hud::Display>> display, std::optional<Res<ui::Panes>> panes, Res<Open> open,
              Res<inventory::Inventory> inv, Query<Entity, Mut<hud::Virt>, Mut<eui::Node>, With<NameTip>> boxes,
              Query<Mut<eui::Text>, With<NameTipText>> texts, Local<std::optional<std::string>> last) {
    std::optional<std::pair<Rect, std::string>> tip;
    if (window && panes) {
        const hud::Display d = display ? **display : hud::Display{};
        if (const auto at = cursor_grid(**window, d, **panes)) {
            const Docks docks_now = docks(*open);
            // The inventory is asked first; a shop grid is tried only when no inventory item lies
            // at that point.
            if (const auto slot = item_at(*inv, docks_now, *at)) {
                const items::Item& item = inv->items.at(*slot);
                tip = std::pair{*slot_rect(docks_now, *slot, &item), items::name(item)};
            } else if (const auto cell = open->grid_at(*at)) {
                const Grid* g = open->shop->grid(cell->kind);
                tip = std::pair{g->item_rect(*docks_now.grid(*g), cell->cell, g->items.at(cell->cell)), items::name(g->items.at(cell->cell))};
            }
        }
    }
    // The run that spawns the box ends before `last` is updated. Otherwise a name already under
    // the pointer would count as written while the line is still empty.
    if (boxes.count() == 0) {
        // The box and its line, once: hidden until an item is pointed at.
        eui::Node node = eui::Node::absolute();
        node.display = eui::Display::None;
        auto box = commands.spawn(node, hud::Virt{}, eui::GlobalZIndex{Z_TIP}, eui::BackgroundColor{Color::linear(0, 0, 0, 0.8f)},
                                  eui::Outline{eui::Val::px(1), eui::ZERO, Color::linear(0, 0, 0, 1)}, OnTop{}, NameTip{});
        box.with_child(eui::Node{}, eui::Text{}, eui::TextFont{{}, 9, {}}, eui::TextColor{Color::linear(1, 1, 1, 1)},
                       eui::TextLayout{eui::Justify::Center, eui::LineBreak::NoWrap}, NameTipText{});
        return;
    }
    const std::optional<std::string> now = tip ? std::optional(tip->second) : std::nullopt;
    for (auto [e, v, node] : boxes) {
        const eui::Display want = tip ? eui::Display::Flex : eui::Display::None;
        if (node.read().display != want) node->display = want;
        if (!tip) continue;
        const float w = ui::text_width(tip->second, false) + 8;
        // The box is centred over the item, then kept within 0 to 640. An item from 600 to 640
        // with a box 100 wide gives 570, which is pulled back to 540.
        const float x = std::clamp((tip->first.x0 + tip->first.x1 - w) / 2, 0.0f, 640 - w);
        // The box ends two units above the item: a top edge at 100 gives 83 to 98. For an item
        // near the top the result is held at 0, and the box may then overlap the item.
        const float y = std::max(tip->first.y0 - TIP_HEIGHT - 2, 0.0f);
        const hud::Virt want_at{x, y, x + w, y + TIP_HEIGHT};
        if (v.read() != want_at) *v = want_at;
    }
    // Moving between two items of the same name leaves the text alone, while the loop above still
    // moves the box.
    if (now != *last) {
        for (auto text : texts) text->text = now.value_or("");
        *last = now;
    }
}

}  // namespace windows
