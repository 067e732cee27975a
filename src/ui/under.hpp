// ui::UnderWindows: marks a node that carries a window id (ui::Part) but is no window and
// belongs under all of them (a party member's head bar, the party list, the news icon and its
// tip). ui::stack leaves its depth as painted.
// ui::OverWindows: marks a node that is no window but must stand over every open one (the
// wiki look-up's hint, which frames windows): ui::stack_over lifts it a step above the topmost.
// ui::OverItems: marks a node that is no window but stands over the windows (the phone's
// whisper card): the item pictures, drawn by a camera of their own over every window, are
// hidden under it while it shows.
#pragma once

namespace ui {

struct UnderWindows {};
struct OverItems {};
struct OverWindows {};

}  // namespace ui
