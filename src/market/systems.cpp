// The market's frame systems: the server's frames handed to the model, the window's closing
// and the reset on leaving the game.
#include <algorithm>

#include "engine/log/log.hpp"
#include "market/systems.hpp"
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
