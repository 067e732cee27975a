// The server's 7C frames: the market's rules (it opens), the hero's listings and sales, the
// result of each request, the kinds on sale and pages of listings, read into market::Market.
// A record list is all or nothing: a frame whose records run past its end is dropped whole.
#include <algorithm>

#include <fmt/format.h>

#include "engine/base/bytes.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "items/item.hpp"
#include "market/systems.hpp"

namespace market {

namespace {

using Span = std::span<const std::uint8_t>;

// Fields the frame's length check has already vouched for.
std::uint16_t u16(Span f, std::size_t at) { return bytes::le<std::uint16_t>(f, at).value_or(0); }
// The fallback of 0 would pass a missing field off as a real zero, so a caller checks the length
// first.
std::uint32_t u32(Span f, std::size_t at) { return bytes::le<std::uint32_t>(f, at).value_or(0); }

// A length byte and the item's wire form at `at`; moves `at` past it.
std::optional<items::Item> item_at(Span f, std::size_t& at) {
    if (at >= f.size()) return std::nullopt;
    const std::size_t len = f[at];
    // With the length byte at 20 and a value of 12, the item takes bytes 21 to 32 and the frame
    // must hold at least 33. A length of 0 is refused too, since it leaves nothing to decode.
    if (len == 0 || at + 1 + len > f.size()) return std::nullopt;
    auto it = items::decode(f.subspan(at + 1, len));
    at += 1 + len;
    return it;
}

bool fits(Span f, std::size_t at, std::size_t n) { return at + n <= f.size(); }

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

std::string_view outcome_word(std::uint8_t r) {
    switch (r) {
        case 0: return "done";
        case 1: return "refused";
        case 2: return "failed";
        default: return "?";
    }
}

// [SECTION] Handling
void bad(Span f) { engine::log::info("market: 7C {:02X} frame dropped: a record runs past its end or its item does not read", f[4]); }


// The new state is built aside and moved over m in one go. What is not set here comes from
// reset_keeping_steps, so a field that has to outlast a visit belongs there.
void opened(Market& m, const Rules& rules, const Opening& opening, Effects& fx) {
    engine::log::info("market: the Grand Market opens");
    Market fresh = reset_keeping_steps(m);
    fresh.class_ = opening.class_;
    fresh.favourites = opening.favourites ? opening.favourites() : std::vector<Kind>{};
    // on_rules has already put these in m, but m is replaced below, so the fresh state needs them
    // again.
    fresh.rules = rules;
    fresh.open = true;
    fresh.days = 7;
    fresh.stall_timer = 0;  // the store lists are asked in this frame
    m = std::move(fresh);
    fx.opened = true;
    fx.send.push_back(request_frame(0x07, {}));
}

void on_rules(Span f, Market& m, const Opening& opening, Effects& fx) {
    const auto r = read_rules(f);
    if (!r) return;
    engine::log::info(
        "market: rules: {} Kessa Gold (may spend {}), {} on its way, {} zen waiting, slots {}/{}, listed today {}/{}, fees {}, "
        "cut {}% (min {}), prices {}-{}, hold {} d{}",
        r->gold, r->may_spend, r->gold_coming, r->zen_waiting, r->slots_used, r->slots, r->listed_today, r->daily_limit,
        text::debug(r->fees), r->cut, r->min_cut, r->min_price, r->max_price, r->hold_days, r->frozen ? ", frozen" : "");
    // Stored ahead of the open check, so a repeat of the rules refreshes the wallet whether the
    // market is open or shut.
    m.rules = *r;
    if (m.open) return;
    // The market opens at the clerk: rules without a talk (a server repeating them) only
    // update the wallet, or the window would open and close again every frame.
    if (!opening.talking) return engine::log::info("market: rules without a talk with the clerk: the market stays shut");
    opened(m, *r, opening, fx);
}

// The new list replaces the old one, with no merging of rows. m is touched after the whole frame
// has been read, so a dropped frame leaves the earlier rows in place.
void on_mine(Span f, Market& m) {
    auto list = read_mine(f);
    if (!list) return bad(f);
    std::vector<std::string> shown;
    for (const MineRow& r : list->rows)
        shown.push_back(fmt::format("#{} role {} {}/{} x{}/{}", r.id, r.role, r.item.group, r.item.number, r.left, r.of));
    engine::log::info("market: mine: {} zen waiting, {} Kessa Gold on its way, {} rows ({})", list->zen_waiting,
                      list->gold_coming, list->rows.size(), joined(shown));
    m.mine = std::move(list->rows);
    // These two amounts arrive with this list as well as with the rules. My Listings draws them
    // from m.rules, so both frames write there.
    m.rules.zen_waiting = list->zen_waiting;
    m.rules.gold_coming = list->gold_coming;
}

void on_sold(Span f, Market& m) {
    auto rows = read_sold(f);
    if (!rows) return bad(f);
    std::vector<std::string> shown;
    for (const SoldRow& r : *rows)
        shown.push_back(fmt::format("#{} {}/{} {} - {} = {}", r.id, r.item.group, r.item.number, r.gross, r.fee, r.net));
    engine::log::info("market: sold: {} sales ({})", rows->size(), joined(shown));
    m.sold = std::move(*rows);
}

void on_kinds(Span f, Market& m) {
    auto rows = read_kinds(f);
    if (!rows) return bad(f);
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < rows->size() && i < 12; ++i) {
        const Row& r = (*rows)[i];
        shown.push_back(fmt::format("{}/{} x{} from {} KG", r.item.group, r.item.number, r.count, r.price));
    }
    engine::log::info("market: {} kinds on sale ({})", rows->size(), joined(shown));
    m.kinds = std::move(*rows);
}

// Asks the next page while the list holds 599 rows or fewer, fewer than the total, and this
// page had rows.
bool asks_on(std::size_t held, std::uint16_t total, bool had_rows, std::uint16_t page) {
    // With pages of 50 and a total of 130, holding 50 or 100 rows asks on and 130 stops. An empty
    // page ends the chain even if the total promises more, or the requests would run on through
    // empty pages. The bound on page keeps page + 1 within 16 bits: a wrap to 0 would start the
    // list anew.
    return held <= PAGE_WHILE && held < total && had_rows && page < 0xFFFF;
}


void all_levels(Page& p, Market& m, Effects& fx) {
    // Page 0 of the kind in view is taken at any time and restarts the list. A later page has to
    // follow the last one taken: after page 2, page 3 passes while 2 and 4 are dropped, so rows
    // neither double nor leave a gap.
    if (m.kind != Kind{p.group, p.index} || (p.page != 0 && p.page != m.page + 1)) {
        engine::log::info("market: page {} of {}/{} dropped (not the one awaited)", p.page, p.group, p.index);
        return;
    }
    // Only pages asked for are taken: a server that pushes pages unasked must not grow the list.
    if (p.page != 0 && m.listings.size() > PAGE_WHILE) {
        engine::log::info("market: page {} of {}/{} dropped ({} listings held)", p.page, p.group, p.index, m.listings.size());
        return;
    }
    if (p.page == 0) m.listings.clear();
    const bool had_rows = !p.rows.empty();
    m.listings.insert(m.listings.end(), std::make_move_iterator(p.rows.begin()), std::make_move_iterator(p.rows.end()));
    m.total = p.total;
    m.page = p.page;
    if (m.picked && std::ranges::none_of(m.listings, [&](const Row& r) { return r.id == *m.picked; })) m.picked.reset();
    if (asks_on(m.listings.size(), m.total, had_rows, p.page)) {
        fx.send.push_back(kind_packet(p.group, p.index, ALL_LEVELS, std::uint16_t(p.page + 1)));
        return;
    }
    // Reached when no further page is asked for. What follows feeds the log alone, and gear kinds
    // skip it.
    if (gear(category(p.group, p.index))) return;
    const auto vs = variants(m.listings);
    std::size_t keyed = 0, own = 0;
    for (const Row& r : m.listings) {
        const auto k = lot_key(r.item);
        if (!k) ++own;
        else if (std::ranges::any_of(vs, [&](const auto& v) { return v.first == *k; })) ++keyed;
    }
    engine::log::info("market: {}/{} on sale: {} ladder{} ({} interchangeable), {} of its own", p.group, p.index, vs.size(),
                      vs.size() == 1 ? "" : "s", keyed, own);
}

// The same paging as all_levels, for the price check at one exact level. It keeps its own awaited
// key, page counter and rows, so browsing and checking do not disturb each other.
void one_level(Page& p, Market& m, Effects& fx) {
    if (m.checked != Checked{p.group, p.index, p.level} || (p.page != 0 && p.page != m.check_page + 1)) {
        engine::log::info("market: page {} of {}/{} level {} dropped (not the one awaited)", p.page, p.group, p.index, p.level);
        return;
    }
    if (p.page != 0 && m.price_rows && m.price_rows->rows.size() > PAGE_WHILE) {
        engine::log::info("market: page {} of {}/{} level {} dropped ({} listings held)", p.page, p.group, p.index, p.level,
                          m.price_rows->rows.size());
        return;
    }
    PriceRows rows;
    if (p.page == 0) {
        m.lowest.reset();
        // The first price seeds the minimum through value_or: 40, 25, 30 give 40, 25, 25. An empty
        // first page leaves lowest unset, and later pages do not change it.
        for (const Row& r : p.rows) m.lowest = std::min(m.lowest.value_or(r.price), r.price);
    } else if (m.price_rows) {
        rows = std::move(*m.price_rows);
    }
    const bool had_rows = !p.rows.empty();
    rows.rows.insert(rows.rows.end(), std::make_move_iterator(p.rows.begin()), std::make_move_iterator(p.rows.end()));
    rows.total = p.total;
    // Counted here because the rows are moved into m on the next line.
    const std::size_t held = rows.rows.size();
    // Set even when the page was empty: the Sell page tells an empty store (none on sale) from an
    // absent one (still reading).
    m.price_rows = std::move(rows);
    m.check_page = p.page;
    if (asks_on(held, p.total, had_rows, p.page)) fx.send.push_back(kind_packet(p.group, p.index, p.level, std::uint16_t(p.page + 1)));
}

void on_page(Span f, Market& m, Effects& fx) {
    auto p = read_page(f);
    if (!p) return bad(f);
    // The log text is built before the hand-over, since both handlers can move the rows out of the
    // page.
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < p->rows.size() && i < 8; ++i)
        shown.push_back(fmt::format("#{} +{} {} KG", p->rows[i].id, p->rows[i].item.level, p->rows[i].price));
    engine::log::info("market: kind {}/{} level {} page {}: {} of {} ({})", p->group, p->index, p->level, p->page, p->rows.size(),
                      p->total, joined(shown));
    if (p->level == ALL_LEVELS) all_levels(*p, m, fx);
    else one_level(*p, m, fx);
}

