// The wiki pages of screen regions that have no look-up source of their own: whole windows by
// their pane id, the docked item windows (wikizones::window_at, asked by the look-up), and the
// main bar's buttons, potion slots and the top-left labels (wikizones::bar, reported as the
// "zone" source of wiki::Under). Plug-in: wikizones/plugin.hpp.
#pragma once

#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ecs/system.hpp"
#include "engine/window/window.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/wiki/under.hpp"

namespace inventory {
struct Inventory;
}
namespace ui {
struct Panes;
}
namespace windows {
struct Open;
}

namespace wikizones {

struct Zone {
    std::string label;
    wiki::Thing thing;
    hud::Virt rect;
    friend bool operator==(const Zone&, const Zone&) = default;
};

// The window region under the virtual point: the topmost pane with a guide, else a docked
// item window; none elsewhere.
std::optional<Zone> window_at(const ui::Panes& panes, const windows::Open& open, float x, float y);
// The main-bar zone under the virtual point; the potion slots name the item the quick key would
// use (`bag` may be absent).
std::optional<Zone> bar_zone(glm::vec2 v, const inventory::Inventory* bag);
// The top-left label under a point in the units of the window's corner, where the HUD pins
// those labels (not the screen's mapping: the two differ on windows wider than 4:3).
std::optional<Zone> corner_zone(glm::vec2 c);

// The docked-window rows in their table's order: (label key, guide page); the NPC rows by
// window name fold "purchase" and "store" into one.
std::vector<std::pair<std::string_view, std::string_view>> dock_rows();

// Reports the bar zone under the pointer as "zone" while the look-up is armed.
using PrimaryWindow = engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
void bar(PrimaryWindow windows, std::optional<engine::ecs::Res<hud::Display>> display,
         std::optional<engine::ecs::Res<wiki::Lookup>> lookup, std::optional<engine::ecs::Res<inventory::Inventory>> bag,
         engine::ecs::ResMut<wiki::Under> under);

}  // namespace wikizones
