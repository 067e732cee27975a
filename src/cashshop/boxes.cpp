// The cash shop's message boxes (cashshop::boxed): the product box with its description and
// price options, the purchase confirmation, the storage entry box and its use question, and
// the server's notices; their sizes, places and the options' labels and price hints.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "cashshop/window.hpp"
#include "i18n/i18n.hpp"
#include "tooltip/texts.hpp"
#include "ui/text.hpp"

namespace cashshop {

namespace {

using B = Boxed;

// DIM is half-opaque black, 128 of 255, and boxed spreads it below the box. TRACK and THUMB colour
// the scroll bars of the two package boxes.
constexpr Color DIM = rgb(0, 0, 0, 128), TRACK = rgb(255, 255, 255, 40), THUMB = rgb(255, 230, 210, 200);

// std::round takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3. option_hint uses
// this for percentages and for unit prices.
std::int64_t round_away(double v) { return std::int64_t(std::round(v)); }

// Background shared by the notice, use and confirm boxes. It fills layers 40 and 41, so callers
// put their content on 42 and above. The border pieces are cut for a width of 190, whatever `w`
// is.
void frame(ui::Paint& p, float x, float y, float w, float h) {
    p.img("newui_msgbox_back.OZJ", {x, y, w, h}, 40);
    p.img("newui_option_top.OZT", {x, y, 190, 64}, 41);
    // The top piece takes 64 and the bottom piece 45, which leaves h - 109 for side pieces 10
    // high. A box of 179 gets 7 rows, ending at 134, exactly where the bottom piece starts.
    const int sides = int(std::floor((h - 109) / 10));
    for (int i = 0; i < sides; ++i) {
        p.img("newui_option_back06(L).OZT", {x, y + 64 + 10 * float(i), 21, 10}, 41);
        p.img("newui_option_back06(R).OZT", {x + 169, y + 64 + 10 * float(i), 21, 10}, 41);
    }
    p.img("newui_item_back03.OZT", {x, y + h - 45, 190, 45}, 41);
}

void title(ui::Paint& p, std::string_view t, float x, float y, float w) { p.bold(t, {x, y + 10, w}, WHITE, ui::CENTRE, 43); }

void ok_cancel(Pen& pen, float ox, float oy, float cx, float cy) {
    pen.bt03(tooltip::gt(228), 43, Click::Ok{}, ox, oy);
    pen.bt03(tooltip::gt(229), 43, Click::Cancel{}, cx, cy);
}

// Draws up to `most` lines from index `top`, 13 apart. A `top` at or past the end draws nothing,
// so callers may pass the scroll position unchecked.
void about_lines(ui::Paint& p, const std::vector<AboutLine>& lines, std::size_t top, std::size_t most, float x, float y, float w) {
    for (std::size_t i = 0; i < most && top + i < lines.size(); ++i)
        p.text(lines[top + i].text, {x, y + 13 * float(i), w}, lines[top + i].colour, ui::LEFT, 43);
}

// Judges the row as a whole: once one option holds several pieces, option_label labels its
// single-piece sibling by count too.
bool any_count_above_one(const Row& row) {
    return std::ranges::any_of(row.opts, [](const Opt& o) { return o.count > 1; });
}

// Box for a product without options. The result is what Pen::show hands back: a Picture still to
// be drawn by the caller, or nothing when show painted the goods flat.
std::optional<Picture> package_plain(Pen& pen, const Row& row, const Shop& shop, const hud::Stats& stats, float x, float y,
                                     float w, float h, bool sparkles) {
    ui::Paint& p = pen.p;
    p.img("InGameShop/ingame_pack_back01.OZT", {x, y, w, h}, 40);
    title(p, tooltip::gt(2890), x, y, w);
    p.bold(fit(row.name, true, 180), {x, y + 100, w}, AMBER, ui::CENTRE, 43);
    const std::vector<AboutLine> lines = about(row, stats);
    about_lines(p, lines, shop.about_top, 7, x + 17, y + 124, 164);
    // The bar appears once there are more than the 7 visible lines. Its track is 7 * 13 = 91 high
    // and the thumb covers 7 / n of it: with 14 lines the thumb is 45.5 high, and about_top = 7
    // brings it exactly to the track's end.
    if (lines.size() > 7) {
        const float n = float(lines.size());
        p.quad({x + 181, y + 124, 2, 91}, TRACK, 43);
        p.quad({x + 181, y + 124 + float(shop.about_top) * 91 / n, 2, 637 / n}, THUMB, 44);
    }
    p.text(money(row.price), {x + 118, y + 229, 66}, PRICE_GOLD, ui::RIGHT, 43);
    pen.bt03(tooltip::gt(1124), 43, Click::Ok{}, x + 18, y + 253);
    pen.bt03(tooltip::gt(229), 43, Click::Cancel{}, x + 130, y + 253);
    return pen.show(row.item, {x + 50, y + 34, x + 146, y + 94}, 42, sparkles);
}

// Box for a product with options. The row must have at least one, since n - 1 would wrap round at
// zero; boxed sends rows without options to package_plain.
std::optional<Picture> package_options(Pen& pen, const Row& row, const Shop& shop, const hud::Stats& stats, float x, float y,
                                       float w, float h, bool sparkles) {
    ui::Paint& p = pen.p;
    // shop.opt may lie past this row's options, so it is held to the last one.
    const std::size_t n = row.opts.size(), chosen = std::min(shop.opt, n - 1);
    // The description, the total and the picture follow the chosen option through `pick`, while
    // the heading keeps the product's own name.
    const Row pick = row.with(chosen);
    p.img("InGameShop/ingame_pack_back03.OZT", {x, y, w, h}, 40);
    title(p, tooltip::gt(2890), x, y, w);
    p.bold(fit(row.name, true, 205), {x, y + 100, w}, YELLOW, ui::CENTRE, 43);
    about_lines(p, about(pick, stats), shop.about_top, 4, x + 15, y + 118, 185);
    // Three options are visible at a time, so the first one shown can be at most n - 3. With five
    // options, an opt_top of 4 is cut to 2 and options 2 to 4 appear.
    const std::size_t first = std::min(n > 3 ? n - 3 : 0, shop.opt_top);
    for (std::size_t k = 0; k < 3 && first + k < n; ++k) {
        const std::size_t j = first + k;
        const float Y = y + 180 + 33 * float(k);
        if (j == chosen) p.quad({x + 20, Y + 1, 168, 27}, SELECTION, 42);
        // The check picture holds two 14-high cells, starting at 0 and at 15; the second is the
        // chosen state.
        const float c = j == chosen ? 15 : 0;
        p.crop("InGameShop/ingame_pack_check.OZT", {x + 21, Y + 6, 14, 14}, {0, c, 14, c + 14}, 43);
        p.bold(option_label(row, j), {x + 40, Y + 5, 90}, CREAM, ui::LEFT, 43);
        p.bold(money(row.opts[j].price), {x + 117, Y + 5, 64}, PRICE_GOLD, ui::RIGHT, 43);
        p.text(fit(option_hint(row, j), false, 141), {x + 40, Y + 17, 141}, CREAM, ui::LEFT, 43);
        // The click area is its own quad on layer 44, above the texts on 43, so a press anywhere
        // on the row counts. It carries j, the index within row.opts, not the visible row k.
        pen.button(p.quad({x + 17, Y - 3, 168, 33}, CLEAR, 44), Click::Opt{j});
    }
    // The thumb is 3 / n of the 100-high track and is placed by the clamped `first`, so it cannot
    // leave the track. With six options it is 50 high and starts at 50 when scrolled fully down.
    if (n > 3) {
        p.quad({x + 190, y + 177, 2, 100}, TRACK, 43);
        p.quad({x + 190, y + 177 + float(first) * 100 / float(n), 2, 300 / float(n)}, THUMB, 44);
    }
    p.text(money(pick.price), {x + 129, y + 288, 66}, PRICE_GOLD, ui::RIGHT, 43);
    pen.bt03(tooltip::gt(1124), 43, Click::Ok{}, x + 26, y + 309);
    pen.bt03(tooltip::gt(229), 43, Click::Cancel{}, x + 138, y + 309);
    return pen.show(pick.item, {x + 60, y + 33, x + 156, y + 93}, 42, sparkles);
}

void notice(Pen& pen, const B::Notice& b, float x, float y, float w, float h) {
    ui::Paint& p = pen.p;
    frame(p, x, y, w, h);
    title(p, b.title, x, y, w);
    const std::vector<std::string> lines = notice_lines(b.text);
    // Short notices are moved down to sit nearer the middle: one line by 10, two lines by 5, three
    // or more not at all. box_size likewise starts growing after the third line.
    const float n = float(lines.size()), low = 5 * std::max(3 - n, 0.0f);
    for (std::size_t i = 0; i < lines.size(); ++i) p.text(lines[i], {x + 10, y + 40 + low + 12 * float(i), 170}, WHITE, ui::CENTRE, 43);
    pen.bt03(tooltip::gt(228), 43, Click::Ok{}, x + 69, y + h - 31);
}

void use(Pen& pen, const B::Use& b, const Shop& shop, float x, float y, float w, float h) {
    ui::Paint& p = pen.p;
    frame(p, x, y, w, h);
    title(p, tooltip::gt(2922), x, y, w);
    // Without a catalogue stored_name gets a null pointer and falls back to a name made from the
    // product number.
    const std::string name = stored_name(shop.catalog ? &*shop.catalog : nullptr, b.stored);
    // use_lines gives at most 7 lines. At 12 apart from y + 50 they end at y + 134, just above the
    // buttons at y + 140.
    const std::vector<std::string> lines = use_lines(tooltip::fmt(2923, name));
    for (std::size_t i = 0; i < lines.size(); ++i) p.text(lines[i], {x + 20, y + 50 + 12 * float(i), 170}, WHITE, ui::LEFT, 43);
    ok_cancel(pen, x + 33, y + 140, x + 105, y + 140);
}

std::optional<Picture> info(Pen& pen, const B::Info& b, const Shop& shop, float x, float y, float w, float h, bool sparkles) {
    ui::Paint& p = pen.p;
    p.img("InGameShop/ingame_Box_List_A.OZT", {x, y, w, h}, 40);
    title(p, tooltip::gt(3049), x, y, w);
    p.bold(fit(stored_name(shop.catalog ? &*shop.catalog : nullptr, b.stored), true, 190), {x, y + 100, w}, YELLOW, ui::CENTRE, 43);
    const auto [count, line] = stored_line(shop, b.stored);
    p.text(tooltip::fmt(3040, fmt::format("{}", count)), {x + 30, y + 124, 150}, WHITE, ui::LEFT, 43);
    p.text(tooltip::fmt(3039, "-"), {x + 30, y + 140, 150}, WHITE, ui::LEFT, 43);
    ok_cancel(pen, x + 43, y + 168, x + 115, y + 168);
    // Without a matching catalogue line there is no item to picture, so the box keeps its texts
    // and buttons alone.
    if (!line) return std::nullopt;
    return pen.show(line->item, {x + 56, y + 34, x + 153, y + 94}, 42, sparkles);
}

// The row arrives already run through as_charged, so its price is printed as it is. Using
// charged_text here would take the deal off twice: 1000 at 10 percent would show 810 instead of
// 900.
void confirm(Pen& pen, const Row& row, float x, float y, float w, float h) {
    ui::Paint& p = pen.p;
    frame(p, x, y, w, h);
    p.img("InGameShop/ingame_Box.OZT", {x + 15, y + 58, 160, 41}, 42);
    title(p, tooltip::gt(2896), x, y, w);
    // Widened by 20 on both sides, so a long sentence has more room and stays centred on the box.
    p.text(tooltip::gt(2897), {x - 20, y + 42, w + 40}, WHITE, ui::CENTRE, 43);
    const std::array<std::string, 3> three{tooltip::fmt(3037, row.name), tooltip::fmt(3038, price_text(row.price, row.coin)),
                                           tooltip::fmt(3039, "-")};
    for (std::size_t i = 0; i < three.size(); ++i)
        p.text(fit(three[i], false, 143), {x + 25, y + 64 + 11 * float(i), 150}, AMBER, ui::LEFT, 43);
    const std::vector<std::string> lines = ui::wrap_px(tooltip::gt(2898), 150, false);
    for (std::size_t i = 0; i < lines.size(); ++i) p.text(lines[i], {x, y + 105 + 10 * float(i), w}, WHITE, ui::CENTRE, 43);
    ok_cancel(pen, x + 35, y + 140, x + 105, y + 140);
}

}  // namespace

// [SECTION] Sizes and places

std::pair<float, float> box_size(const Boxed& box) {
    // std::visit is given the variant base of Boxed through the cast below. boxed and box_corner
    // both rely on these sizes, so a change here also moves the box.
    return std::visit(
        [](const auto& b) -> std::pair<float, float> {
            using T = std::decay_t<decltype(b)>;
            // Tests the same thing as boxed does when it picks package_plain or package_options;
            // the two must agree, or the contents would be laid out for the other size.
            if constexpr (std::is_same_v<T, B::Package>) return b.row.opts.empty() ? std::pair{198.0f, 291.0f} : std::pair{215.0f, 346.0f};
            else if constexpr (std::is_same_v<T, B::Info>) return {210, 202};
            else if constexpr (std::is_same_v<T, B::Notice>) {
                const auto n = float(notice_lines(b.text).size());
                // 109 is the height of frame's top and bottom pieces, and lines past the third add
                // 10 each. Five lines give 129, for which frame draws two side rows.
                return {190, 109 + 10 * std::max(n - 3, 0.0f)};
            } else return {190, 179};  // Confirm, Use
        },
        static_cast<const Boxed::variant&>(box));
}

// Notices keep a fixed corner and grow downwards. The other boxes are centred on (320, 214), with
// halves floored to whole coordinates: 215 by 346 lands at (213, 41).
std::pair<float, float> box_corner(const Boxed& box) {
    if (std::holds_alternative<B::Notice>(box)) return {225, 160};
    const auto [w, h] = box_size(box);
    return {320 - std::floor(w / 2), 214 - std::floor(h / 2)};
}

// [SECTION] Options

std::string option_label(const Row& row, std::size_t j) {
    // `j` must be a valid option index, as it is not checked. Time-limited goods are labelled by
    // days, goods sold in quantities by count, and the rest by title.
    const Opt& o = row.opts[j];
    std::string label = timed(o.item) ? i18n::plural("items.days", days_of(o.item))
                        : any_count_above_one(row) ? i18n::fill(i18n::tr("cashshop.count_x"), {{"n", o.count}})
                                                   : title_of(o.item);
    // Puts the discount in front when the list price is higher: 200 down to 150 gives "-25%".
    if (o.list_price > o.price) label = fmt::format("-{}%  {}", percent_off(o.list_price, o.price), label);
    return label;
}

std::string option_hint(const Row& row, std::size_t j) {
    const Opt& o = row.opts[j];
    // Whole percent by which `part` lies below `base`, held at 0 when it is dearer: 80 against 100
    // gives 20, 120 against 100 gives 0. The callers rule out a base of zero first.
    auto saved = [](double part, double base) { return std::max<std::int64_t>(round_away((1 - part / base) * 100), 0); };
    if (timed(o.item)) {
        // A timed option of level 0 is the reference for one day, so its price is shown undivided.
        // The longer options below are compared with it.
        if (o.item.level == 0) return i18n::fill(i18n::tr("cashshop.price_a_day"), {{"price", money(o.price)}});
        const auto base = std::ranges::find_if(row.opts, [](const Opt& b) { return timed(b.item) && b.item.level == 0; });
        // With no reference option, or a free one, there is nothing to compare with and the hint
        // stays empty. This also keeps a zero out of the division in `saved`.
        if (base == row.opts.end() || base->price == 0) return "";
        // For example, 700 for 7 days is 100 a day; against a one-day price of 120 that saves
        // 16.67, shown as 17 percent.
        const double per = double(o.price) / double(days_of(o.item));
        const std::int64_t s = saved(per, base->price);
        if (s > 0)
            return i18n::fill(i18n::tr("cashshop.per_day_a_day_save"), {{"per_day", money(double(round_away(per)))}, {"save", s}});
        return i18n::fill(i18n::tr("cashshop.per_day_a_day"), {{"per_day", money(double(round_away(per)))}});
    }
    // Takes a count of 0 as well as 1, so the division by o.count further down cannot meet a zero.
    if (o.count < 2) return i18n::fill(i18n::tr("cashshop.each"), {{"each", money(o.price)}});
    const auto base = std::ranges::find_if(row.opts, [](const Opt& b) { return b.count == 1; });
    if (base == row.opts.end() || base->price == 0) return "";
    // Ten pieces for 900 cost 90 each; against a single piece at 100 the hint reports a saving of
    // 10 percent.
    const double each = double(o.price) / double(o.count);
    const std::int64_t s = saved(each, base->price);
    if (s > 0) return i18n::fill(i18n::tr("cashshop.each_save"), {{"each", money(double(round_away(each)))}, {"save", s}});
    return i18n::fill(i18n::tr("cashshop.each"), {{"each", money(double(round_away(each)))}});
}

// Splits the text at "##" into paragraphs, parted by an empty line in the result, and turns a lone
// '#' into a line break. The result holds at most 7 lines.
std::vector<std::string> use_lines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = text.find("##", at);
        std::string para(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        std::ranges::replace(para, '#', '\n');
        const std::vector<std::string> lines = ui::wrap_px(para, 150, false);
        const std::size_t gap = out.empty() ? 0 : 1;
        // A paragraph goes in whole or not at all, and the first that does not fit ends the text.
        // After 4 lines, a paragraph of 3 would need 4 + 1 + 3 = 8, so the 4 lines stay alone. The
        // first paragraph is held to the same limit.
        if (out.size() + gap + lines.size() > 7) break;
        if (gap) out.emplace_back();
        out.insert(out.end(), lines.begin(), lines.end());
        if (end == std::string_view::npos) break;
        at = end + 2;
    }
    return out;
}

