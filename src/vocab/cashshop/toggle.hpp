// cashshop::Toggle: the main bar's Shop button asks the cash shop to open or close its window.
#pragma once

namespace cashshop {

// Resource: set by the asker, cleared by the cash shop once it has opened or closed its window.
struct Toggle {
    bool asked = false;
    friend constexpr bool operator==(const Toggle&, const Toggle&) = default;
};

}  // namespace cashshop
