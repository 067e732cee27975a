// Window stacking beyond the painters' own windows, and the message box's place among the
// windows: ui::InPane marks nodes that stand with a registry window no painter of that id drew
// (the Move list's, which the menu draws and zooms itself), ui::stack_in_panes lifts them and
// logs each new stacking order; ui::clear_top and ui::ask_box keep the message box clear of an
// open box window (a duel's result, the Gateway Machine's dialog).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/ui/components.hpp"
#include "ui/asks.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "ui/ui.hpp"

namespace ui {

// Component: a node that stands with registry window `id` though no painter of that id drew
// it; a literal.
struct InPane {
    std::string_view id;
};

using PaneNodes = engine::ecs::Query<engine::ecs::Entity, const InPane, engine::ecs::Mut<engine::ui::GlobalZIndex>,
                                     engine::ecs::Opt<const Stacked>, engine::ecs::Without<Part>>;
// PostUpdate, beside ui::stack: each InPane node stands at its own depth plus its window's lift;
// every new order of the registry is logged ("ui: windows bottom to top [...]").
void stack_in_panes(engine::ecs::Res<Panes> panes, PaneNodes nodes, engine::ecs::Commands commands,
                    engine::ecs::Local<std::vector<std::string_view>> logged);

using OverNodes = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<engine::ui::GlobalZIndex>, engine::ecs::Opt<const Stacked>,
                                     engine::ecs::With<OverWindows>, engine::ecs::Without<Part>>;
// PostUpdate, beside ui::stack: each OverWindows node stands at its own depth plus a step above
// the topmost window's lift; with no window open, at its own depth.
void stack_over(engine::ecs::Res<Panes> panes, OverNodes nodes, engine::ecs::Commands commands);

// The top of a message box `height` high that wants `wanted`: where that would lie over an open
// box window (a duel's result, the Gateway Machine's dialog), just below it, else just above
// it, so that neither hides the other; `wanted` when it covers none or neither side has room.
float clear_top(const Panes& panes, float wanted, float height);
// Update, in frames in which ui::Asks changed, or the windows changed and moved the head box:
// draws the head box (or removes the old one), and logs each box as it comes to the head.
void ask_box(Canvas canvas, engine::ecs::Res<Asks> asks, engine::ecs::Res<Panes> panes,
             engine::ecs::Local<std::optional<float>> shown_top, engine::ecs::Local<std::optional<std::string>> shown_text);

}  // namespace ui
