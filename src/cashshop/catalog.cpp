// The catalogue's text format and the shop's small texts: parsing lines into cashshop::Line,
// the wallets in use, notices, money and price texts, tier colours and storage names.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "cashshop/shop.hpp"
#include "engine/base/num.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "items/item_info/info.hpp"
#include "items/kinds.hpp"
#include "items/names.hpp"
#include "tooltip/names.hpp"

namespace cashshop {

namespace {

// T is the type of the field to be filled. Blanks around the column are trimmed first, and an
// empty result marks a column that could not be read.
template <std::unsigned_integral T>
std::optional<T> number(std::string_view column) {
    return text::parse_uint<T>(text::trim(column));
}

// Being known to either item table is enough.
bool kind_exists(std::uint8_t group, std::uint16_t number) {
    return item_info::info(group, number).has_value() || items::item(group, number).has_value();
}

// Pieces are parted by ';' and blank ones are skipped, so "a; ;b" yields two lines.
std::vector<std::string> description(std::string_view column) {
    std::vector<std::string> out;
    for (std::string_view piece : text::split(column, ';'))
        if (const std::string_view t = text::trim(piece); !t.empty()) out.emplace_back(t);
    return out;
}

// One catalogue line, or none when any rule fails.
std::optional<Line> read_line(std::string_view raw) {
    const std::vector<std::string_view> c = text::split(raw, '\t');
    // Columns 0 to 10 are required. Column 11, the description, and column 12, the list price, may
    // be absent.
    if (c.size() < 11) return std::nullopt;
    const auto package = number<std::uint32_t>(c[0]), price = number<std::uint32_t>(c[2]);
    const auto price_id = number<std::uint32_t>(c[5]), product = number<std::uint32_t>(c[6]);
    const auto count = number<std::uint32_t>(c[10]);
    const auto coin = number<std::size_t>(c[3]);
    const auto in_pack = number<std::uint8_t>(c[4]), group = number<std::uint8_t>(c[7]), level = number<std::uint8_t>(c[9]);
    const auto index = number<std::uint16_t>(c[8]);
    // The ten numbers are tested together before one of them is dereferenced; a single bad column
    // rejects the line.
    if (!package || !price || !price_id || !product || !count || !coin || !in_pack || !group || !level || !index) return std::nullopt;
    // Keeps `coin` usable as an index into WALLET and drops goods that the item tables do not
    // know.
    if (*coin >= WALLETS || !kind_exists(*group, *index)) return std::nullopt;
    Line l;
    l.name = std::string(text::trim(c[1]));
    if (c.size() > 11) l.about = description(c[11]);
    l.item.group = *group;
    l.item.number = *index;
    l.item.level = *level;
    l.coin = *coin;
    l.package = *package;
    l.price = *price;
    // A missing or unreadable list price falls back to the price itself, which percent_off turns
    // into no discount.
    l.list_price = c.size() > 12 ? number<std::uint32_t>(c[12]).value_or(*price) : *price;
    l.price_id = *price_id;
    l.product = *product;
    l.count = *count;
    l.in_pack = *in_pack != 0;
    return l;
}

// The tab belongs to the prefix, so a line with the bare word goes to read_line instead and fails
// its column count.
constexpr std::string_view DEAL = "deal\t";

}  // namespace

// [SECTION] Catalogue

Catalog parse_catalog(std::string_view source) {
    // The lines are views into `all`, which therefore has to outlive the loop.
    const std::string all = text::lossy(source);
    Catalog out;
    bool dealt = false, full = false;
    for (std::string_view line : text::split(all, '\n')) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.starts_with(DEAL)) {
            // The first deal line settles the value, even when its number is unreadable and
            // becomes 0. Later ones are skipped.
            if (!dealt) out.deal = number<std::uint32_t>(line.substr(DEAL.size())).value_or(0);
            dealt = true;
            continue;
        }
        std::optional<Line> l = read_line(line);
        if (!l) continue;
        // Checked after parsing, so rejected lines do not count towards the limit. The loop runs
        // on once it is full, because a deal line may still follow; `full` keeps the warning to
        // one.
        if (out.lines.size() >= CATALOG_LINES) {
            if (!full) engine::log::warn("cashshop: catalog holds more than {} products; the rest are dropped", CATALOG_LINES);
            full = true;
            continue;
        }
        out.lines.push_back(std::move(*l));
    }
    return out;
}

// [SECTION] The state's helpers

std::string_view Boxed::word() const {
    // The words stand in the order of the variant's alternatives, as index() picks among them. The
    // assertion compares the number of words, not their order, so a reordering has to be made in
    // both places.
    constexpr std::array<std::string_view, 5> WORDS = {"package", "confirm", "info", "use", "notice"};
    static_assert(WORDS.size() == std::variant_size_v<variant>);
    return WORDS[index()];
}