// Ends a batch, whether it ran through or was stopped. With the verb "Listed", the noun "items"
// and 3 of 5 done, the status reads "Listed 3 of 5 items." followed by the server's text; a full
// run leaves that text out.
void finish(Market& m, const Batch& b, const std::string& t, Effects& fx) {
    m.status = b.done == b.total ? fmt::format("{} {} {}.", b.verb, b.total, b.noun)
                                 : fmt::format("{} {} of {} {}. {}", b.verb, b.done, b.total, b.noun, t);
    m.status_ok = b.done > 0;
    // The verb doubles as the batch's type, so rewording it where a batch is made would switch off
    // this branch or the next.
    if (b.verb == "Listed" && b.done > 0) m.sell_slot.reset();
    // A stopped purchase batch asks for the lists again too, even if none of its steps went
    // through.
    if (b.verb == "Bought") {
        auto more = refresh(m);
        fx.send.insert(fx.send.end(), more.begin(), more.end());
    }
}

void on_result(Span f, Market& m, Effects& fx) {
    const auto res = read_result(f);
    if (!res) return;
    const std::uint8_t s = res->sub, r = res->outcome;
    const std::string& t = res->text;
    engine::log::info("market: result of 7C {:02X}: {} {}", s, outcome_word(r), text::debug(t));
    // A shut market awaits nothing: a result then must not make it ask its lists again.
    if (!m.open) return engine::log::info("market: result of 7C {:02X} while the market is shut: dropped", s);
    const bool solo = std::exchange(m.solo, false);
    const bool awaited = std::exchange(m.busy, false);
    m.dev_wait = false;
    m.busy_for = 0;
    if (r == 0 && s == 0x02) m.picked.reset();
    // A single request's result leaves a batch under way alone, and so does one nothing was
    // sent for: counted, a server repeating results would carry a batch past its total.
    if (!awaited && m.batch) engine::log::info("market: result of 7C {:02X} with nothing awaited: no step of the batch", s);
    // Takes the batch out of m, so it is over unless the last line of this function puts it back.
    // For a solo or unawaited result the local stays empty and m.batch is left where it is.
    std::optional<Batch> batch = solo || !awaited ? std::nullopt : std::exchange(m.batch, std::nullopt);
    if (!batch) {
        // This is the clean-up after a lone request. For a batch, finish handles the slot and the
        // lists once at the end, not after each step.
        if (r == 0 && (s == 0x01 || s == 0x09)) m.sell_slot.reset();
        if (r == 0 && s == 0x02) {
            auto more = refresh(m);
            fx.send.insert(fx.send.end(), more.begin(), more.end());
        }
        m.status = t;
        m.status_ok = r == 0;
        return;
    }
    // The first outcome other than 0 ends the batch: the steps still queued are thrown away, and
    // those already done are reported.
    if (r != 0) {
        engine::log::info("market: {} stopped at {} of {}: {}", batch->verb, batch->done, batch->total, text::debug(t));
        m.queue.clear();
        finish(m, *batch, t, fx);
        return;
    }
    ++batch->done;
    // The empty queue marks the end, not the count; finish then compares done with total to choose
    // its wording.
    if (m.queue.empty()) {
        finish(m, *batch, t, fx);
        return;
    }
    m.status = fmt::format("{} {} of {} {}...", batch->verb, batch->done, batch->total, batch->noun);
    m.status_ok = true;
    m.batch = std::move(batch);
}

}  // namespace

