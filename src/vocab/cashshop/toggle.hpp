// cashshop::Toggle: the main bar's Shop button asks the cash shop to open or close its window;
// cashshop::PANE: the pane of the full-screen shop, which what sits above the game leaves free.
#pragma once

#include <string_view>

namespace cashshop {

inline constexpr std::string_view PANE = "cashshop";

// Resource: set by the asker, cleared by the cash shop once it has opened or closed its window.
struct Toggle {
    bool asked = false;
    friend constexpr bool operator==(const Toggle&, const Toggle&) = default;
};

}  // namespace cashshop
