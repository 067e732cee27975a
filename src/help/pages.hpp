// The help window's two pages as panes of the window registry: help::next_page turns them.
// F1 opens and closes the window, Shift+F1 and the game menu's button turn its pages.
#pragma once

namespace ui {
struct Panes;
}

namespace help {

// Closes "help" and opens "help chat"; else closes "help chat"; else, with neither open,
// opens "help". Both open at the zero rectangle.
void next_page(ui::Panes& panes);
// F1: closes the help window on whichever page it shows; with neither open, opens "help"
// (Shift+F1 turns the pages with next_page).
void f1_toggle(ui::Panes& panes);

}  // namespace help