// [SECTION] Readers

std::optional<Rules> read_rules(Span f) {
    // The fields run to byte 51, so MIN_RULES has to cover 52 bytes: plain indexing is unchecked,
    // and u32 would turn a missing field into 0.
    if (f.size() < MIN_RULES) return std::nullopt;
    Rules r;
    r.zen_waiting = u32(f, 5);
    r.gold_coming = u32(f, 9);
    r.gold = u32(f, 13);
    r.slots_used = f[17];
    r.slots = f[18];
    r.listed_today = f[19];
    r.daily_limit = f[20];
    // The fees sit at 21, 25 and 29, in the order fee_of looks them up: 1 day, 3 days, then the
    // rest.
    for (std::size_t i = 0; i < 3; ++i) r.fees[i] = u32(f, 21 + 4 * i);
    r.cut = f[33];
    r.min_cut = u32(f, 34);
    r.min_price = u32(f, 38);
    r.max_price = u32(f, 42);
    r.frozen = f[46] != 0;
    r.hold_days = f[47];
    r.may_spend = u32(f, 48);
    return r;
}

std::optional<MineList> read_mine(Span f) {
    if (f.size() < MIN_MINE) return std::nullopt;
    MineList out{u32(f, 5), u32(f, 9), {}};
    const std::size_t n = f[13];
    std::size_t at = 14;
    for (std::size_t i = 0; i < n; ++i) {
        if (!fits(f, at, 14)) return std::nullopt;
        MineRow r;
        r.id = u32(f, at);
        r.role = f[at + 4];
        // On the wire 1 is Kessa Gold and any other value counts as zen. The pages pass
        // short_price the reverse, with 1 for zen.
        r.zen = f[at + 5] != 1;
        r.price = u32(f, at + 6);
        r.ends = u32(f, at + 10);
        at += 14;
        const auto item = item_at(f, at);
        if (!item) return std::nullopt;
        r.item = *item;
        out.rows.push_back(std::move(r));
    }
    // The quantities follow the last item as a table in row order, hence the second pass. Running
    // out of bytes here does not drop the frame: the remaining rows keep their default left and
    // of. A quantity of 0 is lifted to 1.
    for (MineRow& r : out.rows) {
        if (!fits(f, at, 4)) break;
        r.left = std::max<std::uint16_t>(u16(f, at), 1);
        r.of = std::max<std::uint16_t>(u16(f, at + 2), 1);
        at += 4;
    }
    return out;
}

