// The log lines of helper_ui that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::helper_ui {

// Shift+Z: the window "open" or "closed" after it.
inline constexpr support::Logged SHIFT_Z{"helper: Shift+Z, settings {}"};
// A press on a control of the window.
inline constexpr support::Logged CLICKED{"helper: clicked {}"};
// The settings sent by the window: "a second after the last change" or "as the window closed".
inline constexpr support::Logged STORED{"helper: settings stored {}"};
// The window opened by VORN_OPEN, on that tab.
inline constexpr support::Logged DEV_OPEN{"helper: settings opened (VORN_OPEN), tab {}"};
// A refused opening, with the refusal.
inline constexpr support::Logged REFUSED{"helper: settings refused ({})"};
// A name added to the pick-up list.
inline constexpr support::Logged NAME_ADDED{"helper: extra item {} added"};
// A greyed skill refused for a skill slot, with its name; no skill waits for a level.
inline constexpr support::Logged GREYED{"helper: {} can't be cast yet (the bar greys it)"};
// A typed number taken by a field.
inline constexpr support::Logged FIELD{"helper: field {} = {}"};
// A level bar pressed: the level and its percentage.
inline constexpr support::Logged BAR{"helper: {} at {}%"};
// The developer presets applied.
inline constexpr support::Logged PRESET{"helper: window set to mode {}, basic skill {} (VORN_HELPER_MODE, VORN_HELPER_BASIC)"};
inline constexpr support::Logged PRESET_SAVE{"helper: settings stored (VORN_HELPER_SAVE)"};

// The corner buttons' presses and the tooltip shown ("settings" or "start/stop").
inline constexpr support::Logged SETTINGS_BUTTON{"helper: settings button"};
inline constexpr support::Logged PLAY_BUTTON{"helper: play button"};
inline constexpr support::Logged TIP{"helper_ui: tip of the {} button"};

// The layout the window takes: the wide panel of the two-panel layout from x to x, or the classic one.
inline constexpr support::Logged WIDE{"helper_ui: the wide phone panel, x {} to {}"};
inline constexpr support::Logged CLASSIC{"helper_ui: the window (original layout)"};
// The wide panel closed for the inventory or the character window.
inline constexpr support::Logged GIVES_WAY{"helper_ui: the wide panel closes, the inventory or the character window takes its place"};
// The wide panel's Start/Stop button.
inline constexpr support::Logged PLAY_WIDE{"helper: play button (the wide panel's)"};

}  // namespace logged::helper_ui
