// The game windows' smaller systems: the NPC talk answers that open the docked NPC window and
// keep its grids in step with the server's move and sale answers, the dangling item on the
// pointer, the confirmations asked by the item clicks, the zen text, the world-map condition,
// the reset on leaving the world and the developer census of the windows' entities. Their
// state is in vocab/windows/windows.hpp; the plug-in is in windows/plugin.hpp; the builder, the
// keys, the layout edge, the item clicks, placement, pictures and tooltips have headers of
// their own.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "npc/npc.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/tooltip/context.hpp"
#include "vocab/windows/grids.hpp"
#include "vocab/windows/on_top.hpp"

namespace online {
struct NetEvent;
struct Server;
}

namespace windows {

// What the move and sale answers change beside the windows: the sold item leaves the bag and
// the hero's zen is the server's; the server's word that every personal store sells for zen.
struct NpcAnswers {
    std::optional<engine::ecs::ResMut<inventory::Inventory>> inv;
    std::optional<engine::ecs::ResMut<hud::Stats>> stats;
    std::optional<engine::ecs::ResMut<tooltip::ZenStores>> zen_stores;
    static NpcAnswers from_params(std::optional<engine::ecs::ResMut<inventory::Inventory>> inv,
                                  std::optional<engine::ecs::ResMut<hud::Stats>> stats,
                                  std::optional<engine::ecs::ResMut<tooltip::ZenStores>> zen_stores) {
        return {inv, stats, zen_stores};
    }
};

// One record of the store-price frame (C2 7B): the store cell (255: none), the kind and level
// and the price in zen.
struct PriceRecord {
    std::uint8_t cell = 0, group = 0;
    std::uint16_t number = 0;
    std::uint8_t level = 0;
    std::uint32_t price = 0;
    friend constexpr bool operator==(const PriceRecord&, const PriceRecord&) = default;
};
// The records of a store-price frame; none when it is shorter than its count promises.
std::optional<std::vector<PriceRecord>> price_records(std::span<const std::uint8_t> frame);
// The frame's prices into the NPC store: the lowest per kind and level, and the cells' own.
void store_prices(Shop& shop, std::span<const std::uint8_t> frame);

// Update, first of the window chain: the window kind a talk answer names, and the store list
// that opens the docked window (for the NPC being talked to only, its grids filled); the move
// answers that take an item out of a grid or put one in, the sale answers and the store
// prices; the NPC side panes kept apart from the docked NPC windows; then the NPC-talk flag of
// hud::Typing (a docked shop window or an NPC side window is open).
void npc_window(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::ResMut<Open> open,
                std::optional<engine::ecs::Res<Hero>> hero, std::optional<engine::ecs::ResMut<ui::Panes>> panes,
                std::optional<engine::ecs::ResMut<hud::Typing>> typing, NpcAnswers answers, engine::ecs::Local<bool> was_open);

// PreUpdate, before windows::pointer: an item on the pointer whose cell has emptied is let go.
void drop_dangling(engine::ecs::ResMut<Open> open, std::optional<engine::ecs::Res<inventory::Inventory>> inv);

// Run condition: the world map window is not open (item clicks and window buttons wait).
bool no_map(std::optional<engine::ecs::Res<ui::Panes>> panes);

// What the server's fruit results change: the hero's stats and fruit counters, and the box
// that tells the result.
struct FruitResults {
    engine::ecs::MessageReader<online::NetEvent> events;
    engine::ecs::ResMut<hud::Stats> stats;
    engine::ecs::ResMut<Hero> hero;
    engine::ecs::ResMut<ui::Asks> asks;
    static FruitResults from_params(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::ResMut<hud::Stats> stats,
                                    engine::ecs::ResMut<Hero> hero, engine::ecs::ResMut<ui::Asks> asks) {
        return {events, stats, hero, asks};
    }
};

// Update, in the window chain: carries out what the item clicks asked first (a fruit to use, a
// jewel onto a horn, a valuable item to sell) once the player agreed, and applies and shows
// the server's fruit results.
void fruits(engine::ecs::MessageReader<npc::Chosen> chosen, engine::ecs::MessageReader<ui::Answer> answers,
            std::optional<engine::ecs::Res<online::Server>> server, engine::ecs::ResMut<Open> open, FruitResults results);

// On leaving the playing screen: the window state back to its defaults (the hero facts kept),
// the tooltip boxes hidden, and every window and item node removed.
void reset(engine::ecs::World& world);

// The windows' UI entities, for the developer census.
std::string leftovers(engine::ecs::World& world);

}  // namespace windows
