// The log lines of player that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::player {

// What the input holds as the focus comes back.
inline constexpr support::Logged FOCUS_BACK{"player: focus back: over ui {}, buttons [{}], keys [{}], press ready {} taken {}"};
// The same line's end: whether the hunting helper runs and whether the player paused it.
inline constexpr support::Logged FOCUS_BACK_HELPER{"player: focus back: {}, helper on {} paused {}"};
// A press let go as the window loses the focus; nothing held, no line.
inline constexpr support::Logged FOCUS_LOST{"player: focus lost with the mouse button down, the press is let go"};
// A press attacks a player, and why he may be attacked.
inline constexpr support::Logged ATTACK_PLAYER{"player: attack player {} ({}){}"};
// Where a hand item of a new figure hangs: its bone, whether slung on the back, lowest and
// highest point over the feet.
inline constexpr support::Logged HAND_ITEM{"player: weapon on bone {} (slung {}) from {} to {} above the feet"};
// The operate under the pointer, said once as it comes.
inline constexpr support::Logged HOVER{"player: hover {} at {}, cursor {}"};
// A new press: where, from which tile, the actor it takes and whether the hover named one.
inline constexpr support::Logged CLICK{"player: click at screen {} from {} hit tile {} actor {} (hover {})"};
// The server's step echoes stopped, warned once.
inline constexpr support::Logged NO_ECHO{"player: no echo for our steps in 10 s; walking on"};
// The game data lacks the hero's model: the client stops.
inline constexpr support::Logged NO_PLAYER_MODEL{"player: player.bmd: the game data has no readable Player/player.bmd; the client stops"};
// Why the wheel does not zoom, once per reason.
inline constexpr support::Logged NO_ZOOM{"player: the wheel does not zoom: {}"};
// A step the server refused: its tile is avoided from then on.
inline constexpr support::Logged REFUSED_TILE{"server refused tile ({}, {}); avoiding it"};
// A walk laid, one line a new path.
inline constexpr support::Logged WALK_TO{"player: walk to {} from {}, path {}"};
// The wheel zoomed the camera: the notches, the distance before and after.
inline constexpr support::Logged WHEEL{"player: wheel {} notches, camera {} -> {}"};
// The wheel zooms again as the reason goes.
inline constexpr support::Logged ZOOMS_AGAIN{"player: the wheel zooms again"};

}  // namespace logged::player
