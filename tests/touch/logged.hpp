// The log lines of the touch controls that tests read, as the client promises them (see
// support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::touch {

// A primary finger became the move stick, with its pull.
inline constexpr support::Logged STICK{"touch: stick, pulled {},{}"};
// A finger came down, with its id and place.
inline constexpr support::Logged FINGER{"touch: finger {} at {},{}"};
// The touch HUD's pictures loaded at start.
inline constexpr support::Logged PICTURES{"touch_hud: {} pictures"};
inline constexpr support::Logged ROUND_SHEET{"touch_hud: round skill pictures {}"};
// The pads' layout, once per window size: the Pick and Target centres and two gaps.
inline constexpr support::Logged LAYOUT{
    "touch: Pick low left of Attack at {},{}, PvE/PvP up the column at {},{}; gaps to Attack: skill {} px, Pick {} px (halved)"};
// A pad went under a window.
inline constexpr support::Logged PAD_HIDDEN{"touch: {} button hidden under a window"};
// A finger held still on a window.
inline constexpr support::Logged HELD{"touch: held, inspecting (the lift clicks nothing)"};
// Taps on a window's item.
inline constexpr support::Logged INSPECTS{"touch: tap selects the item (tap inspects)"};
inline constexpr support::Logged DOUBLE_TAP{"touch: double tap, the item's right click"};
// The fighting rules' players-only flag followed the synthesized Ctrl.
inline constexpr support::Logged TARGETS{"touch: {}"};
// A map load let go of what the touch system held.
inline constexpr support::Logged LET_GO{"touch: map loading, {} button(s) and {} key(s) held by touch let go"};

// Targeting: the Target pad's side, flick and lock, and an attack moving on.
inline constexpr support::Logged TAKES{"touch: Target takes {}"};
inline constexpr support::Logged FLICKED{"touch: Target flicked toward {}"};
inline constexpr support::Logged LOCKED{"touch: target locked on {} {}"};
inline constexpr support::Logged LOCK_LET_GO{"touch: target lock let go"};
inline constexpr support::Logged LOCK_GONE{"touch: target lock on {} gone"};
inline constexpr support::Logged GOES_ON{"touch: attack goes on to {}"};
// The pads.
inline constexpr support::Logged PICK_UP{"touch: pick up"};
inline constexpr support::Logged NAMES{"touch: item names"};
inline constexpr support::Logged POTION{"touch: potion button {}"};
inline constexpr support::Logged PINGED{"touch: {} {}, tile {}"};
inline constexpr support::Logged PING_NOTHING{"touch: ping let go on nothing"};
inline constexpr support::Logged PICKS_MONSTER{"touch: finger picks monster {}"};
inline constexpr support::Logged ON_PLAYER{"touch: finger on player {}, tap selects, hold opens the menu"};
inline constexpr support::Logged SELECTED{"touch: selected player {}"};
inline constexpr support::Logged SWING{"touch: {} button, {} on {}"};
inline constexpr support::Logged VERB_PAD{"touch: {} pad, {} click on the item"};
inline constexpr support::Logged BAR{"touch: bar {}"};
// The scripted pointer went over an actor: its name, id and screen point.
inline constexpr support::Logged OVER{"input: over {} ({}) at {},{} px"};
// The touch menu: held open on a player, built, a row picked, closed by a finger elsewhere.
inline constexpr support::Logged MENU_HELD{"touch: held on player {}, menu"};
inline constexpr support::Logged MENU_FOR{"touch: menu for player {} at {:.0f},{:.0f}, rows [{}]"};
inline constexpr support::Logged MENU_PICK{"touch: menu picks command {} on player {}"};
// Skills aimed by a drag and slots carried.
inline constexpr support::Logged AIM_STARTS{"touch: skill button, a drag aims it"};
inline constexpr support::Logged AIM_STOPPED{"touch: skill aim stopped"};
inline constexpr support::Logged SLOT_HELD{"touch: slot {} held, the skill list opens for it"};
inline constexpr support::Logged SLOT_HELD_SHUT{"touch: slot {} held with the skill list shut: no change, its lift is a tap"};
inline constexpr support::Logged MAIN_HELD{"touch: skill button held without a drag, the skill goes on {}"};
inline constexpr support::Logged MAIN_TAPPED{"touch: skill button tapped, {}"};
inline constexpr support::Logged MAIN_AHEAD{"touch: skill {} ahead of us, no monster near"};
inline constexpr support::Logged TELEPORT_AIMED{"touch: teleport aimed toward {},{}, {} tiles"};
inline constexpr support::Logged CARRY_LET_GO{"touch: {} let go: {}"};
inline constexpr support::Logged NOVA_GO{"touch: slot {} lets Nova's charge go"};
// What the pings module did with a ping (its own line).
inline constexpr support::Logged PING_PLACED{"pings: placed {}"};

}  // namespace logged::touch
