// touch::draw_choice: with tap-inspects on, a tap on an item in a game window only selects it,
// and the item's left-click and right-click verbs stand beside the windows as two round pads
// labelled with the verb (the dispatcher turns a tap on them into the click). The pair wanted
// is a pure function (choice_pair); the pads are rebuilt only when it changes.
#pragma once

#include <array>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/app/state.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/window/window.hpp"
#include "touch/fingers.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/touch_hud/icons.hpp"
#include "vocab/windows/windows.hpp"

namespace menu {
struct Menu;
}

namespace touch {

// Component, no data: the root node of a verb pad.
struct ChoicePad {};

// One verb pad as drawn: its verb and its centre, logical pixels.
struct ChoiceEntry {
    std::string verb;
    glm::vec2 at{0};
    friend bool operator==(const ChoiceEntry&, const ChoiceEntry&) = default;
};
// The left-click pad and the right-click pad; an absent verb leaves its place empty.
using ChoicePair = std::array<std::optional<ChoiceEntry>, 2>;

// The pads wanted for the pointed item; `pointed` null (nothing wanted) while the pads are off.
ChoicePair choice_pair(const engine::window::Window& window, const hud::Display& display, const windows::Pointed* pointed);

using ChoiceWindow = engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
using ChoiceNodes = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<ChoicePad>>;

// What draw_choice reads of the game besides the fingers and the pictures.
struct ChoiceGame {
    std::optional<engine::ecs::Res<engine::app::State<login::Screen>>> screen;
    std::optional<engine::ecs::Res<menu::Menu>> menu;
    std::optional<engine::ecs::Res<windows::Pointed>> pointed;
    static ChoiceGame from_params(std::optional<engine::ecs::Res<engine::app::State<login::Screen>>> screen,
                                  std::optional<engine::ecs::Res<menu::Menu>> menu,
                                  std::optional<engine::ecs::Res<windows::Pointed>> pointed) {
        return {screen, menu, pointed};
    }
};

// Update, every frame: the verb pads of the pointed item while the touch scheme is in use,
// the game is playing and tap-inspects is on; none otherwise.
void draw_choice(engine::ecs::Commands commands, engine::ecs::Res<Fingers> fingers,
                 std::optional<engine::ecs::Res<touch_hud::Icons>> icons, engine::ecs::Res<hud::Display> display,
                 ChoiceWindow window, ChoiceGame game, ChoiceNodes pads, engine::ecs::Local<std::optional<ChoicePair>> drawn);

}  // namespace touch
