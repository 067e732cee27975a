// layout::wanted: the two-panel window layout choice.
#include "layout/layout.hpp"

#include <atomic>

#include "engine/base/env.hpp"
#include "hud/screen.hpp"

namespace layout {

namespace {
std::atomic<int> FORCED{-1};  // -1 not read yet, 0 none, 1 false, 2 true
}  // namespace

bool wanted(std::uint8_t option, const engine::window::Window& window) {
    if (auto f = internal::forced()) return *f;
    if (!hud::touch_build()) return false;
    if (option == 0) return false;
    if (option == 1) return true;
    return hud::screen(window).game < 460;
}

bool wanted(std::optional<bool> option, const engine::window::Window& window) {
    return wanted(static_cast<std::uint8_t>(option ? (*option ? 1 : 0) : 2), window);
}

namespace internal {

std::optional<bool> forced() {
    int v = FORCED.load(std::memory_order_relaxed);
    if (v < 0) {
        auto value = env::raw("VORN_WINDOWS");
        v = !value ? 0 : *value == "optimized" ? 2 : *value == "original" ? 1 : 0;
        FORCED.store(v, std::memory_order_relaxed);
    }
    if (v == 0) return std::nullopt;
    return v == 2;
}

void forget_forced() { FORCED.store(-1, std::memory_order_relaxed); }

}  // namespace internal

}  // namespace layout
