// ui::UnderWindows: marks a node that carries a window id (ui::Part) but is no window and
// belongs under all of them (a party member's head bar, the party list, the news icon and its
// tip). ui::stack leaves its depth as painted.
#pragma once

namespace ui {

struct UnderWindows {};

}  // namespace ui
