// The chat window's two text fields, ("chat_win", "line") and ("chat_win", "find"), and the
// small systems that serve them every frame: Enter (and a request of the model) gives the
// message line the keyboard, the Y key opens and closes the window, the line is kept to what
// one chat packet carries after its target's prefix, the find text is copied into the model
// before the body is drawn, and on the phone the placeholder, the find row and the end of a
// long line follow the fields. Sending is the toolkit's ui::Submit, answered by submits.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "chatwin/marks.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "social/social.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "vocab/chatwin/model.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/menu/menu.hpp"

namespace chatwin {

inline constexpr std::size_t WIRE_BYTES = 60;  // a chat packet's text

// [SECTION] Pure parts

// The bytes the line may hold for `target`: 60 less its prefix (0 when the prefix is longer).
std::size_t line_budget(const Target& target);
// `text` without its last characters (whole UTF-8 code points) until it fits `bytes`.
std::string kept_to(std::string_view text, std::size_t bytes);
// Whether the keys and screens leave Enter (or Y) to the chat window: nobody else types
// (flags 0, 1 and 2 of hud::Typing for Enter; 0, 1 and 3 for Y) and the game menu is shut.
bool enter_free(const hud::Typing* typing, const menu::Menu* menu);
bool hotkey_free(const hud::Typing* typing, const menu::Menu* menu);
// The phone placeholder's text for the line's target.
std::string placeholder_text(const ChatWin& chat);
// Whether a phone line of `text` is wider than its field (`width` logical px): its end is shown.
bool line_overflows(std::string_view text, float width);

// [SECTION] Systems

using Keyboard = engine::input::ButtonInput<engine::input::KeyCode>;

struct KeysWorld {
    engine::ecs::Res<Keyboard> keys;
    std::optional<engine::ecs::Res<hud::Typing>> typing;
    std::optional<engine::ecs::Res<menu::Menu>> menu;
    static KeysWorld from_params(engine::ecs::Res<Keyboard> keys, std::optional<engine::ecs::Res<hud::Typing>> typing,
                                 std::optional<engine::ecs::Res<menu::Menu>> menu) {
        return {keys, typing, menu};
    }
    const hud::Typing* typing_ptr() const { return typing ? &**typing : nullptr; }
    const menu::Menu* menu_ptr() const { return menu ? &**menu : nullptr; }
};

// PreUpdate, in ui::Grant: Enter or the keypad's Enter gives the open window's line the
// keyboard, unless the line just sent (the model's enter_hold) or someone else types.
void enter(KeysWorld k, std::optional<engine::ecs::Res<ui::Panes>> panes, engine::ecs::ResMut<ui::Fields> fields,
           engine::ecs::ResMut<ChatWin> chat);
// PreUpdate, in ui::Grant: the model's one-shot request (want_focus) for the line's keyboard;
// the request is kept until the open window's line is drawn.
void focus_line(engine::ecs::ResMut<ChatWin> chat, std::optional<engine::ecs::Res<ui::Panes>> panes,
                engine::ecs::ResMut<ui::Fields> fields, ui::FieldBoxes boxes);
// Update: Y asks for the window to open or close (social::Social::Chat).
void hotkey(KeysWorld k, engine::ecs::MessageWriter<social::Social> requests);
// Update: the line kept within its target's budget (emoji turned plain on the phone).
void tidy(std::optional<engine::ecs::ResMut<ui::Fields>> fields, engine::ecs::ResMut<ChatWin> chat,
          std::optional<engine::ecs::Res<hud::Display>> display);
// Update: the find field's text into the model, back to the newest line when it changed.
void find_watch(std::optional<engine::ecs::Res<ui::Fields>> fields, engine::ecs::ResMut<ChatWin> chat);

using Visibility = engine::render::Visibility;
using Placeholders = engine::ecs::Query<engine::ecs::Mut<Visibility>, engine::ecs::Mut<engine::ui::Text>,
                                        engine::ecs::With<Placeholder>>;
// Update: the phone line's placeholder shows while the line is empty and waits for typing.
void placeholder(std::optional<engine::ecs::Res<ui::Fields>> fields, engine::ecs::Res<ChatWin> chat,
                 std::optional<engine::ecs::Res<hud::Display>> display, Placeholders nodes);

using SearchParts = engine::ecs::Query<engine::ecs::Mut<Visibility>, engine::ecs::With<SearchPart>,
                                       engine::ecs::Without<FindHint>>;
using FindHints = engine::ecs::Query<engine::ecs::Mut<Visibility>, engine::ecs::Mut<engine::ui::Text>,
                                     engine::ecs::With<FindHint>>;
using FindScopes = engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>, engine::ecs::With<FindScope>,
                                      engine::ecs::Without<FindHint>>;
struct SearchNodes {
    SearchParts parts;
    FindHints hints;
    FindScopes scopes;
    static SearchNodes from_params(SearchParts parts, FindHints hints, FindScopes scopes) { return {parts, hints, scopes}; }
};
// Update, phone only: the find row shown while open, its hint and scope label.
void search_row(engine::ecs::Res<ChatWin> chat, std::optional<engine::ecs::Res<ui::Fields>> fields,
                std::optional<engine::ecs::Res<hud::Display>> display, SearchNodes nodes);

using LineFields = engine::ecs::Query<const LineField, engine::ecs::Mut<engine::ui::Node>, const engine::ecs::Children>;
using FieldTextLayouts = engine::ecs::Query<engine::ecs::Mut<engine::ui::TextLayout>, engine::ecs::Mut<engine::ui::Node>,
                                            engine::ecs::Without<LineField>>;
// Update, phone only: a line wider than its field shows its end (where the caret is).
void line_end(std::optional<engine::ecs::Res<ui::Fields>> fields, LineFields boxes, FieldTextLayouts texts);

}  // namespace chatwin
