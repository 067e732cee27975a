// The market window: where it stands, its frame over the generated background, the three
// tabs, the footer every page shares, and the drawing kit the pages use (window.hpp).
//
// Index
//   [SECTION] Text helpers        name_color, ends, after, short_price, header, columns
//   [SECTION] Painter routines    button, heads, row, chip, field, inset, scroll_bar, history
//   [SECTION] The window          place, draw
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "engine/ui/components.hpp"
#include "market/systems.hpp"
#include "market/window.hpp"
#include "menu/menu.hpp"
#include "tooltip/names.hpp"
#include "ui/fields.hpp"
#include "ui/text.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/tooltip/item_lines.hpp"
#include "vocab/windows/grids.hpp"

namespace market {

namespace eui = engine::ui;

namespace {

constexpr Color BAR_LINE = rgb(90, 72, 40), CHIP_LINE = rgb(70, 56, 34), FIELD_FRAME = rgb(120, 100, 60),
                INSET_EDGE = rgb(84, 68, 40), PLACEHOLDER = rgb(110, 110, 110), SELECTED_ROW = rgb(84, 68, 34),
                ODD_ROW = rgb(20, 16, 10, 150), EVEN_ROW = rgb(0, 0, 0, 150), HEAD_BAR = rgb(0, 0, 0, 170),
                CHIP_OFF = rgb(0, 0, 0, 150), INSET_FILL = rgb(0, 0, 0, 120), BLACK = rgb(0, 0, 0),
                HIST_BASE = rgb(74, 60, 36), HIST_BAR = rgb(224, 176, 48, 190);
constexpr Color CHIP_ON = Color::linear(200 / 255.0f, 160 / 255.0f, 60 / 255.0f, 160 / 255.0f);


}  // namespace

// [SECTION] Text helpers

Color name_color(const items::Item& item) {
    // The name line's colour serves as an index into the table, so the table has to keep that
    // order. A value past the end takes the last colour instead of reading beyond it.
    const auto i = std::min<std::size_t>(static_cast<std::size_t>(tooltip::name_line(item).color), NAME_COLOURS.size() - 1);
    return rgb(NAME_COLOURS[i][0], NAME_COLOURS[i][1], NAME_COLOURS[i][2]);
}

// Shows the largest whole unit, rounded down: 90000 seconds give "1d", 7199 give "1h" and 3599
// give "59m". Anything under a minute, zero included, shows "1m".
std::string ends(std::uint32_t s) {
    if (s >= 86400) return fmt::format("{}d", s / 86400);
    if (s >= 3600) return fmt::format("{}h", s / 3600);
    return fmt::format("{}m", std::max<std::uint32_t>(s / 60, 1));
}

// What may be spent can be less than what is owned, so the two are treated apart. With 500 owned
// and 300 spendable, a cost of 400 yields the line about 300, while a cost of 200 says 300 will be
// left.
std::string after(std::uint32_t total, std::uint32_t spendable, std::uint64_t cost) {
    if (cost > spendable) return fmt::format("You can spend {} Kessa Gold now.", tooltip::gold(spendable));
    // The comparison comes first because the subtraction is unsigned and would wrap if the cost
    // exceeded the total.
    return fmt::format("You will have {} Kessa Gold left.", tooltip::gold(cost >= total ? 0 : total - cost));
}

std::string short_price(std::uint8_t currency, std::uint32_t amount) {
    switch (currency) {
        case 0: return fmt::format("{} KG", tooltip::gold(amount));
        case 1: return fmt::format("{} zen", tooltip::gold(amount));
        case 2: return fmt::format("{} Bless", tooltip::gold(amount));
        // Any other currency has no amount to show, so the number is ignored.
        default: return "Contact me";
    }
}

std::string header(std::string_view label, std::uint8_t column, std::uint8_t sort) {
    // Reads the order as the Sort button writes it: the upper bits are the column, the low bit the
    // direction. With order 3, column 1 gets the down arrow and the other headers stay bare.
    if (column != sort >> 1) return std::string(label);
    return fmt::format("{} {}", label, sort & 1 ? "\u25BC" : "\u25B2");
}

// The fixed columns are packed against the right edge and the first column takes what is left.
// From 10 to 310 with widths 60, 50 and 40, the first gets 150 at x 10 and the others start at
// 160, 220 and 270. The result has one entry more than the fixed count. In a narrow window the
// first width can fall below zero; heads and row skip such a column.
Columns columns(std::array<float, 4> widths, std::size_t fixed, float left, float right) {
    // The upper limit matches the array's four widths, so the loops cannot read past it.
    fixed = std::clamp<std::size_t>(fixed, 2, 4);
    float used = 0;
    for (std::size_t i = 0; i < fixed; ++i) used += widths[i];
    Columns out{{left, right - left - used}};
    float x = right - used;
    for (std::size_t i = 0; i < fixed; ++i) {
        out.emplace_back(x, widths[i]);
        x += widths[i];
    }
    return out;
}

// [SECTION] Painter routines

void Painter::button(engine::ecs::Entity e, const Btn& btn) { p.entity(e).insert(eui::Button{}).insert(btn).insert(ui::Clicks{}); }

void Painter::heads(const Columns& cols, const std::vector<Head>& hs, float left, float right) {
    p.quad({left, 86, right - left, m.head}, HEAD_BAR, FILL);
    p.quad({left, 86 + m.head, right - left, 1}, BAR_LINE, FILL);
    // Headers and columns may differ in number; only the pairs are drawn.
    for (std::size_t i = 0; i < std::min(hs.size(), cols.size()); ++i) {
        const auto [x, w] = cols[i];
        // Below this width hardly any text fits once the 6 of padding is taken off, and a narrower
        // column could even leave a negative width.
        if (w < 8) continue;
        const Head& h = hs[i];
        const auto e = p.text(ui::ellipsize(h.label, false, w - 6), {x + 3, 86 + (m.head - 12) / 2, w - 6}, h.active ? WHITE : HINT,
                              i == 0 ? ui::LEFT : ui::RIGHT, FRONT);
        // A header without a button is a plain label and does not sort.
        if (h.btn) button(e, *h.btn);
    }
}

void Painter::row(std::size_t slot, std::size_t line, bool selected, bool picture, const Columns& cols,
                  const std::vector<Cell>& cells, float left, float right) {
    // slot is the place on the screen and sets the height and the stripe; line is the position in
    // the whole list and goes into the button, where pick_line reads it. Once the list is scrolled
    // the two differ, so they must not be swapped.
    const float y0 = m.first_row + m.pitch * float(slot);
    const ui::Box rect{left, y0, right - left, m.pitch - 1};
    p.quad(rect, selected ? SELECTED_ROW : slot % 2 ? ODD_ROW : EVEN_ROW, FILL);
    // A clear quad over the full row carries the button, so the gaps between the texts can be
    // clicked too.
    button(p.quad(rect, CLEAR, OVER), Btn{BtnKinds::Line{line}});
    // The picture takes up the start of the first column, so only that column's text is moved
    // right and shortened by the same amount.
    const float offset = picture ? m.pitch - 1 : 0;
    if (picture) p.quad({left + 1, y0 + 2, m.pitch - 5, m.pitch - 4}, SLOT_FILL, FILL);
    for (std::size_t i = 0; i < std::min(cells.size(), cols.size()); ++i) {
        const auto [x, w] = cols[i];
        if (w < 8) continue;
        const float shift = i == 0 ? offset : 0;
        const float tw = w - 6 - shift;
        p.text(ui::ellipsize(cells[i].first, false, tw), {x + 3 + shift, y0 + (m.pitch - 1 - 11) / 2, tw}, cells[i].second,
               i == 0 ? ui::LEFT : ui::RIGHT, FRONT);
    }
}

engine::ecs::Entity Painter::chip(std::string_view label, ui::Line at, bool selected, const Btn& btn, std::int32_t depth) {
    p.quad({at.x, at.y, at.w, m.chip}, selected ? CHIP_ON : CHIP_OFF, FILL);
    p.quad({at.x, at.y + m.chip - 1, at.w, 1}, CHIP_LINE, FILL);
    // The button goes on the label's entity, and this is also what the caller gets back, so
    // anything it adds lands on the clickable part.
    const auto e = p.text(label, {at.x, at.y + (m.chip - 12) / 2, at.w}, selected ? WHITE : MUTED, ui::CENTRE, depth);
    button(e, btn);
    return e;
}

void Painter::field(const ui::Fields& fields, std::string_view field_id, ui::Line at, std::uint64_t most,
                    std::string_view placeholder) {
    // The border is the larger quad showing 1 pixel around the black one on top.
    p.quad({at.x, at.y, at.w, m.field}, FIELD_FRAME, FILL);
    p.quad({at.x + 1, at.y + 1, at.w - 2, m.field - 2}, BLACK, FILL);
    p.field(field_id, {at.x + 4, at.y + (m.field - 13) / 2, at.w - 8, 13}, most, false, FRONT);
    // The hint gives way as soon as the field has the focus, not only once something is typed, so
    // it never sits under the cursor.
    if (fields.get(p.id, field_id).empty() && !fields.focused(p.id, field_id))
        p.text(placeholder, {at.x + 4, at.y + (m.field - 11) / 2, at.w - 8}, PLACEHOLDER, ui::LEFT, FRONT);
}

void Painter::inset(ui::Box b) {
    // The fill stays 1 pixel inside the box, because it is partly transparent and would otherwise
    // tint the edge lines.
    p.quad({b.x + 1, b.y + 1, b.w - 2, b.h - 2}, INSET_FILL, FILL);
    p.quad({b.x, b.y, b.w, 1}, INSET_EDGE, FILL);
    p.quad({b.x, b.y + b.h - 1, b.w, 1}, INSET_EDGE, FILL);
    p.quad({b.x, b.y, 1, b.h}, INSET_EDGE, FILL);
    p.quad({b.x + b.w - 1, b.y, 1, b.h}, INSET_EDGE, FILL);
}

void Painter::scroll_bar(std::size_t count, std::size_t scroll, float x) {
    // With all rows in view there is no bar. The early return also protects the unsigned
    // subtraction and the division below from a count equal to or below the visible rows.
    if (count <= m.rows) return;
    // The grip's place is the scroll divided by the furthest scroll possible: 30 rows with 10 in
    // view and a scroll of 5 give 5/20, a quarter of the way down.
    p.scrollbar_grip(WINDOW, {x, m.first_row, float(m.rows) * m.pitch}, float(scroll) / float(count - m.rows), FRONT);
}

void Painter::history(const Market& market, float x, float y, float w) {
    // The kind whose prices belong on this tab: the open one when buying, the checked item's when
    // selling, none on My Listings.
    std::optional<Kind> shown;
    if (market.tab == Tab::Buy) shown = market.kind;
    else if (market.tab == Tab::Sell && market.checked) shown = Kind{market.checked->group, market.checked->index};
    // The history in hand may still be that of the kind viewed before, so nothing is drawn until
    // it matches.
    if (!shown || !market.hist || Kind{market.hist->group, market.hist->index} != *shown) return;
    const History& h = *market.hist;
    const std::string caption = h.median ? fmt::format("7 days: usually {} KG, {} sold", tooltip::gold(*h.median), h.sold)
                                         : std::string("No sales this week");
    p.text(ui::ellipsize(caption, false, w), {x, y, w}, HINT, ui::LEFT, FRONT);
    p.quad({x, y + 40, w, 1}, HIST_BASE, FILL);
    // Starting at 1 keeps the division below defined in a week where every day is 0.
    std::uint32_t most = 1;
    for (std::uint32_t v : h.days) most = std::max(most, v);
    // Seven bars with a gap of 3 after each, rounded down to whole pixels: a width of 210 gives
    // bars of 27 at steps of 30.
    const float b = std::floor(w / 7) - 3;
    for (std::size_t i = 0; i < h.days.size(); ++i) {
        // In doubles: a median near the largest u32 times 24 does not fit 32 bits.
        const float bar = std::max(float(double(h.days[i]) * 24.0 / double(most)), 2.0f);
        // Bars grow upwards from the base line at y + 40. The highest day is 24 tall and the rest
        // are in proportion, so 50 against a highest of 200 gives 6, while an empty day still
        // shows a stub of 2.
        p.quad({x + (b + 3) * float(i), y + 40 - bar, b, bar}, HIST_BAR, FILL);
    }
}

// [SECTION] The window

std::optional<Place> place(const windows::Open& open) {
    // Finds the window's left and right edges in either layout. With two panes it fills the panel
    // showing the dock; otherwise it spans from the side column, if there is one, to the end of
    // the shop column. No visible dock means no place, and draw() then paints nothing.
    const windows::Docks d = windows::docks(open);
    Place out;
    if (d.two) {
        const auto i = d.two->showing(windows::Pane::Kind::Dock);
        if (!i) return std::nullopt;
        out = {d.two->panels[*i].x0, d.two->panels[*i].x1, true};
    } else {
        if (!d.shop) return std::nullopt;
        out = {d.side ? *d.side : *d.shop, *d.shop + windows::COLUMN, false};
    }
    // The left edge is kept on the screen and then held to the right edge, so the width is never
    // negative.
    out.left = std::min(std::max(out.left, 0.0f), out.right);
    return out;
}

std::vector<std::string> tab_labels(const Market& m) {
    // The labels stand in the order of the Tab values, because tabs() turns a label's position
    // into the tab it opens.
    return {"Buy", "Sell", m.mine.empty() ? std::string("My Listings") : fmt::format("My Listings ({})", m.mine.size())};
}

namespace {

void frame(ui::Paint& p, const Place& at, const std::optional<engine::asset::Handle<engine::render::Image>>& art) {
    const float w = at.right - at.left;
    // In a pane only the background art is drawn here, tiled inside the margins; the titled frame
    // belongs to the window standing alone.
    if (!at.paned) {
        p.frame_on({at.left, 0, w, 429}, TITLE, art);
    } else if (art) {
        const auto e = p.quad({at.left + 16.8f, 35.2f, at.right - at.left - 33.6f, 393 - 35.2f}, CLEAR, BACK);
        eui::ImageNode image;
        image.image = *art;
        image.image_mode = eui::NodeImageMode::tiled(true, true, 1.0f);
        p.entity(e).insert(std::move(image));
    }
    // Over the window the pointer is over the interface and clicks stay off the world.
    p.entity(p.quad({at.left, 0, w, 429}, CLEAR, BACK)).insert(eui::Button{});
}

void tabs(Painter& k, const Market& m, const Place& at) {
    const float w = at.right - at.left;
    // Three equal tabs with gaps of 4, none wider than 96. For a window 300 wide each is 88, the
    // three take 272 together, and the first starts 14 from the left.
    const float tw = std::min((w - 24) / 3 - 4, 96.0f);
    const float x0 = at.left + std::trunc((w - (3 * tw + 8)) * 0.5f);
    const auto labels = tab_labels(m);
    for (std::size_t i = 0; i < 3; ++i) {
        const float x = x0 + float(i) * (tw + 4);
        // The open tab is marked by a gold quad 1 pixel wider on both sides, which shows as an
        // outline behind its button.
        if (std::size_t(m.tab) == i) k.p.quad({x - 1, 33, tw + 2, 31}, GOLD, FILL);
        if (auto b = k.p.text_button(labels[i], {x, 34, tw}, FRONT)) k.button(*b, Btn{BtnKinds::Tab{Tab(i)}});
    }
}

void footer(Painter& k, const Market& m, const Place& at, std::uint32_t zen) {
    const float left = at.left, w = at.right - at.left;
    if (m.status) {
        const auto lines = ui::balanced(*m.status, w - 28, false);
        // At most two lines of the message are drawn, at 326 and 337; a longer one is cut there.
        for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 2); ++i)
            k.p.text(lines[i], {left + 14, 326 + 11 * float(i), w - 28}, m.status_ok ? GOOD : BAD, ui::CENTRE, FRONT);
    }
    if (m.rules.frozen) k.p.text("The market is closed to this account.", {left + 10, 326, w - 20}, BAD, ui::CENTRE, FRONT);
    // A pane has no exit button of its own here, which also lets the wallet text start further
    // left.
    if (!at.paned)
        if (auto close = k.p.img("newui_exit_00.OZT", {left + 13, 391, 36, 29}, FRONT)) k.button(*close, Btn{BtnKinds::Close{}});
    // A wide window keeps room for the web button on the right: 400 leaves 240 for the wallet, and
    // so does 300, where there is no button. The limit of 360 must stay the same as in the check
    // that draws that button.
    const float cut = w >= 360 ? w - 160 : w - 60;
    const std::string wallet =
        ui::ellipsize(fmt::format("{} Kessa Gold \u00B7 {} zen", tooltip::gold(m.rules.gold), tooltip::gold(zen)), false, cut);
    k.p.text(wallet, at.paned ? ui::Line{left + 14, 404, cut} : ui::Line{left + 54, 400, cut}, GOLD_TEXT, ui::LEFT, FRONT);
    if (w >= 360)
        if (auto web = k.p.text_button("Open on web", {left + w - 96, 391, 84}, FRONT)) k.button(*web, Btn{BtnKinds::WebMarket{}});
}

}  // namespace

