// phone_app::Asks, the reasons a module gives for wanting the phone's on-screen keyboard up or
// down this frame (the phone's keyboard state takes them once a frame), and the two calls
// that record them. Header-only.
#pragma once

#include <optional>
#include <string_view>

namespace phone_app {

// Resource: this frame's reasons for the keyboard, each a static text; the keyboard state
// empties both every frame.
struct Asks {
    std::optional<std::string_view> raise;
    std::optional<std::string_view> lower;
};
// Records why the keyboard is wanted up (replacing a reason given earlier in the frame).
inline void raise_because(Asks& asks, std::string_view reason) { asks.raise = reason; }
// The same for down.
inline void lower_because(Asks& asks, std::string_view reason) { asks.lower = reason; }

}  // namespace phone_app
