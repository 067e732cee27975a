// The help window's two pages as panes of the window registry: help::next_page turns them.
// F1 and the game menu's button turn them: first page, second page, closed.
#pragma once

namespace ui {
struct Panes;
}

namespace help {

// Closes "help" and opens "help chat"; else closes "help chat"; else, with neither open,
// opens "help". Both open at the zero rectangle.
void next_page(ui::Panes& panes);

}  // namespace help
