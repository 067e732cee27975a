// Text fields: their texts and carets live in ui::Fields under (window id, field id), not in
// the nodes, so game code reads and sets them without touching nodes and a field keeps its text
// across redraws. At most one field has the keyboard. ui::keys types into it (caret moves and
// deletes by character, word or line, Shift selects, Control-A/C/X select all, copy and cut
// through the window clipboard, the Paste key's text is inserted), writes ui::Submit on Enter
// and gives the keyboard back on Escape; ui::focus moves the keyboard by clicks; ui::show_fields
// draws the text (stars for masked fields) and the blinking caret. Masked texts are never
// logged, shown or copied.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "caret/caret.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "vocab/hud/layout.hpp"

namespace ui {

struct Asks;
struct Answer;
struct Panes;

// (window id, field id): literals.
using FieldKey = std::pair<std::string_view, std::string_view>;

// Resource: every field's text and caret, and the field that has the keyboard.
struct Fields {
    std::map<FieldKey, std::string> texts;     // every field ever set or typed in
    std::map<FieldKey, caret::Caret> carets;   // every field focused or drawn
    std::optional<FieldKey> focus;             // game code may set or clear it directly

    // Replaces the field's text; its caret then goes to the end.
    void set(std::string_view window, std::string_view field, std::string text);
    // The field's text, empty when it has none. Valid until the field is next written.
    std::string_view get(std::string_view window, std::string_view field) const;
    bool focused(std::string_view window, std::string_view field) const;
    // Removes the field's text and gives it back (empty when it had none).
    std::string take(std::string_view window, std::string_view field);
};

// Component of a field's node (a button; its rectangle is its hud::Virt).
struct FieldBox {
    std::string_view window;
    std::string_view field;
    std::size_t max = 0;   // most characters the field accepts
    float width = 0;       // virtual pixels
    bool masked = false;   // every character shown as "*"
    bool tall = false;     // taller than 18: a text area without a caret bar
    friend constexpr bool operator==(const FieldBox&, const FieldBox&) = default;
};

// Marker of buttons whose press does not take the keyboard from the focused field.
struct KeepFocus {};

// Message: Enter was pressed in a field; the text is read with Fields::get.
struct Submit {
    std::string_view window;
    std::string_view field;
};

inline constexpr float BLINK = 0.53f;  // the caret bar is on and off this long, seconds

// The text a field shows: its own text, or one "*" per character when masked.
std::string display_text(std::string_view text, bool masked);
// The widths of a field's display text: ui::text_width (regular row) x the font scale.
caret::Measure field_measure(std::string_view display, float font_scale);

// [SECTION] Systems

using Keyboard = engine::input::ButtonInput<engine::input::KeyCode>;
using LogicalKeys = engine::input::ButtonInput<engine::input::Key>;
using Mouse = engine::input::ButtonInput<engine::input::MouseButton>;
using FieldBoxes = engine::ecs::Query<const FieldBox>;

// PreUpdate, after ui::Grant: keys for message boxes (Enter yes, Escape no) and for the focused
// field; then the key state is cleared so the game sees no key while the UI has the keyboard.
struct KeyInput {
    engine::ecs::MessageReader<engine::input::KeyboardInput> input;
    engine::ecs::ResMut<Keyboard> codes;
    engine::ecs::ResMut<LogicalKeys> keys;
    engine::ecs::Res<Mouse> mouse;
    std::optional<engine::ecs::Res<engine::window::Clipboard>> clipboard;
    static KeyInput from_params(engine::ecs::MessageReader<engine::input::KeyboardInput> input,
                                engine::ecs::ResMut<Keyboard> codes, engine::ecs::ResMut<LogicalKeys> keys,
                                engine::ecs::Res<Mouse> mouse,
                                std::optional<engine::ecs::Res<engine::window::Clipboard>> clipboard) {
        return {input, codes, keys, mouse, clipboard};
    }
};
// The question boxes, which take Enter and Escape before any field.
struct AskKeys {
    engine::ecs::ResMut<Asks> asks;
    engine::ecs::MessageWriter<Answer> answers;
    static AskKeys from_params(engine::ecs::ResMut<Asks> asks, engine::ecs::MessageWriter<Answer> answers) {
        return {asks, answers};
    }
};
// What typing into a field changes: the texts and focus, the submits, the typing flags.
struct FieldOut {
    engine::ecs::ResMut<Fields> fields;
    engine::ecs::MessageWriter<Submit> submits;
    engine::ecs::ResMut<hud::Typing> typing;
    static FieldOut from_params(engine::ecs::ResMut<Fields> fields, engine::ecs::MessageWriter<Submit> submits,
                                engine::ecs::ResMut<hud::Typing> typing) {
        return {fields, submits, typing};
    }
};
// The keyboard belongs to what the player types into or opened: the head box takes it unless it
// is a request from another player (Ask::arrived) or came up while the player was typing into
// the chat line (then its keys wait until that line is sent or closed; the box shows at once).
struct BoxFocus {
    std::string_view asker;  // the head box this was decided for
    std::uint32_t code = 0;
    std::string text;
    bool yields = false;  // the box came up during typing that has not ended
    bool decided = false;  // set for a head box: a box without asker, code or text is a box too
};
bool box_takes_keys(const Asks& asks, bool typing, BoxFocus& focus);

void keys(KeyInput in, AskKeys ask, FieldOut out, FieldBoxes boxes, engine::ecs::ResMut<Panes> panes,
          engine::ecs::Local<std::optional<FieldKey>> last_focus, engine::ecs::Local<BoxFocus> box_focus);

using FocusFields = engine::ecs::Query<const engine::ui::Interaction, const FieldBox, const hud::Virt,
                                       engine::ecs::Opt<const hud::FontScale>, engine::ecs::Opt<const hud::Zoom>>;
using Keepers = engine::ecs::Query<const engine::ui::Interaction, engine::ecs::With<KeepFocus>>;
// PreUpdate, in ui::Grant: a click on a field gives it the keyboard and places the caret; a
// click elsewhere (not on a KeepFocus button) takes the keyboard back.
void focus(engine::ecs::Res<Mouse> mouse,
           std::optional<engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>> window,
           engine::ecs::Res<hud::Display> display, FocusFields fields_q, Keepers keepers, engine::ecs::ResMut<Fields> fields,
           engine::ecs::ResMut<hud::Typing> typing);

// What show_fields remembers to restart the blink on every edit or caret move.
struct Blink {
    std::optional<FieldKey> key;
    std::string text;
    std::size_t at = 0;
    double start = 0;  // seconds
};
using ShownFields = engine::ecs::Query<engine::ecs::Entity, const FieldBox, const engine::ecs::Children,
                                       engine::ecs::Opt<const hud::FontScale>, engine::ecs::Mut<caret::Full>>;
using NewFields = engine::ecs::Query<const FieldBox, engine::ecs::Added<FieldBox>>;
using FieldTexts = engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>, engine::ecs::Without<FieldBox>>;
using CaretBars = engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, engine::ecs::Mut<engine::ui::BackgroundColor>,
                                     engine::ecs::With<caret::Bar>>;
// PostUpdate, before the engine's UI layout: every field's shown text and caret bar.
void show_fields(engine::ecs::ResMut<Fields> fields, engine::ecs::Res<engine::time::Time<>> time, ShownFields shown,
                 NewFields added, FieldTexts texts, CaretBars bars, engine::ecs::Local<Blink> blink);

}  // namespace ui
