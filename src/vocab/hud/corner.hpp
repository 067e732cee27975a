// hud::CornerBottom: where the HUD's column in the upper-left corner ends, so that what stands
// below it (the touch controls' keys, the sidebar's strip and the buff row beside wide windows)
// keeps clear of it.
#pragma once

#include <algorithm>

namespace hud {

// The virtual x at which the column's widest line, the ammunition line, ends.
inline constexpr float COLUMN_RIGHT = 202;

// Resource: the virtual y at which the corner column ends; 25 while it holds only the frame.
struct CornerBottom {
    float y = 25;
    friend constexpr bool operator==(const CornerBottom&, const CornerBottom&) = default;
};

// Beside two windows or more the buff row stands under the position box, at 28, and under the
// column where the column reaches lower (a pet frame, the ammunition line), so that it never
// lies over them: 3 units below the column's foot.
inline constexpr float BUFF_ROW_UNDER_BOX = 28, BUFF_ROW_GAP = 3;
// One row of buff icons: 28 units at the desktop scale of 1.25.
inline constexpr float BUFF_ROW_HEIGHT = 35;
constexpr float buff_row_low_top(CornerBottom corner) { return std::max(BUFF_ROW_UNDER_BOX, corner.y + BUFF_ROW_GAP); }

// The top of the system-message box under the corner (its place is fixed).
inline constexpr float SYSTEM_BOX_TOP = 82;
// The scale of a buff row whose top is `top`: the desktop's 1.25, or less where a full-size
// row would reach into the system-message box (a pet frame leaves 30 units), never under 1.
constexpr float buff_row_scale(float top) {
    return std::clamp((SYSTEM_BOX_TOP - top) / (BUFF_ROW_HEIGHT / 1.25f), 1.0f, 1.25f);
}

}  // namespace hud
