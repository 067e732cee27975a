// help::next_page.
#include "help/pages.hpp"

#include "ui/panes.hpp"

namespace help {

void next_page(ui::Panes& panes) {
    if (panes.close("help")) panes.open("help chat", {0, 0}, {0, 0});
    else if (!panes.close("help chat")) panes.open("help", {0, 0}, {0, 0});
}

}  // namespace help
