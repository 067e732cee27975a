// The server's trade, store and duel frames applied to the module's state (trade::packets), the
// ledger's reading of the same frames (trade::ledger) and the zen-store switch
// (trade::store_mode); also the helpers every trade system shares.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "items/names.hpp"
#include "tooltip/texts.hpp"
#include "trade/systems.hpp"
#include "vocab/world/bridge.hpp"

namespace trade {

using namespace engine::ecs;

// [SECTION] Shared helpers

net::Net* line_of(const Line& line) { return line && (*line)->line ? (*line)->line.get() : nullptr; }
// Without a connection the packet is dropped silently, so callers need no check of their own.
void send(const Line& line, Bytes packet) {
    if (net::Net* n = line_of(line)) n->send(std::move(packet));
}
void say(Log& log, std::string text, Color colour) {
    if (log) (*log)->push(std::move(text), colour);
}
// No map, or the zen switch being on, means zen. Otherwise the map number decides: 0 gives Bless,
// 2 and 82 give Soul, and other maps give zen. A missing switch resource counts as off.
tooltip::Currency currency(const MapRes& map, const Zen& zen) {
    if (!map || (zen && (*zen)->on)) return {tooltip::Currency::Zen};
    const std::uint16_t n = (*map)->number;
    if (n == 0) return {tooltip::Currency::Bless};
    if (n == 2 || n == 82) return {tooltip::Currency::Soul};
    return {tooltip::Currency::Zen};
}
Bag Hero::items() const { return inv ? inv->read().items : Bag{}; }
std::string item_log(const items::Item& i) { return items::display(i).first; }

bool shop_is(const windows::Open& open, std::string_view kind) { return open.shop && open.shop->name == kind; }
// Does nothing unless the open shop is of `kind`, so a late trade frame can't close a store
// window. open.shop itself is left set here, so shop_is still answers true right after the call.
void close_shop(windows::Open& open, ui::Panes& panes, std::string_view kind) {
    if (!shop_is(open, kind)) return;
    panes.close_countdown = 4;
    open.inventory = false;
    open.held.reset();
}

namespace {

constexpr std::size_t UNREAD_SHOWN = 24;

// An 8 x 4 grid, so its cells run from 0 to 31; their_item checks the server's cell numbers
// against this size.
windows::Grid grid(std::int8_t kind, glm::vec2 at, std::uint8_t base) {
    windows::Grid g;
    g.at = at;
    g.cols = 8;
    g.rows = 4;
    g.kind = kind;
    g.base = base;
    return g;
}

// The slot of a visited store's ware as a cell of its grid; none outside the store.
std::optional<std::uint8_t> store_cell(std::uint8_t slot) {
    // The range is half open: STORE_FIRST becomes cell 0 and STORE_FIRST + STORE_CELLS - 1 the
    // last cell. Testing first also keeps the subtraction below from wrapping in the unsigned
    // result.
    if (slot < STORE_FIRST || slot >= STORE_FIRST + STORE_CELLS) return std::nullopt;
    return std::uint8_t(slot - STORE_FIRST);
}

bool busy(const windows::Open& open, const Trade& t) { return shop_is(open, "chaos") || shop_is(open, "vault") || t.active; }

// The partner's or seller's grid of the companion window, when it is of `kind`.
windows::Grid* their_grid(windows::Open& open, std::string_view kind) {
    if (!shop_is(open, kind)) return nullptr;
    return open.shop->grid(GRID_THEIRS);
}

// Made once per run of packets. event() sorts the network events, and a raw frame that parse
// understands reaches the operator() for its type. Checks go through read() and changes through
// ->, because -> marks the resource as changed even when nothing is written.
struct Apply {
    Core& core;
    Screen& screen;
    Hero& hero;
    Log& log;
    float now = 0;

    void red(std::string t) { say(log, std::move(t), RED); }
    void blue(std::string t) { say(log, std::move(t), BLUE); }
    windows::Open& open() { return *screen.open; }
    // For checks that must not mark the windows as changed, as open() does.
    const windows::Open& seen() const { return screen.open.read(); }

