// The market window's clicks: every market::Btn's action on market::Market, the requests to
// the game server and the questions whose answers market::answer carries out; and the
// operations the developer script shares with them (opening a kind, asking to buy, collecting
// everything, the store's list requests).
#include <algorithm>
#include <array>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "market/act.hpp"
#include "market/systems.hpp"
#include "market/web.hpp"
#include "market/window.hpp"
#include "net/net.hpp"
#include "npc/npc.hpp"
#include "tooltip/names.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/windows/windows.hpp"

namespace market {

namespace {

// A run of equal items longer than this is cut into several requests by stall_reqs: 120 of them
// become lots of 50, 50 and 20.
constexpr std::size_t LOT_MOST = 50;
// The ceiling that the quantity field's steps, the max button and a click on a price rung share,
// so none of them writes a number the field cannot hold.
constexpr std::uint32_t QTY_MOST = 999;

std::string plural_s(std::uint64_t n) { return n == 1 ? "" : "s"; }

// Puts a message in the footer, drawn in the bad colour because status_ok is false. It returns
// nothing, so a void caller can write "return refuse(...)" and stop there.
void refuse(Market& m, std::string text) {
    m.status = std::move(text);
    m.status_ok = false;
}

// Null when no slot is chosen or when the chosen slot no longer holds an item. The pointer leads
// into the inventory's own map, so use it before anything changes the bag and do not keep it.
const items::Item* sell_item(const Market& m, const inventory::Inventory& inv) {
    if (!m.sell_slot) return nullptr;
    const auto at = inv.items.find(*m.sell_slot);
    return at == inv.items.end() ? nullptr : &at->second;
}

// [SECTION] The Buy tab

void pick_line(Act& a, std::size_t i) {
    Market& m = a.m;
    // The button carries a position, not an id. The list is built again here by the same lines()
    // call that draw() uses, so position i means the row that was drawn as long as the market and
    // the fields have not changed since. If the list has become shorter, the bounds check below
    // drops the click.
    const std::vector<Line> all = lines(m, a.fields);
    if (i >= all.size()) return;
    const Line& line = all[i];
    if (const auto* kind = std::get_if<LineKinds::Kind>(&line)) {
        open_kind(a, kind->row.item.group, kind->row.item.number);
    } else if (const auto* listing = std::get_if<LineKinds::Listing>(&line)) {
        const Row& row = listing->row;
        if (row.stall) {
            // The seller's name comes from the web front: only a name can become a whisper target.
            if (!character_name(row.seller)) {
                engine::log::info("market: the stall's seller {} is not a character name; no whisper", text::debug_cut(row.seller, 40));
                return;
            }
            engine::log::info("market: whisper {} about a stall item", row.seller);
            a.social.push_back(social::Social{social::SocialKinds::Whisper{row.seller}});
            return;
        }
        engine::log::info("market: picks #{} {} ({}/{}+{})", row.id, list_name(row.item), row.item.group, row.item.number,
                          row.item.level);
        m.picked = row.id;
    } else if (const auto* rung = std::get_if<LineKinds::Rung>(&line)) {
        // Rungs act on the Buy tab alone, because a click rewrites the variant and the quantity to
        // buy.
        if (m.tab != Tab::Buy) return;
        const auto key = lot_key(rung->item);
        std::uint64_t quantity = 0;
        // Clicking a rung means buying everything down to and including it, so the counts from the
        // top to line i are added. Only rungs of the same variant count: with 3, 5 and 4 of this
        // variant, a click on the third gives 12, and a rung of another variant in between adds
        // nothing.
        for (std::size_t j = 0; j <= i; ++j)
            if (const auto* r = std::get_if<LineKinds::Rung>(&all[j]); r && lot_key(r->item) == key) quantity += r->count;
        engine::log::info("market: picks variant {}, quantity {}", key_text(key), quantity);
        m.variant = key;
        // A quantity of a variant replaces the choice of one listing, so the picked id must not
        // stay behind for ask_buy to find.
        m.picked.reset();
        // The field takes three digits: a deeper ladder is bought 999 at a time.
        a.fields.set(WINDOW, "qty", std::to_string(std::min<std::uint64_t>(quantity, QTY_MOST)));
    }
}

// Works out which listings a quantity buy would take and asks the player; nothing is sent from
// here. The count asked about is the number of picks, not the number typed: if 10 are wanted and
// only 4 can be had, the question is about 4.
void buy_cheapest(Act& a) {
    Market& m = a.m;
    if (!m.kind) return;
    const std::uint32_t wanted = quantity(a.fields.get(WINDOW, "qty"));
    const auto picks = cheapest(ladder_rows(m), wanted, mine_ids(m));
    if (picks.empty()) return refuse(m, "None of these are on sale but yours.");
    std::uint64_t total = 0;  // up to 999 prices: past 32 bits
    for (const auto& [id, price] : picks) total += price;
    const std::string label = variant_label(m);
    engine::log::info("market: asks to buy {} {} for {} Kessa Gold", picks.size(), label, total);
    // The question carries just the count. The ids and the total behind its text were computed
    // from the listings held at this moment and are not kept with it.
    a.asks.ask(ASK_BUY_QTY, std::uint32_t(picks.size()),
               fmt::format("Buy {} {} for {} Kessa Gold (the cheapest on sale)? {}", picks.size(), label, tooltip::gold(total),
                           after(m.rules.gold, m.rules.may_spend, total)));
}

// [SECTION] The Sell tab

void ask_list(Act& a) {
    Market& m = a.m;
    const items::Item* item = sell_item(m, a.inv);
    // The checks run from item to price to range, and the first that fails writes the footer
    // message and ends the call, so a question is put only for an item that exists and a price
    // within the rules.
    if (!item) return refuse(m, "Drop an item from your bag on the slot first.");
    const auto price = parse_price(a.fields.get(WINDOW, "price"));
    if (!price) return refuse(m, "Type a price in Kessa Gold.");
    // Both bounds are allowed prices themselves: with limits of 10 and 1000, 10 and 1000 pass
    // while 9 and 1001 are refused.
    if (*price < m.rules.min_price || *price > m.rules.max_price)
        return refuse(m, fmt::format("The price must be {} to {} Kessa Gold.", tooltip::gold(m.rules.min_price),
                                     tooltip::gold(m.rules.max_price)));
    const auto [n, lot] = sell_count(m.sell_slot, a.fields, a.inv);
    const std::string name = list_name(*item);
    const std::uint64_t fee = fee_of(m.rules, m.days);
    // A lot takes one slot and pays one fee, while separate listings pay one each. With a fee of
    // 2000 and five items, a lot shows 2000 and single listings show 10000.
    const std::uint64_t shown = lot ? fee : fee * n;
    engine::log::info("market: asks to list {} x {} for {} Kessa Gold each, {} days, fees {}{}", n, name, *price, m.days, shown,
                      lot ? ", one lot" : "");
    const std::string days = fmt::format("{} day{}", m.days, plural_s(m.days));
    std::string text;
    if (lot)
        text = fmt::format("List {} x {} as one lot for {} Kessa Gold each for {}? It takes one slot. The listing fee of {} zen is "
                           "not refunded.",
                           n, name, tooltip::gold(*price), days, tooltip::gold(fee));
    else
        text = fmt::format("List {} for {} Kessa Gold{} for {}? The listing fee{} of {} zen {} not refunded.",
                           n == 1 ? name : fmt::format("{} x {}", n, name), tooltip::gold(*price), n > 1 ? " each" : "", days,
                           n > 1 ? "s" : "", tooltip::gold(shown), n == 1 ? "is" : "are");
    // Only the price per item goes with the question as its number; the slot, the days and the
    // count appear in the text alone.
    a.asks.ask(ASK_LIST, *price, std::move(text));
}

// Asks once for the whole showcase. With nothing priced in Kessa Gold it returns without a
// message.
void ask_stall(Act& a) {
    Market& m = a.m;
    if (m.my_gold.empty()) return;
    const std::uint64_t fee = fee_of(m.rules, m.days);
    const auto reqs = stall_reqs(m.my_gold, a.inv);
    // Fees follow the requests, not the items, since stall_reqs joins equal items at an equal
    // price. Three alike at one price plus one different item make two requests, so two fees. The
    // product is 64 bits wide.
    const std::uint64_t fees = fee * reqs.size();
    std::vector<std::string> names;
    for (const auto& [slot, price] : m.my_gold)
        if (const auto at = a.inv.items.find(slot); at != a.inv.items.end())
            names.push_back(fmt::format("{} {} KG", list_name(at->second), tooltip::gold(price)));
    engine::log::info("market: asks to list {} stall items for {} days, fees {}", m.my_gold.size(), m.days, fees);
    const std::string other =
        m.other_priced > 0
            ? fmt::format(" {} priced in zen, Bless or Contact me: list those one by one with a Kessa Gold price.", m.other_priced)
            : std::string();
    a.asks.ask(ASK_STALL, 0,
               fmt::format("List {} showcase item{} at the Clerk for {} day{} at your showcase prices: {}. Fees {} zen, not "
                           "refunded.{}",
                           names.size(), plural_s(names.size()), m.days, plural_s(m.days), fmt::join(names, ", "),
                           tooltip::gold(fees), other));
}

// Reads the field, adds the step and writes it back within 1 and most. The sum is signed and 64
// bits wide, so stepping down from a small number goes below zero and is clamped instead of
// wrapping: 3 with a step of -10 gives 1, and 995 with +10 and a limit of 999 gives 999. A limit
// of 0 is raised to 1, because std::clamp needs its lower bound not to exceed the upper one.
void step_field(Act& a, std::string_view field, int step, std::uint32_t most) {
    const std::int64_t q = quantity(a.fields.get(WINDOW, field));
    a.fields.set(WINDOW, field, std::to_string(std::clamp<std::int64_t>(q + step, 1, std::max<std::uint32_t>(most, 1))));
}

// [SECTION] My Listings

void single(Act& a, std::size_t i, bool withdraw) {
    Market& m = a.m;
    if (i >= m.mine.size()) return;
    // The row's position is turned into the listing's id at once, so the waiting request still
    // names the same listing if the list changes before it is sent.
    const std::uint32_t id = m.mine[i].id;
    engine::log::info("market: {} #{}", withdraw ? "withdraw" : "collect", id);
    // Repeated clicks cannot grow the queue without end: at SINGLES_MAX the new request is dropped
    // and those already waiting stay.
    if (m.singles.size() >= SINGLES_MAX) return engine::log::info("market: {} requests wait already; this one is dropped", SINGLES_MAX);
    m.singles.push_back(withdraw ? Req{Req::Withdraw{id}} : Req{Req::Collect{id}});
}

void close_window(Act& a) {
    engine::log::info("market: X closes the window and the bag");
    windows::Open& open = a.open;
    // The shop window goes and the talk ends with it, so the closing system empties the market.
    open.shop.reset();
    open.inventory = false;
    open.expanded = false;
    open.held.reset();
    // Ending the talk needs the connection as well, and it applies only while an NPC is being
    // talked to.
    if (open.npc) npc::end_talk(open, a.line);
}

void web(Act& a, bool market) {
    // The log may be absent, but both calls below take a reference. In that case they write to
    // this empty one, which is thrown away on return.
    chat::ChatLog none;
    chat::ChatLog& log = a.log ? *a.log : none;
    if (market) web_market(log, a.tag);
    else web_page(a.m, log, a.tag);
}

}  // namespace

// [SECTION] Shared operations

bool character_name(std::string_view name) {
    // One to ten ASCII letters or digits. The ranges are spelled out because the standard letter
    // tests depend on the locale and are undefined for negative char values, which bytes of UTF-8
    // text can be.
    return !name.empty() && name.size() <= 10 &&
           std::ranges::all_of(name, [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// Group/index+level and count, as in "7/5+9 x1" for group 7, index 5, level 9, count 1. No key
// gives "none".
std::string key_text(const std::optional<LotKey>& key) {
    if (!key) return "none";
    return fmt::format("{}/{}+{} x{}", key->group, key->index, key->level, key->count);
}

void open_kind(Act& a, std::uint8_t group, std::uint16_t index) {
    Market& m = a.m;
    engine::log::info("market: opens kind {}/{}", group, index);
    // The scroll position belongs to the list of kinds only while no kind is open. Going straight
    // from one kind to another must not overwrite it with a position inside the first kind's
    // listings.
    if (!m.kind) m.kinds_scroll = m.scroll;
    m.kind = Kind{group, index};
    m.sort = 0;
    m.scroll = 0;
    // From here the old kind's pick, rows, totals and variant are cleared before the request goes
    // out, so until the answer comes the window cannot offer the former kind's listings under the
    // new one.
    m.picked.reset();
    m.listings.clear();
    m.total = 0;
    m.page = 0;
    m.variant.reset();
    const Bytes f = kind_packet(group, index, ALL_LEVELS, 0);
    // Outside the game world nothing is sent, yet the kind still opens with an empty list.
    if (a.line && a.line->in_world()) a.line->send(Bytes(f));
    // The last argument says whether the price history in hand already belongs to this kind, in
    // which case it need not be fetched again.
    ask_prices(a, {group, index}, m.hist && m.hist->group == group && m.hist->index == index);
}

// Three outcomes: without a fetcher nothing happens, with the history already held a request still
// under way is forgotten, and otherwise a new one is started. If it cannot be started the player
// is told in the chat, provided there is a chat log.
void ask_prices(Act& a, Kind kind, bool held) {
    if (!a.fetch) return;
    if (held) return a.fetch->flying->forget_hist();  // a kind clicked past is not asked either
    if (start_hist(*a.fetch, kind, a.label)) return;
    if (a.log) a.log->push(std::string(i18n::tr("market.the_prices_were_not_asked")), chat::Colour::linear(1.0f, 0.1176f, 0.0f, 1.0f));
}

void ask_buy(Market& m, ui::Asks& asks) {
    if (!m.picked) return;
    // The pick is an id that may have left the listings since it was chosen. It is looked up
    // again, and a missing row ends the call quietly. The price in the question therefore comes
    // from the current row.
    const auto row = std::ranges::find(m.listings, *m.picked, &Row::id);
    if (row == m.listings.end()) return;
    const std::string name = list_name(row->item);
    engine::log::info("market: asks to buy #{} {} for {} Kessa Gold", row->id, name, row->price);
    asks.ask(ASK_BUY, row->id,
             fmt::format("Buy {} for {} Kessa Gold? {}", name, tooltip::gold(row->price), after(m.rules.gold, m.rules.may_spend, row->price)));
}

void collect_all(Market& m) {
    // The requests are gathered in a local queue first, so the market's own queue and batch stay
    // untouched when there is nothing to collect.
    std::deque<Req> reqs;
    // Rows of role 1 and 2 are the collectable ones; role 0 is what the script's withdraw step
    // looks for.
    for (const MineRow& r : m.mine)
        if (r.role == 1 || r.role == 2) reqs.push_back(Req::Collect{r.id});
    if (m.rules.zen_waiting > 0) reqs.push_back(Req::Zen{});
    if (reqs.empty()) {
        m.status = "Nothing waits for you at the Clerk.";
        // An empty result is no failure, so the message is shown in the good colour.
        m.status_ok = true;
        return;
    }
    engine::log::info("market: collect all, {} requests", reqs.size());
    // The batch takes its size here, before the next statement moves the requests away.
    m.batch = Batch{"Collected", "of yours", std::uint32_t(reqs.size()), 0};
    m.queue = std::move(reqs);
}

// Turns the priced showcase slots into as few requests as possible. Items without a lot key become
// single listings straight away, in the order met; the rest are grouped by key and price and
// follow in the order their groups first appeared. ask_stall counts the result to work out the
// fees.
std::vector<Req> stall_reqs(const std::vector<std::pair<std::uint8_t, std::uint32_t>>& list, const inventory::Inventory& inv) {
    std::vector<Req> out;
    struct Group {
        LotKey key;
        std::uint32_t price = 0;
        std::vector<std::uint8_t> slots;
    };
    std::vector<Group> groups;
    for (const auto& [slot, price] : list) {
        const auto at = inv.items.find(slot);
        const auto key = at == inv.items.end() ? std::nullopt : lot_key(at->second);
        if (!key) {
            out.push_back(Req::List{slot, price});
            continue;
        }
        // The price must match as well as the key, because a lot carries one price for all its
        // slots. Two equal items at 100 and 120 therefore stay in separate groups.
        auto g = std::ranges::find_if(groups, [&](const Group& e) { return e.key == *key && e.price == price; });
        if (g == groups.end()) groups.push_back({*key, price, {slot}});
        else g->slots.push_back(slot);
    }
    for (const Group& g : groups)
        for (std::size_t from = 0; from < g.slots.size(); from += LOT_MOST) {
            // The last slice takes what is left. With 51 slots the first slice has 50 and the
            // second has 1, which goes out as an ordinary listing since a lot of one gains
            // nothing.
            const std::size_t n = std::min(LOT_MOST, g.slots.size() - from);
            if (n == 1) out.push_back(Req::List{g.slots[from], g.price});
            else out.push_back(Req::Lot{std::vector<std::uint8_t>(g.slots.begin() + std::ptrdiff_t(from), g.slots.begin() + std::ptrdiff_t(from + n)), g.price});
        }
    return out;
}

// [SECTION] The buttons

namespace {

// What each button does.
struct Presser {
    Act& a;
    Market& m;
    void operator()(const Btn::Tab& t) const {
        engine::log::info("market: tab {}", name(t.tab));
        m.tab = t.tab;
        m.status.reset();
        m.scroll = 0;
        // Only this tab asks the server for its list when entered, and it does so again on each
        // press, even if it is already showing.
        if (t.tab == Tab::Mine) (void)request(a.line, 0x06, {});
    }
    void operator()(const Btn::Category& c) const {
        // A chip number past the end of the table falls back to the last chip, so the lookup below
        // stays in range.
        const std::size_t chip = std::min(c.chip, CHIPS.size() - 1);
        engine::log::info("market: category {}", CHIPS[chip].label);
        // Choosing a category while a kind is open also leaves that kind, as categories apply to
        // the list of kinds.
        if (m.kind) {
            m.kind.reset();
            m.picked.reset();
            (void)request(a.line, 0x07, {});
        }
        m.category = chip;
        m.scroll = 0;
        m.cats_open = false;
    }
    void operator()(const Btn::Cats&) const { m.cats_open = !m.cats_open; }
    void operator()(const Btn::Lift&) const {
        if (a.open.held) return;  // the drop-in places the carried item instead
        engine::log::info("market: the sell slot's item lifted out");
        (*this)(Btn::Clear{});
    }
    void operator()(const Btn::Clear&) const {
        // The price is emptied with the slot, so the price typed for one item does not carry over
        // to the next.
        m.sell_slot.reset();
        m.status.reset();
        a.fields.set(WINDOW, "price", "");
    }
    void operator()(const Btn::Qty& q) const { step_field(a, "qty", q.step, QTY_MOST); }
    // The limit depends on the item in the sell slot. If that limit is 0, step_field still leaves
    // 1 in the field.
    void operator()(const Btn::SellQty& q) const { step_field(a, "qty_sell", q.step, sell_most(m.sell_slot, a.inv)); }
    void operator()(const Btn::Order& o) const {
        engine::log::info("market: kinds order {}", o.order);
        m.kinds_order = o.order;
        m.scroll = 0;
    }
    void operator()(const Btn::Sort& s) const {
        // The order packs the column and the direction together: column times two, plus a low bit
        // for the direction. A click on the current column flips that bit, so 3 becomes 2. A click
        // on another column starts at its first order, which is 0, 3 or 4, so column 1 begins with
        // the bit set and the others without it.
        if (s.column == m.sort / 2) m.sort ^= 1;
        else m.sort = s.column == 0 ? 0 : s.column == 1 ? 3 : 4;
        engine::log::info("market: order {}", m.sort);
        m.scroll = 0;
    }
    void operator()(const Btn::Usable&) const {
        m.usable_only = !m.usable_only;
        m.scroll = 0;
        engine::log::info("market: usable only {}", m.usable_only);
    }
    void operator()(const Btn::Line& l) const { pick_line(a, l.line); }
    void operator()(const Btn::Back&) const {
        engine::log::info("market: back to the kinds");
        m.variant.reset();
        back(m, a.line);
        m.status.reset();
    }
    void operator()(const Btn::Fav&) const {
        if (!m.kind) return;
        // A toggle: a kind already in the list is removed, any other is added at the end. The list
        // is saved after each press, and as the result is ignored, a failed save leaves the change
        // standing in memory.
        const auto at = std::ranges::find(m.favourites, *m.kind);
        if (at != m.favourites.end()) m.favourites.erase(at);
        else m.favourites.push_back(*m.kind);
        engine::log::info("market: favourites {}", text::debug(m.favourites));
        (void)save_favourites(m.favourites);
    }
    void operator()(const Btn::QtyMax&) const {
        // Counts what a purchase could really take by running the same choice as buy_cheapest.
        // With nothing to buy the count is 0, and the clamp leaves 1 in the field.
        const auto n = cheapest(ladder_rows(m), 600, mine_ids(m)).size();
        a.fields.set(WINDOW, "qty", std::to_string(std::clamp<std::size_t>(n, 1, QTY_MOST)));
    }
    // Buys by the quantity field, whereas the Buy button below concerns the one listing picked.
    void operator()(const Btn::BuyQty&) const { buy_cheapest(a); }
    void operator()(const Btn::Buy&) const { ask_buy(m, a.asks); }
    void operator()(const Btn::Days& d) const { m.days = d.days; }
    void operator()(const Btn::SellMax&) const {
        a.fields.set(WINDOW, "qty_sell", std::to_string(sell_most(m.sell_slot, a.inv)));
    }
    void operator()(const Btn::List&) const { ask_list(a); }
    void operator()(const Btn::Showcase&) const { ask_stall(a); }
    void operator()(const Btn::Withdraw& w) const { single(a, w.mine, true); }
    void operator()(const Btn::Collect& c) const { single(a, c.mine, false); }
    void operator()(const Btn::CollectAll&) const { collect_all(m); }
    void operator()(const Btn::Close&) const { close_window(a); }
    void operator()(const Btn::Web&) const { web(a, false); }
    void operator()(const Btn::WebMarket&) const { web(a, true); }
};

}  // namespace

void press(Act& a, const Btn& b) {
    // A press can still arrive after the window has closed; it is dropped here, for the script as
    // well as for the mouse.
    if (!a.m.open) return;
    // Btn derives from its variant, so the cast hands std::visit the base. Each alternative needs
    // an overload in Presser: a new button without one does not compile.
    std::visit(Presser{a, a.m}, static_cast<const Btn::variant&>(b));
}

}  // namespace market
