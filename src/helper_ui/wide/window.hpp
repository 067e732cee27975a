// The wide layout of the helper's settings window (helper_ui::wide::window): one panel across
// both places of the two-panel window layout with the three tabs in two columns each, the
// potion and skill pages inside the panel, its own Start/Stop button, the cost lines and the
// skill picker centred on the panel (helper_ui::wide::picker_box).
#pragma once

#include <cstddef>

#include "helper_ui/ui.hpp"
#include "helper_ui/window.hpp"
#include "ui/paint.hpp"
#include "ui/rect.hpp"

namespace helper_ui::wide {

// The wide panel in `ui.span` (which must be set) with the picker while a slot is being chosen.
void window(ui::Paint& p, const Ui& ui, const helper::Config& config, const Inputs& in);

// The picker's box for `choices` skills on the panel: as many columns of 54 as the panel holds
// (1 to `choices`), centred on it, its top kept between 35.2 and 75.2.
struct PickerBox {
    ui::Box box;
    std::size_t columns = 1;
    std::size_t rows = 0;
    friend constexpr bool operator==(const PickerBox&, const PickerBox&) = default;
};
PickerBox picker_box(std::size_t choices, const ui::Rect& panel);

}  // namespace helper_ui::wide
