// The UI toolkit's small geometry in virtual pixels of the 640 x 480 screen: Rect (two
// corners), Box (a corner and a size, as windows give rectangles), Line (where a text line
// starts and how wide its box is) and Track (a scroll bar's column).
#pragma once

#include <glm/vec2.hpp>

#include <algorithm>

namespace ui {

// A rectangle by its corners; normalised means x0 <= x1 and y0 <= y1.
struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    Rect normalised() const { return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)}; }
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    glm::vec2 min() const { return {x0, y0}; }
    glm::vec2 max() const { return {x1, y1}; }
    // Edges included.
    bool contains(glm::vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Whether two rectangles by their corners (any with x0, y0, x1, y1) share some area; touching
// edges do not count.
template <class A, class B>
constexpr bool overlap(const A& a, const B& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// A rectangle as (x, y, w, h); a negative size lies to the left of or above the corner.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;

    Rect rect() const { return Rect{x, y, x + w, y + h}.normalised(); }
    friend constexpr bool operator==(const Box&, const Box&) = default;
};

// A text line's box: its top-left corner and width (one line is 12 high).
struct Line {
    float x = 0, y = 0, w = 0;
    friend constexpr bool operator==(const Line&, const Line&) = default;
};

// A scroll bar's column: its top-left corner and height.
struct Track {
    float x = 0, y = 0, h = 0;
    friend constexpr bool operator==(const Track&, const Track&) = default;
};

}  // namespace ui
