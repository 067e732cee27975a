// The phone sheet worked with a finger (or the mouse, until a touch is seen): chatwin::feel
// scrolls the tab strip and the rows with the finger and lets them coast and spring back,
// switches tabs by a sideways swipe over the rows, closes the sheet when the strip is pulled
// down, whispers to or opens the speaker menu on a tapped or held name, and closes a thread
// from its pill's close mark; the wheel scrolls the rows. It only reads positions and writes
// the model's motion fields (Feel); chatwin::ride moves the nodes after them. Lengths are px
// of the chat view (logical px times the upright factor), times engine seconds.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/mouse.hpp"
#include "engine/time/time.hpp"
#include "engine/window/window.hpp"
#include "phone_app/keys.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "vocab/chatwin/model.hpp"
#include "vocab/hud/display.hpp"

namespace chatwin {

// Moves a flung or gliding scroll value by one frame of `dt` seconds: towards its glide
// target, else by its speed with friction, springing back inside [0, bound] (no bound: none
// above).
void coast(float& value, float& velocity, std::optional<float>& glide, std::optional<float> bound, float dt);
// The rubber band beyond the ends: at most 80 px past 0 or past the bound (none: unbounded).
float rubber(float v, std::optional<float> bound);

// What the pointer did this frame, before touch or mouse is chosen.
struct PointerIn {
    std::optional<glm::vec2> touch;   // the finger down now, logical px
    std::optional<glm::vec2> cursor;  // the mouse inside the window, logical px
    bool left_pressed = false;        // the left button went down this frame
    bool left_held = false;
    float wheel = 0;                  // vertical wheel amount; positive reads back
};

// The frame as the sheet's finger handling sees it.
struct FeelIn {
    float now = 0, dt = 0;
    PointerIn pointer;
    hud::Transform screen;  // hud::scale, its y offset the top inset in the upright layout
    float f = 1;            // upright::FACTOR
    bool kept_view = false; // upright::in_view: a pull-down never closes the sheet
    bool menu_was_open = false;  // the speaker menu was open when this ran last
};

// One frame of the finger handling over plain values.
void feel_step(const FeelIn& in, ui::Panes& panes, ChatWin& chat, ui::Fields& fields, phone_app::Asks& asks);

using Clock = engine::time::Time<>;
using Touches = engine::input::Touches;
using MouseButtons = engine::input::ButtonInput<engine::input::MouseButton>;
using PrimaryWindow = engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;

struct FeelWorld {
    std::optional<engine::ecs::Res<Clock>> clock;
    std::optional<engine::ecs::Res<MouseButtons>> mouse;
    std::optional<engine::ecs::Res<Touches>> touches;
    engine::ecs::MessageReader<engine::input::MouseWheel> wheels;
    std::optional<PrimaryWindow> window;
    std::optional<engine::ecs::Res<hud::Display>> display;
    static FeelWorld from_params(std::optional<engine::ecs::Res<Clock>> clock,
                                 std::optional<engine::ecs::Res<MouseButtons>> mouse,
                                 std::optional<engine::ecs::Res<Touches>> touches,
                                 engine::ecs::MessageReader<engine::input::MouseWheel> wheels,
                                 std::optional<PrimaryWindow> window,
                                 std::optional<engine::ecs::Res<hud::Display>> display) {
        return {clock, mouse, touches, wheels, window, display};
    }
};
// Update, third in its group, phone only.
void feel(FeelWorld w, std::optional<engine::ecs::ResMut<ui::Panes>> panes, engine::ecs::ResMut<ChatWin> chat,
          std::optional<engine::ecs::ResMut<ui::Fields>> fields, std::optional<engine::ecs::ResMut<phone_app::Asks>> asks,
          engine::ecs::Local<bool> menu_was_open);

}  // namespace chatwin
