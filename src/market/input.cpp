// The market's input systems: the window's button presses and Enter in its fields, the bag
// item dropped on the sell slot, the answers to its questions, the developer script, the price
// check and the form's status. Each builds a market::Act only in a frame in which it acts, so
// the window is drawn again only for a change.
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "market/window.hpp"
#include "market/act.hpp"
#include "market/systems.hpp"
#include "market/web.hpp"
#include "menu/menu.hpp"
#include "net/net.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/menu/menu.hpp"

namespace market {

namespace {

// Null when the resource is missing or holds no line, so users of Act::line must test it, as
// check_price does. The pointer is borrowed and owns nothing.
net::Net* line_of(const Wire& line) { return line && (*line)->line ? (*line)->line.get() : nullptr; }

// Without a world resource the label is the one for offset 0.
std::string label_of(const std::optional<ecs::Res<net::World>>& world) {
    return std::string(server_label(world ? (*world)->offset : 0));
}

// The part of an Act the systems share: the line, the fetches, the label and the share tag.
struct Reach {
    // May be null, as may `fetch`: drop_in and answers pass neither.
    net::Net* line;
    const Fetch* fetch;
    std::string label;
    std::optional<std::string> tag;
};

// The Act works on the caller's own objects, so the locals passed in must outlive it; drop_in
// reads its copies back after the call.
Act act(Market& m, ui::Fields& fields, ui::Asks& asks, const inventory::Inventory& inv, windows::Open& open, Reach r,
        chat::ChatLog* log) {
    return Act{m, fields, asks, inv, open, r.line, r.fetch, std::move(r.label), log, std::move(r.tag), {}};
}

}  // namespace

void clicks(Presses presses, ecs::MessageReader<ui::Submit> submits, ClickOut out, ClickIn in) {
    std::vector<Btn> pressed;
    for (auto [interaction, btn] : presses)
        if (interaction == engine::ui::Interaction::Pressed) pressed.push_back(btn);
    for (const ui::Submit& s : submits.read()) {
        if (s.window != WINDOW) continue;
        // Enter stands for the matching button: in "qty" it buys, in "price" or "qty_sell" it
        // lists. Other fields of the window do nothing.
        if (s.field == "qty") pressed.push_back(Btn{Btn::BuyQty{}});
        else if (s.field == "price" || s.field == "qty_sell") pressed.push_back(Btn{Btn::List{}});
    }
    if (pressed.empty() || !out.market.read().open) return;
    // A press is rare: the market, the fields and the boxes count as changed in its frame.
    windows::Open open = out.open.read();
    chat::ChatLog* log = out.log ? &**out.log : nullptr;
    const inventory::Inventory none;
    Act a = act(*out.market, *out.fields, *out.asks, in.inv ? **in.inv : none, open,
                {line_of(in.line), &*in.fetch, label_of(in.world), in.menu ? (*in.menu)->wiki_tag : std::nullopt}, log);
    // All presses of the frame share one Act, buttons first and Enters after, so a later press
    // works on what an earlier one changed.
    for (const Btn& b : pressed) press(a, b);
    // Messages gathered in the Act are sent once all presses have run.
    for (social::Social& s : a.social) out.social.write(std::move(s));
    out.open.set_if_neq(std::move(open));
}

void drop_in(std::optional<ecs::Res<ui::Mouse>> mouse, PrimaryWindow windows, std::optional<ecs::Res<hud::Display>> display,
             ecs::ResMut<windows::Open> open, ecs::ResMut<Market> market, ecs::ResMut<ui::Fields> fields) {
    const Market& m = market.read();
    if (!m.open || m.tab != Tab::Sell || !mouse || !(*mouse)->just_pressed(engine::input::MouseButton::Left)) return;
    if (!open.read().shop || open.read().shop->name != WINDOW || !open.read().held) return;
    const auto at = place(open.read());
    if (!at) return;
    for (const engine::window::Window& w : windows) {
        // Every path through this body returns, so just the first window is looked at.
        const auto v = ui::pointer(w, display ? **display : hud::Display{});
        if (!v) return;
        // The drop is tried on copies of the market and the open windows. A press that misses the
        // slot, or a held item that may not be sold, returns with the real resources unmarked.
        Market next = m;
        ui::Fields f;  // the two fields it sets, copied over when the drop applies
        windows::Open o = open.read();
        ui::Asks no_asks;
        const inventory::Inventory none;
        // Null line, fetch and log are enough here, as drop_on_slot uses the market, the fields
        // and the open windows.
        Act a = act(next, f, no_asks, none, o, {nullptr, nullptr, {}, {}}, nullptr);
        if (!drop_on_slot(a, at->left, at->right, menu::handheld(), v->x, v->y)) return;
        market.set_if_neq(std::move(next));
        // `f` started empty, so copying it whole would wipe the other fields. An accepted drop
        // leaves "" in the price and "1" in the quantity.
        for (const char* id : {"price", "qty_sell"}) fields->set(WINDOW, id, std::string(f.get(WINDOW, id)));
        open.set_if_neq(std::move(o));
        return;
    }
}

void answers(ecs::MessageReader<ui::Answer> answers, ecs::ResMut<Market> market, std::optional<ecs::ResMut<ui::Fields>> fields,
             std::optional<ecs::Res<inventory::Inventory>> inv) {
    std::vector<ui::Answer> ours;
    for (const ui::Answer& a : answers.read())
        if (a.id == ASK_BUY || a.id == ASK_BUY_QTY || a.id == ASK_LIST || a.id == ASK_STALL) ours.push_back(a);
    if (ours.empty()) return;
    ui::Fields no_fields;
    ui::Fields& f = fields ? **fields : no_fields;
    ui::Asks no_asks;
    windows::Open no_open;
    const inventory::Inventory none;
    Act a = act(*market, f, no_asks, inv ? **inv : none, no_open, {nullptr, nullptr, {}, {}}, nullptr);
    for (const ui::Answer& ans : ours) answer(a, ans);
}

void dev(DevIn in, DevOut out, ecs::Local<DevMemory> memory) {
    if (!memory->read) {
        // Set before the variable is looked up, so an unset or empty one is not looked up again
        // each frame.
        memory->read = true;
        if (const char* v = std::getenv("VORN_MARKET"); v && *v) {
            out.market->dev_steps = dev_script(v);
            engine::log::info("market: dev script of {} steps", out.market.read().dev_steps.size());
        }
    }
    memory->timer -= in.time->delta_secs();
    static const ui::Asks NO_ASKS;  // made once: the asks hold a queue
    // The test reads without marking anything changed; the mutable access below is taken only when
    // a step will run.
    if (!dev_ready(out.market.read(), out.asks ? out.asks->read() : NO_ASKS, memory->timer)) return;
    Market& m = *out.market;
    // Steps are stored last first, so the back is the next one. It is taken off the list before it
    // runs, and dev_step sees only those still to come.
    const std::string step = std::move(m.dev_steps.back());
    m.dev_steps.pop_back();
    ui::Fields no_fields;
    ui::Asks asks_here;
    windows::Open open_here;
    if (out.open) open_here = out.open->read();
    chat::ChatLog* log = out.log ? &**out.log : nullptr;
    const inventory::Inventory none;
    Act a = act(m, out.fields ? **out.fields : no_fields, out.asks ? **out.asks : asks_here, in.inv ? **in.inv : none, open_here,
                {line_of(in.line), &*in.fetch, label_of(in.world), in.menu ? (*in.menu)->wiki_tag : std::nullopt}, log);
    dev_step(a, step, memory->timer);
    if (out.open) out.open->set_if_neq(std::move(open_here));
}

void price_check(ecs::ResMut<Market> market, std::optional<ecs::ResMut<ui::Fields>> fields, std::optional<ecs::Res<inventory::Inventory>> inv,
                 Wire line, ecs::Res<Fetch> fetch, std::optional<ecs::Res<net::World>> world) {
    const Market& m = market.read();
    if (!m.open) return;
    const inventory::Inventory none;
    const inventory::Inventory& bag = inv ? **inv : none;
    const items::Item* item = nullptr;
    // A slot whose item has left the bag counts as no item. `now` is then none, and check_price
    // clears the old prices.
    if (m.sell_slot)
        if (const auto at = bag.items.find(*m.sell_slot); at != bag.items.end()) item = &at->second;
    const auto now = item ? std::optional(Checked{item->group, item->number, item->level}) : std::nullopt;
    // Repeats the triggers of check_price: another kind or level, a lowest price waiting for the
    // field, or another lot key. Going from level 7 to 8 passes by the first. A trigger added
    // there must be added here too, or it will not run. After a check all three are settled, so
    // the next frame returns here.
    if (now == m.checked && !m.lowest && (item ? lot_key(*item) : std::nullopt) == m.sell_key) return;
    ui::Fields no_fields;
    ui::Asks no_asks;
    windows::Open no_open;
    Act a = act(*market, fields ? **fields : no_fields, no_asks, bag, no_open, {line_of(line), &*fetch, label_of(world), {}}, nullptr);
    check_price(a);
}

void form(ecs::ResMut<Market> market, std::optional<ecs::Res<ui::Fields>> fields, ecs::Local<std::optional<FormShot>> shot) {
    const Market& m = market.read();
    // While batch requests wait, no snapshot is held, so changes to the form do not clear the
    // status. The form as it stands once the queue is empty becomes the new base.
    if (!m.status || !m.queue.empty()) {
        shot->reset();
        return;
    }
    // The price is compared trimmed: with "250" recorded, " 250" keeps the status and "2500"
    // clears it. The sell quantity is not part of the snapshot, so changing it keeps the status.
    const FormShot now{m.tab, m.sell_slot, m.days, std::string(text::trim(fields ? (*fields)->get(WINDOW, "price") : std::string_view{}))};
    if (!*shot) {
        *shot = now;
        return;
    }
    if (**shot == now) return;
    engine::log::info("market: the form changed, status cleared");
    // The first mutable access to the market, so frames that clear nothing do not mark it changed.
    market->status.reset();
    shot->reset();
}

}  // namespace market
