// The item help window: the pane "item help" that lists one item kind's values level by level
// (tooltip::explain), opened by the chat line's item help command, which puts the kind into
// tooltip::ItemHelp and opens the pane. The system tooltip::item_help_window keeps the window
// in step with those two, rebuilding it only when the kind or the virtual screen's scale
// changes. tooltip::ItemHelpPlugin (plugin.hpp) registers it while the game is played.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/window/window.hpp"
#include "item_help/explain.hpp"
#include "tooltip/item_help.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/windows/windows.hpp"

namespace tooltip {

inline constexpr std::string_view ITEM_HELP = "item help";  // the pane and its nodes' window id
inline constexpr std::int32_t BOX_DEPTH = 57;   // the box's global z-index
inline constexpr std::int32_t CELL_DEPTH = 58;  // the table's cells, above the box

// What the window last showed: the kind and the virtual screen's scale (compared bit for bit).
struct HelpShown {
    ItemKind kind;
    float scale = 0;
    bool same(ItemKind k, float s) const;
};

// Spawns the window of `e` at the virtual screen's scale `s` and origin (ox, oy).
void spawn_help(ui::Paint& p, const Explain& e, float s, float ox, float oy);

// Update, while playing: shows, rebuilds or removes the window. Closes the pane at once for a
// kind that has no window.
void item_help_window(engine::ecs::Res<ItemHelp> help, std::optional<engine::ecs::Res<hud::Stats>> stats,
                      std::optional<engine::ecs::Res<windows::Hero>> hero,
                      engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window,
                      std::optional<engine::ecs::Res<hud::Display>> display, engine::ecs::ResMut<ui::Panes> panes,
                      ui::Canvas canvas, engine::ecs::Local<std::optional<HelpShown>> shown);

}  // namespace tooltip
