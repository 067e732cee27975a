// hud::Display: the resource that says how the screen is used this frame: touch or mouse,
// the main bar's slide, the upright (portrait) layout, the tablet layout choice, the phone
// keyboard and the safe areas. The virtual-screen geometry (vocab/hud/screen.hpp) reads it;
// the HUD, upright, pad_layout and safe plug-ins write their own fields. Main thread only.
#pragma once

#include <optional>
#include <string_view>

#include "vocab/pad_layout/pad.hpp"
#include "vocab/safe/areas.hpp"

namespace hud {

// Whether this run is a touch build: VORN_PHONE is present (any value, also empty). Read
// once per process; code that runs per frame reads Display::touch_build instead.
bool touch_build();
// VORN_WINDOWS as read once per process: windows_choice of its value.
std::optional<bool> windows_env();
// A VORN_WINDOWS value: true "optimized", false "original", none otherwise (also when absent).
std::optional<bool> windows_choice(std::optional<std::string_view> value);

// Resource. Every plug-in that writes a field inserts it (init_resource keeps the first).
struct Display {
    // [SECTION] The HUD
    bool touch_build = hud::touch_build();  // a touch build (VORN_PHONE); tests set it directly
    bool touch = false;                     // the playing screen is driven by touch (the touch controls)
    bool world = false;                     // the game is in the playing state (hud::note_world)
    float bar_slid = 0;                     // how far the main bar has slid down: 0 up, 1 fully down
    bool bar_down = false;                  // the player asked for the bar to slide down

    // [SECTION] The upright layout (upright::UprightPlugin)
    bool upright = false;         // the upright layout is on
    bool upright_tablet = false;  // it has tablet proportions (game strip 0.75 of the width, else 0.5625)
    float chat_factor = 1;        // the chat view's factor; 1 while the upright layout is off
    bool stay = false;            // the chat view is kept until the player closes the chat

    // [SECTION] The tablet layout (pad_layout::PadLayoutPlugin)
    pad_layout::Pad chosen = pad_layout::Pad::Tablet;  // the choice in effect; hud::tablet reads it
    float ratio = 1;                                   // phone-layout enlargement in effect; 1: none

    // [SECTION] Phone mode
    bool keyboard_up = false;  // the phone layout's own on-screen keyboard is shown

    // [SECTION] Safe areas (safe::SafePlugin)
    safe::Areas safe;

    // [SECTION] Game windows
    std::optional<bool> two_panel = windows_env();  // VORN_WINDOWS forces the two-panel layout on or off
};

}  // namespace hud
