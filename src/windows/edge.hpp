// The docked column's edge and room: windows::edge (PreUpdate) measures the usable screen's
// right edge, chooses between the classic and the two-panel layout, lays out the two panels
// and keeps their panes in step with what is open; windows::make_room (PostUpdate) closes
// older windows of the right column when new ones open. The pure steps are exposed for tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ecs/system.hpp"
#include "engine/window/window.hpp"
#include "ui/panes.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/windows/grids.hpp"

namespace windows {

// The right edge of the docked columns (virtual x) and how far a panel's X stands in from it.
struct Edge {
    float edge = 640;
    float inset = 0;
    friend constexpr bool operator==(const Edge&, const Edge&) = default;
};
Edge right_edge(const engine::window::Window& window, const hud::Display& display);
// The edge for a logical width, a right inset and the screen's scale and left offset.
float edge_at(float width, float right_inset, float scale, float offset);

// Whether the two-panel layout is used: the inventory is open, the shop window (if any) has a
// panel of its own or is the vault or the NPC store, and the layout choice wants it.
bool two_panels_fit(const Open& open);
// The two panels against the right edge `edge`, with the left safe-area inset in virtual x.
TwoPanel panel_geometry(float edge, float left);

// The panel contents' memory of windows::edge.
struct Settled {
    std::optional<std::string> shop;  // the shop window's name last frame
    bool character = false;           // the character flag as last settled
    bool settled = false;             // the two-panel panes were settled since the classic layout
};
// Keeps the panels' panes consistent with the open windows (two-panel layout only).
void settle(Open& open, Settled& memory, bool packs);
// The classic layout's part: only the memory follows.
void unsettle(const Open& open, Settled& memory);

using EdgeWindow = engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
// PreUpdate, always.
void edge(std::optional<EdgeWindow> window, std::optional<engine::ecs::Res<hud::Display>> display,
          std::optional<engine::ecs::Res<menu::Menu>> menu, std::optional<engine::ecs::Res<inventory::Inventory>> inv,
          engine::ecs::ResMut<ui::Panes> panes, engine::ecs::ResMut<Open> open, engine::ecs::Local<Settled> memory);

// The ids of the right column open now: "character", "inventory", the shop window's name and
// the column panes in stacking order.
std::vector<std::string_view> column_now(const Open& open, const ui::Panes& panes);
// One frame of windows::make_room over the remembered ids (oldest first).
void make_room_step(Open& open, ui::Panes& panes, std::vector<std::string_view>& remembered);
// PostUpdate, while playing.
void make_room(engine::ecs::ResMut<Open> open, engine::ecs::ResMut<ui::Panes> panes,
               engine::ecs::Local<std::vector<std::string_view>> remembered);

}  // namespace windows
