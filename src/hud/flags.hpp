// The process-wide flags that choose the screen class and move the main bar, and the touch-
// build switch VORN_PHONE. Header-only: plain values read and written on the main thread.
#pragma once

#include <atomic>
#include "engine/base/env.hpp"

namespace hud {

inline bool TOUCH = false;     // the playing screen is driven by touch (the touch controls, every frame)
inline bool WORLD = false;     // the game is in the playing state (hud::note_world)
inline float BAR_SLID = 0;     // how far the main bar has slid down: 0 up, 1 fully down (hud::slide_bar)
inline bool BAR_DOWN = false;  // the player asked for the bar to slide down (the touch controls)

namespace internal {
inline std::atomic<int> TOUCH_BUILD{-1};  // -1 not read yet, else 0 or 1
}  // namespace internal

// Whether this run is a touch build: VORN_PHONE is present (any value, also empty). Read once,
// on first use, so the many per-frame callers never touch the environment.
inline bool touch_build() {
    int v = internal::TOUCH_BUILD.load(std::memory_order_relaxed);
    if (v < 0) {
        v = env::present("VORN_PHONE") ? 1 : 0;
        internal::TOUCH_BUILD.store(v, std::memory_order_relaxed);
    }
    return v == 1;
}

namespace internal {
// Tests: the next touch_build() reads VORN_PHONE again.
inline void forget_touch_build() { TOUCH_BUILD.store(-1, std::memory_order_relaxed); }
}  // namespace internal

}  // namespace hud
