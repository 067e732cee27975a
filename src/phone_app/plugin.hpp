// phone_app::PhoneAppPlugin: phone mode. It registers the message that puts the on-screen
// keyboard away and, in phone mode (hud::Display's touch_build, VORN_PHONE), the phone keys'
// press system before the engine's input (Return and Back from a phone keyboard, the keys'
// presses), and in Update the chain of the keys' drawing (phone_app::keys), the keyboard
// state (phone_app::board: hud::Display's keyboard_up from taps on entries and chat lines,
// the chat line, Return, idling and the reasons modules give in phone_app::Asks) and the
// typed-text bar (phone_app::typed). The keys' places are phone_app::placed_keys.
#pragma once

#include <optional>

#include "caret/caret.hpp"
#include "engine/app/fwd.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "phone_app/board.hpp"
#include "phone_app/keys.hpp"
#include "phone_app/phone_app.hpp"
#include "ui/fields.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/phone/entry.hpp"

namespace phone_app {

struct PhoneAppPlugin {
    void build(engine::app::App& app) const;
};

// Update set of phone_app::board.
inline constexpr engine::ecs::SystemSet KeyboardAsked{"phone_app::KeyboardAsked"};

namespace ecs = engine::ecs;
using MouseButtons = engine::input::ButtonInput<engine::input::MouseButton>;
using Visible = ecs::Opt<const engine::render::InheritedVisibility>;

// The nodes the keyboard state looks at.
using Entries = ecs::Query<const engine::ui::ComputedNode, Visible, ecs::Opt<const ecs::Children>,
                           ecs::Opt<const caret::Full>, ecs::With<phone::Entry>>;
using Texts = ecs::Query<const engine::ui::Text, ecs::Without<Typed>>;
using LineNodes = ecs::Query<const engine::ui::ComputedNode, Visible, ecs::With<Line>>;
using StayNodes = ecs::Query<const engine::ui::ComputedNode, Visible, ecs::With<Stay>>;

struct BoardNodes {
    Entries entries;
    Texts texts;
    LineNodes lines;
    StayNodes stays;
    static BoardNodes from_params(Entries e, Texts t, LineNodes l, StayNodes s) { return {e, t, l, s}; }
};
// The text of the focused entry among these nodes (phone_app::focused).
std::optional<std::string> focused_text(const Entries& entries, const Texts& texts);

struct BoardWorld {
    std::optional<ecs::Res<hud::Typing>> typing;
    std::optional<ecs::Res<ui::Fields>> fields;
    std::optional<ecs::Res<MouseButtons>> mouse;
    std::optional<ecs::Res<engine::time::Time<>>> clock;
    ecs::Query<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>> window;
    static BoardWorld from_params(std::optional<ecs::Res<hud::Typing>> typing, std::optional<ecs::Res<ui::Fields>> fields,
                                  std::optional<ecs::Res<MouseButtons>> mouse,
                                  std::optional<ecs::Res<engine::time::Time<>>> clock,
                                  ecs::Query<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>> window) {
        return {typing, fields, mouse, clock, window};
    }
};
// Update, phone mode only: the keyboard wanted up or down, logged with its reason.
void board(BoardWorld w, BoardNodes nodes, ecs::MessageReader<PutAway> put_away,
           ecs::MessageReader<engine::input::KeyboardInput> keys, ecs::ResMut<Board> state, ecs::ResMut<Asks> asks,
           ecs::ResMut<hud::Display> display);

using Bars = ecs::Query<ecs::Entity, ecs::With<TypedBar>>;
using TypedTexts = ecs::Query<ecs::Mut<engine::ui::Text>, ecs::With<Typed>>;
// Update, after board: the bar near the top that repeats what is typed while the keyboard is
// up and a field outside the chat line has the focus.
void typed(ecs::Res<Board> state, std::optional<ecs::Res<hud::Typing>> typing, std::optional<ecs::Res<ui::Fields>> fields,
           std::optional<ecs::Res<hud::Display>> display, Entries entries, Texts texts, Bars bars, TypedTexts shown,
           ecs::Commands commands);

}  // namespace phone_app
