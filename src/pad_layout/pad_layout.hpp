// Applies the tablet layout choice to the window every frame: on a touch build whose short
// side is at least 600 points the options record's choice is taken, and the Phone choice
// enlarges the whole interface through the window's scale-factor override so the short side
// measures 402. The plug-in is in pad_layout/plugin.hpp. The choice itself is in vocab/pad_layout/pad.hpp, the choice in effect in hud::Display.
#pragma once

#include <optional>

#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/window/fwd.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/pad_layout/pad.hpp"

namespace menu {
struct Menu;
}

namespace pad_layout {

// The logical short side of a phone in the Phone layout.
inline constexpr float PHONE_SIDE = 402;

// The wanted choice for a window of `width` x `height` logical points at the system scale
// factor: the option on a touch build (`touch_build`) with a short side of 600 or more, else Tablet.
Pad wanted_choice(bool touch_build, Pad option, float width, float height);
// The enlargement of a choice: for Phone the short side / 402 (at least 1), else 1.
float ratio(Pad choice, float width, float height);

// Keeps the display's choice and ratio and the window's scale-factor override in step with
// the options record; does nothing without the record, and leaves the override to the
// upright layout while that is on.
void apply_choice(engine::window::WindowResolution& window, const menu::Menu* options, hud::Display& display);

// PreUpdate: apply_choice on the primary window and the display, each written only when it changes.
void apply(engine::ecs::Single<engine::ecs::Mut<engine::window::Window>, engine::ecs::With<engine::window::PrimaryWindow>> window,
           std::optional<engine::ecs::Res<menu::Menu>> options, engine::ecs::ResMut<hud::Display> display);

}  // namespace pad_layout