    void request(const Heard::Request& r) {
        const std::string name = shown(r.name);
        // With the chaos or vault window open, or a trade active, the request is refused at once.
        // No asker is stored, so there is no box and nothing to expire.
        if (busy(seen(), core.trade.read())) {
            engine::log::info("trade: request from {} refused (busy)", name);
            send(hero.line, answer_packet(false));
            return;
        }
        engine::log::info("trade: request from {}", name);
        core.trade->requested = true;
        core.trade->asker = r.name;
        // packets counts REQUEST_SECONDS from this moment and then withdraws the invitation under
        // the same name, "trade".
        core.trade->asked_at = now;
        screen.asks->invite("trade", 0, r.name + "\n" + tooltip::gt(419));
    }

    // Result 1 opens the trade, and the ledger system starts its record from the same frame. Other
    // results reset the trade state and close the trade window if it is shown, with text 493 for
    // result 2 and 492 for the rest.
    void answer(const Heard::Answer& a) {
        if (a.result == 1) {
            engine::log::info("trade: open with {} level {}", shown(a.name), a.level);
            *core.trade = Trade{};
            // Filled in after the reset, so zen amounts and OK marks of an earlier trade don't
            // carry over.
            core.trade->partner = a.name;
            core.trade->level = a.level;
            core.trade->active = true;
            screen.panes->close_sides();
            windows::Shop shop;
            shop.name = "trade";
            shop.title = a.name;
            shop.grids = {grid(GRID_THEIRS, {16, 68}, 0), grid(GRID_MINE, {16, 274}, 0)};
            open().shop = std::move(shop);
            open().inventory = true;
            return;
        }
        engine::log::info("trade: answer {}", a.result);
        *core.trade = Trade{};
        close_shop(open(), *screen.panes, "trade");
        red(tooltip::gt(a.result == 2 ? 493 : 492));
    }

    void their_item(const Heard::TheirItem& t) {
        engine::log::info("trade: their {} in {}", items::name(t.item), t.cell);
        if (windows::Grid* g = their_grid(open(), "trade")) {
            // The cell number comes from the server. Cell 31 is the last one of the grid, so an
            // item for cell 32 is logged and dropped.
            if (t.cell >= g->cols * g->rows) {
                engine::log::warn("trade: their item's cell {} lies outside the grid, dropped", t.cell);
                return;
            }
            g->items[t.cell] = t.item;
        }
    }

    void their_gone(const Heard::TheirItemGone& t) {
        engine::log::info("trade: their {} taken back", t.cell);
        if (windows::Grid* g = their_grid(open(), "trade")) g->items.erase(t.cell);
    }

    void button(const Heard::TheirButton& b) {
        engine::log::info("trade: their button {}", b.state);
        Trade& t = *core.trade;
        // State 0 clears the partner's OK and 1 flips it. State 2 clears the OK of both sides and
        // sets a lock that ends LOCK_SECONDS from now. Other states are only logged.
        if (b.state == 0) t.their_ok = false;
        else if (b.state == 1) t.their_ok = !t.their_ok;
        else if (b.state == 2) {
            t.their_ok = t.my_ok = false;
            t.lock_until = now + LOCK_SECONDS;
        }
    }

    void done(const Heard::Done& d) {
        // Logged before the reset below, which discards both zen amounts.
        engine::log::info("trade: done {} (gave {} zen, got {})", d.result, core.trade.read().my_zen, core.trade.read().their_zen);
        // Indexed by the result, so result 3 shows text 496. The 0 at index 1 is never looked up
        // because result 1 is skipped, and the test for less than 5 keeps the index inside the
        // table.
        static constexpr std::uint32_t TEXTS[] = {492, 0, 495, 496, 2108};
        if (d.result < 5 && d.result != 1) red(tooltip::gt(TEXTS[d.result]));
        *core.trade = Trade{};
        close_shop(open(), *screen.panes, "trade");
    }

