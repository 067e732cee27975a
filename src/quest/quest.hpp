// The quest window's place on the screen, which the game windows' buttons and keys move:
// opened in the right column, or floating beside the character window. The window's contents,
// the quest talk and the plug-in: quest/plugin.hpp, quest/systems.hpp.
#pragma once

namespace ui {
struct Panes;
}
namespace windows {
struct Open;
}

namespace quest {

inline constexpr const char* PANE = "quest";

// Closes the "quest" pane when open; otherwise closes the side panes, the "pet" pane and the
// inventory (and the item on the pointer), and opens "quest" beside the character window when
// that is open, else in the right column.
void toggle(ui::Panes& panes, windows::Open& open);
// Turns an open "quest" pane into a floating pane beside the character window (`docked`) or
// into a side pane; nothing while it is closed.
void dock(ui::Panes& panes, const windows::Open& open, bool docked);

}  // namespace quest
