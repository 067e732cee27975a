// The market's developer script (VORN_MARKET): steps run one at a time while the window is
// open and idle. Steps that would spend Kessa Gold or list items ask the player's
// confirmation box, as the window's buttons do: a script never spends on its own.
#include <algorithm>
#include <iterator>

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

// The gap is put on the timer before each step; the default wait is used by a wait step that names
// no number.
constexpr float STEP_GAP = 1.5f, WAIT_DEFAULT = 2;

// Reads word i as a number, or nothing when the word is missing or does not parse. Word 0 is the
// step's own name, so arguments start at 1.
std::optional<std::uint32_t> number(const std::vector<std::string_view>& words, std::size_t i) {
    if (i >= words.size()) return std::nullopt;
    return text::parse_uint<std::uint32_t>(words[i]);
}
std::uint32_t number_or(const std::vector<std::string_view>& words, std::size_t i, std::uint32_t fallback) {
    return number(words, i).value_or(fallback);
}

void send_single(Act& a, Req r) {
    a.m.singles.push_back(std::move(r));
    // Holds the script: dev_ready refuses the next step while this flag is set.
    a.m.dev_wait = true;
}

// The N-th of the hero's listings in a state (or the first of group G, index I).
void take_back(Act& a, const std::vector<std::string_view>& w, bool withdraw) {
    Market& m = a.m;
    // The pointers lead into m.mine, which this function does not change, so they stay valid to
    // its end.
    std::vector<const MineRow*> rows;
    for (const MineRow& r : m.mine)
        if (withdraw ? r.role == 0 : r.role == 1 || r.role == 2) rows.push_back(&r);
    const MineRow* found = nullptr;
    // Two numbers name a group and an index, one number is a position counted from 0, and none
    // means the first row. So "collect:2" takes the third collectable row and "collect:7:5" the
    // first one of group 7, index 5. A pair that matches nothing does not fall back to a position.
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

// [SECTION] The steps

// One step as its handler sees it: the words between its colons and the time to the next.
struct Run {
    Act& a;
    const std::vector<std::string_view>& w;
    // A reference to the script's timer. dev_step has already put the usual gap on it, so a
    // handler that writes here replaces that gap.
    float& timer;
};

void cats(Run& s) { s.a.m.cats_open = !s.a.m.cats_open; }
void usable(Run& s) {
    s.a.m.usable_only = !s.a.m.usable_only;
    s.a.m.scroll = 0;
}
void cat(Run& s) {
    // The default is chip 1, and a number past the table means the last chip. Unlike the category
    // button, this leaves an open kind open.
    s.a.m.category = std::min<std::uint32_t>(number_or(s.w, 1, 1), std::uint32_t(CHIPS.size() - 1));
    s.a.m.scroll = 0;
}
void sort_by(Run& s) {
    // Six orders exist, three columns in two directions, and larger numbers wrap around: "sort:7"
    // gives 1.
    s.a.m.sort = std::uint8_t(number_or(s.w, 1, 0) % 6);
    s.a.m.scroll = 0;
}
void ksort(Run& s) {
    s.a.m.kinds_order = std::uint8_t(number_or(s.w, 1, 0) % 3);
    s.a.m.scroll = 0;
}
void scroll(Run& s) { s.a.m.scroll = number_or(s.w, 1, 0); }
// Without a word the search is cleared. The text cannot hold a colon or a semicolon, because those
// separate words and steps.
void search(Run& s) { s.a.fields.set(WINDOW, "search", s.w.size() > 1 ? std::string(s.w[1]) : std::string()); }

void open_row(Run& s) {
    // The row is counted from 0 among the kinds the window shows now, so earlier steps that filter
    // or reorder them change which kind this opens.
    const std::uint32_t n = number_or(s.w, 1, 0);
    const auto shown = kinds_shown(s.a.m);
    if (n >= shown.size()) return engine::log::info("market: dev open: no kind row {}", n);
    open_kind(s.a, shown[n].item.group, shown[n].item.number);
}
void kind(Run& s) {
    // The numbers are limited before the casts, as a plain cast would wrap: "kind:300:0" asks for
    // group 255, not 44.
    open_kind(s.a, std::uint8_t(std::min<std::uint32_t>(number_or(s.w, 1, 0), 0xFF)),
              std::uint16_t(std::min<std::uint32_t>(number_or(s.w, 2, 0), 0xFFFF)));
}
void go_back(Run& s) { back(s.a.m, s.a.line); }
void fav(Run& s) {
    Market& m = s.a.m;
    // This only adds. Running the same script twice does not remove the favourite, and unlike the
    // button it does not save the list.
    if (!m.kind || std::ranges::find(m.favourites, *m.kind) != m.favourites.end()) return;
    m.favourites.push_back(*m.kind);
    engine::log::info("market: favourites {}", text::debug(m.favourites));
}
void variant(Run& s) {
    Market& m = s.a.m;
    // Without a level, or with one that no listing has, the variant stays unset.
    m.variant.reset();
    if (const auto level = number(s.w, 1))
        for (const auto& [key, item] : variants(m.listings))
            if (key.level == *level) {
                m.variant = key;
                break;
            }
    engine::log::info("market: dev variant {}", key_text(m.variant));
}
void pick(Run& s) {
    Market& m = s.a.m;
    // The position refers to the rows in the current sort order, so a sort step before this one
    // changes what is picked. The id is stored rather than the position, and a position past the
    // end clears the pick.
    const auto rows = sorted(m.listings, m.sort);
    const std::uint32_t n = number_or(s.w, 1, 0);
    m.picked = n < rows.size() ? std::optional(rows[n].id) : std::nullopt;
    engine::log::info("market: dev pick {}", text::debug(m.picked));
}
void ask(Run& s) { ask_buy(s.a.m, s.a.asks); }
// At the listed price, after the player's yes: a script's own price is not sent.
void buy(Run& s) {
    Market& m = s.a.m;
    // ask_buy makes the same checks but returns silently. They are repeated here so the log gives
    // the reason and does not announce a question that never comes.
    if (!m.picked || std::ranges::none_of(m.listings, [&](const Row& r) { return r.id == *m.picked; }))
        return engine::log::info("market: dev buy: nothing picked");
    with_box("buy");
    ask_buy(m, s.a.asks);
}
void buyq(Run& s) {
    // A quantity of 0 is raised to 1. The purchase then goes through press, so it follows the same
    // path as the button.
    s.a.fields.set(WINDOW, "qty", std::to_string(std::max<std::uint32_t>(number_or(s.w, 1, 1), 1)));
    with_box("buyq");
    press(s.a, Btn{Btn::BuyQty{}});
}
void qty(Run& s) { s.a.fields.set(WINDOW, "qty", std::to_string(number_or(s.w, 1, 1))); }
void sellq(Run& s) { s.a.fields.set(WINDOW, "qty_sell", std::to_string(number_or(s.w, 1, 1))); }
void sell(Run& s) {
    Market& m = s.a.m;
    m.tab = Tab::Sell;
    const auto slot = number(s.w, 1);
    // A missing slot, or one above 255, empties the sell slot. This step only fills the form, with
    // 7 days by default and an empty price if none is given; listq or the List button puts the
    // question.
    m.sell_slot = slot && *slot <= 0xFF ? std::optional(std::uint8_t(*slot)) : std::nullopt;
    m.days = std::uint8_t(std::min<std::uint32_t>(number_or(s.w, 2, 7), 0xFF));
    const auto p = number(s.w, 3);
    s.a.fields.set(WINDOW, "price", p ? std::to_string(*p) : std::string());
}
void list_one(Run& s) {
    Market& m = s.a.m;
    const auto slot = number(s.w, 1), d = number(s.w, 2), p = number(s.w, 3);
    // All three numbers are required, and they are checked before the form is touched, so a bad
    // step changes nothing.
    if (!slot || !d || !p || *slot > 0xFF || *d > 0xFF) return engine::log::info("market: dev list: slot, days and price wanted");
    m.tab = Tab::Sell;
    m.sell_slot = std::uint8_t(*slot);
    m.days = std::uint8_t(*d);
    s.a.fields.set(WINDOW, "price", std::to_string(*p));
    with_box("list");
    press(s.a, Btn{Btn::List{}});
}
void listq(Run& s) {
    const Market& m = s.a.m;
    const bool item = m.sell_slot && s.a.inv.items.contains(*m.sell_slot);
    // Checks for an item and a readable price only. Whether the price is within the limits is
    // still decided by ask_list, which reports it in the footer.
    if (!item || !parse_price(s.a.fields.get(WINDOW, "price"))) return engine::log::info("market: dev listq: no item or price");
    with_box("listq");
    press(s.a, Btn{Btn::List{}});
}
void stall(Run& s) {
    s.a.m.tab = Tab::Sell;
    // ask_stall gives no message for an empty showcase, so the reason is logged here.
    if (s.a.m.my_gold.empty()) return engine::log::info("market: dev stall: no stall item priced in Kessa Gold in the bag");
    with_box("stall");
    press(s.a, Btn{Btn::Showcase{}});
}
void tab(Run& s) {
    const std::string_view word = s.w.size() > 1 ? s.w[1] : std::string_view{};
    // Any other word, or none, means the Buy tab.
    s.a.m.tab = word == "sell" ? Tab::Sell : word == "mine" ? Tab::Mine : Tab::Buy;
    if (s.a.m.tab == Tab::Mine) (void)request(s.a.line, 0x06, {});
}
void mine(Run& s) { (void)request(s.a.line, 0x06, {}); }
void zen(Run& s) {
    s.a.m.tab = Tab::Mine;
    send_single(s.a, Req::Zen{});
}
void withdraw(Run& s) { take_back(s.a, s.w, true); }
void collect(Run& s) { take_back(s.a, s.w, false); }
void collect_all_step(Run& s) {
    s.a.m.tab = Tab::Mine;
    // No wait flag is needed, because the requests go into m.queue and dev_ready waits for that to
    // run empty.
    collect_all(s.a.m);
}
void web(Run& s) { press(s.a, Btn{Btn::Web{}}); }
void web_market(Run& s) { press(s.a, Btn{Btn::WebMarket{}}); }
// Replaces the usual gap, so "wait:0" lets the next step run as soon as the market is idle.
void pause(Run& s) { s.timer = float(number_or(s.w, 1, std::uint32_t(WAIT_DEFAULT))); }

struct StepRow {
    std::string_view name;
    void (*run)(Run&);
};
// The first word of a step must match a name here exactly, upper and lower case included. Some
// handlers have another name than their step, such as go_back for "back", whose body calls the
// market's own back().
constexpr StepRow STEPS[] = {
    {"cats", cats},       {"usable", usable},     {"cat", cat},         {"sort", sort_by},
    {"ksort", ksort},     {"scroll", scroll},     {"search", search},   {"open", open_row},
    {"kind", kind},       {"back", go_back},      {"fav", fav},         {"variant", variant},
    {"pick", pick},       {"ask", ask},           {"buy", buy},         {"buyq", buyq},
    {"qty", qty},         {"sellq", sellq},       {"sell", sell},       {"list", list_one},
    {"listq", listq},     {"stall", stall},       {"tab", tab},         {"mine", mine},
    {"zen", zen},         {"withdraw", withdraw}, {"collect", collect}, {"collectall", collect_all_step},
    {"web", web},         {"webmarket", web_market}, {"wait", pause},
};

}  // namespace

