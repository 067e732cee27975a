// The insets the layout keeps clear, derived from the reported safe areas.
#include "vocab/safe/areas.hpp"

#include <algorithm>

namespace safe {

Insets insets(const Areas& areas, bool upright) {
    if (upright) return {};
    const Insets& raw = areas.insets;
    float m = std::max(raw.left, raw.right);
    return {m, raw.top, m + areas.split, raw.bottom};
}

Insets controls(const Areas& areas, bool upright) {
    if (upright) return {};
    const Insets& raw = areas.insets;
    float right = areas.split > 0 ? std::max(raw.left, raw.right) + areas.split : 0;
    return {0, raw.top, right, 0};
}

}  // namespace safe
