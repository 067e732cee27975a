// The 640 x 480 virtual screen on which every window of the client is placed, and its
// mapping onto the real window: the screen classes (desktop, tablet, phone), the game-screen
// height, and the transforms that turn a virtual rectangle into logical window pixels. All
// functions are pure reads of the window and of hud::Display (touch, upright, tablet choice,
// safe areas); they allocate nothing and may be called any number of times per frame. On touch layouts (phone, tablet) the main bar, virtual rows 429 to
// 480, has transforms of its own and the 640 x 429 game area is fitted above it.
#pragma once

#include <glm/vec2.hpp>

#include <optional>

#include "engine/window/fwd.hpp"
#include "vocab/hud/display.hpp"

namespace hud {

// [SECTION] Types

inline constexpr float VIRTUAL_WIDTH = 640;
inline constexpr float VIRTUAL_HEIGHT = 480;
inline constexpr float BAR_TOP = 429;  // the main bar's first virtual row

// Component: a UI node's rectangle on the virtual screen, in virtual pixels. hud::layout
// turns it into the engine node's place and size every frame; systems change this, never
// the engine node's position.
struct Virt {
    float left = 0, top = 0, right = 0, bottom = 0;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
    friend constexpr bool operator==(const Virt&, const Virt&) = default;
};

// A mapping of virtual pixels onto logical window pixels: the virtual point (vx, vy) lies at
// (x + vx * scale, y + vy * scale).
struct Transform {
    float scale = 1, x = 0, y = 0;

    glm::vec2 to_window(glm::vec2 v) const { return {x + v.x * scale, y + v.y * scale}; }
    // The inverse, for hit-testing the pointer: ((px - x) / scale, (py - y) / scale).
    glm::vec2 to_virtual(glm::vec2 p) const { return {(p.x - x) / scale, (p.y - y) / scale}; }
    friend constexpr bool operator==(const Transform&, const Transform&) = default;
};

// The window in logical pixels at its effective scale factor (the override when set).
struct Screen {
    float width = 0;   // W
    float game = 0;    // G: the game-screen height; the top strip's height in upright mode
    float height = 0;  // H: the whole logical height
    friend constexpr bool operator==(const Screen&, const Screen&) = default;
};

// [SECTION] Screen classes

// W, G and H of the window. G is H, or in upright mode min(round(W k), H) with k 0.75 on an
// upright tablet and 0.5625 otherwise.
Screen screen(const engine::window::Window& window, const Display& display);
// Phone class: the screen is driven by touch and G is below 460.
bool phone(const engine::window::Window& window, const Display& display);
// Tablet class: a touch build in the playing state whose layout choice is not Desktop, not a
// phone, with min(W, G) of at least 600. Does not need touch input.
bool tablet(const engine::window::Window& window, const Display& display);
// Desktop class: neither phone nor tablet.
bool desktop(const engine::window::Window& window, const Display& display);

// [SECTION] Transforms

// The general transform: the whole virtual screen scaled uniformly, centred horizontally and
// laid against the top inset; on touch layouts the 640 x 429 game area fitted above the bar.
Transform scale(const engine::window::Window& window, const Display& display);
// Like scale, but on desktop screens pinned so that virtual row 480 lies on the bottom inset.
Transform bottom(const engine::window::Window& window, const Display& display);
// The main bar raised (touch layouts: as wide as the window allows, capped; desktop: bottom).
Transform bar_up(const engine::window::Window& window, const Display& display);
// The main bar's resting line: the line above which the game area ends; follows the slide.
Transform bar_rest(const engine::window::Window& window, const Display& display);
// The main bar as drawn, including its slide (fully down: 2 pixels below the window).
Transform bar_scale(const engine::window::Window& window, const Display& display);
// The chat view's transform; `typing`: the chat line has the keyboard.
Transform chat_scale(const engine::window::Window& window, const Display& display, bool typing);
// The pointer in the chat view's virtual coordinates; none without a pointer in the window.
std::optional<glm::vec2> chat_cursor(const engine::window::Window& window, const Display& display, bool typing);
// The corner buttons' scale on phones (1.0 to 1.6, times 1.5 upright); none on other classes.
std::optional<float> corner_phone(const engine::window::Window& window, const Display& display);

// The corner scale for a general transform `s` and a left control inset: clamped to 1.0 ..
// 1.6, times 1.5 in upright phone mode. corner_phone and hud::layout share it.
float corner_scale(const Display& display, const Transform& s, float left_control);

}  // namespace hud
