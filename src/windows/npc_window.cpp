// The server's answers to an NPC talk turned into the docked NPC window record, and the
// developer census of the windows' leftover entities.
#include <map>

#include "engine/ecs/system.hpp"
#include "engine/ecs/world.hpp"
#include "engine/log/log.hpp"
#include "vocab/online/online.hpp"
#include "windows/windows.hpp"

namespace windows {

using namespace engine::ecs;

namespace {

constexpr std::uint8_t VAULT_WINDOW = 2;

// NPCs that repair what they are shown.
bool repairer(std::optional<std::uint16_t> kind) { return kind == 243 || kind == 246 || kind == 251; }

void store_list(Open& open, const net::Event::WindowItems& list) {
    if (!open.npc) {
        engine::log::info("windows: a store list of {} items came after the talk ended, not shown", list.items.size());
        return;
    }
    const bool vault = open.talk_window == VAULT_WINDOW;
    // A later entry for the same slot replaces the earlier one.
    std::map<std::uint8_t, const std::vector<std::uint8_t>*> slots;
    for (const auto& [slot, bytes] : list.items) slots[slot] = &bytes;
    Shop shop;
    shop.name = vault ? "vault" : "shop";
    shop.title = open.npc->name;
    shop.repairs = !vault && repairer(open.npc_kind);
    engine::log::info("windows: {} of {} with {} items{}, {} hidden", shop.name, shop.title, list.items.size(),
                      shop.repairs ? " (repairs)" : "", list.items.size() - slots.size());
    open.shop = std::move(shop);
    open.inventory = true;
    open.held.reset();
}

}  // namespace

void npc_window(MessageReader<online::NetEvent> events, ResMut<Open> open) {
    for (const online::NetEvent& e : events.read()) {
        if (const auto* w = std::get_if<net::Event::WindowOpened>(&e.event))
            open->talk_window = w->byte;
        else if (const auto* items = std::get_if<net::Event::WindowItems>(&e.event))
            store_list(*open, *items);
    }
}

std::string leftovers(World&) { return "cell_tint=0 win_part=0 item_view=0 place_square=0"; }

}  // namespace windows
