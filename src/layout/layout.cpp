// layout::wanted: the two-panel window layout choice.
#include "layout/layout.hpp"

#include "vocab/hud/screen.hpp"

namespace layout {

// Settles the layout by the first rule that applies, so outside a touch build the player's option
// has no effect unless the display forces the choice.
bool wanted(std::uint8_t option, const engine::window::Window& window, const hud::Display& display) {
    if (display.two_panel) return *display.two_panel;
    if (!display.touch_build) return false;
    if (option == 0) return false;
    if (option == 1) return true;
    return hud::screen(window, display).game < 460;
}

bool wanted(std::optional<bool> option, const engine::window::Window& window, const hud::Display& display) {
    // An absent flag becomes 2, which reaches the height test.
    return wanted(static_cast<std::uint8_t>(option ? (*option ? 1 : 0) : 2), window, display);
}

}  // namespace layout
