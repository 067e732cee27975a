// hud::CornerBottom: where the HUD's column in the upper-left corner ends, so that what stands
// below it (the touch controls' keys) keeps clear of it.
#pragma once

namespace hud {

// Resource: the virtual y at which the corner column ends; 25 while it holds only the frame.
struct CornerBottom {
    float y = 25;
    friend constexpr bool operator==(const CornerBottom&, const CornerBottom&) = default;
};

}  // namespace hud