    void price(const Heard::PriceAnswer& p) {
        Store& s = *core.store;
        // Taking the pending price out at once lets one answer settle one request; a second answer
        // finds it off and is ignored. The slot and price stored below come from this record,
        // while the answer's own slot is only logged.
        const SlotPrice pending = std::exchange(s.pending_price, SlotPrice{});
        if (!pending.on) return;
        if (p.result == 1) {
            engine::log::info("store: price {} = {} ok", p.slot, pending.price);
            s.prices[pending.slot] = pending.price;
            s.previous_price.on = false;
            return;
        }
        engine::log::info("store: price {} refused ({})", p.slot, p.result);
        if (p.result == 6) blue(tooltip::fmt(1123));
        take_back(open(), hero.inv ? &**hero.inv : nullptr, s, hero.line, pending.slot);
    }

    void stall(const Heard::Stall& st) {
        engine::log::info("store: {} of {} '{}', {} items", st.update ? "update" : "list", st.key, shown(st.name), st.wares.size());
        std::map<std::uint8_t, items::Item> cells;
        // The same prices under two keys: cell_prices by grid cell for the window, prices by store
        // slot for the seller record, where bought looks up what was paid.
        std::map<std::uint8_t, std::uint32_t> cell_prices, prices;
        for (const Heard::Ware& w : st.wares) {
            const auto c = store_cell(w.slot);
            if (!c) {
                engine::log::warn("store: ware slot {} lies outside the store, skipped", w.slot);
                continue;
            }
            cells[*c] = w.item;
            cell_prices[*c] = w.price;
            prices[w.slot] = w.price;
        }
        Store& s = *core.store;
        if (st.update) {
            // An update counts only for the seller being visited. The seller's prices are replaced
            // even when the purchase window is no longer shown.
            if (!s.seller || s.seller->key != st.key) return;
            if (windows::Grid* g = their_grid(open(), "purchase")) {
                g->items = std::move(cells);
                g->prices = std::move(cell_prices);
            }
            s.seller->prices = std::move(prices);
            return;
        }
        screen.panes->close_sides();
        windows::Shop shop;
        shop.name = "purchase";
        shop.title = st.name;
        // Cell 0 stands for slot STORE_FIRST, and the base is that slot less WIRE_SHIFT, the shift
        // that sold adds back to the slot number in a server frame.
        windows::Grid g = grid(GRID_THEIRS, {16, 90}, STORE_FIRST - WIRE_SHIFT);
        g.items = std::move(cells);
        g.prices = std::move(cell_prices);
        shop.grids = {std::move(g)};
        open().shop = std::move(shop);
        open().inventory = true;
        s.seller = Seller{st.name, st.title, std::move(prices), st.key};
    }

    void bought(const Heard::Bought& b) {
        Store& s = *core.store;
        // Cleared whatever the result, so one answer uses up one purchase. `slot` has a meaning
        // only when `pending` is true, which is why the uses below test it first.
        const bool pending = std::exchange(s.pending_buy, false);
        const std::uint8_t slot = s.buy_slot;
        if (b.result != 1 || !b.item) {
            engine::log::info("store: buy refused ({})", b.result);
            switch (b.result) {
                case 3: red(tooltip::gt(1120)); break;
                case 6:
                    red(tooltip::gt(1166));
                    // Of the refusals handled here, this one alone also closes the window; after
                    // the others the player can go on buying.
                    close_shop(open(), *screen.panes, "purchase");
                    break;
                case 7: red(tooltip::gt(423)); break;
                case 8: red(tooltip::gt(375)); break;
                default: break;
            }
            return;
        }
        engine::log::info("store: bought slot {} -> bag {}", pending ? slot : 0, b.bag);
        if (pending && s.seller) {
            const auto price = s.seller->prices.find(slot);
            const tooltip::Currency c = currency(hero.map, hero.zen);
            // The paid amount is told only when the currency isn't zen and the seller's record
            // still has a price for the slot.
            if (price != s.seller->prices.end() && c.kind != tooltip::Currency::Zen) {
                const std::string amount = c.amount(price->second);
                engine::log::info("store: paid {}", amount);
                blue(i18n::fill(i18n::tr("trade.you_paid_n"), {{"n", amount}}));
            }
        }
        if (hero.inv) (*hero.inv)->items[b.bag] = *b.item;
        // The ware leaves the window at once, without waiting for an update of the list. With no
        // purchase pending the grid is left alone, since buy_slot would name an older one.
        if (pending)
            if (windows::Grid* g = their_grid(open(), "purchase"))
                if (const auto c = store_cell(slot)) g->items.erase(*c);
    }

