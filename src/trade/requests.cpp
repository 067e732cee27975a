// Requests aimed at other players (trade, store visits, duels) turned into packets, the answers
// to the module's message boxes, the number prompt with its Escape key and the duel challenge
// box.
#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "phone_app/keys.hpp"
#include "tooltip/texts.hpp"
#include "trade/systems.hpp"

namespace trade {

using namespace engine::ecs;

namespace {

constexpr Color WHITE = Color::linear(1, 1, 1, 1);
constexpr Color YELLOW = Color::linear8(255, 255, 0);

// Level 0 when the hero has no stats yet, so the minimum levels in social() turn the request down
// in that case.
std::uint16_t hero_level(const Hero& h) { return h.stats ? (*h.stats)->level : 0; }

// An empty name when no actor carries the key.
std::string actor_name(const Query<const actors::Actor>& actors, std::uint16_t key) {
    for (const actors::Actor& a : actors)
        if (a.id == key) return a.name;
    return {};
}

// Builds the grid of the store window from the store's own record. Stock and prices are kept by
// inventory slot while the grid counts cells from 0, so slot STORE_FIRST + 3 becomes cell 3.
windows::Grid store_grid(const Store& s) {
    windows::Grid g;
    g.at = {16, 90};
    g.cols = 8;
    g.rows = 4;
    g.kind = GRID_STORE;
    g.base = STORE_FIRST - WIRE_SHIFT;
    for (const auto& [slot, item] : s.stock)
        if (slot >= STORE_FIRST && slot < STORE_FIRST + STORE_CELLS) g.items[std::uint8_t(slot - STORE_FIRST)] = item;
    for (const auto& [slot, price] : s.prices)
        if (slot >= STORE_FIRST && slot < STORE_FIRST + STORE_CELLS) g.prices[std::uint8_t(slot - STORE_FIRST)] = price;
    return g;
}

// The boxes open over the middle of the screen, where the trade, store and inventory windows
// stand: they are drawn above every window and its item pictures, under the message boxes.
void lift_box(ui::Paint& p) {
    p.z = 70;
    p.on_top = true;
}

}  // namespace

// Opens the number box for one question. The ask is logged before it is moved into the prompt, and
// the field is emptied so that no number from an earlier box is left in it.
void show_prompt(Prompt& prompt, ui::Panes& panes, ui::Fields& fields, Ask ask) {
    engine::log::info("trade: box {}", text(ask));
    prompt.ask = std::move(ask);
    // Only a note that focus is wanted. draw_prompt gives the field its focus once the left mouse
    // button is up.
    prompt.focus_pending = true;
    fields.set(PROMPT, AMOUNT, "");
    panes.open(PROMPT, {205, 100}, {230, 132});
}

void duel_answer(const Line& line, bool accept, std::uint16_t key, std::string_view name) {
    engine::log::info("duel: {} {}", accept ? "accept" : "refuse", shown(name));
    send(line, duel_answer_packet(accept, key, name));
}

// Each request is checked against the current state first. One that is turned down mostly gets a
// chat line, and the loop goes on with the next, so one refusal doesn't hold up the others.
void social(MessageReader<social::Social> requests, Core core, Screen screen, Hero hero, Log log, Query<const actors::Actor> actors) {
    using S = social::Social;
    for (const S& r : requests.read()) {
        if (const auto* t = std::get_if<S::Trade>(&r)) {
            const std::string name = actor_name(actors, t->key);
            if (hero_level(hero) < 6) {
                say(log, tooltip::gt(478), BLUE);
                continue;
            }
            // A player known to have a store sign can't be asked to trade, and neither can anyone
            // while a trade is active.
            if (core.store.read().titles.contains(t->key) || core.trade.read().active) {
                say(log, tooltip::gt(493), RED);
                continue;
            }
            engine::log::info("trade: request {} ({})", shown(name), t->key);
            say(log, tooltip::fmt(475, name), BLUE);
            send(hero.line, request_packet(t->key));
            // Remembers that a request is out. In answers() it is cleared again when the hero
            // refuses a trade request.
            core.trade->requested = true;
        } else if (const auto* b = std::get_if<S::Buy>(&r)) {
            engine::log::info("store: browse {} ({})", shown(b->name), b->key);
            send(hero.line, browse_packet(b->key, b->name));
        } else if (r.is<S::OpenStore>()) {
            if (hero_level(hero) < 6) {
                say(log, tooltip::fmt(1123), BLUE);
                continue;
            }
            // With the store window already open the request does nothing, so the grids on the
            // screen aren't replaced by fresh copies.
            if (shop_is(screen.open.read(), "store")) continue;
            const Store& s = core.store.read();
            engine::log::info("store: window ({} items)", s.stock.size());
            screen.panes->close_sides();
            windows::Shop shop;
            shop.name = "store";
            shop.grids = {store_grid(s)};
            screen.open->shop = std::move(shop);
            screen.open->inventory = true;
            // The last title is filled in only when the field is empty, so text already typed
            // there is kept.
            if (screen.fields.read().get(WINDOW, TITLE_FIELD).empty()) screen.fields->set(WINDOW, TITLE_FIELD, s.title);
        } else if (const auto* o = std::get_if<S::StoreTitles>(&r)) {
            core.store->show_titles = o->on;
            say(log, tooltip::gt(o->on ? 1138 : 1139), o->on ? BLUE : RED);
        } else if (const auto* d = std::get_if<S::DuelStart>(&r)) {
            // Too low a level is reported before a duel that is already running, and the challenge
            // is sent only when neither applies.
            if (hero_level(hero) < 30) say(log, tooltip::fmt(2704), RED);
            else if (core.duel.read().active) say(log, tooltip::gt(915), BLUE);
            else {
                engine::log::info("duel: challenge {} ({})", shown(d->name), d->key);
                send(hero.line, duel_packet(d->key, d->name));
            }
        } else if (r.is<S::DuelStop>()) {
            if (!core.duel.read().active) continue;
            engine::log::info("duel: stop");
            send(hero.line, duel_stop_packet());
        }
    }
}

// Box answers are told apart by the id given when the box was asked, so these strings must match
// those at the asking side, such as "store buy" in buy_clicks.
void answers(MessageReader<ui::Answer> answered, Core core, Screen screen, Hero hero) {
    for (const ui::Answer& a : answered.read()) {
        if (a.id == "trade") {
            // The asker is forgotten on either answer, while the requested mark stays set on yes
            // and is cleared only on no.
            core.trade->asker.reset();
            engine::log::info("trade: {} the request", a.yes ? "accept" : "refuse");
            send(hero.line, answer_packet(a.yes));
            if (!a.yes) core.trade->requested = false;
        } else if (a.id == "store buy") {
            const auto& seller = core.store.read().seller;
            // The seller is looked up again at answer time. If the visited store has gone since
            // the question, a yes sends nothing.
            if (!a.yes || !seller) continue;
            // The code is the inventory slot that buy_clicks passed to the box. buy_packet takes
            // WIRE_SHIFT off itself, so it is passed on unshifted here.
            const std::uint8_t s = std::uint8_t(a.code);
            engine::log::info("store: buy {} from {}", std::uint8_t(s - WIRE_SHIFT), shown(seller->name));
            send(hero.line, buy_packet(seller->key, seller->name, s));
            // The purchase is only noted as waiting, with its slot; nothing is added to the bag
            // here.
            core.store->pending_buy = true;
            core.store->buy_slot = s;
        } else if (a.id == "store open") {
            if (a.yes) open_store(hero.line, *core.store, *screen.open, screen.fields.read());
        } else if (a.id == "store cheap") {
            // A copy, because the no branch switches off pending_price.on and then still has to
            // test the old value.
            const SlotPrice p = core.store.read().pending_price;
            if (a.yes) {
                if (p.on) send_price(hero.line, p.slot, p.price);
                // On yes, pending_price stays set. ask_price and reprice both hold back while it
                // is on, so no second price question opens meanwhile.
                continue;
            }
            core.store->pending_price.on = false;
            // take_back either restores the slot's former price or moves the item to the bag. A
            // missing inventory is passed as null, which it accepts.
            if (p.on) take_back(*screen.open, hero.inv ? &**hero.inv : nullptr, *core.store, hero.line, p.slot);
        }
    }
}

void prompt_esc(std::optional<Res<engine::input::ButtonInput<engine::input::KeyCode>>> keys, Res<Prompt> prompt,
                ResMut<ui::Panes> panes) {
    if (!keys || !(*keys)->just_pressed(engine::input::KeyCode::Escape) || !prompt->ask) return;
    // Only the pane is closed here, and prompt.ask is left as it is. The closed system runs later
    // in the same chain. The log line appears only when close() reports success.
    if (panes.read().is_open(PROMPT) && panes->close(PROMPT)) engine::log::info("trade: box cancelled (Esc)");
}

// Does two jobs: the focus and the digit filter are looked after on every run, the painting only
// when the prompt has changed.
void draw_prompt(ui::Canvas canvas, ResMut<Prompt> prompt, ResMut<ui::Fields> fields, Mouse mouse, MapRes map, Zen zen,
                 std::optional<ResMut<phone_app::Asks>> phone) {
    const bool held = mouse && (*mouse)->pressed(engine::input::MouseButton::Left);
    // Focus waits while the left button is held, and the mark stays set until then. With no mouse
    // present it is given at once.
    if (prompt.read().focus_pending && !held) {
        prompt->focus_pending = false;
        if (prompt.read().ask) {
            fields->focus = ui::FieldKey{PROMPT, AMOUNT};
            if (phone) phone_app::raise_because(**phone, "a box asks for a number");
        } else {
            // With no question open, the waiting focus goes to the store's title field instead.
            fields->focus = ui::FieldKey{WINDOW, TITLE_FIELD};
        }
    }
    const std::string_view typed = fields.read().get(PROMPT, AMOUNT);
    // Only digits stay in the field: "12a4" becomes "124". The field is written back only when
    // something had to go.
    if (std::ranges::any_of(typed, [](char c) { return c < '0' || c > '9'; })) {
        std::string only;
        for (const char c : typed)
            if (c >= '0' && c <= '9') only.push_back(c);
        fields->set(PROMPT, AMOUNT, std::move(only));
    }
    if (!prompt.is_changed()) return;
    ui::Paint p = canvas.paint(PROMPT);
    lift_box(p);
    const auto& ask = prompt.read().ask;
    // The paint is begun before this test, so a change that clears the question still reaches the
    // box, which then gets no contents.
    if (!ask) return;
    const bool price = std::holds_alternative<Ask::Price>(ask->what);
    p.stretch("newui_msgbox_back.OZJ", {205, 102, 222, 122}, 1);
    p.stretch("newui_msgbox_top.OZT", {205, 100, 230, 67}, 2);
    p.stretch("newui_msgbox_middle.OZT", {205, 167, 230, 15}, 2);
    p.stretch("newui_msgbox_bottom.OZT", {205, 182, 230, 50}, 2);
    p.text(tooltip::gt(price ? 1129 : 422), {205, 135, 230}, WHITE, ui::CENTRE, 3);
    p.quad({285, 157, 70, 14}, Color::linear8(0, 0, 0, 200), 3);
    p.field(AMOUNT, {289, 158, 64, 12}, 10, false, 4);
    if (price && map && !(zen && (*zen)->on)) {
        const std::uint16_t n = (*map)->number;
        // Names the currency next to a price, unless zen stores are on: map 0 gives bless, maps 2
        // and 82 give soul, and other maps show no label.
        const std::string_view c = n == 0 ? i18n::tr("tooltip.bless") : (n == 2 || n == 82) ? i18n::tr("tooltip.soul") : "";
        if (!c.empty()) {
            engine::log::info("store: price box in {}", c);
            p.text(c, {359, 158, 70}, Color::srgb(1.0f, 0.85f, 0.3f, 1.0f), ui::LEFT, 3);
        }
    }
    if (auto ok = p.picture_button("newui_button_ok.OZT", {235, 182, 54, 30}, 4))
        p.entity(*ok).insert(Btn{6}).insert(ui::Clicks{});
    if (auto cancel = p.picture_button("newui_button_cancel.OZT", {350, 182, 54, 30}, 4))
        p.entity(*cancel).insert(Btn{7}).insert(ui::Clicks{});
}

void draw_duel(ui::Canvas canvas, Res<Duel> duel) {
    // Repainted only when the duel state changes. As in draw_prompt, the paint starts before the
    // test for a challenger, so a box whose challenger is gone is painted with no contents.
    if (!duel.is_changed()) return;
    ui::Paint p = canvas.paint(DUEL_BOX);
    lift_box(p);
    if (!duel->challenger) return;
    ui::duel_box(p);
    p.bold("[" + duel->challenger->name + "]", {205, 185, 230}, YELLOW, ui::CENTRE, 3);
    p.text(tooltip::gt(910), {205, 205, 230}, WHITE, ui::CENTRE, 3);
    p.text(tooltip::gt(911), {205, 221, 230}, WHITE, ui::CENTRE, 3);
    if (auto ok = p.picture_button("newui_button_ok.OZT", {235.5f, 242, 54, 30}, 4))
        p.entity(*ok).insert(Btn{8}).insert(ui::Clicks{});
    if (auto no = p.picture_button("newui_button_cancel.OZT", {350.5f, 242, 54, 30}, 4))
        p.entity(*no).insert(Btn{9}).insert(ui::Clicks{});
}

}  // namespace trade