void draw(ui::Canvas canvas, ecs::Res<Market> market, ecs::Res<windows::Open> open, ecs::Res<ui::Fields> fields,
          ecs::Res<inventory::Inventory> inv, ecs::Res<hud::Stats> stats, std::optional<ecs::Res<Art>> art,
          ecs::Local<std::optional<std::uint32_t>> zen) {
    // The window is painted again only when something it shows has changed. Zen is compared by
    // value with the amount last drawn, so changes to the other stats cause no repaint; that
    // memory starts empty, so the first run always goes on.
    const bool changed = market.is_changed() || open.is_changed() || fields.is_changed() || inv.is_changed();
    if (!changed && *zen == stats->zen) return;
    *zen = stats->zen;
    ui::Paint p = canvas.paint(WINDOW);
    const Market& m = *market;
    // The market must be open and also be the shop window on display, as another shop can occupy
    // the same place.
    if (!m.open || !open->shop || open->shop->name != WINDOW) return;
    const auto at = place(*open);
    if (!at) return;
    Painter k{p, metrics(menu::handheld())};
    frame(p, *at, art ? std::optional((*art)->image) : std::nullopt);
    tabs(k, m, *at);
    // Built with the same call pick_line makes, which is what lets a row's button carry just its
    // position.
    const std::vector<Line> shown = lines(m, *fields);
    switch (m.tab) {
        case Tab::Sell: draw_sell(k, m, *fields, *inv, shown, at->left, at->right); break;
        case Tab::Mine: draw_mine(k, m, shown, at->left, at->right); break;
        case Tab::Buy: draw_buy(k, m, *fields, shown, at->left, at->right); break;
    }
    footer(k, m, *at, stats->zen);
}

}  // namespace market
