// The game windows' smaller systems: the NPC talk answers that open the docked NPC window and
// keep its grids in step with the server's move and sale answers, the dangling item on the
// pointer, the confirmations asked by the item clicks, the zen text, the world-map condition,
// the reset on leaving the world and the developer census of the windows' entities. Their
// state is in vocab/windows/windows.hpp; the plug-in is in windows/plugin.hpp; the builder, the
// keys, the layout edge, the item clicks, placement, pictures and tooltips have headers of
// their own.
#pragma once

#include <optional>
#include <string>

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
#include "vocab/windows/grids.hpp"
#include "vocab/windows/on_top.hpp"

namespace online {
struct NetEvent;
struct Server;
}

namespace windows {

// What the move and sale answers change beside the windows: the sold item leaves the bag and
// the hero's zen is the server's.
struct NpcAnswers {
    std::optional<engine::ecs::ResMut<inventory::Inventory>> inv;
    std::optional<engine::ecs::ResMut<hud::Stats>> stats;
    static NpcAnswers from_params(std::optional<engine::ecs::ResMut<inventory::Inventory>> inv,
                                  std::optional<engine::ecs::ResMut<hud::Stats>> stats) {
        return {inv, stats};
    }
};

// Update, first of the window chain: the window kind a talk answer names, and the store list
// that opens the docked window (for the NPC being talked to only, its grids filled); the move
// answers that take an item out of a grid or put one in, and the sale answers; then the
// NPC-talk flag of hud::Typing (a docked shop window or an NPC side window is open).
void npc_window(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::ResMut<Open> open,
                std::optional<engine::ecs::Res<Hero>> hero, std::optional<engine::ecs::Res<ui::Panes>> panes,
                std::optional<engine::ecs::ResMut<hud::Typing>> typing, NpcAnswers answers);

// PreUpdate, before windows::pointer: an item on the pointer whose cell has emptied is let go.
void drop_dangling(engine::ecs::ResMut<Open> open, std::optional<engine::ecs::Res<inventory::Inventory>> inv);

// Run condition: the world map window is not open (item clicks and window buttons wait).
bool no_map(std::optional<engine::ecs::Res<ui::Panes>> panes);

// Update: the inventory's zen text, with "," before each group of three digits.
void zen_text(engine::ecs::Res<hud::Stats> stats,
              engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>, engine::ecs::With<ZenText>> texts);

// Update, in the window chain: carries out what the item clicks asked first (a fruit to use, a
// jewel onto a horn, a valuable item to sell) once the player agreed.
void fruits(engine::ecs::MessageReader<npc::Chosen> chosen, engine::ecs::MessageReader<ui::Answer> answers,
            std::optional<engine::ecs::Res<online::Server>> server, engine::ecs::ResMut<Open> open);

// On leaving the playing screen: the window state back to its defaults (the hero facts kept),
// the tooltip boxes hidden, and every window and item node removed.
void reset(engine::ecs::World& world);

// The windows' UI entities, for the developer census.
std::string leftovers(engine::ecs::World& world);

}  // namespace windows