    void sold(const Heard::Sold& so) {
        Store& s = *core.store;
        // The frame's slot number is WIRE_SHIFT lower than the bag slot under which stock, prices
        // and inventory are kept.
        const std::uint8_t slot = std::uint8_t(so.slot + WIRE_SHIFT);
        const auto item = s.stock.find(slot);
        const std::string what = item != s.stock.end() ? items::name(item->second) : std::string();
        const auto price = s.prices.find(slot);
        // Must come before the erasures below, because `price` points into s.prices. A sale from a
        // slot with no record is logged with an empty name and price 0.
        engine::log::info("store: sold {} ({}) to {} for {}", slot, what, shown(so.buyer),
                          price != s.prices.end() ? price->second : 0);
        s.stock.erase(slot);
        s.prices.erase(slot);
        if (hero.inv) (*hero.inv)->items.erase(slot);
        blue(tooltip::fmt(1122, so.buyer));
        // The grid counts from 0, the slot from STORE_FIRST. Without the last test, a slot one
        // below STORE_FIRST would wrap round to cell 255.
        if (shop_is(seen(), "store"))
            if (windows::Grid* g = open().shop->grid(GRID_STORE); g && slot >= STORE_FIRST) g->items.erase(std::uint8_t(slot - STORE_FIRST));
    }

    void duel_asked(const Heard::DuelAsked& d) {
        // With an invitation waiting or the duel box already open, the challenge is dropped and no
        // answer is sent. An open chaos or vault window declines it instead.
        if (screen.asks.read().busy() || screen.panes.read().is_open(DUEL_BOX)) return;
        if (shop_is(seen(), "chaos") || shop_is(seen(), "vault")) {
            duel_answer(hero.line, false, d.key, d.name);
            return;
        }
        engine::log::info("duel: challenged by {}", shown(d.name));
        screen.panes->open(DUEL_BOX, {205, 70}, {230, 222});
        core.duel->challenger = Duel::Challenger{d.key, d.name};
    }

    void duel_result(const Heard::DuelAnswer& d) {
        engine::log::info("duel: result {} with {}", d.result, shown(d.name));
        // Only result 0 starts the duel. The other results show a text and leave the active flag
        // as it was; 12 and 28 share one text.
        switch (d.result) {
            case 0:
                core.duel->active = true;
                red(tooltip::fmt(912, d.name));
                break;
            case 12:
            case 28: red(tooltip::fmt(2704)); break;
            case 15: red(tooltip::fmt(913, d.name)); break;
            case 30: red(tooltip::gt(1811)); break;
            default: red(tooltip::gt(914)); break;
        }
    }

