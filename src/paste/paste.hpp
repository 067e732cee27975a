// Paste: paste::PastePlugin (plugin.hpp) gives every text field the paste chord (Control-V, Shift-Insert,
// and Super-V): the first line of the clipboard arrives as one synthetic key press whose text
// is the line. The letters of Control and Super chords are never typed into fields.
// Uses the engine's clipboard and keyboard events; VORN_PASTE stands in for the clipboard.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::input {
struct KeyboardInput;
struct ModifiersChanged;
}  // namespace engine::input

namespace paste {

// Which modifier keys are held (left or right key of each). "command" is the Super key here.
struct Held {
    bool control = false;
    bool alt = false;
    bool command = false;
    bool shift = false;  // for Shift-Insert
};

// One key event of the frame: a modifier key sets or clears its flag; any other key pressed
// while Super is held, or Control without Alt (Alt-Gr types letters), loses its text. True when
// the event asks for a paste (V in such a chord, or Shift-Insert).
bool key(Held& held, engine::input::KeyboardInput& k);

// The window's last reported modifier state of the frame: a flag stays set only while the
// state has its modifier, or (`touched`) when its key was pressed or let go in this frame's
// events (those events then set and clear it in their own order).
void settle(Held& held, const engine::input::ModifiersChanged& state, const Held& touched);

// The line a paste types: leading line breaks dropped, up to the next line feed, carriage
// returns at its end dropped; none when nothing is left.
std::optional<std::string> first_line(std::string_view text);

}  // namespace paste
