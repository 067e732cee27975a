// The market's item pictures and tooltip: where the window shows items (market::on_screen),
// the market's entries of windows::Pictures kept in step with it, and the item tooltip over
// a hovered line, the buy box or the sell slot. Both rebuild only when their inputs change.
#include <algorithm>
#include <cmath>

#include "engine/render/transform.hpp"
#include "items/kinds.hpp"
#include "market/systems.hpp"
#include "market/window.hpp"
#include "menu/menu.hpp"
#include "ui/fields.hpp"
#include "ui/text.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/tooltip/item_lines.hpp"

namespace market {

namespace eui = engine::ui;

namespace {

// The row of visible line `slot` from x to r, and its picture box (as Painter::row draws them).
Spot row_spot(const items::Item& item, const Metrics& k, std::size_t slot, float x, float r) {
    // The slot counts from the first visible line, not from the start of the list, so a scrolled
    // list still fills from the top. The hover box ends 1 above the next row's start, which keeps
    // neighbouring rows from overlapping.
    const float y0 = k.first_row + k.pitch * float(slot);
    return {item, {x + 1, y0 + 2, x + k.pitch - 4, y0 + k.pitch - 2}, {x, y0, r, y0 + k.pitch - 1}};
}

// The list bounds of the tab's rows with pictures; none on the Sell tab, whose steps have none.
std::optional<std::pair<float, float>> list_bounds(const Market& m, float left, float right, bool handheld) {
    // The width decides the layout. With left 0 and right 400 an open kind's rows run from 12 to
    // 240, since box_spot puts the buy box on the right from the same width of 360, and the kind
    // list runs from 114 to 378, or from 12 on a handheld.
    const float w = right - left;
    switch (m.tab) {
        case Tab::Sell: return std::nullopt;
        case Tab::Mine: return std::pair{left + 12, right - 22};
        case Tab::Buy:
            if (m.kind) return std::pair{left + 12, w >= 360 ? right - 160 : right - 22};
            return std::pair{!handheld && w >= 360 ? left + 114 : left + 12, right - 22};
    }
    return std::nullopt;
}

// The sell slot with its item centred: the item's cells at 28 px each, at most the slot less 16.
std::optional<Spot> slot_spot(const Market& m, const inventory::Inventory& inv, float left, float right, bool handheld) {
    // The market keeps only the bag slot's number, so the item is looked up again on every call.
    // Once it has left the bag there is no spot, and with it neither picture nor tooltip.
    if (m.tab != Tab::Sell || !m.sell_slot) return std::nullopt;
    const auto at = inv.items.find(*m.sell_slot);
    if (at == inv.items.end()) return std::nullopt;
    const float w = right - left, cx = left + 12;
    // A narrow window centres the 80 wide slot: at w = 300 the offset is (300 - 104) / 2 = 98, so
    // the slot starts at left + 110 and its middle is at left + 150.
    const float sx = w >= 360 ? cx + 38 : cx + std::floor((w - 24 - 80) / 2);
    const float sh = (handheld ? 134 : 154) - 70;
    const auto kind = items::item(at->second.group, at->second.number);
    // An unknown kind counts as one cell. Each side is capped on its own: 2 by 3 cells give 56 by
    // 84, and in the 84 high slot the height is cut to 68. The picture then starts 12 right of the
    // slot's edge and 8 below its top.
    const float pw = std::min(float(kind ? kind->width : 1) * 28, 80.0f - 16), ph = std::min(float(kind ? kind->height : 1) * 28, sh - 16);
    const float px = sx + (80 - pw) / 2, py = 70 + (sh - ph) / 2;
    return Spot{at->second, {px, py, px + pw, py + ph}, {sx, 70, sx + 80, 70 + sh}};
}

// The buy box's picture: the picked listing's item, else the kind's own.
std::optional<Spot> box_spot(const Market& m, float left, float right, bool handheld) {
    if (m.tab != Tab::Buy || !m.kind || right - left < 360) return std::nullopt;
    // The picked id may no longer be among the listings. The search then gives end(), the same
    // value as with nothing picked, and the kind's own item is shown instead.
    const auto found = m.picked ? std::ranges::find(m.listings, *m.picked, &Row::id) : m.listings.end();
    const items::Item item = found != m.listings.end() ? found->item : kind_item(*m.kind);
    const float bx = right - 162, top = handheld ? 93 : 86, bh = gear(category(m.kind->first, m.kind->second)) ? 76 : 44;
    return Spot{item, {bx + 1, top + 1, bx + 127, top + bh - 1}, {bx, top, bx + 128, top + bh}};
}

// Every picture of the market's window while it shows, none else.
std::optional<OnScreen> shown(const Market& m, const windows::Open& open, const ui::Fields& fields, const inventory::Inventory& inv) {
    // An empty result is how both callers clear up: picture_entries then adds no entry and tip has
    // no candidate to hover.
    if (!m.open || !open.shop || open.shop->name != WINDOW) return std::nullopt;
    const auto at = place(open);
    if (!at) return std::nullopt;
    return on_screen(*at, m, fields, inv);
}

// The character widths of the standard Helvetica metrics at size 10; outside printable ASCII
// every character counts as 556/1000 em.
float measure(std::string_view text, bool bold) {
    // A character of several UTF-8 bytes must count once, so the bytes after its first (10xxxxxx)
    // add nothing: for C3 A9 the C3 adds 5.56 and the A9 is passed over.
    float w = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c <= 0x7E) w += ui::text_width(text.substr(i, 1), bold);
        else if ((c & 0xC0) != 0x80) w += 5.56f;
    }
    return w;
}

}  // namespace

