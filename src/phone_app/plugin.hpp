// phone_app::PhoneAppPlugin: phone mode's keyboard state so far. It registers the message
// that puts the on-screen keyboard away and, in phone mode (hud::Display's touch_build), the
// system that decides every frame whether the keyboard is wanted up (hud::Display's
// keyboard_up) from the text focus, the chat line and the reasons modules give
// (phone_app::Asks). The phone keys themselves are not drawn yet; their places are
// phone_app::placed_keys (phone_app/keys.hpp).
#pragma once

#include <optional>
#include <string_view>

#include "engine/app/fwd.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/mouse.hpp"
#include "engine/time/time.hpp"
#include "phone_app/keys.hpp"
#include "phone_app/phone_app.hpp"
#include "ui/fields.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"

namespace phone_app {

struct PhoneAppPlugin {
    void build(engine::app::App& app) const;
};

// Update set of phone_app::board.
inline constexpr engine::ecs::SystemSet KeyboardAsked{"phone_app::KeyboardAsked"};

// Resource: what the keyboard state remembers between frames.
struct Board {
    float idle = 0;           // seconds without an open chat line or a focused field
    bool up = false;          // the keyboard is wanted up
    bool was_open = false;    // the chat line was open last frame
    bool had_focus = false;   // a text field had the focus last frame
};

// One frame's facts for the decision.
struct BoardIn {
    bool chat_open = false;   // the chat line (hud::Typing's first flag)
    bool focused = false;     // a text field has the focus
    bool pointer = false;     // the left button went down or up this frame
    bool put_away = false;    // a PutAway message came
    float dt = 0;
};
// Whether the keyboard is wanted up after this frame, and why it changed (none: it did not).
std::optional<std::string_view> decide(Board& board, Asks& asks, const BoardIn& in);

using MouseButtons = engine::input::ButtonInput<engine::input::MouseButton>;
struct BoardWorld {
    std::optional<engine::ecs::Res<hud::Typing>> typing;
    std::optional<engine::ecs::Res<ui::Fields>> fields;
    std::optional<engine::ecs::Res<MouseButtons>> mouse;
    std::optional<engine::ecs::Res<engine::time::Time<>>> clock;
    static BoardWorld from_params(std::optional<engine::ecs::Res<hud::Typing>> typing,
                                  std::optional<engine::ecs::Res<ui::Fields>> fields,
                                  std::optional<engine::ecs::Res<MouseButtons>> mouse,
                                  std::optional<engine::ecs::Res<engine::time::Time<>>> clock) {
        return {typing, fields, mouse, clock};
    }
};
// Update, phone mode only: the keyboard wanted up or down, logged with its reason.
void board(BoardWorld w, engine::ecs::MessageReader<PutAway> put_away, engine::ecs::ResMut<Board> state,
           engine::ecs::ResMut<Asks> asks, engine::ecs::ResMut<hud::Display> display);

}  // namespace phone_app
