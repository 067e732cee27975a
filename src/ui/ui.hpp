// The UI toolkit as a whole (its plug-in ui::UiPlugin is in ui/plugin.hpp): the registry of
// windows, message boxes and text fields with their systems, and the pointer feedback that makes painted nodes behave like
// buttons: three-state pictures (ui::frames), a hovered look kept across redraws
// (ui::keep_hover), its diagnostic trace (ui::hover_trace), scroll-bar dragging
// (ui::scroll_grips), close buttons (ui::closes) and the reset on leaving the playing screen.
// Clicks reach windows through the engine's pointer state on nodes with its button component.
// The toolkit's pieces: ui/paint.hpp, ui/legacy.hpp, ui/panes.hpp, ui/asks.hpp, ui/fields.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "engine/app/fwd.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/schedule.hpp"
#include "engine/ecs/system.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/windows/on_top.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "ui/plugin.hpp"
#include "ui/under.hpp"

namespace ui {

// PreUpdate set of the text-field focus system, after the engine's input and UI focus; other
// plug-ins order their input systems around it.
inline constexpr engine::ecs::SystemSet Grant{"ui::Grant"};

// Resource: a cursor picture that replaces the pointer while set (for example "CursorRepair.OZT"
// while the repair hammer is armed); the subsystems that arm such a mode set and clear it.
struct CursorOverride {
    std::optional<std::string_view> file;
};

// Message: a scroll bar's thumb was dragged to `value` (0 top .. 1 bottom).
struct ScrollTo {
    std::string_view id;  // the ScrollGrip's id
    float value = 0;
};

// [SECTION] Pointer feedback

// A node's rectangle as a key: each coordinate truncated toward zero.
using RectKey = std::array<std::int32_t, 4>;
RectKey rect_key(const hud::Virt& v);
// The source rectangle (in delivered pixels) of picture row `row` of a three-state button.
engine::ui::Rect frame_row(const Frames& frames, std::uint32_t row);

using FrameButtons = engine::ecs::Query<const engine::ui::Interaction, const Frames, engine::ecs::Mut<engine::ui::ImageNode>,
                                        engine::ecs::Changed<engine::ui::Interaction>>;
// Update: a three-state button whose pointer state changed shows the row of the new state.
void frames(FrameButtons buttons);

struct KeepHover {
    std::set<RectKey> hovered;     // buttons hovered or pressed at the end of the last run
    std::optional<bool> disabled;  // VORN_HOVER_TRACE=nokeep, read on the first run
};
using HoverButtons = engine::ecs::Query<engine::ecs::Ref<Frames>, const hud::Virt, engine::ecs::Mut<engine::ui::Interaction>,
                                        engine::ecs::Mut<engine::ui::ImageNode>>;
// PostUpdate: a button redrawn where a hovered or pressed one stood starts hovered.
void keep_hover(HoverButtons buttons, engine::ecs::Local<KeepHover> state);

struct HoverTrace {
    std::map<RectKey, std::uint32_t> rows;  // the row each button showed in the last run
    std::uint32_t on_button = 0, drawn_normal = 0, frames = 0;
    float last_summary = 0;
};
using TracedButtons = engine::ecs::Query<const Frames, const hud::Virt, const engine::ui::ImageNode>;
// PostUpdate, while VORN_HOVER_TRACE is set (read every frame): logs buttons whose picture changed and, once a second,
// how often the pointer rested on a button drawn normal.
void hover_trace(TracedButtons buttons,
                 std::optional<engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>> window,
                 engine::ecs::Res<hud::Display> display, engine::ecs::Res<engine::time::Time<>> time,
                 engine::ecs::Local<HoverTrace> state);

using Grips = engine::ecs::Query<const ScrollGrip, engine::ecs::Opt<const hud::Zoom>>;
// (grip id, grab offset down the thumb) of the drag under way.
using GripDrag = std::optional<std::pair<std::string_view, float>>;
// Update: a press on a scroll bar takes it; while the button is held ScrollTo is written every
// frame, whether or not the pointer moved.
void scroll_grips(engine::ecs::Res<Mouse> mouse,
                  std::optional<engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>> window,
                  engine::ecs::Res<hud::Display> display, Grips grips, engine::ecs::Local<GripDrag> held, engine::ecs::MessageWriter<ScrollTo> scrolls);

using CloseButtons = engine::ecs::Query<const engine::ui::Interaction, const Close, engine::ecs::Changed<engine::ui::Interaction>>;
// Update: lowers the close countdown; a pressed close button closes its pane.
void closes(CloseButtons buttons, engine::ecs::ResMut<Panes> panes);

// [SECTION] Stacking

// How far each step up the registry lifts a window's nodes: more than any window's own depths,
// so a window opened later is drawn wholly above one opened before it.
inline constexpr std::int32_t STACK_STEP = 100;

// Component: the depth a window node was painted with, before the lift of its window's place
// in the registry. Put on a node the first time ui::stack meets it.
struct Stacked {
    std::int32_t depth = 0;
};

// The lift of window `id`: STACK_STEP for the bottom window of the registry, one more step for
// each window above it. A trading window the registry does not hold (the market, the chaos
// machine, a trade: docked beside the bag) is not lifted: it stands at its painted depth under
// every registered window, the phone's chat sheet among them, as the bag does. Nodes of any
// other id the registry does not hold (the pieces a window paints under ids of their own) stand
// with the topmost window, as they stood with every window before windows were stacked.
std::int32_t stack_lift(const Panes& panes, std::string_view id);

using StackNodes = engine::ecs::Query<engine::ecs::Entity, const Part, engine::ecs::Mut<engine::ui::GlobalZIndex>,
                                      engine::ecs::Opt<const Stacked>, engine::ecs::Opt<const windows::OnTop>,
                                      engine::ecs::Without<UnderWindows>>;
// PostUpdate: every window node stands at its painted depth plus its window's lift, so windows
// are drawn, and take the pointer, in the order they were opened (or last raised). Nodes on
// the top camera, which draws over every window, stand a step above the topmost window, so
// they take the pointer before any window too. Nodes marked UnderWindows are left alone.
void stack(engine::ecs::Res<Panes> panes, StackNodes nodes, engine::ecs::Commands commands);

using AllWindowNodes = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<Part>>;
// On leaving the playing screen: every window node, window, box and field text is dropped.
void reset(engine::ecs::Commands commands, AllWindowNodes nodes, engine::ecs::ResMut<Panes> panes,
           engine::ecs::ResMut<Asks> asks, engine::ecs::ResMut<Fields> fields, engine::ecs::ResMut<hud::Typing> typing);

}  // namespace ui