OnScreen on_screen(const Place& at, const Market& m, const ui::Fields& fields, const inventory::Inventory& inv) {
    const bool handheld = menu::handheld();
    const Metrics& k = metrics(handheld);
    OnScreen out;
    if (const auto bounds = list_bounds(m, at.left, at.right, handheld)) {
        const std::vector<Line> all = lines(m, fields);
        // The second condition ends the loop at the list's end: with 12 lines, scroll 5 and 10
        // rows only slots 0 to 6 are looked at. A line without an item adds no spot but still uses
        // up its slot, so the pictures below it stay on their own rows.
        for (std::size_t slot = 0; slot < k.rows && m.scroll + slot < all.size(); ++slot)
            if (const items::Item* item = all[m.scroll + slot].item())
                out.lines.push_back(row_spot(*item, k, slot, bounds->first, bounds->second));
    }
    // The buy box joins the lines because it shares their picture source and hover handling. The
    // sell slot stays apart, as picture_entries gives it a source of its own.
    if (auto box = box_spot(m, at.left, at.right, handheld)) out.lines.push_back(std::move(*box));
    out.slot = slot_spot(m, inv, at.left, at.right, handheld);
    return out;
}

float tip_width(std::span<const tooltip::Line> lines) {
    // The 4 added at the end makes room for the two paddings of 2 that tip gives the box, both
    // before scaling. No lines at all give a width of 4.
    float widest = 0;
    for (const tooltip::Line& l : lines) widest = std::max(widest, measure(l.text, l.bold));
    return widest + 4;
}

std::vector<windows::Pictures::Entry> picture_entries(const std::vector<windows::Pictures::Entry>& current,
                                                      const std::optional<OnScreen>& on) {
    // Both sources are passed on even when nothing is shown. They are the same two that
    // drop_pictures removes, so a new source has to be added in both places.
    constexpr std::array<std::string_view, 2> OWNERS{WINDOW, SLOT_PICTURE};
    std::vector<windows::Pictures::Entry> ours;
    if (on) {
        for (const Spot& s : on->lines) ours.push_back({s.item, WINDOW, s.picture});
        if (on->slot) {
            // The slot's entry uses the whole slot grown by 2 on each side, not the centred
            // picture box: a slot of 80 by 84 becomes 84 by 88.
            const windows::Rect r = on->slot->hover;
            ours.push_back({on->slot->item, SLOT_PICTURE, {r.x0 - 2, r.y0 - 2, r.x1 + 2, r.y1 + 2}});
        }
    }
    return windows::Pictures::replaced(current, OWNERS, std::move(ours));
}

void pictures(ecs::Res<Market> market, ecs::Res<windows::Open> open, ecs::Res<ui::Fields> fields, ecs::Res<inventory::Inventory> inv,
              ecs::ResMut<windows::Pictures> pictures) {
    // The comparison further down needs the full list built first, so this check spares frames
    // without a changed input that work.
    if (!market.is_changed() && !open.is_changed() && !fields.is_changed() && !inv.is_changed()) return;
    auto next = picture_entries(pictures.read().entries, shown(*market, *open, *fields, *inv));
    // Other readers see a change only when there is one.
    if (next != pictures.read().entries) pictures->entries = std::move(next);
}

