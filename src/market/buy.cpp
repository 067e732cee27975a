// The Buy page of the market window: the kinds view (search, Usable, categories, the kinds on
// sale and other players' personal stores) and the kind view (its listings or price steps and
// the buy box with the price history).
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "items/names.hpp"
#include "market/window.hpp"
#include "menu/menu.hpp"
#include "tooltip/names.hpp"
#include "ui/fields.hpp"
#include "ui/text.hpp"

namespace market {

namespace {

constexpr Color SELLER = rgb(140, 190, 255), CATEGORY = rgb(214, 206, 190), CATEGORY_ON = rgb(214, 170, 64, 70),
                DROP_PANEL = rgb(0, 0, 0, 220), DROP_ROW = rgb(40, 32, 20, 220), BOX_FRAME = rgb(120, 100, 60);
constexpr Color CHIP_GOLD = Color::linear(200 / 255.0f, 160 / 255.0f, 60 / 255.0f, 160 / 255.0f);
// Layers of the category drop-down: the rows lie one above the panel, so the panel neither hides
// them nor takes their place. The favourite's heart shares the panel's layer.
constexpr std::int32_t DROP = 9, DROP_ROWS = 10;

bool favourite(const Market& m, Kind k) { return std::ranges::find(m.favourites, k) != m.favourites.end(); }

// The arrow is shown on the active header only: "Item" stays "Item" until it is the order in use,
// then reads "Item" with the arrow after a space.
std::string arrowed(std::string_view label, bool active, std::string_view arrow) {
    return active ? fmt::format("{} {}", label, arrow) : std::string(label);
}

// Both views put their message for an empty list at this height, which stands in for the first
// rows.
float none_y() { return menu::handheld() ? 148.0f : 141.0f; }

void categories(Painter& k, const Market& m, float left) {
    // The inset ends at 330. Row i starts at 89 + 14i, so 17 rows end at 327 and still fit, while
    // an eighteenth would reach 341; a longer CHIPS needs a taller inset or a smaller step.
    k.inset({left + 12, 86, 96, 244});
    for (std::size_t i = 0; i < CHIPS.size(); ++i) {
        const float y = 89 + 14 * float(i);
        // A chip with an item group is drawn as a sub-entry: indented by 18 instead of 8 and in a
        // dimmer colour, with its text width cut by the same indent so that it ends at the same
        // edge.
        const bool on = m.category == i, weapon = CHIPS[i].group.has_value();
        if (on) {
            k.p.quad({left + 14, y, 92, 14}, CATEGORY_ON, FILL);
            k.p.quad({left + 14, y, 2, 14}, GOLD_TEXT, FILL);
        }
        const Color colour = on ? WHITE : i == 0 ? GOLD_TEXT : weapon ? HINT : CATEGORY;
        const float indent = weapon ? 18 : 8;
        k.p.text(CHIPS[i].label, {left + 12 + indent, y + 1, 96 - indent - 4}, colour, ui::LEFT, FRONT);
        // The click area is a clear quad over the whole row, not just the text; it passes on the
        // index into CHIPS, which is also what m.category holds.
        k.button(k.p.quad({left + 14, y, 92, 14}, CLEAR, OVER), Btn{BtnKinds::Category{i}});
    }
}

void drop_down(Painter& k, const Market& m, float x, float r) {
    // The whole panel is a button with the same action as the chip that opens it, so a press in
    // the gaps between the rows is not lost on the list behind.
    k.button(k.p.quad({x, 86, r - x, 242}, DROP_PANEL, DROP), Btn{BtnKinds::Cats{}});
    const float half = (r - x) / 2;
    for (std::size_t i = 0; i < CHIPS.size(); ++i) {
        // Nine chips to a column, filled downwards: chip 10 goes to column 1, row 1, at y 116. The
        // ninth row ends at 320, inside the panel's 328. There is room for two columns, 18 chips;
        // a third would start beyond r.
        const ui::Box at{x + half * float(i / 9) + 4, 90 + 26 * float(i % 9), half - 8, 22};
        k.button(k.p.quad(at, m.category == i ? CHIP_GOLD : DROP_ROW, DROP_ROWS), Btn{BtnKinds::Category{i}});
        k.p.text(CHIPS[i].label, {at.x, at.y + 5, at.w}, WHITE, ui::CENTRE, DROP_ROWS);
    }
}

void kinds_view(Painter& k, const Market& m, const ui::Fields& fields, const std::vector<Line>& lines, float left, float right) {
    const float w = right - left;
    // The category list stands beside the kinds only from 360 px of width and off a handheld, and
    // then moves the list's left edge from 12 to 114 px. A handheld gets a chip with a drop-down
    // instead.
    const bool handheld = menu::handheld(), side = !handheld && w >= 360;
    const float x = side ? left + 114 : left + 12, r = right - 22;
    // The field starts at the window's list edge: beside the category list it would run past the chip.
    k.field(fields, "search", {left + 12, 65, handheld ? w - 76 - 96 : w - 76}, 24, "Search items");
    k.chip("Usable", {left + w - 60, 66, 48}, m.usable_only, Btn{BtnKinds::Usable{}});
    if (side) categories(k, m, left);
    else if (handheld)
        k.chip(fmt::format("{} \u25BC", CHIPS[std::min<std::size_t>(m.category, CHIPS.size() - 1)].label), {left + w - 160, 66, 92},
               m.cats_open, Btn{BtnKinds::Cats{}});

    const Columns cols = r - x < 200 ? columns({0, 62, 0, 0}, 2, x, r) : columns({66, 70, 0, 0}, 2, x, r);
    // The order numbers do not follow the columns: Item is 1, Available 0 and Lowest 2. Each
    // number appears in the arrow test, the active flag and the button, and the three have to
    // agree.
    k.heads(cols,
            {{arrowed("Item", m.kinds_order == 1, "\u25B2"), m.kinds_order == 1, Btn{BtnKinds::Order{1}}},
             {arrowed("Available", m.kinds_order == 0, "\u25BC"), m.kinds_order == 0, Btn{BtnKinds::Order{0}}},
             {arrowed("Lowest", m.kinds_order == 2, "\u25B2"), m.kinds_order == 2, Btn{BtnKinds::Order{2}}}},
            x, r);
    for (std::size_t slot = 0; slot < k.m.rows && m.scroll + slot < lines.size(); ++slot) {
        const std::size_t index = m.scroll + slot;
        if (const auto* kind = std::get_if<LineKinds::Kind>(&lines[index])) {
            const Row& row = kind->row;
            k.row(slot, index, false, true, cols,
                  {{list_name(row.item), WHITE}, {std::to_string(row.count), MUTED},
                   {fmt::format("{} KG", tooltip::gold(row.price)), GOLD_TEXT}},
                  x, r);
            if (favourite(m, {row.item.group, row.item.number})) {
                // The row's top is worked out from its slot so that the heart, taken as 12 px
                // high, sits in the middle: with a pitch of 20 it would start 4 px down.
                const float y0 = k.m.first_row + k.m.pitch * float(slot);
                k.p.text("\u2665", {x + 1, y0 + (k.m.pitch - 12) / 2, k.m.pitch - 5}, BAD, ui::CENTRE, DROP);
            }
        } else if (const auto* listing = std::get_if<LineKinds::Listing>(&lines[index])) {
            // A personal store's listing shares the columns of the kinds: the seller takes the
            // place of the count, and the price goes through short_price with its currency, where
            // a kind's lowest price is written in KG.
            const Row& row = listing->row;
            k.row(slot, index, false, true, cols,
                  {{list_name(row.item), name_color(row.item)}, {fmt::format("{}'s", row.seller), SELLER},
                   {short_price(row.currency, row.price), GOLD_TEXT}},
                  x, r);
        }
    }
    if (lines.empty()) {
        // Tested from the widest cause to the narrowest: no kinds at all, then a search text, then
        // what is left, the category or Usable. With both a search and a category set, the search
        // is named.
        const char* none = m.kinds.empty() ? "Nothing for sale here yet."
                           : !m.search.empty() ? "Nothing matches. Try fewer letters."
                                               : "Nothing here. Try All.";
        k.p.text(none, {x, none_y(), r - x}, MUTED, ui::CENTRE, FRONT);
    }
    k.scroll_bar(lines.size(), m.scroll, r + 3);
    // Left out while a status is set. The count comes from kinds_shown and not from `lines`, which
    // can also hold the listings of personal stores.
    if (!m.status)
        k.p.text(ui::ellipsize(fmt::format("{} item kinds \u00B7 lowest prices \u00B7 the wheel scrolls", kinds_shown(m).size()), false, r - x),
                 {x, 330, r - x}, HINT, ui::CENTRE, FRONT);
    if (handheld && m.cats_open) drop_down(k, m, x, r);
}

// The prices the wanted quantity is served at, cheapest first.
std::vector<std::pair<std::uint32_t, std::uint32_t>> picks(const Market& m, const ui::Fields& fields) {
    // The same call that buy_many makes, leaving out the hero's own listings, so the prices shown
    // are those a purchase would queue as long as the list and the quantity stay the same.
    return cheapest(ladder_rows(m), quantity(fields.get(WINDOW, "qty")), mine_ids(m));
}

std::string each_text(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& p) {
    // This test has to come first, as minmax needs at least one element. Prices of 90, 100 and 120
    // give the range 90 to 120; three of 90 give the single price.
    if (p.empty()) return "-";
    const auto [lo, hi] = std::ranges::minmax(p, {}, &std::pair<std::uint32_t, std::uint32_t>::second);
    if (lo.second == hi.second) return fmt::format("{} KG", tooltip::gold(lo.second));
    return fmt::format("{} KG \u2013 {} KG", tooltip::gold(lo.second), tooltip::gold(hi.second));
}

// The scroll bar at the list's right edge + 3 reaches 15 px past it with its thumb.
constexpr float SCROLL_ROOM = 18;

void buy_box(Painter& k, const Market& m, const ui::Fields& fields, bool gear_kind, float right) {
    const bool handheld = menu::handheld();
    // The box is a column 128 px wide that starts 162 px from the right edge; kind_view ends its
    // list by the same 162, so the two numbers change together. Below the frame, `y` runs down the
    // column as each text is placed.
    const float bx = right - 162, top = handheld ? 93 : 86, bh = gear_kind ? 76 : 44;
    k.p.quad({bx, top, 128, bh}, BOX_FRAME, FILL);
    k.p.quad({bx + 1, top + 1, 126, bh - 2}, SLOT_FILL, FILL);
    float y = top + bh + 6;
    if (gear_kind) {
        // The pick is kept as an id and looked up on each draw, so a listing that has left the
        // list falls back to the hint, just as no pick does.
        const auto found = m.picked ? std::ranges::find(m.listings, *m.picked, &Row::id) : m.listings.end();
        if (found == m.listings.end()) {
            for (const std::string& l : ui::balanced("Pick a listing to buy it. Hover one for its tooltip; the headers sort.", 128, false)) {
                k.p.text(l, {bx, y, 128}, HINT, ui::LEFT, FRONT);
                y += 11;
            }
        } else {
            const auto name = ui::balanced(list_name(found->item), 128, true);
            // At most two lines of the name are drawn, and `y` moves only by those drawn, so a
            // name of one line pulls the rest up by 12 px.
            for (std::size_t i = 0; i < std::min<std::size_t>(name.size(), 2); ++i, y += 12)
                k.p.bold(name[i], {bx, y, 128}, name_color(found->item), ui::LEFT, FRONT);
            k.p.bold(fmt::format("{} Kessa Gold", tooltip::gold(found->price)), {bx, y + 2, 128}, WHITE, ui::LEFT, FRONT);
            k.p.text(fmt::format("Ends in {}", ends(found->ends)), {bx, y + 16, 128}, HINT, ui::LEFT, FRONT);
            y += 30;
            const Color c = m.rules.may_spend < found->price ? BAD : HINT;
            for (const std::string& l : ui::balanced(after(m.rules.gold, m.rules.may_spend, found->price), 128, false)) {
                k.p.text(l, {bx, y, 128}, c, ui::LEFT, FRONT);
                y += 11;
            }
            // The button may not come back, and then there is nothing to press. Its action carries
            // no id: the purchase goes by the picked listing.
            if (auto b = k.p.text_button(fmt::format("Buy for {}", tooltip::gold(found->price)), {bx, y + 4, 128}, FRONT))
                k.button(*b, Btn{BtnKinds::Buy{}});
        }
    } else {
        k.p.text("Quantity", {bx, y, 128}, HINT, ui::LEFT, FRONT);
        k.chip("\u2212", {bx, y + 13, 22}, false, Btn{BtnKinds::Qty{-1}});
        k.chip("+", {bx + 64, y + 13, 22}, false, Btn{BtnKinds::Qty{+1}});
        k.field(fields, "qty", {bx + 26, y + 12, 34}, 3, "1");
        k.chip("Max", {bx + 90, y + 13, 36}, false, Btn{BtnKinds::QtyMax{}});
        const float ya = y + 12 + (handheld ? 28 : 22);
        // There may be fewer picks than the quantity asked for, and the total then covers only the
        // pieces that can be had.
        const auto p = picks(m, fields);
        std::uint64_t total = 0;  // a sum of up to 999 prices needs more than 32 bits
        for (const auto& [id, price] : p) total += price;
        k.p.text("Price each", {bx, ya, 128}, HINT, ui::LEFT, FRONT);
        k.p.bold(ui::ellipsize(each_text(p), true, 128), {bx, ya + 11, 128}, WHITE, ui::LEFT, FRONT);
        k.p.text("Total", {bx, ya + 26, 128}, HINT, ui::LEFT, FRONT);
        k.p.bold(ui::ellipsize(fmt::format("{} Kessa Gold", tooltip::gold(total)), true, 128), {bx, ya + 37, 128}, WHITE, ui::LEFT, FRONT);
        const float yw = ya + 52;
        const bool short_of = total > m.rules.may_spend;
        // Two figures count here: what may be spent decides the warning, while what is left is
        // taken from all the gold. With 500 gold and a total of 120, 380 are left. The total is
        // unsigned, so the test for 0 keeps the subtraction from wrapping round to a huge number.
        const std::string wallet = short_of ? fmt::format("You can spend {}", tooltip::gold(m.rules.may_spend))
                                            : fmt::format("You'll have {} left", tooltip::gold(total >= m.rules.gold ? 0 : m.rules.gold - total));
        k.p.text(ui::ellipsize(wallet, false, 128), {bx, yw, 128}, short_of ? BAD : HINT, ui::LEFT, FRONT);
        if (auto b = k.p.text_button(fmt::format("Buy {}", each_text(p)), {bx, yw + 16, 128}, FRONT)) k.button(*b, Btn{BtnKinds::BuyQty{}});
    }
    // Fixed heights, whatever was drawn above, so the upper part has to end before 270. For a
    // quantity on a handheld, the Buy button starts at 251 (143 below the frame, then 40, 52 and
    // 16), which leaves 19 px.
    k.history(m, bx, 270, 128);
    if (auto b = k.p.text_button("View on the web", {bx, 352, 128}, FRONT)) k.button(*b, Btn{BtnKinds::Web{}});
}

void kind_view(Painter& k, const Market& m, const ui::Fields& fields, const std::vector<Line>& lines, float left, float right) {
    const float w = right - left;
    const bool wide = w >= 360;
    // Beside the buy box the list ends short of it by the scroll bar's width, so neither the
    // bar nor the box lies over the last column.
    const float x = left + 12, r = wide ? right - 162 - SCROLL_ROOM : right - 22;
    // Needs an open kind; draw_buy comes here only with one.
    const Kind open = *m.kind;
    k.chip("\u2039 Back", {x, 67, 46}, false, Btn{BtnKinds::Back{}});
    const bool fav = favourite(m, open);
    k.chip(fav ? "\u2665 Favourite" : "Add favourite", {left + w - 88, 67, 76}, fav, Btn{BtnKinds::Fav{}});
    // The larger of the two counts, so the title never names fewer listings than are already held,
    // even while `total` is still 0.
    const std::string title = fmt::format("{} \u00B7 {} for sale", items::name(kind_item(open)),
                                          std::max<std::size_t>(m.listings.size(), m.total));
    k.p.bold(ui::ellipsize(title, true, w - 160), {x + 64, 68, w - 160}, GOLD_TEXT, ui::LEFT, FRONT);

    const bool gear_kind = gear(category(open.first, open.second));
    const auto ids = mine_ids(m);
    const auto listing_cells = [&](const Row& row) -> std::vector<Cell> {
        // The id alone does not decide: a personal store's row is never marked as the hero's, nor,
        // further down, as picked.
        const bool yours = std::ranges::find(ids, row.id) != ids.end() && !row.stall;
        return {{fmt::format("{}{}", list_name(row.item), yours ? " (yours)" : ""), name_color(row.item)},
                row.stall ? Cell{fmt::format("{}'s", row.seller), SELLER} : Cell{options(row.item), MUTED},
                {row.stall ? std::string("-") : ends(row.ends), MUTED},
                {short_price(row.currency, row.price), GOLD_TEXT}};
    };
    Columns cols;
    if (gear_kind) {
        cols = columns({r - x < 250 ? 0.0f : 62.0f, 30, 58, 0}, 3, x, r);
        const auto head = [&](std::string_view label, std::uint8_t column) {
            // m.sort holds the column above its lowest bit: 4 and 5 both give column 2, Ends. The
            // bit itself is left to header().
            return Head{header(label, column, m.sort), (m.sort >> 1) == column, Btn{BtnKinds::Sort{column}}};
        };
        k.heads(cols, {head("Item \u00B7 Level", 1), {"Options", false, {}}, head("Ends", 2), head("Price", 0)}, x, r);
    } else {
        const bool narrow = r - x < 220;
        cols = narrow ? columns({58, 30, 0, 0}, 3, x, r) : columns({58, 44, 30, 0}, 3, x, r);
        // No header here has a button: the price steps cannot be re-sorted, so the price column is
        // always the active one. Under 220 px the labels are shortened along with the widths.
        k.heads(cols,
                {{"Item", false, {}}, {narrow ? "Each \u25B2" : "Price each \u25B2", true, {}}, {narrow ? "Qty" : "Available", false, {}},
                 {"Ends", false, {}}},
                x, r);
    }
    for (std::size_t slot = 0; slot < k.m.rows && m.scroll + slot < lines.size(); ++slot) {
        const std::size_t index = m.scroll + slot;
        if (const auto* listing = std::get_if<LineKinds::Listing>(&lines[index])) {
            const Row& row = listing->row;
            k.row(slot, index, !row.stall && m.picked == row.id, true, cols, listing_cells(row), x, r);
        } else if (const auto* rung = std::get_if<LineKinds::Rung>(&lines[index])) {
            // A price step stands for several listings, so it brings its own `picked` flag rather
            // than being compared with the one picked id.
            k.row(slot, index, rung->picked, true, cols,
                  {{variant_name(rung->item), name_color(rung->item)}, {fmt::format("{} KG", tooltip::gold(rung->price)), GOLD_TEXT},
                   {std::to_string(rung->count), MUTED}, {ends(rung->ends), MUTED}},
                  x, r);
        }
    }
    if (lines.empty())
        k.p.text(m.listings.empty() && m.total == 0 ? "Reading..." : "None left on sale.", {x, none_y(), r - x}, MUTED, ui::CENTRE, FRONT);
    k.scroll_bar(lines.size(), m.scroll, r + 3);
    if (wide) {
        buy_box(k, m, fields, gear_kind, right);
    } else if (!gear_kind) {
        // Without room for the buy box, a kind sold by quantity keeps a short form at the foot.
        // The field has the same name as in the box, so picks() reads the same quantity in either
        // layout.
        k.field(fields, "qty", {x, 358, 40}, 3, "1");
        k.p.text(ui::ellipsize(each_text(picks(m, fields)), false, 60), {x + 46, 361, 60}, GOLD_TEXT, ui::LEFT, FRONT);
        if (auto b = k.p.text_button("Buy", {right - 82, 352, 70}, FRONT)) k.button(*b, Btn{BtnKinds::BuyQty{}});
    }
}

}  // namespace

void draw_buy(Painter& k, const Market& m, const ui::Fields& fields, const std::vector<Line>& lines, float left, float right) {
    // The open kind alone chooses the view, and this test is what lets kind_view read it
    // unchecked.
    if (m.kind) kind_view(k, m, fields, lines, left, right);
    else kinds_view(k, m, fields, lines, left, right);
}

}  // namespace market
