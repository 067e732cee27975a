// The market's frame systems: the server's frames handed to the model and its requests sent
// on the line, the window's closing and the reset on leaving the game.
#include <algorithm>

#include "engine/log/log.hpp"
#include "market/systems.hpp"
#include "market/web.hpp"
#include "market/window.hpp"
#include "menu/menu.hpp"
#include "engine/base/text.hpp"
#include "ui/fields.hpp"
#include "vocab/inventory/inventory.hpp"
#include "net/net.hpp"

namespace market {

namespace {

bool window_up(const windows::Open& open) { return open.shop && open.shop->name == WINDOW; }

// The market's window: a shop record without items beside the bag; the character window
// closes and nothing stays carried.
void show(windows::Open& open) {
    windows::Shop shop;
    shop.name = std::string(WINDOW);
    shop.title = std::string(TITLE);
    open.dock(std::move(shop));
    open.character = false;
}

}  // namespace


void drop_pictures(windows::Pictures& pictures) {
    std::erase_if(pictures.entries, [](const windows::Pictures::Entry& e) { return e.source == WINDOW || e.source == SLOT_PICTURE; });
}

bool request(net::Net* line, std::uint8_t sub, std::span<const std::uint8_t> body) {
    // The frame's length is a single byte that includes the 4 header bytes, so a body may have at
    // most 251 bytes. One of 252 would make the length 256, which wraps to 0.
    if (!line || !line->in_world() || body.size() > 0xFF - 4) return false;
    line->send(request_frame(sub, body));
    return true;
}

void packets(ecs::MessageReader<online::NetEvent> events, ecs::ResMut<Market> market, ecs::ResMut<windows::Open> open, Wire line,
             std::optional<ecs::Res<hud::Stats>> stats) {
    net::Net* n = line && (*line)->line ? (*line)->line.get() : nullptr;
    const std::uint32_t class_code = stats ? (*stats)->class_ : 0;
    // The stats count classes from 1 and use 0 for unknown, while the market wants an index from
    // 0: class 1 becomes 0 and class 0 becomes none. load_favourites is passed uncalled, so
    // handling a frame decides whether the favourites are read.
    const Opening opening{class_code == 0 ? std::nullopt : std::optional<std::uint32_t>(class_code - 1), load_favourites,
                          open.read().npc.has_value()};
    for (const online::NetEvent& e : events.read()) {
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        if (!raw || !ours(raw->frame)) continue;
        // The frame changes the market whether or not the line is still in the world; only the
        // requests that follow from it are dropped without one.
        Effects fx = handle(raw->frame, *market, opening);
        if (fx.opened) show(*open);
        for (Bytes& f : fx.send)
            if (n && n->in_world()) n->send(std::move(f));
    }
}

void queue(ecs::ResMut<Market> market, ecs::Res<engine::time::Time<>> time, Wire line) {
    const Market& now = market.read();
    // The check reads without touching the market's change mark, so an idle queue does not cause a
    // redraw. A busy one has to go on every frame, because next_request adds up the waiting time.
    if (!now.open || (!now.busy && now.singles.empty() && now.queue.empty())) return;
    net::Net* n = line && (*line)->line ? (*line)->line.get() : nullptr;
    // next_request returns a frame only when it is told the line is up, and that implies n is not
    // null, so n needs no test of its own here.
    if (auto f = next_request(*market, time->delta_secs(), n && n->in_world())) n->send(std::move(*f));
}

void fetched(ecs::ResMut<Market> market, ecs::Res<Fetch> fetch, std::optional<ecs::Res<inventory::Inventory>> inv,
             ecs::Res<engine::time::Time<>> time, std::optional<ecs::Res<hud::Stats>> stats,
             std::optional<ecs::Res<net::World>> world) {
    static const inventory::Inventory NONE;  // made once: an inventory holds containers
    // Answers are taken in before the check for an open market, so one that arrives after the
    // window closed does not stay in the channel.
    for (Fetched& a : fetch->drain()) apply(*market, std::move(a), inv ? **inv : NONE);
    if (!market.read().open) return;
    // The countdown alone does not count as a change: the window is drawn again only for what it shows.
    float& timer = market.bypass_change_detection().stall_timer;
    timer -= time->delta_secs();
    if (timer > 0) return;
    // The timer is set, not added to, so one very long frame leads to one request and not to
    // several in a row.
    timer = REFETCH;
    const std::string label(server_label(world ? (*world)->offset : 0));
    std::optional<std::string> name;
    // An empty name counts as no name: the store lists are then asked for without the player's own
    // stall.
    if (stats && !(*stats)->name.empty()) name = (*stats)->name;
    engine::log::info("market: asks the front for the store lists{}", name ? " and my stall" : "");
    start_stalls(*fetch, std::move(name), label);
}

void search(ecs::ResMut<Market> market, std::optional<ecs::Res<ui::Fields>> fields, Wire line) {
    if (!market.read().open || !fields) return;
    const std::string typed = text::to_lower(text::trim((*fields)->get(WINDOW, "search")));
    // The text is compared after trimming and lower-casing, so a typed space or capital does not
    // count as a new search and leaves the scroll alone.
    if (typed == market.read().search) return;
    engine::log::info("market: search {}", text::debug(typed));
    // The search runs over the kind list, so an open kind is left and the kinds are asked for
    // again. Unlike back, this does not return to the remembered scroll, as the filtered list
    // starts at the top.
    if (market.read().kind) {
        market->kind.reset();
        market->picked.reset();
        (void)request(line && (*line)->line ? (*line)->line.get() : nullptr, 0x07, {});
    }
    market->search = typed;
    market->scroll = 0;
}

// The comparison keeps the unsigned subtraction from wrapping: 5 lines with 8 visible give 0, 30
// lines give 22.
std::size_t scroll_most(std::size_t count, std::size_t shown) { return count > shown ? count - shown : 0; }

void wheel(ecs::MessageReader<engine::input::MouseWheel> wheels, ecs::MessageReader<ui::ScrollTo> scrolls, PrimaryWindow windows,
           std::optional<ecs::Res<hud::Display>> display, ecs::ResMut<Market> market, ecs::Res<windows::Open> open,
           std::optional<ecs::Res<ui::Fields>> fields) {
    int steps = 0;
    // Each event counts as one step whatever its size, and below only the sign of the sum matters:
    // three up and one down scroll one line up.
    for (const engine::input::MouseWheel& e : wheels.read()) steps += e.y > 0 ? 1 : e.y < 0 ? -1 : 0;
    std::optional<float> to;
    for (const ui::ScrollTo& s : scrolls.read())
        if (s.id == WINDOW) to = s.value;
    const Market& m = market.read();
    // Both readers are emptied before this check, so turns made while the window was closed do not
    // scroll it once it opens.
    if (!m.open || (steps == 0 && !to) || !fields || !window_up(*open)) return;
    const auto at = place(*open);
    if (!at) return;
    const std::size_t most = scroll_most(lines(m, **fields).size(), metrics(menu::handheld()).rows);
    std::size_t scroll = m.scroll;
    if (to) {
        // The grip's value is a share of the largest scroll: 0.5 of 21 gives 10. It wins over the
        // wheel in the same frame, and of several values the last one counts.
        scroll = std::size_t(std::max(0.0f, std::trunc(*to * float(most))));
    } else {
        for (const engine::window::Window& w : windows) {
            const auto v = ui::pointer(w, display ? **display : hud::Display{});
            // The wheel counts only with the pointer over the list's area. The step after this is
            // done in signed numbers, because scroll 0 less 1 would wrap to a huge value before
            // the clamp.
            if (!v || v->y < 86 || v->y > 326 || v->x < at->left || v->x > at->right) continue;
            // A notch or a long swipe alike: one line a frame.
            scroll = std::size_t(std::clamp<std::int64_t>(std::int64_t(scroll) - (steps > 0 ? 1 : -1), 0, std::int64_t(most)));
        }
    }
    // A grip value above 1 would end past the last line, and this pulls it back.
    scroll = std::min(scroll, most);
    if (scroll != m.scroll) market->scroll = scroll;
}

void closed(ecs::ResMut<Market> market, ecs::ResMut<windows::Open> open, std::optional<ecs::ResMut<windows::Pictures>> pictures,
            std::optional<ecs::Res<Fetch>> fetch) {
    if (!market.read().open) return;
    // Three cases meet here: with window and talk both there, nothing happens; with the talk gone,
    // the window is closed first and the market emptied after it; with the window already closed,
    // only the market is emptied.
    if (window_up(open.read())) {
        if (open.read().npc) return;
        // The clerk's talk is over (walked away, another NPC): the window and the bag go with it.
        engine::log::info("market: the talk ended, the window and the bag close");
        open->shop.reset();
        open->inventory = false;
        open->expanded = false;
        open->held.reset();
    }
    engine::log::info("market: closed");
    if (fetch) (*fetch)->flying->forget_hist();  // nothing shows the prices any more
    *market = reset_keeping_steps(*market);
    if (pictures) drop_pictures(**pictures);
}

void back(Market& m, net::Net* line) {
    // The scroll kept from the kind list is put back at once. The request's result is ignored:
    // without a line the view still changes, and only the fresh kinds fail to come.
    m.scroll = m.kinds_scroll;
    m.kind.reset();
    m.picked.reset();
    (void)request(line, 0x07, {});
}

void reset(ecs::ResMut<Market> market, std::optional<ecs::ResMut<windows::Pictures>> pictures) {
    *market = Market{};
    // Leaving the game goes further than closed: the whole market starts anew, developer steps
    // included. The pictures live in a resource of their own, so they have to be removed
    // separately.
    if (pictures) drop_pictures(**pictures);
}

}  // namespace market
