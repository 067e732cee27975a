// hud::CornerBottom: where the HUD's column in the upper-left corner ends, so that what stands
// below it (the touch controls' keys, the sidebar's strip beside wide windows) keeps clear of it.
#pragma once

namespace hud {

// The virtual x at which the column's widest line, the ammunition line, ends.
inline constexpr float COLUMN_RIGHT = 202;

// Resource: the virtual y at which the corner column ends; 25 while it holds only the frame.
struct CornerBottom {
    float y = 25;
    friend constexpr bool operator==(const CornerBottom&, const CornerBottom&) = default;
};

}  // namespace hud
