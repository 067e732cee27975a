// help::next_page.
#include "help/pages.hpp"

#include "ui/panes.hpp"

namespace help {

namespace {
constexpr std::string_view FIRST_PAGE = "help", SECOND_PAGE = "help chat";
}  // namespace

void next_page(ui::Panes& panes) {
    // The result of close picks the branch, so closing the second page ends the call and opens
    // nothing.
    if (panes.close(FIRST_PAGE)) panes.open(SECOND_PAGE, {0, 0}, {0, 0});
    else if (!panes.close(SECOND_PAGE)) panes.open(FIRST_PAGE, {0, 0}, {0, 0});
}

}  // namespace help
