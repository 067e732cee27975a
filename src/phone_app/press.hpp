// phone_app::press: Return and Back from a phone keyboard as the named keys the game waits for,
// and the three phone keys' presses (Esc, Chat or More) turned into keys and fan presses.
#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/ecs/system.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "phone_app/board.hpp"
#include "phone_app/phone_app.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "vocab/fan/fan.hpp"
#include "vocab/hud/display.hpp"

namespace phone_app {

using KeyEdge = std::pair<engine::input::KeyCode, engine::input::ButtonState>;

// The named keys a frame's keyboard messages stand for: a Return typed as a character (by its code or as "\n" / "\r") is Enter, a Tab typed as a character stays Tab.
// Messages that already carry the named key give nothing.
std::vector<KeyEdge> fix_returns(std::span<const engine::input::KeyboardInput> messages);

// What one edge of a phone key does.
struct KeyAct {
    std::optional<KeyEdge> key;  // a keyboard message to write
    bool fan = false;            // a fan::Press
    bool close_chat = false;     // close the chat window and take its line's focus
};
// The act of key `index` going down (`pressed`) or up; `chat_window` is open and may be closed
// by the Chat key (the upright chat view is not kept); `box_waits`: a message box that takes
// Enter is up, and the Chat key must not answer it (Esc declines it, as Escape does).
KeyAct act(std::size_t index, bool pressed, bool chat_window, bool box_waits = false);

// The name a key is logged by.
std::string_view key_name(std::size_t index);

struct PressIo {
    engine::ecs::MessageMutator<engine::input::KeyboardInput> keys;
    engine::ecs::MessageWriter<fan::Press> fan;
    std::optional<engine::ecs::ResMut<ui::Panes>> panes;
    std::optional<engine::ecs::ResMut<ui::Fields>> fields;
    std::optional<engine::ecs::Res<hud::Display>> display;
    std::optional<engine::ecs::Res<ui::Asks>> asks;
    static PressIo from_params(engine::ecs::MessageMutator<engine::input::KeyboardInput> keys,
                               engine::ecs::MessageWriter<fan::Press> fan,
                               std::optional<engine::ecs::ResMut<ui::Panes>> panes,
                               std::optional<engine::ecs::ResMut<ui::Fields>> fields,
                               std::optional<engine::ecs::Res<hud::Display>> display,
                               std::optional<engine::ecs::Res<ui::Asks>> asks) {
        return {keys, fan, panes, fields, display, asks};
    }
};
using ChangedKeys = engine::ecs::Query<engine::ecs::Mut<PhoneKey>, const engine::ui::Interaction,
                                       engine::ecs::Changed<engine::ui::Interaction>>;
using PrimaryEntity = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<engine::window::PrimaryWindow>>;

// PreUpdate, before the engine's input systems, phone mode only.
void press(ChangedKeys keys, PrimaryEntity window, PressIo io, engine::ecs::ResMut<Board> board);

}  // namespace phone_app
