// The upright (portrait) layout's process-wide switches, which the safe areas and every
// transform of the virtual screen read, and upright::clean, which lowers the main bar.
// The flags are header-only so the safe areas can read them without linking this module;
// the systems that turn the upright layout on and off belong to its plug-in.
#pragma once

#include <atomic>

namespace upright {

// Written on the main thread; atomic because the safe areas may be read from any thread.
inline std::atomic<bool> ON{false};       // the upright layout is on
inline std::atomic<bool> TABLET{false};   // it has tablet proportions (game strip 0.75 of the width, else 0.5625)
inline std::atomic<float> FACTOR{1.0f};   // the chat view's factor; 1 while the upright layout is off
inline std::atomic<bool> STAY{false};     // the chat view is kept until the player closes the chat

// True while the upright layout is on, or, on a touch build with the chat view kept, while
// the split column is open. The main bar slides down while it holds.
bool clean();

}  // namespace upright