std::optional<Result> read_result(Span f) {
    if (f.size() < MIN_RESULT) return std::nullopt;
    // The text is the rest of the frame, up to STATUS_MOST bytes. MIN_RESULT has to be 7 or more,
    // or the unsigned size - 7 would wrap.
    const Span rest = f.subspan(7, std::min<std::size_t>(f.size() - 7, STATUS_MOST));
    return Result{f[5], f[6], text::lossy(rest)};
}

std::optional<std::vector<SoldRow>> read_sold(Span f) {
    if (f.size() < MIN_SOLD) return std::nullopt;
    std::vector<SoldRow> out;
    const std::size_t n = f[5];
    std::size_t at = 6;
    for (std::size_t i = 0; i < n; ++i) {
        if (!fits(f, at, 21)) return std::nullopt;
        SoldRow r;
        r.id = u32(f, at);
        r.zen = f[at + 4] != 1;
        r.gross = u32(f, at + 5);
        r.fee = u32(f, at + 9);
        r.net = u32(f, at + 13);
        r.age = u32(f, at + 17);
        at += 21;
        const auto item = item_at(f, at);
        if (!item) return std::nullopt;
        r.item = *item;
        out.push_back(std::move(r));
    }
    return out;
}

std::optional<std::vector<Row>> read_kinds(Span f) {
    if (f.size() < MIN_KINDS) return std::nullopt;
    std::vector<Row> out;
    const std::size_t n = u16(f, 5);
    std::size_t at = 7;
    for (std::size_t i = 0; i < n; ++i) {
        if (!fits(f, at, 6)) return std::nullopt;
        Row r;
        r.count = std::max<std::uint16_t>(u16(f, at), 1);
        r.price = u32(f, at + 2);
        at += 6;
        const auto item = item_at(f, at);
        if (!item) return std::nullopt;
        // A row here stands for a kind, so group and number are kept and the other details of the
        // decoded item are dropped.
        r.item = kind_item({item->group, item->number});
        out.push_back(std::move(r));
    }
    return out;
}

