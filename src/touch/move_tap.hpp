// touch::move_tap: on touch screens the HUD's position box is two invisible buttons: its left
// part opens or shuts the Move list, its right end (beside the hunting helper's buttons) does
// nothing. Keeps the options record told whether play runs on a small touch screen.
#pragma once

#include <optional>

#include "engine/app/state.hpp"
#include "engine/ecs/system.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "touch/fingers.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/menu.hpp"

namespace touch {

// Component of a tap button: set for the Move-list part, clear for the box's right end.
struct MoveTap {
    bool moves = false;
};

// The two rectangles (virtual pixels): the Move-list part and the right end. `corner` is the
// corner-button scale on phone screens (hud::corner_phone), none elsewhere.
std::pair<hud::Virt, hud::Virt> move_taps(std::optional<float> corner);

using TapButtons = engine::ecs::Query<engine::ecs::Entity, const MoveTap, engine::ecs::Ref<engine::ui::Interaction>,
                                      engine::ecs::Mut<hud::Virt>>;
using TapWindow = engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;

// Update, every frame.
void move_tap(engine::ecs::Res<Fingers> fingers, TapWindow window,
              std::optional<engine::ecs::Res<engine::app::State<login::Screen>>> screen,
              std::optional<engine::ecs::Res<hud::Display>> display, std::optional<engine::ecs::ResMut<menu::Menu>> menu,
              TapButtons buttons, engine::ecs::Commands commands);

}  // namespace touch
