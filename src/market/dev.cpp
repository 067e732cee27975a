// The market's developer script (VORN_MARKET): steps run one at a time while the window is
// open and idle. Steps that would spend Kessa Gold or list items ask the player's
// confirmation box, as the window's buttons do: a script never spends on its own.
#include <algorithm>

#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "market/act.hpp"
#include "market/systems.hpp"
#include "market/web.hpp"
#include "net/net.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/inventory/inventory.hpp"

namespace market {

namespace {

constexpr float STEP_GAP = 1.5f, WAIT_DEFAULT = 2;

std::optional<std::uint32_t> number(const std::vector<std::string_view>& words, std::size_t i) {
    if (i >= words.size()) return std::nullopt;
    return text::parse_uint<std::uint32_t>(words[i]);
}
std::uint32_t number_or(const std::vector<std::string_view>& words, std::size_t i, std::uint32_t fallback) {
    return number(words, i).value_or(fallback);
}

void send_single(Act& a, Req r) {
    a.m.singles.push_back(std::move(r));
    a.m.dev_wait = true;
}

// The N-th of the hero's listings in a state (or the first of group G, index I).
void take_back(Act& a, const std::vector<std::string_view>& w, bool withdraw) {
    Market& m = a.m;
    std::vector<const MineRow*> rows;
    for (const MineRow& r : m.mine)
        if (withdraw ? r.role == 0 : r.role == 1 || r.role == 2) rows.push_back(&r);
    const MineRow* found = nullptr;
    const auto g = number(w, 1), i = number(w, 2);
    if (g && i) {
        for (const MineRow* r : rows)
            if (r->item.group == *g && r->item.number == *i) {
                found = r;
                break;
            }
    } else if (const std::uint32_t n = g.value_or(0); n < rows.size()) {
        found = rows[n];
    }
    if (!found) return engine::log::info("market: dev {}: nothing to do", w[0]);
    m.tab = Tab::Mine;
    send_single(a, withdraw ? Req{Req::Withdraw{found->id}} : Req{Req::Collect{found->id}});
}

void with_box(std::string_view what) { engine::log::info("market: dev {} asks the player first", what); }

}  // namespace

std::vector<std::string> dev_script(std::string_view script) {
    std::vector<std::string> out;
    for (std::string_view step : text::split(script, ';')) {
        step = text::trim(step);
        if (!step.empty()) out.emplace_back(step);
    }
    std::ranges::reverse(out);
    return out;
}

bool dev_ready(const Market& m, const ui::Asks& asks, float timer) {
    const bool asking = std::ranges::any_of(asks.queue, [](const ui::Ask& q) {
        return q.asker == ASK_BUY || q.asker == ASK_BUY_QTY || q.asker == ASK_LIST || q.asker == ASK_STALL;
    });
    return m.open && !m.dev_wait && !m.busy && timer <= 0 && m.queue.empty() && m.singles.empty() && !asking && !m.dev_steps.empty();
}

void dev_step(Act& a, std::string_view step, float& timer) {
    Market& m = a.m;
    timer = STEP_GAP;
    engine::log::info("market: dev step {}", text::debug(step));
    std::vector<std::string_view> w = text::split(step, ':');
    const std::string_view cmd = w.empty() ? std::string_view{} : w[0];
    if (cmd == "cats") {
        m.cats_open = !m.cats_open;
    } else if (cmd == "usable") {
        m.usable_only = !m.usable_only;
        m.scroll = 0;
    } else if (cmd == "cat") {
        m.category = std::min<std::uint32_t>(number_or(w, 1, 1), std::uint32_t(CHIPS.size() - 1));
        m.scroll = 0;
    } else if (cmd == "sort") {
        m.sort = std::uint8_t(number_or(w, 1, 0) % 6);
        m.scroll = 0;
    } else if (cmd == "ksort") {
        m.kinds_order = std::uint8_t(number_or(w, 1, 0) % 3);
        m.scroll = 0;
    } else if (cmd == "scroll") {
        m.scroll = number_or(w, 1, 0);
    } else if (cmd == "search") {
        a.fields.set(WINDOW, "search", w.size() > 1 ? std::string(w[1]) : std::string());
    } else if (cmd == "open") {
        const std::uint32_t n = number_or(w, 1, 0);
        const auto shown = kinds_shown(m);
        if (n >= shown.size()) return engine::log::info("market: dev open: no kind row {}", n);
        open_kind(a, shown[n].item.group, shown[n].item.number);
    } else if (cmd == "kind") {
        open_kind(a, std::uint8_t(std::min<std::uint32_t>(number_or(w, 1, 0), 0xFF)),
                  std::uint16_t(std::min<std::uint32_t>(number_or(w, 2, 0), 0xFFFF)));
    } else if (cmd == "back") {
        back(m, a.line);
    } else if (cmd == "fav") {
        if (m.kind && std::ranges::find(m.favourites, *m.kind) == m.favourites.end()) {
            m.favourites.push_back(*m.kind);
            engine::log::info("market: favourites {}", text::debug(m.favourites));
        }
    } else if (cmd == "variant") {
        m.variant.reset();
        if (const auto level = number(w, 1))
            for (const auto& [key, item] : variants(m.listings))
                if (key.level == *level) {
                    m.variant = key;
                    break;
                }
        engine::log::info("market: dev variant {}", key_text(m.variant));
    } else if (cmd == "pick") {
        const auto rows = sorted(m.listings, m.sort);
        const std::uint32_t n = number_or(w, 1, 0);
        m.picked = n < rows.size() ? std::optional(rows[n].id) : std::nullopt;
        engine::log::info("market: dev pick {}", text::debug(m.picked));
    } else if (cmd == "ask") {
        ask_buy(m, a.asks);
    } else if (cmd == "buy") {
        // At the listed price, after the player's yes: a script's own price is not sent.
        if (!m.picked || std::ranges::none_of(m.listings, [&](const Row& r) { return r.id == *m.picked; }))
            return engine::log::info("market: dev buy: nothing picked");
        with_box("buy");
        ask_buy(m, a.asks);
    } else if (cmd == "buyq") {
        a.fields.set(WINDOW, "qty", std::to_string(std::max<std::uint32_t>(number_or(w, 1, 1), 1)));
        with_box("buyq");
        press(a, Btn{Btn::BuyQty{}});
    } else if (cmd == "qty") {
        a.fields.set(WINDOW, "qty", std::to_string(number_or(w, 1, 1)));
    } else if (cmd == "sellq") {
        a.fields.set(WINDOW, "qty_sell", std::to_string(number_or(w, 1, 1)));
    } else if (cmd == "sell") {
        m.tab = Tab::Sell;
        const auto s = number(w, 1);
        m.sell_slot = s && *s <= 0xFF ? std::optional(std::uint8_t(*s)) : std::nullopt;
        m.days = std::uint8_t(std::min<std::uint32_t>(number_or(w, 2, 7), 0xFF));
        const auto p = number(w, 3);
        a.fields.set(WINDOW, "price", p ? std::to_string(*p) : std::string());
    } else if (cmd == "list") {
        const auto s = number(w, 1), d = number(w, 2), p = number(w, 3);
        if (!s || !d || !p || *s > 0xFF || *d > 0xFF) return engine::log::info("market: dev list: slot, days and price wanted");
        m.tab = Tab::Sell;
        m.sell_slot = std::uint8_t(*s);
        m.days = std::uint8_t(*d);
        a.fields.set(WINDOW, "price", std::to_string(*p));
        with_box("list");
        press(a, Btn{Btn::List{}});
    } else if (cmd == "listq") {
        const bool item = m.sell_slot && a.inv.items.contains(*m.sell_slot);
        if (!item || !parse_price(a.fields.get(WINDOW, "price"))) return engine::log::info("market: dev listq: no item or price");
        with_box("listq");
        press(a, Btn{Btn::List{}});
    } else if (cmd == "stall") {
        m.tab = Tab::Sell;
        if (m.my_gold.empty()) return engine::log::info("market: dev stall: no stall item priced in Kessa Gold in the bag");
        with_box("stall");
        press(a, Btn{Btn::Showcase{}});
    } else if (cmd == "tab") {
        const std::string_view word = w.size() > 1 ? w[1] : std::string_view{};
        m.tab = word == "sell" ? Tab::Sell : word == "mine" ? Tab::Mine : Tab::Buy;
        if (m.tab == Tab::Mine) (void)request(a.line, 0x06, {});
    } else if (cmd == "mine") {
        (void)request(a.line, 0x06, {});
    } else if (cmd == "zen") {
        m.tab = Tab::Mine;
        send_single(a, Req::Zen{});
    } else if (cmd == "withdraw" || cmd == "collect") {
        take_back(a, w, cmd == "withdraw");
    } else if (cmd == "collectall") {
        m.tab = Tab::Mine;
        collect_all(m);
    } else if (cmd == "web" || cmd == "webmarket") {
        press(a, cmd == "web" ? Btn{Btn::Web{}} : Btn{Btn::WebMarket{}});
    } else if (cmd == "wait") {
        timer = float(number_or(w, 1, std::uint32_t(WAIT_DEFAULT)));
    } else {
        engine::log::info("market: dev step {} unknown", text::debug(step));
    }
}

}  // namespace market
