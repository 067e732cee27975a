// The caret of a text field or the chat line: caret::Caret, a plain value that moves, selects,
// deletes and inserts by character, word or whole line over a UTF-8 text, scrolls a one-line
// field so the caret stays in view and turns a click into a character index; caret::Full and
// caret::Bar, the components of a field's node and of its blinking bar, and caret::show.
// No plug-in: the text fields and the chat line own the systems that use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/ecs/mut.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/render/color.hpp"

namespace engine::ui {
struct Node;
struct BackgroundColor;
}  // namespace engine::ui

namespace caret {

enum class Dir : std::uint8_t { Backward, Forward };
enum class Unit : std::uint8_t { Character, Word, Line };

// Width in virtual pixels of the display text's characters [from, to).
using Measure = std::function<float(std::size_t from, std::size_t to)>;
// Whether a field may hold this text.
using Accept = std::function<bool(std::string_view text)>;

// The editing state of one text. Indices count characters (code points), not bytes; text
// that is not valid UTF-8 is read with one U+FFFD per invalid piece and written back so.
struct Caret {
    std::string copy;                   // the text as the caret last saw it
    std::size_t at = 0;                 // caret position: 0 is before the first character
    std::size_t scroll = 0;             // first character shown in a one-line field
    std::optional<std::size_t> anchor;  // the selection's other end, while one is being made

    // When `text` differs from `copy` the caret jumps to its end and the selection goes;
    // then `at` is kept within the character count.
    void sync(std::string_view text);
    // Where the caret would move (after sync): a character, a word or the whole line.
    std::size_t target(std::string_view text, Dir dir, Unit unit);
    // Applies an editing key (arrows, Home, End, Backspace, Delete); the unit is the line with
    // `line`, else the word with `word`, else the character. `select` (Shift) moves the caret
    // and keeps the selection's anchor. False, with nothing changed, for any other key.
    bool key(std::string& text, const engine::input::Key& key, bool word, bool line, bool select = false);
    // Deletes from the caret to its target; the caret goes to the lower end.
    void erase(std::string& text, Dir dir, Unit unit);
    // Inserts the typed characters one by one at the caret (replacing a selection first),
    // skipping control characters and each character `accept` refuses.
    void insert(std::string& text, std::string_view typed, const Accept& accept);
    // The same with the test "at most `max_chars` characters", without building each candidate.
    void insert(std::string& text, std::string_view typed, std::size_t max_chars);
    // One-line fields: scrolls so the caret fits `width` and as much of the rest as fits is
    // shown; returns the first shown character and the caret's x from it.
    std::pair<std::size_t, float> view(std::string_view display, float width, const Measure& measure);
    // Puts the caret at the boundary of `display` (the shown text) nearest to `x`, the x offset
    // in the field; the earlier boundary wins a tie.
    void click(std::string_view text, std::string_view display, float x, const Measure& measure);

    // [SECTION] Selection
    // The selected characters [from, to), when the selection is not empty.
    std::optional<std::pair<std::size_t, std::size_t>> selection() const;
    // The selected part of `text` (after sync); empty without a selection.
    std::string selected(std::string_view text);
    void select_all(std::string_view text);
    // Deletes the selection; false when there is none.
    bool erase_selection(std::string& text);
};

// Component of a field's node: what show_fields last wrote there.
struct Full {
    std::string shown;     // the text last written to the field's text node
    bool focused = false;  // whether it was drawn focused
    friend bool operator==(const Full&, const Full&) = default;
};

// Marker of a field's caret bar, the field node's second child.
struct Bar {};

// A key's modifiers as the caret reads them: (word, line): word is Control or Alt, line is
// Super (the Command key).
std::pair<bool, bool> mods(const engine::input::Modifiers& held);

// Places and shows or hides a caret bar: left edge at min(x, w - 2), not below 0, and
// 2 virtual pixels wide, both as percentages of the field width w; coloured with `colour` at
// full opacity. Values are written only when they change.
void show(float x, float w, engine::ecs::Mut<engine::ui::Node>& node,
          engine::ecs::Mut<engine::ui::BackgroundColor>& background, bool visible, engine::render::Color colour);

// The character count of a text, as the caret counts.
std::size_t count(std::string_view text);
// The first `n` characters of a text.
std::string_view head(std::string_view text, std::size_t n);

}  // namespace caret