// [SECTION] Drawing

std::optional<Picture> boxed(Pen& pen, const Boxed& box, const Shop& shop, const hud::Stats& stats, bool sparkles) {
    ui::Paint& p = pen.p;
    // Screen-wide, so the pointer cannot reach the window below.
    p.entity(p.quad({-2000, -2000, 5000, 5000}, DIM, 39)).insert(engine::ui::Button{}).insert(engine::ui::Interaction{});
    // Taken from the box as stored: as_charged alters prices but not the number of options, so the
    // size still suits the row drawn below.
    const auto [x, y] = box_corner(box);
    const auto [w, h] = box_size(box);
    return std::visit(
        [&](const auto& b) -> std::optional<Picture> {
            using T = std::decay_t<decltype(b)>;
            if constexpr (std::is_same_v<T, B::Package>) {
                // The buy boxes show what the purchase is charged.
                const Row row = as_charged(shop, b.row);
                if (row.opts.empty()) return package_plain(pen, row, shop, stats, x, y, w, h, sparkles);
                return package_options(pen, row, shop, stats, x, y, w, h, sparkles);
            } else if constexpr (std::is_same_v<T, B::Confirm>) {
                confirm(pen, as_charged(shop, b.row), x, y, w, h);
            } else if constexpr (std::is_same_v<T, B::Info>) {
                return info(pen, b, shop, x, y, w, h, sparkles);
            } else if constexpr (std::is_same_v<T, B::Use>) {
                use(pen, b, shop, x, y, w, h);
            } else {
                // The last branch takes whatever is not named above, so a new box type needs its
                // own branch here and in box_size.
                notice(pen, b, x, y, w, h);
            }
            return std::nullopt;
        },
        static_cast<const Boxed::variant&>(box));
}

}  // namespace cashshop
