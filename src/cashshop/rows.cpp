// Product rows: catalogue lines grouped by package, sizes of one good merged into options, the
// per-day saving of timed goods, and the description lines of the product box.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "cashshop/shop.hpp"
#include "engine/base/num.hpp"
#include "i18n/i18n.hpp"
#include "items/item_info/info.hpp"
#include "ui/text.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/tooltip/item_lines.hpp"

namespace cashshop {

namespace {

const engine::render::Color CREAM = engine::render::Color::linear8(255, 230, 210);

// A catalogue count of 0 becomes 1, which keeps Opt's rule of at least one unit. The values are
// given in the order of Opt's fields.
Opt option_of(const Line& l) { return {l.package, std::max<std::uint32_t>(l.count, 1), l.price_id, l.price, l.list_price, l.item}; }

// The level is left out, since for timed goods it is the period: the 1-day and the 30-day version
// are one kind.
bool same_kind(const items::Item& a, const items::Item& b) { return a.group == b.group && a.number == b.number; }

// The per-day price and percent saved of a timed good against its one-day line.
std::optional<std::pair<std::uint32_t, std::uint32_t>> saving_of(const Line& l, const std::vector<Line>& lines) {
    // Level 0 is the one-day good itself, which has nothing to be compared with.
    if (!timed(l.item) || l.item.level == 0) return std::nullopt;
    const auto day = std::ranges::find_if(lines, [&](const Line& o) { return o.coin == l.coin && same_kind(o.item, l.item) && o.item.level == 0; });
    // A free one-day line would mean a division by zero below.
    if (day == lines.end() || day->price == 0) return std::nullopt;
    // A 7-day good for 350 against a one-day price of 100 costs 50 a day and saves 50 percent. One
    // that is dearer per day shows 0 and not a negative saving.
    const double per = double(l.price) / double(days_of(l.item));
    const double saved = std::round((1.0 - per / double(day->price)) * 100.0);
    return std::pair{num::saturate<std::uint32_t>(std::round(per)), num::saturate<std::uint32_t>(std::max(saved, 0.0))};
}

// The first line of a package opens its row and later ones, adjacent or not, join it: an in_pack
// line adds a title to the contents, another line adds an option. Each row leaves here with at
// least one option, which merging relies on.
std::vector<Row> grouped(const std::vector<Line>& lines, std::size_t wallet) {
    std::vector<Row> out;
    for (const Line& l : lines) {
        if (l.coin != wallet) continue;
        const std::string title = l.count >= 2 ? fmt::format("{} x{}", title_of(l.item), l.count) : title_of(l.item);
        if (const auto row = std::ranges::find(out, l.package, &Row::package); row != out.end()) {
            if (l.in_pack) row->contents.push_back(title);
            else row->opts.push_back(option_of(l));
            continue;
        }
        Row r;
        r.name = l.name;
        r.contents = {title};
        r.about = l.about;
        r.opts = {option_of(l)};
        r.item = l.item;
        r.coin = wallet;
        r.package = l.package;
        // Price id 0 marks a row opened by a pack line, and it keeps merged from treating the pack
        // as one size of a single good.
        r.price_id = l.in_pack ? 0 : l.price_id;
        r.price = l.price;
        r.list_price = l.list_price;
        r.saving = saving_of(l, lines);
        out.push_back(std::move(r));
    }
    return out;
}

// Tells whether r can become one more size of p: the same plain good, level and wallet, without
// description lines. A count that p already offers is refused, so the sizes of a merged row differ
// in count.
bool merges_into(const Row& r, const Row& p) {
    return p.price_id != 0 && p.about.empty() && !timed(p.item) && same_kind(p.item, r.item) && p.item.level == r.item.level &&
           p.coin == r.coin && std::ranges::none_of(p.opts, [&](const Opt& o) { return o.count == r.opts.front().count; });
}

// Folds later single rows into the first fitting row before them, which keeps its place. Rows of
// 10, 20 and again 10 units become one row with sizes 10 and 20 and a second row with 10.
std::vector<Row> merged(std::vector<Row> rows) {
    std::vector<Row> kept;
    for (Row& r : rows) {
        const bool single = r.price_id != 0 && r.opts.size() == 1 && r.about.empty() && !timed(r.item);
        const auto p = single ? std::ranges::find_if(kept, [&](const Row& k) { return merges_into(r, k); }) : kept.end();
        if (p == kept.end()) {
            kept.push_back(std::move(r));
            continue;
        }
        p->opts.push_back(r.opts.front());
        // The row now stands for several sizes, so it takes the item's plain title in place of the
        // catalogue name of its first size.
        p->name = title_of(p->item);
    }
    return kept;
}

// Runs after merging, which still needs the single options this drops. A lone option adds nothing
// to the row's own fields.
void settle(Row& r) {
    if (r.opts.size() < 2) {
        r.opts.clear();
        return;
    }
    // Shortest period first, then fewest units, then lowest price; equal ones stay in catalogue
    // order.
    std::ranges::stable_sort(r.opts, {}, [](const Opt& o) { return std::tuple{days_of(o.item), o.count, o.price}; });
    const Opt& first = r.opts.front();
    // The row takes over the values of option 0, the one a new buy box starts with, as sorting may
    // have moved another option to the front.
    r.package = first.package;
    r.price_id = first.price_id;
    r.price = first.price;
    r.list_price = first.list_price;
    r.item = first.item;
    r.saving.reset();
    // With the name as its only content, about leaves the contents out instead of repeating the
    // name.
    r.contents = {r.name};
}

// One text can become several lines; the wheel in the product box counts these wrapped lines.
void wrapped(std::vector<AboutLine>& out, std::string_view text, engine::render::Color colour) {
    for (std::string& l : ui::wrap_px(text, ABOUT_WIDTH, false)) out.push_back({std::move(l), colour});
}

// The line a few goods get before their tooltip.
std::optional<std::string> special_line(const items::Item& item) {
    if (item.group == 13 && item.number == 44) return std::string(i18n::tr("cashshop.boosts_all_your_characters"));
    if (item.group == 14 && item.number == 162)
        return i18n::fill(i18n::tr("cashshop.adds_32_slots_to_your"), {{"BACKPACK_MAX", 4}});
    if (item.group == 14 && item.number == 163) return std::string(i18n::tr("cashshop.adds_a_second_vault_window"));
    return std::nullopt;
}

}  // namespace

// [SECTION] Timed goods

bool timed(const items::Item& item) {
    if (item.group == 13) return item.number == 44 || item.number == 125 || item.number == 145;
    if (item.group == 14) return (item.number >= 72 && item.number <= 77) || item.number == 171;
    return false;
}

std::uint32_t days_of(const items::Item& item) {
    if (!timed(item)) return 0;
    constexpr std::array<std::uint32_t, 4> DAYS = {1, 3, 7, 30};
    // Level 2 gives 7 days, and levels above 3 count as the last period, 30.
    return DAYS[std::min<std::size_t>(item.level, DAYS.size() - 1)];
}

// [SECTION] Rows

std::vector<Row> rows(const std::vector<Line>& lines, std::size_t wallet) {
    std::vector<Row> out = merged(grouped(lines, wallet));
    for (Row& r : out) settle(r);
    return out;
}

// [SECTION] Descriptions

std::uint8_t tip_durability(std::uint16_t base, std::uint8_t level) {
    std::uint32_t d = base + std::min<std::uint32_t>(level, 4);
    // Levels up to 4 add 1 each, 5 to 9 add 2, 10 to 14 add 3 to 7, and higher ones 8. Base 20 at
    // level 11 gives 20 + 4 + 10 + 3 + 4 = 41.
    for (std::uint32_t m = 5; m <= level; ++m) d += m <= 9 ? 2 : m <= 14 ? m - 7 : 8;
    return std::uint8_t(std::min<std::uint32_t>(d, 255));
}

// Contents come first, then either the catalogue's own description or, for a single item without
// one, its tooltip. A package of several items has no single tooltip to show and ends after its
// contents.
std::vector<AboutLine> about(const Row& row, const hud::Stats& stats) {
    std::vector<AboutLine> out;
    if (!(row.contents.size() == 1 && row.contents.front() == row.name))
        for (const std::string& c : row.contents) wrapped(out, c, CREAM);
    if (!row.about.empty()) {
        for (const std::string& a : row.about) wrapped(out, a, tier_color(a));
        return out;
    }
    if (row.contents.size() > 1) return out;
    if (const auto special = special_line(row.item)) wrapped(out, *special, CREAM);
    items::Item item = row.item;
    const auto def = item_info::info(item.group, item.number);
    item.durability = tip_durability(def ? def->durability : 0, item.level);
    const tooltip::Lines lines = tooltip::item_lines_as(item, stats, tooltip::TipContext{}, {}, false);
    // The first tooltip line with text is taken as the item's name and dropped; empty lines are
    // skipped without counting as it.
    bool named = false;
    for (const tooltip::Line& l : lines) {
        if (l.text.empty()) continue;
        if (!named) {
            named = true;
            continue;
        }
        wrapped(out, l.text, CREAM);
    }
    return out;
}

}  // namespace cashshop
