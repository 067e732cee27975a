// The upright (portrait) layout's process-wide switches, which the safe areas and every
// transform of the virtual screen read, and the questions other subsystems ask of it
// (upright::clean, in_view, leave, chat_insets). Light on purpose: the flags and clean() are
// header-only, so the HUD and the safe areas read them without linking this module; the
// systems that turn the layout on and off are in upright/plugin.hpp.
#pragma once

#include <atomic>

#include "hud/flags.hpp"
#include "safe/safe.hpp"

namespace upright {

// Written on the main thread; atomic because the safe areas may be read from any thread.
inline std::atomic<bool> ON{false};       // the upright layout is on
inline std::atomic<bool> TABLET{false};   // it has tablet proportions (game strip 0.75 of the width, else 0.5625)
inline std::atomic<float> FACTOR{1.0f};   // the chat view's factor; 1 while the upright layout is off
inline std::atomic<bool> STAY{false};     // the chat view is kept until the player closes the chat

// True while the upright layout is on, or, on a touch build with the chat view kept, while
// the split column is open. The main bar slides down while it holds.
inline bool clean() {
    if (ON.load(std::memory_order_relaxed)) return true;
    if (STAY.load(std::memory_order_relaxed) && hud::touch_build()) return safe::SPLIT.read() > 0;
    return false;
}

// The chat view is kept on a touch build. The chat window asks it.
inline bool in_view() { return STAY.load(std::memory_order_relaxed) && hud::touch_build(); }

// The player closed the chat with its own close button: the chat view ends.
void leave();

// The raw safe-area insets in the logical pixels of the upright window (divided by FACTOR).
safe::Insets chat_insets();

}  // namespace upright
