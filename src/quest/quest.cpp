// quest::toggle and quest::dock: where the quest pane stands.
#include "quest/quest.hpp"

#include "engine/log/log.hpp"
#include "ui/panes.hpp"
#include "vocab/windows/windows.hpp"

namespace quest {

namespace {

// Beside the character window: the column left of it.
void float_beside(ui::Panes& panes, const windows::Open& open) {
    panes.open(PANE, {open.right() - 2 * ui::SIDE_WIDTH, 0}, {ui::SIDE_WIDTH, ui::GAME_HEIGHT});
}

}  // namespace

void toggle(ui::Panes& panes, windows::Open& open) {
    if (panes.close(PANE)) {
        engine::log::info("quest: the quest window closes");
        return;
    }
    panes.close_sides();
    panes.close("pet");
    open.inventory = false;
    open.held.reset();
    if (open.character) float_beside(panes, open);
    else panes.side(PANE);
    engine::log::info("quest: the quest window opens {}", open.character ? "beside the character window" : "in the column");
}

void dock(ui::Panes& panes, const windows::Open& open, bool docked) {
    if (!panes.is_open(PANE)) return;
    if (docked) float_beside(panes, open);
    else panes.side(PANE);
}

}  // namespace quest
