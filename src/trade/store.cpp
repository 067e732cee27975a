// The personal store's flows: opening the own store, its stock kept in step with the store
// grid, price prompts asked one at a time, re-pricing by a right click or a long touch, an
// unpriced item taken back to the bag, buying clicks in a visited store and the town line
// that names the stores' currency.
#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "tooltip/names.hpp"
#include "tooltip/texts.hpp"
#include "trade/systems.hpp"
#include "items/names.hpp"
#include "windows/pointer.hpp"
#include "worlds/worlds.hpp"

namespace trade {

using namespace engine::ecs;

namespace {

constexpr float LONG_TOUCH = 0.5f;   // seconds a still finger takes to re-price
constexpr float TOUCH_SLOP = 10.0f;  // logical pixels it may wander

// The first window the query yields, or null when there is none.
const engine::window::Window* primary(const PrimaryWindow& window) {
    for (const engine::window::Window& w : window) return &w;
    return nullptr;
}

// The pointer in the windows' virtual coordinates. Empty without a window or display, and callers
// then ignore the click.
std::optional<glm::vec2> pointer(const PrimaryWindow& window, const std::optional<Res<hud::Display>>& display) {
    const engine::window::Window* w = primary(window);
    if (!w || !display) return std::nullopt;
    return windows::cursor_virt(*w, **display);
}

// The own store's grid as a map by inventory slot.
Bag grid_slots(const windows::Grid& g) {
    Bag out;
    for (const auto& [cell, item] : g.items) out[std::uint8_t(STORE_FIRST + cell)] = item;
    return out;
}

}  // namespace

void send_price(const Line& line, std::uint8_t slot, std::uint32_t price) { send(line, price_packet(slot, price)); }

// The packet cuts the title to its byte limit, while store.title keeps the whole trimmed text.
// store.is_open is not set here, as this only sends the request.
void open_store(const Line& line, Store& store, windows::Open& open, const ui::Fields& fields) {
    const std::string title(text::trim(fields.get(WINDOW, TITLE_FIELD)));
    engine::log::info("store: opening '{}'", shown(title));
    send(line, open_store_packet(title));
    store.title = title;
    if (shop_is(open, "store")) {
        open.inventory = false;
        // The held item is let go together with the inventory, but only when the own store's
        // window is the one open.
        open.held.reset();
    }
}

// Undoes a refused price. A slot being re-priced gets its old price back and the item stays; a
// newly placed item, which has no old price, is moved to the bag.
void take_back(windows::Open& open, inventory::Inventory* inv, Store& store, const Line& line, std::uint8_t slot) {
    // The old price is taken out whichever slot is refused, so it can't be restored a second time
    // or serve a later slot.
    const SlotPrice prev = std::exchange(store.previous_price, SlotPrice{});
    if (prev.on && prev.slot == slot) {
        engine::log::info("store: {} keeps its price {}", slot, prev.price);
        store.prices[slot] = prev.price;
        return;
    }
    // The slot test protects the eight-bit subtraction below from wrapping round.
    if (!shop_is(open, "store") || slot < STORE_FIRST) return;
    windows::Grid* g = open.shop->grid(GRID_STORE);
    const std::uint8_t cell = std::uint8_t(slot - STORE_FIRST);
    if (!g || !g->items.contains(cell) || !inv) return;
    const auto bag = inv->free_slot(g->items.at(cell), std::nullopt);
    // With no free place in the bag nothing is sent and the item stays in the store grid.
    if (!bag) return;
    engine::log::info("store: {} back to bag {}", slot, *bag);
    if (net::Net* n = line_of(line)) n->move_item(4, std::uint8_t(slot - WIRE_SHIFT), 0, *bag);
    g->items.erase(cell);
    // pending holds the wire number, as in the move just sent, not the inventory slot.
    inv->pending.push_back(std::uint8_t(slot - WIRE_SHIFT));
}

// While the store window is closed, the stock follows the inventory's slots from STORE_FIRST up.
// While it is open, the stock follows the window's grid, and the prices are copied back into the
// grid's cells.
void sync_store(ResMut<windows::Open> open, ResMut<Store> store, std::optional<Res<inventory::Inventory>> inv) {
    if (!shop_is(open.read(), "store")) {
        if (!inv) return;
        Bag stock;
        for (const auto& [slot, item] : (*inv)->items)
            if (slot >= STORE_FIRST) stock[slot] = item;
        if (stock != store.read().stock) store->stock = std::move(stock);
        return;
    }
    const windows::Grid* g = open.read().shop->grid(GRID_STORE);
    if (!g) return;
    const Bag now = grid_slots(*g);
    if (now != store.read().stock) {
        Store& s = *store;
        std::vector<std::uint8_t> removed, added;
        for (const auto& [slot, item] : s.stock)
            if (!now.contains(slot)) removed.push_back(slot);
        for (const auto& [slot, item] : now)
            if (!s.stock.contains(slot)) added.push_back(slot);
        // One slot emptied and one filled with an equal item counts as a move within the store.
        // The price then goes along, and no price box is asked for. Any other change treats the
        // new slots as new goods.
        if (removed.size() == 1 && added.size() == 1 && now.at(added[0]) == s.stock.at(removed[0])) {
            const auto price = s.prices.find(removed[0]);
            if (price != s.prices.end()) {
                engine::log::info("store: price of {} moves to {}", removed[0], added[0]);
                // The price is copied out before the erase, which invalidates the iterator it is
                // read through.
                const std::uint32_t p = price->second;
                s.prices.erase(price);
                s.prices[added[0]] = p;
            } else {
                engine::log::info("store: unpriced {} moves to {}, no price box", removed[0], added[0]);
            }
        } else {
            for (const std::uint8_t slot : added)
                if (!s.prices.contains(slot)) s.unpriced.insert(slot);
        }
        s.stock = now;
        // Must come after the new stock is set: it drops the price of every slot that no longer
        // holds an item, so a later item there starts unpriced.
        std::erase_if(s.prices, [&](const auto& kv) { return !s.stock.contains(kv.first); });
    }
    std::map<std::uint8_t, std::uint32_t> cells;
    for (const auto& [slot, price] : store.read().prices)
        if (slot >= STORE_FIRST && slot < STORE_FIRST + STORE_CELLS) cells[std::uint8_t(slot - STORE_FIRST)] = price;
    // Written only when the prices differ from what the grid already shows.
    if (cells != g->prices) open->shop->grid(GRID_STORE)->prices = std::move(cells);
}

void ask_price(Core core, Screen screen) {
    const Store& s = core.store.read();
    // Waits while any other question is open, while a price is pending, or once the store is open.
    // The queue is kept meanwhile and taken up on a later run.
    if (s.unpriced.empty() || core.prompt.read().ask || s.pending_price.on || s.is_open || screen.asks.read().busy() ||
        !shop_is(screen.open.read(), "store"))
        return;
    while (!core.store.read().unpriced.empty()) {
        const std::uint8_t slot = *core.store.read().unpriced.begin();
        // The slot leaves the queue before its box opens, so closing the box doesn't bring the
        // same question straight back.
        core.store->unpriced.erase(core.store->unpriced.begin());
        // A queued slot may have been emptied or priced since. Such slots are dropped and the loop
        // tries the next; the first that still needs a price gets the box and the rest wait.
        if (core.store.read().stock.contains(slot) && !core.store.read().prices.contains(slot)) {
            show_prompt(*core.prompt, *screen.panes, *screen.fields, Ask{Ask::Price{slot}});
            return;
        }
    }
}

void reprice(Mouse mouse, std::optional<Res<engine::input::Touches>> touches, Clock clock, Local<std::optional<HeldTouch>> held,
             PrimaryWindow window, std::optional<Res<hud::Display>> display, Res<windows::Open> open, ResMut<Store> store,
             Res<ui::Asks> asks, Res<Prompt> prompt) {
    const float now = now_of(clock);
    bool click = false;
    if (touches) {
        if (const auto& first = (*touches)->iter_just_pressed(); !first.empty())
            *held = HeldTouch{first.front().id, now, first.front().position};
        if (*held) {
            const engine::input::Touch* t = (*touches)->try_get((*held)->id);
            // Lifting the finger or moving it more than 10 pixels from its starting point ends the
            // wait with no click.
            if (!t || glm::distance(t->position, (*held)->at) > TOUCH_SLOP) held->reset();
            else if (now - (*held)->since >= LONG_TOUCH) {
                // Forgotten as soon as it counts as a click, so a finger that stays down re-prices
                // once and not on every frame.
                held->reset();
                click = true;
            }
        }
    }
    if (!click && mouse) click = (*mouse)->just_pressed(engine::input::MouseButton::Right);
    if (!click) return;
    const Store& s = store.read();
    if (asks->busy() || prompt->ask || s.pending_price.on || s.is_open || !shop_is(*open, "store")) return;
    const auto p = pointer(window, display);
    if (!p) return;
    const auto hit = open->grid_at(*p);
    if (!hit || hit->kind != GRID_STORE) return;
    const std::uint8_t slot = std::uint8_t(STORE_FIRST + hit->cell);
    if (!s.stock.contains(slot)) return;
    if (const auto price = s.prices.find(slot); price != s.prices.end()) {
        engine::log::info("store: re-price {}, was {}", slot, price->second);
        // The old price is set aside for take_back and removed from the list. Both are needed:
        // ask_price skips any slot that still has a price, and a refusal needs the old one to
        // restore.
        store->previous_price = {true, slot, price->second};
        store->prices.erase(slot);
    }
    store->unpriced.insert(slot);
}

// A left click on a ware in a visited store only opens the question. The purchase is sent from
// answers() when it is confirmed.
void buy_clicks(Mouse mouse, PrimaryWindow window, std::optional<Res<hud::Display>> display, Res<windows::Open> open,
                Res<Store> store, ResMut<ui::Asks> asks, MapRes map, Zen zen) {
    if (!mouse || !(*mouse)->just_pressed(engine::input::MouseButton::Left)) return;
    if (asks.read().busy() || !shop_is(*open, "purchase")) return;
    const auto p = pointer(window, display);
    if (!p) return;
    const auto hit = open->grid_at(*p);
    if (!hit || hit->kind != GRID_THEIRS || !store->seller) return;
    const windows::Grid* g = open->shop->grid(GRID_THEIRS);
    if (!g || !g->items.contains(hit->cell)) return;
    // The seller's prices are kept by inventory slot, like the own store's, so the cell is shifted
    // up first: cell 3 is slot STORE_FIRST + 3.
    const std::uint8_t slot = std::uint8_t(STORE_FIRST + hit->cell);
    const auto price_it = store->seller->prices.find(slot);
    // A ware with no known price is shown with 0.
    const std::uint32_t price = price_it != store->seller->prices.end() ? price_it->second : 0;
    const tooltip::Currency c = currency(map, zen);
    const std::string line = c.kind == tooltip::Currency::Zen ? tooltip::fmt(1132, thousands(price))
                                                              : i18n::fill(i18n::tr("trade.price_price"), {{"price", c.amount(price)}});
    // The slot travels as the box's code, and answers() reads it back to know which ware was
    // confirmed.
    asks->ask("store buy", slot, items::name(g->items.at(hit->cell)) + "\n" + line + "\n" + tooltip::gt(1100));
}

void town_currency(MapRes map, Zen zen, Local<std::optional<std::uint16_t>> seen, Log log) {
    if (!map) return;
    const std::uint16_t n = (*map)->number;
    // An empty seen value equals no map number, so the first map is handled too. After that the
    // line is said once per change of map.
    if (*seen == n) return;
    *seen = n;
    if (n != 0 && n != 2 && n != 3 && n != 82) return;
    // Map 3 trades in zen whatever the switch says. Otherwise map 0 names bless, and maps 2 and 82
    // name soul, unless zen stores are on.
    const bool zen_mode = n == 3 || (zen && (*zen)->on);
    const std::string info =
        zen_mode ? std::string("zen") : std::string(i18n::tr(n == 0 ? "tooltip.jewels_of_bless" : "tooltip.jewels_of_soul"));
    const std::string line = i18n::fill(i18n::tr("trade.personal_stores_in_name_trade"),
                                        {{"name", std::string(worlds::server_map_name(n))}, {"info", info}});
    say(log, line, BLUE);
    engine::log::debug("store: {}", line);
}

}  // namespace trade
