// The game windows as sources of the wiki look-up: the character window names the line or
// stat box under the pointer (source "stat"), the docked inventory and shop columns their zen
// lines and buttons (source "dock"). The reports are pure functions of the window state and
// the pointer; the two systems hand them to wiki::Under every frame.
#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/ecs/system.hpp"
#include "engine/window/window.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/wiki/under.hpp"
#include "vocab/windows/grids.hpp"

namespace ui {
struct Panes;
}

namespace windows {

// What the character window has at the point; none off its lines and boxes.
std::optional<wiki::Entry> char_report(const Docks& docks, std::uint32_t class_number, glm::vec2 p);
// What the docked inventory or shop column has at the point (classic layout only).
std::optional<wiki::Entry> dock_report(const Open& open, const Docks& docks, std::uint16_t level, glm::vec2 p);

using LookupWindow = engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
// Update, after the window tooltips: the character window's report, armed or not.
void char_wiki(std::optional<LookupWindow> window, std::optional<engine::ecs::Res<hud::Display>> display,
               engine::ecs::Res<Open> open, engine::ecs::Res<hud::Stats> stats, engine::ecs::ResMut<wiki::Under> under);
// Update, after the window tooltips: the docked columns' report while the look-up is armed.
void dock_wiki(std::optional<LookupWindow> window, std::optional<engine::ecs::Res<hud::Display>> display,
               engine::ecs::Res<Open> open, engine::ecs::Res<hud::Stats> stats, std::optional<engine::ecs::Res<wiki::Lookup>> lookup,
               engine::ecs::ResMut<wiki::Under> under);

}  // namespace windows