// The head repeats which question the page answers (group, index, level, page), which lets the
// handlers drop one they do not await.
std::optional<Page> read_page(Span f) {
    if (f.size() < MIN_PAGE) return std::nullopt;
    Page p;
    p.group = f[5];
    p.index = u16(f, 6);
    p.level = f[8];
    p.page = u16(f, 10);
    p.total = u16(f, 12);
    const std::size_t n = f[14];
    std::size_t at = 15;
    for (std::size_t i = 0; i < n; ++i) {
        if (!fits(f, at, 12)) return std::nullopt;
        Row r;
        r.id = u32(f, at);
        r.price = u32(f, at + 4);
        r.ends = u32(f, at + 8);
        at += 12;
        const auto item = item_at(f, at);
        if (!item) return std::nullopt;
        r.item = *item;
        p.rows.push_back(std::move(r));
    }
    return p;
}

// The size test comes first: it vouches for f[3] here and for f[4], which handle and bad read
// without a check of their own.
bool ours(Span f) { return f.size() > 4 && f[0] == 0xC2 && f[3] == HEAD; }

// Nothing is sent from here: the frames to send and the opened flag are gathered in fx for the
// caller. A foreign frame or an unknown sub code gives empty effects.
Effects handle(Span f, Market& m, const Opening& opening) {
    Effects fx;
    if (!ours(f)) return fx;
    const auto dropped = [&](std::size_t least) {
        if (f.size() >= least) return false;
        engine::log::info("market: 7C {:02X} frame of {} bytes dropped (at least {})", f[4], f.size(), least);
        return true;
    };
    switch (f[4]) {
        case SUB_RULES: if (!dropped(MIN_RULES)) on_rules(f, m, opening, fx); break;
        case SUB_MINE: if (!dropped(MIN_MINE)) on_mine(f, m); break;
        case SUB_RESULT: if (!dropped(MIN_RESULT)) on_result(f, m, fx); break;
        case SUB_SOLD: if (!dropped(MIN_SOLD)) on_sold(f, m); break;
        case SUB_KINDS: if (!dropped(MIN_KINDS)) on_kinds(f, m); break;
        case SUB_PAGE: if (!dropped(MIN_PAGE)) on_page(f, m, fx); break;
        default: break;
    }
    return fx;
}

}  // namespace market