void Shop::notice(std::string title, std::string text) {
    constexpr std::string_view FROM = "Tamber Coin", TO = "Kessa Gold";
    // The search resumes behind the inserted text, so a replacement is not scanned again. The
    // title is left as given.
    for (std::size_t at = text.find(FROM); at != std::string::npos; at = text.find(FROM, at + TO.size()))
        text.replace(at, FROM.size(), TO);
    // At the limit the new notice is dropped and the open boxes stay. The title is logged before
    // the move below empties it.
    if (boxes.size() >= BOXES_MOST) {
        engine::log::info("cashshop: notice {} dropped: {} boxes open already", text::debug_cut(title), boxes.size());
        return;
    }
    boxes.push_back(Boxed::Notice{std::move(title), std::move(text)});
}

// Wallets with at least one catalogue line, in rising order; empty without a catalogue.
std::vector<std::size_t> Shop::coins() const {
    std::vector<std::size_t> out;
    if (!catalog) return out;
    for (std::size_t w = 0; w < WALLETS; ++w)
        if (std::ranges::any_of(*catalog, [w](const Line& l) { return l.coin == w; })) out.push_back(w);
    return out;
}

// Keeps the selected wallet while it has goods, else takes the first that has some. `coin` itself
// is not changed.
std::optional<std::size_t> Shop::shown() const {
    const auto c = coins();
    if (c.empty()) return std::nullopt;
    return std::ranges::find(c, coin) != c.end() ? coin : c.front();
}

// The deal holds as long as `bought` is 0; after that, or with a deal of 0, the full price counts.
std::uint32_t Shop::charged(std::uint32_t price) const {
    if (bought != 0 || deal == 0) return price;
    // The reduction is rounded down: 999 at 10 percent loses 99 and costs 900. Capping the deal at
    // 100 keeps the subtraction from wrapping below zero, and the 64-bit product has room for a
    // large price times 100.
    return price - std::uint32_t(std::uint64_t(price) * std::min<std::uint32_t>(deal, 100) / 100);
}

// Works on its own copy of the row. Price and list price are reduced alike, so a discount is
// worked out from two figures on the same footing. Apply it once per row, since a second pass
// would reduce the prices again.
Row as_charged(const Shop& shop, Row row) {
    const auto charge = [&](std::uint32_t& price, std::uint32_t& list_price) {
        price = shop.charged(price);
        list_price = shop.charged(list_price);
    };
    charge(row.price, row.list_price);
    for (Opt& o : row.opts) charge(o.price, o.list_price);
    return row;
}

std::string charged_text(const Shop& shop, const Row& row) { return price_text(shop.charged(row.price), row.coin); }

// Turns option `i` into a row of its own, with an index past the end taken as the last option.
// Fields not set below, such as the coin, stay the product's. `o` points into this row and not the
// copy, so clearing r.opts leaves it valid.
Row Row::with(std::size_t i) const {
    if (opts.empty()) return *this;
    const Opt& o = opts[std::min(i, opts.size() - 1)];
    Row r = *this;
    r.name = o.count > 1 ? fmt::format("{} x{}", title_of(o.item), o.count) : title_of(o.item);
    r.contents = {r.name};
    r.package = o.package;
    r.price_id = o.price_id;
    r.price = o.price;
    r.list_price = o.list_price;
    r.item = o.item;
    r.saving.reset();
    r.opts.clear();
    return r;
}

// [SECTION] Texts and colours

std::string money(double amount) {
    // Written as a negation so that NaN gives "0" too, along with zero and negative amounts.
    if (!(amount > 0)) return "0";
    // Fractions are cut off, 99.9 to 99; option_hint rounds beforehand where it wants the nearest
    // whole number.
    return tooltip::gold(num::saturate<std::uint64_t>(std::trunc(amount)));
}

// A wallet out of range gets an empty name instead of a read past WALLET.
std::string price_text(std::uint32_t amount, std::size_t wallet) {
    const std::string_view name = wallet < WALLETS ? WALLET[wallet].name : std::string_view{};
    return fmt::format("{} {}", money(amount), name);
}

engine::render::Color tier_color(std::string_view text) {
    using engine::render::Color;
    // Compares what stands before the first colon, or the whole text when there is none. The match
    // is exact, so another spelling or case gets the last colour.
    const std::string_view word = text.substr(0, text.find(':'));
    if (word == "Common") return Color::linear8(128, 179, 255);
    if (word == "Rare") return Color::linear8(255, 204, 26);
    if (word == "Floor") return engine::render::WHITE;
    if (word == "Odds") return Color::linear8(181, 181, 181);
    return Color::linear8(255, 230, 210);
}

std::string title_of(const items::Item& item) { return items::title(item).first; }

std::string stored_name(const std::vector<Line>* lines, const Stored& entry) {
    // Product and price id must both match, and the first such line wins. The fixed name below
    // comes after this search, so a catalogue entry takes precedence over it.
    if (lines)
        for (const Line& l : *lines)
            if (l.product == entry.product && l.price_id == entry.price_id) return title_of(l.item);
    if (entry.product == 8801) return "Vazav";
    return fmt::format("Product {}", entry.product);
}

}  // namespace cashshop
