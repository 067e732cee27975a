// upright::clean, in_view and chat_insets.
#include "vocab/upright/upright.hpp"

namespace upright {

bool clean(const hud::Display& display) {
    if (display.upright) return true;
    // With `upright` off and the view kept on a touch build, the split alone decides, so a split
    // of 0 gives false here while in_view still says true.
    if (display.stay && display.touch_build) return display.safe.split > 0;
    return false;
}

bool in_view(const hud::Display& display) { return display.stay && display.touch_build; }

safe::Insets chat_insets(const hud::Display& display) {
    const safe::Insets& raw = display.safe.insets;
    const float f = display.chat_factor;
    return {raw.left / f, raw.top / f, raw.right / f, raw.bottom / f};
}

}  // namespace upright