    void operator()(const Heard::Request& r) { request(r); }
    void operator()(const Heard::Answer& a) { answer(a); }
    void operator()(const Heard::TheirItem& t) { their_item(t); }
    void operator()(const Heard::TheirItemGone& t) { their_gone(t); }
    void operator()(const Heard::MyZen& z) {
        // The frame only says whether the sum was accepted; the amount is the one last asked for.
        // Asking 5000 gives 5000 when accepted and 0 when refused.
        core.trade->my_zen = z.accepted ? core.trade.read().zen_asked : 0;
        engine::log::info("trade: my zen {}", core.trade.read().my_zen);
    }
    void operator()(const Heard::TheirZen& z) {
        core.trade->their_zen = z.zen;
        engine::log::info("trade: their zen {}", z.zen);
    }
    void operator()(const Heard::TheirButton& b) { button(b); }
    void operator()(const Heard::Done& d) { done(d); }
    void operator()(const Heard::PriceAnswer& p) { price(p); }
    void operator()(const Heard::StoreOpened& o) {
        engine::log::debug("store: {}", o.ok ? "open" : "not opened");
        core.store->is_open = o.ok;
        if (!o.ok) red(tooltip::gt(1121));
    }
    void operator()(const Heard::StoreClosed& c) {
        // HERO_KEY stands for our own store. For other keys only a stored title is dropped, and
        // the lookup through read() leaves the store unmarked when there is none.
        if (c.key == HERO_KEY) {
            engine::log::info("store: closed");
            core.store->is_open = false;
        } else if (core.store.read().titles.contains(c.key)) {
            core.store->titles.erase(c.key);
        }
    }
    void operator()(const Heard::Titles& t) {
        for (const auto& [key, title] : t.records) {
            engine::log::info("store: title {} '{}'", key, shown(title));
            if (key == HERO_KEY) {
                core.store->is_open = true;
                core.store->title = title;
            } else {
                core.store->titles[key] = title;
            }
        }
    }
    void operator()(const Heard::Stall& s) { stall(s); }
    void operator()(const Heard::Bought& b) { bought(b); }
    void operator()(const Heard::Sold& s) { sold(s); }
    void operator()(const Heard::SellerLeft& l) {
        const auto& seller = core.store.read().seller;
        // The closing of a store other than the visited one is ignored here. `seller` refers into
        // the store resource, so it must not be used after the reset below.
        if (!seller || seller->key != l.key) return;
        engine::log::info("store: the seller closed");
        red(tooltip::gt(1126));
        core.store->seller.reset();
        close_shop(open(), *screen.panes, "purchase");
    }
    void operator()(const Heard::DuelAsked& d) { duel_asked(d); }
    void operator()(const Heard::DuelAnswer& d) { duel_result(d); }
    void operator()(const Heard::DuelLeft& d) {
        if (d.result != 0) return;
        engine::log::info("duel: ended");
        core.duel->active = false;
        red(tooltip::gt(914));
    }
    void operator()(const Heard::DuelOver&) {
        if (core.duel.read().active) core.duel->active = false;
    }

    // Titles are kept by key for those in view, so a move to another map empties them. An active
    // trade is cancelled on our side: the server is told, the ledger records the ending with the
    // current inventory, and then the state and window go. The ledger still waits for the server's
    // result, which its done adds.
    void map_change(std::uint16_t map) {
        if (!core.store.read().titles.empty()) core.store->titles.clear();
        if (core.duel.read().active) engine::log::info("duel: the server moved us to map {}", map);
        if (!core.trade.read().active) return;
        engine::log::info("trade: cancel (map change to {})", map);
        send(hero.line, cancel_packet());
        core.ledger->cancel("map change", hero.items(), now);
        *core.trade = Trade{};
        close_shop(open(), *screen.panes, "trade");
    }

