// The game windows' smaller systems: the NPC talk answers that open the docked NPC window, the
// dangling item on the pointer, the plain item tiles and name box that stand in for the item
// pictures and tooltips, the zen text, the world-map condition, the reset on leaving the world
// and the developer census of the windows' entities. Their state is in
// vocab/windows/windows.hpp; the plug-in is in windows/plugin.hpp; the builder, the keys and
// the layout edge have headers of their own (build.hpp, keys.hpp, edge.hpp).
#pragma once

#include <optional>
#include <string>

#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "ui/panes.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/windows/grids.hpp"
#include "vocab/windows/on_top.hpp"

namespace online {
struct NetEvent;
}

namespace windows {

// Update, first of the window chain: the window kind a talk answer names, and the store list
// that opens the docked window (for the NPC being talked to only, its grids filled); then the
// NPC-talk flag of hud::Typing (a docked shop window or an NPC side window is open).
void npc_window(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::ResMut<Open> open,
                std::optional<engine::ecs::Res<Hero>> hero, std::optional<engine::ecs::Res<ui::Panes>> panes,
                std::optional<engine::ecs::ResMut<hud::Typing>> typing);

// PreUpdate, before windows::pointer: an item on the pointer whose cell has emptied is let go.
void drop_dangling(engine::ecs::ResMut<Open> open, std::optional<engine::ecs::Res<inventory::Inventory>> inv);

// Run condition: the world map window is not open (item clicks and window buttons wait).
bool no_map(std::optional<engine::ecs::Res<ui::Panes>> panes);

// Update, after windows::build: one tile per drawn item (windows::ItemView), rebuilt when the
// windows or the inventory changed.
void item_views(engine::ecs::Commands commands, engine::ecs::Res<Open> open, engine::ecs::Res<inventory::Inventory> inv,
                engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<ItemView>> shown);
// Update: the inventory's zen text, with "," before each group of three digits.
void zen_text(engine::ecs::Res<hud::Stats> stats,
              engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>, engine::ecs::With<ZenText>> texts);

// The name box over the item under the pointer and its text line.
struct NameTip {};
struct NameTipText {};
// Update, last of the window chain: the pointed item's name in a box over it (spawned once).
void name_tip(engine::ecs::Commands commands,
              std::optional<engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>> window,
              std::optional<engine::ecs::Res<hud::Display>> display, std::optional<engine::ecs::Res<ui::Panes>> panes,
              engine::ecs::Res<Open> open, engine::ecs::Res<inventory::Inventory> inv,
              engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<hud::Virt>, engine::ecs::Mut<engine::ui::Node>,
                                 engine::ecs::With<NameTip>> boxes,
              engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>, engine::ecs::With<NameTipText>> texts,
              engine::ecs::Local<std::optional<std::string>> last);

// On leaving the playing screen: the window state back to its defaults (the hero facts kept),
// the name box hidden, and every window and item node removed.
void reset(engine::ecs::World& world);

// The windows' UI entities, for the developer census.
std::string leftovers(engine::ecs::World& world);

}  // namespace windows
