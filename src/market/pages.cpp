// The Sell and My Listings pages of the market window: the sell slot, quantity, price, days
// and fee table with the price steps on sale beside them; the hero's listings and sales with
// their chips, Collect all and the sales sentence. They only show the market and the fields.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "market/window.hpp"
#include "menu/menu.hpp"
#include "tooltip/names.hpp"
#include "ui/fields.hpp"
#include "ui/text.hpp"
#include "vocab/inventory/inventory.hpp"

namespace market {

namespace {

constexpr Color SLOT_FRAME = rgb(150, 122, 70);

// Null when no slot is set or the bag holds nothing at that position any more. The pointer leads
// into inv, so it is for use while drawing and not to be kept.
const items::Item* sell_item(const Market& m, const inventory::Inventory& inv) {
    if (!m.sell_slot) return nullptr;
    const auto at = inv.items.find(*m.sell_slot);
    return at == inv.items.end() ? nullptr : &at->second;
}

std::string plural(std::string_view word, std::uint64_t n) { return n == 1 ? std::string(word) : std::string(word) + "s"; }

// The summary row: the value right-aligned, the label cut to what is left of the width.
void summary(Painter& k, float x, float y, float w, std::string_view label, const std::string& value, Color colour) {
    k.p.text(value, {x, y, w}, colour, ui::RIGHT, FRONT);
    // With a width of 156 and a value 60 wide, the label gets 90: 6 units stay clear between the
    // two.
    const float lw = w - ui::text_width(value, false) - 6;
    k.p.text(ui::ellipsize(label, false, lw), {x, y, lw}, HINT, ui::LEFT, FRONT);
}

// The rows come from lines but the title's number from price_rows. The title gives the total the
// server reported, while one step can stand for several listings, as its count shows.
void side_list(Painter& k, const Market& m, const std::vector<Line>& lines, const items::Item* item, float x0, float r) {
    const float w = r - x0;
    const std::string title = !item ? std::string("What it sells for now shows here")
                                    : fmt::format("{} on sale now at +{}", m.price_rows ? m.price_rows->total : 0, item->level);
    k.p.text(ui::ellipsize(title, false, w), {x0, 70, w}, MUTED, ui::LEFT, OVER);
    k.inset({x0 - 4, 64, w + 8, 258});
    const Columns cols = columns({60, 40, 0, 0}, 2, x0, r);
    k.heads(cols, {{"Price each \u25B2", true, {}}, {"Available", false, {}}, {"Ends", false, {}}}, x0, r);
    // slot is the row on screen, scroll + slot the line behind it. With 12 rows, 20 lines and a
    // scroll of 15, slots 0 to 4 are drawn. A line of another kind leaves its row blank.
    for (std::size_t slot = 0; slot < k.m.rows && m.scroll + slot < lines.size(); ++slot) {
        const auto* rung = std::get_if<LineKinds::Rung>(&lines[m.scroll + slot]);
        if (!rung) continue;
        k.row(slot, m.scroll + slot, false, false, cols,
              {{fmt::format("{} KG", tooltip::gold(rung->price)), MUTED}, {std::to_string(rung->count), MUTED},
               {ends(rung->ends), MUTED}},
              x0, r);
    }
    if (lines.empty()) {
        // An empty list has three causes: no item chosen, no answer yet to the price check, or an
        // answer without rows.
        const char* none = !item ? "Drop an item on the slot." : !m.price_rows ? "Reading..." : "None on sale: you set the price.";
        k.p.text(none, {x0, menu::handheld() ? 148.0f : 141.0f, w}, MUTED, ui::CENTRE, FRONT);
    }
    k.scroll_bar(lines.size(), m.scroll, r + 3);
    k.history(m, x0, 270, std::min(w, 160.0f));
}

}  // namespace

// [SECTION] Sell

std::uint32_t listing_cut(const Rules& rules, std::uint32_t price) {
    // Multiplied in 64 bits, since a large price times the percentage overflows 32. At 5% with a
    // minimum of 3, a price of 1000 pays 50, 40 pays 3 (its share is 2) and 2 pays 2: the cut
    // stops at the price, so price - cut cannot fall below zero.
    const std::uint64_t share = std::uint64_t(price) * rules.cut / 100;
    return std::uint32_t(std::min<std::uint64_t>(price, std::max<std::uint64_t>(rules.min_cut, share)));
}

// 1 and 3 days pick the first two fees; 7, like any other value, picks the last.
std::uint32_t fee_of(const Rules& rules, std::uint8_t days) { return rules.fees[days == 1 ? 0 : days == 3 ? 1 : 2]; }

void draw_sell(Painter& k, const Market& m, const ui::Fields& fields, const inventory::Inventory& inv,
               const std::vector<Line>& lines, float left, float right) {
    const float w = right - left;
    const bool wide = w >= 360, handheld = menu::handheld();
    // The column is 156 wide beside the list of steps, or the full width less 12 on either side
    // when that list is left out. At a width of 360 the list still gets 160.
    const float pw = wide ? 156 : w - 24, cx = left + 12, rh = handheld ? 28 : 22;
    k.inset({cx - 4, 64, pw + 8, 258});

    const float sx = wide ? cx + 38 : cx + std::floor((w - 24 - 80) / 2);
    const float sh = (handheld ? 134 : 154) - 70;
    k.p.quad({sx, 70, 80, sh}, SLOT_FRAME, FILL);
    k.p.quad({sx + 1, 71, 78, sh - 2}, SLOT_FILL, FILL);
    const float ny = 70 + sh + 4;
    const items::Item* item = sell_item(m, inv);
    if (item) {
        k.p.bold(ui::ellipsize(list_name(*item), true, pw), {cx, ny, pw}, name_color(*item), ui::CENTRE, FRONT);
        // The see-through quad lies over the slot picture to take the press that lifts the item.
        k.button(k.p.quad({sx, 70, 80, sh}, CLEAR, OVER), Btn{BtnKinds::Lift{}});
    } else {
        const auto hint = ui::balanced("Drag an item here from your bag", 72, false);
        for (std::size_t i = 0; i < hint.size(); ++i)
            k.p.text(hint[i], {sx + 4, 70 + sh / 2 - 11 + 11 * float(i), 72}, HINT, ui::CENTRE, FRONT);
        k.p.text("No item yet", {cx, ny, pw}, HINT, ui::CENTRE, FRONT);
    }

    // y runs down the column from here, so an added row pushes the rest along. Off a handheld the
    // label is at 174, the price at 186, the days at 208 and the sums from 230 to 269, or to 303
    // with the quantity row, inside the inset that ends at 322.
    float y = ny + 16;
    // An item implies a set sell_slot, since sell_item gives null without one, so the dereference
    // is valid.
    const std::size_t alike = item ? likes(inv, *m.sell_slot).size() : 0;
    const char* label = "Price";
    if (alike >= 2) {
        k.p.text(fmt::format("Quantity ({} in your bag)", alike), {cx, y, pw}, HINT, ui::LEFT, FRONT);
        k.chip("\u2212", {cx, y + 13, 22}, false, Btn{BtnKinds::SellQty{-1}});
        k.chip("+", {cx + 64, y + 13, 22}, false, Btn{BtnKinds::SellQty{+1}});
        k.chip("Max", {cx + 90, y + 13, 36}, false, Btn{BtnKinds::SellMax{}});
        k.field(fields, "qty_sell", {cx + 26, y + 12, 34}, 3, "1");
        y += rh + 12;
        label = "Price each";
    }
    k.p.text(label, {cx, y, pw}, HINT, ui::LEFT, FRONT);
    y += 12;
    k.field(fields, "price", {cx, y, 76}, 7, "0");
    std::string check = "Kessa Gold";
    if (m.price_rows && m.price_rows->rows.empty()) check = "KG \u00B7 none on sale";
    else if (m.price_rows) {
        // Scans the rows held instead of relying on their order, so the figure follows as further
        // pages come in. The empty case is handled above, which makes front() valid.
        std::uint32_t lowest = m.price_rows->rows.front().price;
        for (const Row& r : m.price_rows->rows) lowest = std::min(lowest, r.price);
        check = fmt::format("KG \u00B7 lowest {}", tooltip::gold(lowest));
    }
    k.p.text(ui::ellipsize(check, false, pw - 82), {cx + 82, y + (handheld ? 5.5f : 2.5f), pw - 82}, HINT, ui::LEFT, FRONT);

    y += rh;
    const float cw = (pw - 8) / 3;
    constexpr std::uint8_t DAYS[] = {1, 3, 7};
    for (std::size_t i = 0; i < 3; ++i)
        k.chip(fmt::format("{} {}", DAYS[i], plural("day", DAYS[i])), {cx + float(i) * (cw + 4), y, cw}, m.days == DAYS[i],
               Btn{BtnKinds::Days{DAYS[i]}});

    // Sums of prices in 64 bits: 999 items at a price near the largest u32 do not fit 32.
    const auto [qty, lot] = sell_count(item ? m.sell_slot : std::nullopt, fields, inv);
    const auto price = parse_price(fields.get(WINDOW, "price"));
    // A price of 0 counts as not yet set: the cut and the proceeds then show a dash.
    const bool priced = price && *price != 0;
    const std::uint64_t fee = fee_of(m.rules, m.days);
    const std::uint64_t cut = priced ? listing_cut(m.rules, *price) : 0;
    const float sy = y + rh;
    // A lot pays one fee; otherwise the fee is multiplied, so 5 pieces at 1000 zen come to 5000.
    summary(k, cx, sy, pw, lot ? "Listing fee, one lot" : "Listing fee", fmt::format("{} zen", tooltip::gold(lot ? fee : fee * qty)),
            WHITE);
    // The cut is rounded down per piece and then multiplied: at 5% with no minimum, ten pieces at
    // 50 pay 2 each, 20 in all, and not the 25 that 5% of 500 would give.
    summary(k, cx, sy + 13, pw, fmt::format("Cut {}%", m.rules.cut), priced ? fmt::format("{} KG", tooltip::gold(cut * qty)) : "-",
            WHITE);
    summary(k, cx, sy + 26, pw, "You receive", priced ? fmt::format("{} KG", tooltip::gold((*price - cut) * qty)) : "-", GOLD_TEXT);
    summary(k, cx, sy + 39, pw, "Paid",
            m.rules.hold_days == 0 ? std::string("to your wallet at once") : fmt::format("to your wallet in {} days", m.rules.hold_days),
            MUTED);

    // List and Clear show for an item in the slot, and also when there is nothing to showcase.
    // With the slot empty and showcase items at hand, the same place offers to list those instead.
    if (item || m.my_gold.empty()) {
        if (auto b = k.p.text_button(qty > 1 ? fmt::format("List {}", qty) : std::string("List it"), {cx, 352, pw - 50}, FRONT))
            k.button(*b, Btn{BtnKinds::List{}});
        k.chip("Clear", {cx + pw - 44, handheld ? 356.0f : 359.0f, 44}, false, Btn{BtnKinds::Clear{}});
    } else if (auto b = k.p.text_button(
                   fmt::format("List my {} showcase {}", m.my_gold.size(), plural("item", m.my_gold.size())), {cx, 352, pw}, FRONT)) {
        k.button(*b, Btn{BtnKinds::Showcase{}});
    }
    if (wide) side_list(k, m, lines, item, cx + 166, right - 22);
}

// [SECTION] My Listings

namespace {

// While on sale the name carries the size of the whole lot, in other states what is left. A lot of
// 10 with 4 left reads x10 here and "4 left" in its state.
std::string mine_name(const MineRow& r) {
    const std::string n = list_name(r.item);
    if (r.role == 0 && r.of > 1) return fmt::format("{} x{}", n, r.of);
    if (r.left > 1) return fmt::format("{} x{}", n, r.left);
    return n;
}

// role decides more than this text: in draw_mine 0 to 2 get a chip, and 1 and 2 count towards
// Collect all.
Cell state_of(const MineRow& r) {
    switch (r.role) {
        case 0: return {r.left >= r.of ? std::string("On sale") : fmt::format("{} left \u00B7 on sale", r.left), WHITE};
        case 1: return {"Unsold \u00B7 collect", AMBER};
        case 2: return {"Bought \u00B7 collect", GOOD};
        case 3: return {"Being bought", MUTED};
        default: return {"Held by staff", BAD};
    }
}

}  // namespace

void draw_mine(Painter& k, const Market& m, const std::vector<Line>& lines, float left, float right) {
    const float w = right - left, lx = left + 12, r = right - 22, lw = r - lx;
    const std::string coming = m.rules.gold_coming ? fmt::format(", {} on its way", tooltip::gold(m.rules.gold_coming)) : "";
    const std::string account = fmt::format("{} Kessa Gold in your wallet{} \u00B7 slots {} of {} \u00B7 listed today {} of {}",
                                            tooltip::gold(m.rules.gold), coming, m.rules.slots_used, m.rules.slots,
                                            m.rules.listed_today, m.rules.daily_limit);
    k.p.text(ui::ellipsize(account, false, w - 24), {lx, 69, w - 24}, GOLD_TEXT, ui::LEFT, FRONT);

    // lw is the window's width less 34. Below 300 the State and Time widths become 0, which leaves
    // the space to the other columns.
    const bool room = lw >= 300;
    const float ws = room ? (w < 360 ? 80 : 100) : 0, wt = room ? 34 : 0;
    const Columns cols = columns({ws, wt, 56, 50}, 4, lx, r);
    k.heads(cols, {{"Item", false, {}}, {"State", false, {}}, {"Time", false, {}}, {"Price", false, {}}, {"", false, {}}}, lx, r);
    for (std::size_t slot = 0; slot < k.m.rows && m.scroll + slot < lines.size(); ++slot) {
        const std::size_t index = m.scroll + slot;
        if (const auto* mine = std::get_if<LineKinds::Mine>(&lines[index])) {
            const MineRow& row = mine->row;
            k.row(slot, index, false, true, cols,
                  {{mine_name(row), name_color(row.item)}, state_of(row), {row.role == 0 ? ends(row.ends) : "-", MUTED},
                   {short_price(row.zen ? 1 : 0, row.price), GOLD_TEXT}},
                  lx, r);
            if (row.role <= 2) {
                const auto [x, cw] = cols[4];
                const float y0 = k.m.first_row + k.m.pitch * float(slot);
                // The button carries the index into lines, scroll included, not the listing's id,
                // so it has to be looked up in the same list.
                const Btn btn = row.role == 0 ? Btn{BtnKinds::Withdraw{index}} : Btn{BtnKinds::Collect{index}};
                k.chip(row.role == 0 ? "Cancel" : "Collect", {x + 3, y0 + std::floor((k.m.pitch - 1 - k.m.chip) / 2), cw - 4}, false,
                       btn, ON_ROW);
            }
        } else if (const auto* sale = std::get_if<LineKinds::Sold>(&lines[index])) {
            const SoldRow& row = sale->row;
            const std::uint8_t currency = row.zen ? 1 : 0;
            k.row(slot, index, false, true, cols,
                  {{list_name(row.item), name_color(row.item)},
                   {fmt::format("Sold \u00B7 +{}", short_price(currency, row.net)), GOOD},
                   {ends(row.age), MUTED},
                   {short_price(currency, row.gross), GOLD_TEXT}},
                  lx, r);
        }
    }
    if (lines.empty())
        k.p.text("Nothing of yours at the Clerk. Sell on the Sell tab.", {lx, menu::handheld() ? 148.0f : 141.0f, lw}, MUTED,
                 ui::CENTRE, FRONT);
    k.scroll_bar(lines.size(), m.scroll, r + 3);

    // Counts pieces, not rows, over all of m.mine, so what is scrolled out of view is included.
    // Rows of 3 and 5 to collect give 8.
    std::uint64_t waiting = 0;
    for (const MineRow& row : m.mine)
        if (row.role == 1 || row.role == 2) waiting += row.left;
    // Waiting zen has no pieces to count, so on its own it brings up the button without a number.
    if (waiting > 0 || m.rules.zen_waiting != 0)
        if (auto b = k.p.text_button(waiting > 0 ? fmt::format("Collect all ({})", waiting) : std::string("Collect all"),
                                     {lx, 352, 120}, FRONT))
            k.button(*b, Btn{BtnKinds::CollectAll{}});

    if (m.status) return;
    std::uint64_t net = 0;
    // Sales in zen stay out of the sum, while the number of sales in the sentence covers both
    // currencies.
    for (const SoldRow& s : m.sold)
        if (!s.zen) net += s.net;
    std::string sentence = fmt::format("Sold in 30 days: {}, {} Kessa Gold to you. Buyers stay anonymous.", m.sold.size(),
                                       tooltip::gold(net));
    if (m.rules.zen_waiting != 0)
        sentence = fmt::format("{} zen from old sales to collect. {}", tooltip::gold(m.rules.zen_waiting), sentence);
    const auto wrapped = ui::balanced(sentence, w - 28, false);
    // Two lines at most, at 326 and 337, which keeps the sentence above the button at 352.
    for (std::size_t i = 0; i < std::min<std::size_t>(wrapped.size(), 2); ++i)
        k.p.text(wrapped[i], {left + 14, 326 + 11 * float(i), w - 28}, HINT, ui::CENTRE, FRONT);
}

}  // namespace market
