// The Sell tab's form: a bag item carried onto the sell slot takes its place there, the item
// on the slot is price-checked once per change (the server's listings at its level and the
// front's price history), and the lowest price on sale fills an empty price field.
#include <cmath>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "market/act.hpp"
#include "market/systems.hpp"
#include "market/web.hpp"
#include "net/net.hpp"
#include "ui/fields.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/windows/windows.hpp"

namespace market {

namespace {

constexpr float SLOT_REACH = 12;  // a press this far outside the slot still counts

}  // namespace

std::array<float, 4> sell_slot_rect(float left, float right, bool handheld) {
    const float w = right - left;
    const float offset = w >= 360 ? 38 : std::floor((w - 104) / 2);
    const float x0 = left + 12 + offset;
    return {x0, 70, x0 + 80, handheld ? 134.0f : 154.0f};
}

bool drop_on_slot(Act& a, float left, float right, bool handheld, float x, float y) {
    const auto [x0, y0, x1, y1] = sell_slot_rect(left, right, handheld);
    if (x < x0 - SLOT_REACH || x > x1 + SLOT_REACH || y < y0 - SLOT_REACH || y > y1 + SLOT_REACH) return false;
    const auto& held = a.open.held;
    // Only the bag's items: not the worn ones, nor what comes from the vault or a store.
    if (!held || held->kind != 0 || held->cell < inventory::BAG || held->cell >= inventory::EXT_END) return false;
    const std::uint8_t slot = held->cell;
    engine::log::info("market: bag slot {} dropped on the sell slot", slot);
    a.open.held.reset();
    a.m.sell_slot = slot;
    a.m.status.reset();
    a.fields.set(WINDOW, "price", "");
    a.fields.set(WINDOW, "qty_sell", "1");
    return true;
}

void check_price(Act& a) {
    Market& m = a.m;
    const items::Item* item = nullptr;
    if (m.sell_slot)
        if (const auto at = a.inv.items.find(*m.sell_slot); at != a.inv.items.end()) item = &at->second;
    const auto key = item ? lot_key(*item) : std::nullopt;
    if (key != m.sell_key) m.sell_key = key;
    const std::optional<Checked> now = item ? std::optional(Checked{item->group, item->number, item->level}) : std::nullopt;
    if (now != m.checked) {
        m.checked = now;
        m.price_rows.reset();
        m.lowest.reset();
        m.check_page = 0;
        if (now) {
            engine::log::info("market: price check of {}/{}+{}", now->group, now->index, now->level);
            if (a.line && a.line->in_world()) a.line->send(kind_packet(now->group, now->index, now->level, 0));
            ask_prices(a, {now->group, now->index}, m.hist && m.hist->group == now->group && m.hist->index == now->index);
        }
    }
    if (!m.lowest) return;
    const std::uint32_t lowest = *std::exchange(m.lowest, std::nullopt);
    // A price the player typed stays.
    if (!text::trim(a.fields.get(WINDOW, "price")).empty()) return;
    engine::log::info("market: price set to the lowest on sale, {}", lowest);
    a.fields.set(WINDOW, "price", std::to_string(lowest));
}

}  // namespace market
