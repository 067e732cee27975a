// The systems hud::HudPlugin (hud/plugin.hpp) registers so far: the UI fonts at start-up, the
// main bar's slide, the playing-state flag, and hud::layout, which places every UI node from its
// virtual rectangle before the engine's UI layout pass. Types are in vocab/hud/screen.hpp
// (virtual screen), vocab/hud/display.hpp and vocab/hud/layout.hpp (markers, fonts, placement).
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/app/fwd.hpp"
#include "engine/app/state.hpp"
#include "engine/asset/assets.hpp"
#include "engine/asset/plugin.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/schedule.hpp"
#include "engine/ecs/system.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/login/screen.hpp"
#include "hud/plugin.hpp"
#include "vocab/hud/hits.hpp"

namespace hud {

// [SECTION] Systems

// Start-up: "Arial.ttf" becomes the engine's default font and "Arial Bold.ttf" the bold UI
// font, each when it can be read; a file that cannot be read leaves its font as it was.
void fonts(engine::ecs::ResMut<engine::asset::Assets<engine::asset::Font>> fonts,
           engine::ecs::ResMut<BoldFont> bold);

// First: moves Display::bar_slid by frame seconds / 0.2 towards 1 while bar_down is set or
// upright::clean holds, towards 0 otherwise.
void slide_bar(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::ResMut<Display> display);

// On entering and on leaving the playing state: Display::world is whether the state is now Playing.
void note_world(engine::ecs::Res<engine::app::State<login::Screen>> state, engine::ecs::ResMut<Display> display);

// The laid-out nodes: every UI node with a virtual rectangle except the HUD's gauges.
using LaidOut = engine::ecs::Query<
    engine::ecs::Entity, engine::ecs::Mut<engine::ui::Node>, const Virt,
    engine::ecs::Opt<engine::ecs::Mut<engine::ui::TextFont>>, engine::ecs::Opt<engine::ecs::Mut<engine::ui::ImageNode>>,
    engine::ecs::Opt<const FontScale>, engine::ecs::Opt<const Zoom>, engine::ecs::Has<PinTop>,
    engine::ecs::Has<PinCorner>, engine::ecs::Has<ChatScaled>, engine::ecs::Has<OnBar>, engine::ecs::Has<HudPart>,
    engine::ecs::Has<Stretched>, engine::ecs::Has<General>, engine::ecs::Has<engine::ecs::Children>,
    engine::ecs::Without<Gauge>, engine::ecs::Without<ExpBar>>;
// Text spans: child entities with a text font and no rectangle of their own.
using Spans = engine::ecs::Query<engine::ecs::Mut<engine::ui::TextFont>, const engine::ecs::ChildOf,
                                 engine::ecs::Without<Virt>>;

// PostUpdate (HudLayout): places and sizes every laid-out node and sets its text size and
// that of its spans. Writes only values that differ, so unchanged nodes stay unchanged.
void layout(engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window,
            engine::ecs::Res<Display> display, LaidOut nodes, Spans spans, std::optional<engine::ecs::Res<Typing>> typing,
            engine::ecs::Local<std::vector<std::pair<engine::ecs::Entity, float>>> sizes);

}  // namespace hud