    void event(const net::Event& e) {
        if (const auto* m = std::get_if<net::Event::Moved>(&e)) {
            // Both a carried map and a set map flag are needed; other moves leave titles and trade
            // alone.
            if (const auto c = world::carried(e); c && m->map) map_change(c->map);
            return;
        }
        if (const auto* l = std::get_if<net::Event::LeftView>(&e)) {
            for (const std::uint16_t id : l->ids)
                if (core.store.read().titles.contains(id)) core.store->titles.erase(id);
            return;
        }
        if (const auto* inv = std::get_if<net::Event::Inventory>(&e)) {
            // The stock is rebuilt in full from the slots at or above STORE_FIRST, so wares no
            // longer listed vanish. An item that can't be decoded is left out.
            std::map<std::uint8_t, items::Item> stock;
            for (const auto& [slot, bytes] : inv->items)
                if (slot >= STORE_FIRST)
                    if (auto item = items::decode(bytes)) stock[slot] = *item;
            // Compared first, so a list that changes nothing doesn't mark the store as changed.
            if (stock != core.store.read().stock) core.store->stock = std::move(stock);
            return;
        }
        const auto* raw = std::get_if<net::Event::Raw>(&e);
        if (!raw) return;
        const auto heard = parse(raw->frame);
        if (!heard) {
            if (trade_range(raw->frame)) {
                // A 40-byte frame is logged by its first 24 bytes and a 7-byte one in full; the
                // minimum also keeps first(n) within the frame.
                const std::size_t n = std::min(raw->frame.size(), UNREAD_SHOWN);
                engine::log::info("trade: unread packet [{:02X}]", fmt::join(std::span(raw->frame).first(n), ", "));
            }
            return;
        }
        // Picks the overload by the type parse found, so a new alternative in Heard needs its own
        // operator() here.
        std::visit(*this, heard->what);
    }
};

}  // namespace

// [SECTION] Systems

void store_mode(MessageReader<online::NetEvent> events, std::optional<ResMut<tooltip::ZenStores>> zen) {
    for (const online::NetEvent& e : events.read()) {
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        // The size test stands before the byte tests because bytes up to index 3 are read after
        // it.
        if (!raw || raw->frame.size() < 4 || raw->frame[0] != 0xC1 || raw->frame[2] != 0x7E || raw->frame[3] != 0) continue;
        engine::log::info("store: the server sells every personal store for zen");
        // Written only while off, so repeated frames don't mark the resource again. Nothing here
        // turns it back off.
        if (zen && !(*zen).read().on) (*zen)->on = true;
    }
}

void packets(MessageReader<online::NetEvent> events, Core core, Screen screen, Hero hero, Log log) {
    Apply a{core, screen, hero, log, hero.now()};
    // Events come before the expiry check, so an answer that arrives in this run has already reset
    // the trade when the asker's age is tested.
    for (const online::NetEvent& e : events.read()) a.event(e.event);
    const Trade& t = core.trade.read();
    if (t.asker && a.now - t.asked_at > REQUEST_SECONDS) {
        // A copy, because the reset on the next line destroys the asker that `t` still refers to.
        const std::string name = *t.asker;
        core.trade->asker.reset();
        core.trade->requested = false;
        const std::size_t before = screen.asks.read().queue.size();
        screen.asks->withdraw("trade");
        // The queue shrinks only if the invitation was still in it. If its box had already gone,
        // the request expires without a message.
        if (screen.asks.read().queue.size() != before) {
            engine::log::info("trade: request from {} expired, its box closed", shown(name));
            a.red(tooltip::gt(492));
        }
    }
}

void ledger(MessageReader<online::NetEvent> events, ResMut<Ledger> ledger, std::optional<Res<inventory::Inventory>> inv,
            Res<windows::Open> open, Clock clock) {
    const float now = now_of(clock);
    // Used when there is no inventory resource; static, so that `bag` can refer to it for the
    // whole run.
    static const Bag NO_BAG{};
    const Bag& bag = inv ? (*inv)->items : NO_BAG;
    std::vector<std::uint8_t> unplaced;  // read without marking the ledger when there are none
    // The list is taken out whole and the loop runs over this copy, so cells still without a slot
    // can be pushed back for the next run.
    if (!ledger.read().unplaced.empty()) unplaced = std::exchange(ledger->unplaced, {});
    for (const std::uint8_t cell : unplaced) {
        const auto it = ledger.read().ours.find(cell);
        // The item may have left the cell since, or its slot may be known by now; in both cases
        // the cell is not tried again.
        if (it == ledger.read().ours.end() || it->second.second) continue;
        // Works because the ledger's bag is still that of an earlier run. If an item reaches cell
        // 0 while slot 20 still holds it, no origin is found; once the inventory empties slot 20,
        // the old bag still shows it there and 20 is returned.
        if (const auto from = ledger.read().origin(it->second.first, bag)) {
            engine::log::info("trade: cell {}'s {} left bag slot {}", cell, item_log(it->second.first), *from);
            ledger->ours[cell].second = from;
        } else {
            ledger->unplaced.push_back(cell);
        }
    }
    const windows::Grid* mine = shop_is(*open, "trade") ? open->shop->grid(GRID_MINE) : nullptr;
    if (ledger.read().open && mine) {
        Bag now_ours;
        for (const auto& [cell, e] : ledger.read().ours) now_ours[cell] = e.first;
        // sync is called only when the grid and the record differ, durability included, so an
        // unchanged table neither logs nor marks the ledger.
        if (now_ours != mine->items) ledger->sync(mine->items, bag);
    }
    for (const online::NetEvent& ev : events.read()) {
        const net::Event& e = ev.event;
        if (const auto* m = std::get_if<net::Event::ItemMoved>(&e)) {
            if (!m->item) continue;
            const auto item = items::decode(*m->item);
            if (!item || m->a != std::uint8_t(GRID_MINE)) continue;
            // Taken also while the grid is shown: the game windows fill the grid a frame after the
            // inventory lets the item go, and by then the bag slot it came from is forgotten.
            if (ledger.read().open) {
                const auto at = ledger.read().ours.find(m->b);
                // The grid comparison above, or an earlier event, has already recorded this item
                // in the cell.
                if (at != ledger.read().ours.end() && same(at->second.first, *item)) continue;
                // sync takes a missing cell as an item taken off the table, so it must get the
                // whole side: the recorded cells plus this one.
                Bag grid;
                for (const auto& [cell, o] : ledger.read().ours) grid[cell] = o.first;
                grid[m->b] = *item;
                ledger->sync(grid, bag);
            } else if (!ledger.read().open && ledger.read().ended) {
                // Only logged: the record made at the cancel stays as it was.
                engine::log::info("trade: a late answer put our {} in cell {} after we cancelled", item_log(*item), m->b);
            }
        } else if (const auto* raw = std::get_if<net::Event::Raw>(&e)) {
            const auto heard = parse(raw->frame);
            if (!heard) continue;
            // Events are handled in the order they came, so an answer, a moved item and the result
            // arriving in one run still build the record step by step.
            if (const auto* a = std::get_if<Heard::Answer>(&heard->what); a && a->result == 1) ledger->start(bag);
            // The bag as last seen, before any inventory list of this frame.
            else if (const auto* d = std::get_if<Heard::Done>(&heard->what)) ledger->done(d->result, Bag(ledger.read().bag), now);
        } else if (const auto* list = std::get_if<net::Event::Inventory>(&e)) {
            // A list that comes before the trade's result proves nothing about the trade, so it is
            // passed over and the record goes on waiting.
            if (!ledger.read().ended || !ledger.read().ended->result) continue;
            std::map<std::uint8_t, items::Item> received;
            for (const auto& [slot, bytes] : list->items)
                if (auto item = items::decode(bytes)) received[slot] = *item;
            ledger->settle({received.begin(), received.end()});
        }
    }
    // Gives up on a record that was never settled, including a cancel the server never answered.
    // The count runs from the cancel, or from the result once it came. `e` refers into the ledger,
    // so the warning must be logged before the reset.
    if (const auto& e = ledger.read().ended; e && now - e->at > LEDGER_WAIT) {
        engine::log::warn("trade: no inventory from the server {} s after the trade ended ({}, result {}); the bag shows what it "
                          "had",
                          5, e->reason, text::debug(e->result));
        ledger->ended.reset();
        ledger->ours.clear();
    }
    // Must stay the last step: origin finds a slot by the difference between this older bag and
    // the current one, and updating it earlier would make the two equal. It goes on after the end
    // too, since done takes its inventory from here.
    if ((ledger.read().open || ledger.read().ended) && ledger.read().bag != bag) ledger->bag = bag;
}

}  // namespace trade