std::vector<std::string> dev_script(std::string_view script) {
    std::vector<std::string> out;
    for (std::string_view step : text::split(script, ';')) {
        step = text::trim(step);
        if (!step.empty()) out.emplace_back(step);
    }
    // The first step ends up at the back, where a vector can give it up without moving the others:
    // "a; b;;c" becomes c, b, a. Blank steps have been left out.
    std::ranges::reverse(out);
    return out;
}

bool dev_ready(const Market& m, const ui::Asks& asks, float timer) {
    // Only the market's own purchase and listing questions hold the script; a box opened by
    // another part of the game does not.
    const bool asking = std::ranges::any_of(asks.queue, [](const ui::Ask& q) {
        return q.asker == ASK_BUY || q.asker == ASK_BUY_QTY || q.asker == ASK_LIST || q.asker == ASK_STALL;
    });
    // Every condition must hold, so a step starts only after the previous one's requests, answers
    // and pause are done.
    return m.open && !m.dev_wait && !m.busy && timer <= 0 && m.queue.empty() && m.singles.empty() && !asking && !m.dev_steps.empty();
}

void dev_step(Act& a, std::string_view step, float& timer) {
    // Set before the step is looked up, so an unknown step also uses up its gap and the script
    // goes on.
    timer = STEP_GAP;
    engine::log::info("market: dev step {}", text::debug(step));
    // The words are views into the step's text, which must therefore live until the handler
    // returns.
    const std::vector<std::string_view> w = text::split(step, ':');
    const std::string_view cmd = w.empty() ? std::string_view{} : w[0];
    const auto row = std::ranges::find(STEPS, cmd, &StepRow::name);
    if (row == std::end(STEPS)) return engine::log::info("market: dev step {} unknown", text::debug(step));
    Run s{a, w, timer};
    row->run(s);
}

}  // namespace market