void tip(ecs::Commands commands, PrimaryWindow windows, std::optional<ecs::Res<hud::Display>> display, TipFacts facts,
         std::optional<ecs::Res<hud::BoldFont>> bold, TipNodes nodes, ecs::Local<TipMemory> memory) {
    const auto& inv = facts.inv;
    const auto& stats = facts.stats;
    // The candidates outlive the frame in the system's local memory. The pointer is tested against
    // them every frame, but the window's lines are laid out again only after a change.
    if (facts.changed()) {
        memory->candidates.clear();
        if (const auto on = shown(*facts.market, *facts.open, *facts.fields, *inv)) {
            // The order matters where boxes overlap, because the search below stops at the first
            // candidate that contains the pointer: list rows, then the buy box, then the sell
            // slot.
            for (const Spot& s : on->lines) memory->candidates.emplace_back(s.item, s.hover);
            if (on->slot) memory->candidates.emplace_back(on->slot->item, on->slot->hover);
        }
    }
    // A named default, so that the reference below still has an object to refer to when there is
    // no display resource.
    const hud::Display none_display;
    const hud::Display& shown_on = display ? **display : none_display;
    const engine::window::Window* win = nullptr;
    std::optional<std::pair<items::Item, windows::Rect>> hovered;
    // Only the first window of the query is looked at. Without a window, or without a pointer in
    // it, nothing counts as hovered and a visible tooltip is hidden.
    for (const engine::window::Window& w : windows) {
        win = &w;
        if (const auto v = ui::pointer(w, shown_on))
            for (const auto& c : memory->candidates)
                if (c.second.contains(*v)) {
                    hovered = c;
                    break;
                }
        break;
    }
    // Moving about inside one box ends here. The rectangle is compared as well as the item, so the
    // same item on another row, after a scroll for example, places the tooltip anew.
    if (hovered == memory->hovered) return;
    memory->hovered = hovered;
    // One box is spawned, hidden, at the first hover and then reused for every later item. Its id
    // in the memory tells it apart from other nodes.
    const bool fresh = !memory->node;
    if (fresh) {
        eui::Node n = eui::Node::absolute();
        n.display = eui::Display::None;
        n.flex_direction = eui::FlexDirection::Column;
        const eui::Outline outline{eui::Val::px(1), eui::ZERO, engine::render::Color::linear(0.5f, 0.45f, 0.35f)};
        memory->node = commands.spawn(n, eui::BackgroundColor{engine::render::Color::linear(0, 0, 0, 0.8f)}, outline, Tip{},
                                      windows::OnTop{}, eui::GlobalZIndex{59})
                           .id();
    }
    for (auto [e, node] : nodes) {
        if (e != *memory->node) continue;
        if (!hovered || !win) {
            // Hiding writes to the node only when it is still visible, so an already hidden box is
            // not marked as changed.
            if (node.read().display != eui::Display::None) node->display = eui::Display::None;
            return;
        }
        std::vector<std::pair<std::uint8_t, items::Item>> worn;
        // Only items in slots 0 to 11 are handed to the tooltip as worn; those from slot 12 on are
        // left out.
        for (const auto& [slot, item] : inv->items)
            if (slot < 12) worn.emplace_back(slot, item);
        const auto lines = tooltip::item_lines_as(hovered->first, *stats, tooltip::TipContext{}, worn, true);
        const windows::Rect& r = hovered->second;
        const tooltip::Screen screen = tooltip::Screen::of(*win, shown_on);
        const tooltip::Placed at = tooltip::place({r.x0, r.y0, r.x1, r.y1}, screen, r.y1 + 4, tip_width(lines), tooltip::box_height(lines));
        tooltip::spawn_lines(commands, e, lines, bold ? (*bold)->font : engine::asset::Handle<engine::asset::Font>{}, at.scale);
        // The new layout is built on a copy and written back only if it differs, which leaves the
        // node unmarked when the tooltip stays where it was.
        eui::Node want = node.read();
        want.display = eui::Display::Flex;
        want.left = eui::Val::px(std::round(at.x));
        want.top = eui::Val::px(std::round(at.y));
        want.padding = eui::UiRect{eui::Val::px(2 * at.scale), eui::Val::px(2 * at.scale), eui::ZERO, eui::ZERO};
        if (!(node.read() == want)) *node = want;
        return;
    }
    // Spawned this frame: shown from the next one. Gone (despawned by someone else): made again.
    if (!fresh) memory->node.reset();
    // Forgetting the hover makes the next frame get past the early return. A new box is spawned in
    // frame 1 and filled in frame 2; a lost one is noticed in frame 1, spawned in frame 2 and
    // filled in frame 3, as long as the pointer stays.
    memory->hovered.reset();
}

}  // namespace market
