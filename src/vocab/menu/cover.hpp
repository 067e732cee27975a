// What the game menu's overlays cover, for the game windows, the sidebar and the touch
// controls to ask whether a point belongs to an open menu overlay: the resource menu::Cover
// (the open flags, the three zooms and the phone options window's placement, written by the
// menu's drawing system every frame) and the hit tests over it.
#pragma once

#include <glm/vec2.hpp>

#include <array>
#include <optional>
#include <utility>

#include "vocab/hud/display.hpp"
#include "vocab/hud/screen.hpp"

namespace menu {

// The four open flags, in this order: game menu, options window, Move list, bar's menu.
struct Open {
    bool menu = false, options = false, moves = false, bar = false;
    friend constexpr bool operator==(const Open&, const Open&) = default;
};

// An overlay's zoom: points move to origin + (point - origin) x factor.
struct Zoom {
    bool active = false;
    float x = 0, y = 0;  // origin, virtual pixels
    float factor = 1;
    glm::vec2 apply(glm::vec2 p) const { return {x + (p.x - x) * factor, y + (p.y - y) * factor}; }
    glm::vec2 undo(glm::vec2 p) const { return {x + (p.x - x) / factor, y + (p.y - y) / factor}; }
    friend constexpr bool operator==(const Zoom&, const Zoom&) = default;
};
enum ZoomOf : std::size_t { PHONE_OPTIONS = 0, BAR_MENU = 1, MOVE_LIST = 2 };

// Where the phone options window stands, in logical window pixels from the offsets of
// hud::scale (menu::plan).
struct Placement {
    float x = 0, y = 0;     // top-left corner
    float v = 0, h = 0;     // width and height
    float k = 1;            // scale of the pieces
    float p = 0;            // row pitch
    float fs = 0;           // font size
    float th = 0;           // tab height
    float sw = 0;           // slider width
    float a = 1;            // close-button scale
    float zoom = 1;         // 1 / s, the zoom into the virtual screen
    float o = 0;            // the close button's overhang below the bottom edge
    bool large = false;     // a screen of 460 or more logical pixels high
    friend constexpr bool operator==(const Placement&, const Placement&) = default;
};

// Resource: the open flags (refreshed every frame), the zooms and the placement (written on
// every rebuild) of the menu's overlays.
struct Cover {
    bool phone = hud::touch_build();  // the phone layouts (VORN_PHONE); tests set it
    Open open;
    std::array<Zoom, 3> zooms{};
    std::optional<Placement> placed;
};

// The options window's rectangle in virtual pixels, smaller corner first: (225, 5) to
// (415, 303) on the desktop layout, else the placement with its overhang.
std::pair<glm::vec2, glm::vec2> opt_rect(const Cover& cover);
// Whether a point of the virtual screen lies under an open overlay (edges included; the game
// menu covers everything).
bool covering(const Cover& cover, glm::vec2 point);
// The same for a touch point in logical window pixels, mapped by hud::scale's `mapping`.
bool covers_touch(const Cover& cover, const hud::Transform& mapping, glm::vec2 point);

}  // namespace menu
