// The questions other subsystems ask of the upright (portrait) layout and the chat view:
// upright::clean, in_view and chat_insets, pure reads of hud::Display. The systems that turn
// the layout on and off are in upright/plugin.hpp.
#pragma once

#include "vocab/hud/display.hpp"
#include "vocab/safe/areas.hpp"

namespace upright {

// True while the upright layout is on, or, on a touch build with the chat view kept, while
// the split column is open. The main bar slides down while it holds.
bool clean(const hud::Display& display);

// The chat view is kept on a touch build. The chat window asks it.
bool in_view(const hud::Display& display);

// The raw safe-area insets in the logical pixels of the upright window (divided by the chat
// view's factor).
safe::Insets chat_insets(const hud::Display& display);

}  // namespace upright
