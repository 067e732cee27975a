// The cash shop window (cashshop::build): wallet tabs, nine product slots a page, the wallets
// and storage panels, then the box layer on top, drawn whole whenever the panes, the shop or
// the effects switch change; and the shop's entries of windows::Pictures.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "cashshop/window.hpp"
#include "i18n/i18n.hpp"
#include "tooltip/texts.hpp"
#include "ui/text.hpp"

namespace cashshop {

namespace {

// Fills a grid of three columns by three rows: draw_window and product both place slot k at column
// k % 3 and row k / 3, so another value needs another layout as well as another page count.
constexpr std::size_t SLOTS = 9;          // products a page
// Nine rows of 13 starting at 248 put the last one at 352, its highlight ending at 362, just above
// the page strip at 366.
constexpr std::size_t STORED_SHOWN = 9;   // storage entries listed
constexpr float EXTRA_PITCH = 11;         // a product's lines under its name

// Lives as long as the program, so lines_of can return a reference even when the shop holds no
// catalogue.
const std::vector<Line> NO_LINES;

// The reference points into the shop's own catalogue, so it must not be kept past a change of that
// catalogue.
const std::vector<Line>& lines_of(const Shop& shop) { return shop.catalog ? *shop.catalog : NO_LINES; }

void background(ui::Paint& p) {
    p.img("InGameShop/Ingame_Shopback.OZJ", {0, 0, 640, 429}, 4);
    // The target is given as position and size, the source as two corners: 0,23 to 76,46 is the
    // same 76 by 23.
    p.crop("InGameShop/ingame_Tab_Up.OZT", {95, 0, 76, 23}, {0, 23, 76, 46}, 6);
    p.bold(tooltip::gt(2890), {95, 6, 76}, WHITE, ui::CENTRE, 7);
}

void wallet_tabs(Pen& pen, const Shop& shop) {
    ui::Paint& p = pen.p;
    const std::vector<std::size_t> coins = shop.coins();
    const std::optional<std::size_t> shown = shop.shown();
    for (std::size_t i = 0; i < coins.size(); ++i) {
        const float y = 31 + 33 * float(i);
        const std::string_view name = WALLET_NAMES[coins[i]];
        // An empty shown equals no wallet, so every tab is then drawn as a button. The shown
        // wallet's tab is a plain picture that takes no click.
        if (coins[i] == shown) {
            p.crop("InGameShop/ingame_Bt01.OZT", {13, y, 73, 27}, {0, 54, 73, 81}, 6);
            p.bold(name, {14, y + 9, 73}, WHITE, ui::CENTRE, 7);
        } else {
            pen.picture_button("InGameShop/ingame_Bt01.OZT", {13, y, 73, 27}, Click::Coin{coins[i]});
            p.bold(name, {13, y + 8, 73}, GREY, ui::CENTRE, 7);
        }
        // A short link joins each tab to the next; the last tab gets the tail piece instead.
        if (i + 1 < coins.size()) p.img("InGameShop/ingame_Deco_Center.OZT", {47, y + 26, 4, 8}, 5);
        else p.img("InGameShop/ingame_Deco_Dn.OZT", {0, y - 10, 47, 100}, 5);
    }
}

std::string row_price(const Row& r) {
    const std::string price = price_text(r.price, r.coin);
    // A row with options has no single price, so its price is worded as a "from" price.
    return fit(r.opts.empty() ? price : i18n::fill(i18n::tr("cashshop.from_r"), {{"r", price}}), false, 104);
}

// Under the name, inside the product's cell: the discount with the struck catalogue price,
// then the day price of a timed good; the picture takes the room left. (Above the cell, where
// the grid's first row meets the title tab and every row the Buy button of the row above,
// they were drawn over both and over the name.)
float extra_lines(ui::Paint& p, const Row& r, float X, float y) {
    if (r.list_price > r.price) {
        const std::string off = fmt::format("-{}%", percent_off(r.list_price, r.price));
        const std::string old = price_text(r.list_price, r.coin);
        const float w_off = ui::text_width(off, false), w_old = ui::text_width(old, false), gap = 5;
        // X + 157 is the middle of the 104-wide text column that starts at X + 105. Widths of 20
        // and 40 with the gap make 65, so the pair starts at X + 124.5.
        const float x0 = X + 157 - (w_off + gap + w_old) / 2;
        p.text(off, {x0, y, w_off + 2}, PRICE_GOLD, ui::LEFT, 7);
        p.text(old, {x0 + w_off + gap, y, w_old + 2}, GREY, ui::LEFT, 7);
        // The strike is a quad one unit high, as wide as the old price alone, so it leaves the
        // percentage clear.
        p.quad({x0 + w_off + gap, y + 5, w_old, 1}, GREY, 7);
        y += EXTRA_PITCH;
    }
    if (r.saving) {
        const auto [per_day, save] = *r.saving;
        // A saving of 0 picks the shorter text, which gives the day price alone.
        const std::string t = save != 0
                                  ? i18n::fill(i18n::tr("cashshop.per_day_a_day_save"), {{"per_day", money(per_day)}, {"save", save}})
                                  : i18n::fill(i18n::tr("cashshop.per_day_a_day"), {{"per_day", money(per_day)}});
        p.text(fit(t, false, 104), {X + 105, y, 104}, CREAM, ui::CENTRE, 7);
        y += EXTRA_PITCH;
    }
    // The first free y under the lines: the start itself with none drawn, 11 further with one, 22
    // with both.
    return y;
}

std::optional<Picture> product(Pen& pen, const Row& r, std::size_t k, bool sparkles) {
    ui::Paint& p = pen.p;
    // Slot 5, for example, is column 2 of row 1, so X is 244 and Y is 121.
    const float X = 122 * float(k % 3), Y = 121 * float(k / 3);
    p.text(fit(r.name, false, 104), {X + 105, Y + 40, 104}, WHITE, ui::CENTRE, 7);
    p.text(row_price(r), {X + 105, Y + 111, 104}, PRICE_GOLD, ui::CENTRE, 7);
    // Must run before the picture is placed, since its result is the picture's top edge. The
    // picture's box is 57 high with no extra line, 46 with one and 35 with two.
    const float top = extra_lines(p, r, X, Y + 52);
    // The click carries the row itself, not its slot number, so handling it does not depend on the
    // page shown.
    pen.bt03(tooltip::gt(1124), 6, Click::Buy{r}, X + 162, Y + 126);
    return pen.show(r.item, {X + 102, std::max(Y + 51, top), X + 210, Y + 109}, 6, sparkles);
}

void wallets_panel(Pen& pen, const Shop& shop, const hud::Stats& stats) {
    ui::Paint& p = pen.p;
    p.bold(stats.name, {498, 23, 122}, WHITE, ui::CENTRE, 7);
    p.text(i18n::fill(i18n::tr("cashshop.my_a"), {{"a", WALLET_NAMES[0]}}), {498, 50, 130}, PRICE_GOLD, ui::LEFT, 7);
    // Unknown points leave the amount blank, so they can't be mistaken for a balance of 0.
    p.text(shop.points ? money((*shop.points)[0]) : "", {548, 50, 74}, PRICE_GOLD, ui::RIGHT, 7);
    p.text(tooltip::fmt(2884, ""), {498, 65, 130}, PRICE_GOLD, ui::LEFT, 7);
    std::string second;
    if (shop.points) {
        const double b = (*shop.points)[2];
        // The tenth is cut, not rounded: 12.57 gives 125 and then 5. Negative balances count as 0
        // here, and a balance that is not finite shows 0, because converting such a remainder to
        // int would be undefined.
        const double tenths = std::floor(std::max(b, 0.0) * 10);
        second = fmt::format("{}.{}", money(b), std::isfinite(tenths) ? int(std::fmod(tenths, 10.0)) : 0);
    }
    p.text(second, {548, 65, 74}, PRICE_GOLD, ui::RIGHT, 7);
    p.crop("InGameShop/Ingame_Shopback.OZJ", {487, 77, 73, 15}, {12, 300, 85, 315}, 5);
    p.crop("InGameShop/Ingame_Shopback.OZJ", {560, 77, 72, 15}, {12, 330, 84, 345}, 5);
    pen.picture_button("InGameShop/ingame_Bt_Reset.OZT", {573, 94, 25, 25}, Click::Points{});
    p.stretch("InGameShop/ingame_banner.OZJ", {482, 133, 153, 63}, 5);
}

void storage_panel(Pen& pen, const Shop& shop) {
    ui::Paint& p = pen.p;
    p.img("InGameShop/ingame_Tab01.OZT", {486, 208, 49, 20}, 5);
    p.text(tooltip::gt(2888), {486, 213, 49}, WHITE, ui::CENTRE, 7);
    p.bold(tooltip::gt(2951), {492, 233, 96}, WHITE, ui::CENTRE, 7);
    p.bold(tooltip::gt(2952), {587, 233, 44}, WHITE, ui::CENTRE, 7);
    const std::size_t n = std::min(shop.stored.size(), STORED_SHOWN);
    // Clamps the selection for a list that has become shorter: 7 with five entries gives 4. The
    // empty case is split off because size() - 1 would wrap around.
    const std::size_t sel = std::min(shop.stored_at, shop.stored.empty() ? 0 : shop.stored.size() - 1);
    for (std::size_t i = 0; i < n; ++i) {
        const float y = 248 + 13 * float(i);
        if (i == sel) p.quad({490, y - 3, 137, 13}, SELECTION, 5);
        p.text(fit(stored_label(shop, shop.stored[i]), false, 98), {490, y, 98}, CREAM, ui::LEFT, 7);
        p.text("-", {592, y, 33}, CREAM, ui::RIGHT, 7);
        // A clear quad over the same area as the highlight makes the whole row clickable. The list
        // starts at the first stored entry, so i is also the index into shop.stored.
        pen.button(p.quad({490, y - 3, 137, 13}, CLEAR, 8), Click::Stored{i});
    }
    p.img("InGameShop/IGS_Storage_Page.OZT", {518, 366, 80, 30}, 5);
    pen.picture_button("InGameShop/IGS_Storage_Page_Left.OZT", {500, 369, 20, 22}, Click::StorePage{-1});
    pen.picture_button("InGameShop/IGS_Storage_Page_Right.OZT", {598, 369, 20, 22}, Click::StorePage{+1});
    // The storage page is passed on as it is held, counted from 1, while draw_window adds 1 to its
    // product page, which counts from 0.
    pen.page_text({530, 376, 20}, shop.store_page, shop.store_pages, 553, 566);
    pen.bt03(tooltip::gt(2887), 6, Click::Take{}, 572, 396);
    // The close button's parts go on the picture's entity, so they are skipped when img gives
    // none.
    if (const auto close = p.img("newui_exit_00.OZT", {484, 392, 36, 29}, 7))
        p.entity(*close).insert(engine::ui::Button{}).insert(ui::Close{WINDOW}).insert(ui::Clicks{});
}

}  // namespace

// [SECTION] Pure parts

std::size_t pages_of(std::size_t rows) { return std::max<std::size_t>((rows + SLOTS - 1) / SLOTS, 1); }

// The pointer leads into the catalogue's lines and is good only while those stay as they are.
// Without a match the count is 1 and the pointer null.
std::pair<std::uint32_t, const Line*> stored_line(const Shop& shop, const Stored& entry) {
    // Product and price id must both match, and the first such line wins.
    for (const Line& l : lines_of(shop))
        if (l.product == entry.product && l.price_id == entry.price_id) return {l.count, &l};
    return {1, nullptr};
}

std::string stored_label(const Shop& shop, const Stored& entry) {
    const std::string name = stored_name(shop.catalog ? &*shop.catalog : nullptr, entry);
    const auto [count, line] = stored_line(shop, entry);
    // A count of 3 turns "Potion" into "Potion(3)"; a count below 2, or an entry without a
    // catalogue line, leaves the bare name.
    return line && count >= 2 ? fmt::format("{}({})", name, count) : name;
}

// Draws the nodes at once but returns the item pictures, which build merges with the box's picture
// through picture_entries.
std::vector<Picture> draw_window(Pen& pen, const Shop& shop, const hud::Stats& stats, bool sparkles) {
    ui::Paint& p = pen.p;
    background(p);
    wallet_tabs(pen, shop);
    const std::optional<std::size_t> wallet = shop.shown();
    const std::vector<Row> all = wallet ? rows(lines_of(shop), *wallet) : std::vector<Row>{};
    // With 20 rows there are three pages, so a held page of 5 is drawn as 2. pages_of never gives
    // 0, so pages - 1 cannot wrap. The shop's own page is left unchanged.
    const std::size_t pages = pages_of(all.size()), page = std::min(shop.page, pages - 1);
    std::vector<Picture> pictures;
    for (std::size_t k = 0; k < SLOTS; ++k) {
        // On page 2 of 20 rows, slot 1 shows row 19, and slots 2 to 8 get the logo.
        const std::size_t at = SLOTS * page + k;
        if (at >= all.size()) {
            p.img("InGameShop/ingame_itembox_logo.OZT", {122 * float(k % 3) + 128, 121 * float(k / 3) + 52, 57, 57}, 5);
            continue;
        }
        if (auto pic = product(pen, all[at], k, sparkles)) pictures.push_back(std::move(*pic));
    }
    // The offer is for a first purchase: once one is confirmed the line would promise a
    // discount the server no longer gives.
    if (shop.deal != 0 && shop.bought == 0 && !all.empty())
        p.text(i18n::fill(i18n::tr("cashshop.first_purchase_first_off_off"), {{"first_off", shop.deal}}), {227, 378, 330},
               PRICE_GOLD, ui::CENTRE, 7);
    pen.picture_button("InGameShop/ingame_Bt_page_L.OZT", {231, 397, 20, 23}, Click::Page{-1});
    pen.picture_button("InGameShop/ingame_Bt_page_R.OZT", {307, 397, 20, 23}, Click::Page{+1});
    pen.page_text({256, 404, 15}, page + 1, pages, 274, 287);
    wallets_panel(pen, shop, stats);
    storage_panel(pen, shop);
    return pictures;
}

// Both owners are passed to replaced even when one has no picture this time, as when the window is
// closed.
std::vector<windows::Pictures::Entry> picture_entries(const std::vector<windows::Pictures::Entry>& current,
                                                      const std::vector<Picture>& window, bool box_open,
                                                      const std::optional<Picture>& box) {
    constexpr std::array<std::string_view, 2> OWNERS{WINDOW, BOX};
    std::vector<windows::Pictures::Entry> ours;
    // The item views are drawn above every node, so an open box would show the products
    // under it through itself: while a box is up only its own picture stays.
    if (!box_open)
        for (const auto& [item, rect] : window) ours.push_back({item, WINDOW, rect});
    // A box may be open without a picture of its own; then neither owner adds an entry.
    if (box) ours.push_back({box->first, BOX, box->second});
    return windows::Pictures::replaced(current, OWNERS, std::move(ours));
}

// [SECTION] The system

void build(ui::Canvas canvas, ecs::Res<ui::Panes> panes, ecs::Res<Shop> shop, std::optional<ecs::Res<hud::Stats>> stats,
           ecs::ResMut<windows::Pictures> pictures, std::optional<ecs::Res<menu::Menu>> menu, ecs::Local<Drawn> drawn) {
    const bool sparkles = menu && (*menu)->enhanced_effects;
    // The first run draws in any case; later ones only when one of the three inputs differs. The
    // effects switch is compared by value, so other changes to the menu cause no redraw.
    if (drawn->once && !panes.is_changed() && !shop.is_changed() && sparkles == drawn->sparkles) return;
    drawn->once = true;
    drawn->sparkles = sparkles;
    // Declared at function level because hero may refer to it until the box is drawn.
    const hud::Stats none;
    const hud::Stats& hero = stats ? **stats : none;
    std::vector<Picture> window;
    {
        ui::Paint p = canvas.paint(WINDOW);
        // The cards live in the system's local state, shared by both pens and kept from one redraw
        // to the next.
        Pen pen{p, drawn->cards};
        if (panes->is_open(WINDOW)) window = draw_window(pen, *shop, hero, sparkles);
    }
    std::optional<Picture> box;
    {
        ui::Paint p = canvas.paint(BOX);
        Pen pen{p, drawn->cards};
        // Only the last box is drawn; those before it wait until it is removed.
        if (!shop->boxes.empty()) box = boxed(pen, shop->boxes.back(), *shop, hero, sparkles);
    }
    auto next = picture_entries(pictures.read().entries, window, !shop->boxes.empty(), box);
    // Assigned only on a real difference, so a redraw that yields the same pictures leaves the
    // resource unwritten.
    if (next != pictures.read().entries) pictures->entries = std::move(next);
}

}  // namespace cashshop
