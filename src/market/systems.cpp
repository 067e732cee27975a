// The market's frame systems: the server's frames handed to the model, the window's closing
// and the reset on leaving the game.
#include <algorithm>

#include "engine/log/log.hpp"
#include "market/systems.hpp"
#include "market/web.hpp"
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

Fetch::Fetch() : Fetch(engine::sync::channel<Fetched>()) {}
Fetch::Fetch(std::pair<engine::sync::Sender<Fetched>, engine::sync::Receiver<Fetched>> ends)
    : tx(std::move(ends.first)), inbox(std::make_shared<Inbox>(std::move(ends.second))) {}

void drop_pictures(windows::Pictures& pictures) {
    std::erase_if(pictures.entries, [](const windows::Pictures::Entry& e) { return e.source == WINDOW || e.source == SLOT_PICTURE; });
}

void packets(ecs::MessageReader<online::NetEvent> events, ecs::ResMut<Market> market, ecs::ResMut<windows::Open> open, Wire line,
             std::optional<ecs::Res<hud::Stats>> stats) {
    net::Net* n = line && (*line)->line ? (*line)->line.get() : nullptr;
    const std::uint32_t class_code = stats ? (*stats)->class_ : 0;
    const Opening opening{class_code == 0 ? std::nullopt : std::optional<std::uint32_t>(class_code - 1), load_favourites};
    for (const online::NetEvent& e : events.read()) {
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        if (!raw || !ours(raw->frame)) continue;
        Effects fx = handle(raw->frame, *market, opening);
        if (fx.opened) show(*open);
        for (Bytes& f : fx.send)
            if (n && n->in_world()) n->send(std::move(f));
    }
}

void fetched(ecs::ResMut<Market> market, ecs::Res<Fetch> fetch, std::optional<ecs::Res<inventory::Inventory>> inv,
             ecs::Res<engine::time::Time<>> time, std::optional<ecs::Res<hud::Stats>> stats,
             std::optional<ecs::Res<net::World>> world) {
    std::vector<Fetched> answers;
    {
        std::lock_guard hold(fetch->inbox->lock);
        while (auto a = fetch->inbox->rx.try_recv()) answers.push_back(std::move(*a));
    }
    const inventory::Inventory none;
    for (Fetched& a : answers) apply(*market, std::move(a), inv ? **inv : none);
    if (!market.read().open) return;
    // The countdown alone does not count as a change: the window is drawn again only for what it shows.
    float& timer = market.bypass_change_detection().stall_timer;
    timer -= time->delta_secs();
    if (timer > 0) return;
    timer = REFETCH;
    const std::string label(server_label(world ? (*world)->offset : 0));
    std::optional<std::string> name;
    if (stats && !(*stats)->name.empty()) name = (*stats)->name;
    engine::log::info("market: asks the front for the store lists{}", name ? " and my stall" : "");
    start_stalls(*fetch, std::move(name), label);
}

void closed(ecs::ResMut<Market> market, ecs::Res<windows::Open> open, std::optional<ecs::ResMut<windows::Pictures>> pictures) {
    if (!market.read().open || window_up(*open)) return;
    engine::log::info("market: the Grand Market closes");
    *market = reset_keeping_steps(*market);
    if (pictures) drop_pictures(**pictures);
}

void reset(ecs::ResMut<Market> market, std::optional<ecs::ResMut<windows::Pictures>> pictures) {
    *market = Market{};
    if (pictures) drop_pictures(**pictures);
}

}  // namespace market
