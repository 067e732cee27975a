// Phone mode's keys and keyboard asks as other modules use them: where the three on-screen
// keys (Esc, Chat, More) stand, so windows keep clear of them and ignore taps on them
// (phone_app::placed_keys), and the reasons a module gives for wanting the on-screen keyboard
// up or down (phone_app::Asks, written through raise_because and lower_because and taken by
// the keyboard state once a frame). Lengths are logical window pixels.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/window/fwd.hpp"
#include "vocab/hud/display.hpp"

namespace ui {
struct Panes;
}
namespace windows {
struct Open;
}

namespace phone_app {

// One key's rectangle, min and max corners; its edges count as inside.
struct KeyRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool contains(glm::vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    friend constexpr bool operator==(const KeyRect&, const KeyRect&) = default;
};

inline constexpr float KEY = 44;  // every key is 44 x 44

// The three keys in key order: 0 Esc (top right, pushed left of open panes), 1 Chat (left,
// above the main bar at rest), 2 More (top left, under the corner buttons).
std::array<KeyRect, 3> placed_keys(const engine::window::Window& window, const hud::Display& display,
                                   const windows::Open* open, const ui::Panes* panes);

// Resource: this frame's reasons for the keyboard, each a static text; the keyboard state
// empties both every frame.
struct Asks {
    std::optional<std::string_view> raise;
    std::optional<std::string_view> lower;
};
// Records why the keyboard is wanted up (replacing a reason given earlier in the frame).
void raise_because(Asks& asks, std::string_view reason);
// The same for down.
void lower_because(Asks& asks, std::string_view reason);

}  // namespace phone_app
