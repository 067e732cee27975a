// The log lines of phone mode that tests read, as the client promises them (see
// support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::phone_app {

// A phone key went down, with its name.
inline constexpr support::Logged KEY{"phone: key {}"};
// The on-screen keyboard is wanted up or down, with the reason.
inline constexpr support::Logged KEYBOARD{"phone: keyboard {} ({})"};
// The position box's Move-list part was tapped.
inline constexpr support::Logged MOVE_LIST{"touch: position box, Move list {}"};
// The position box's tap buttons were made.
inline constexpr support::Logged BOX_TAPS{"touch: position box taps, the Move list's {}, the box's end {}"};
// The Chat key went down under a message box that takes Enter: it sent nothing.
inline constexpr support::Logged CHAT_KEY_SPARES_BOX{"phone: the Chat key leaves the message box alone (Esc declines it)"};
// The first-start sound question answered: "on" or "off, not downloaded".
inline constexpr support::Logged SOUND_ANSWER{"menu: music and sounds {} (asked on the first entry)"};
// A trade request came from a player, and the hero's answer to it ("accept" or "refuse").
inline constexpr support::Logged TRADE_REQUEST{"trade: request from {}"};
inline constexpr support::Logged TRADE_ANSWER{"trade: {} the request"};
// The head bars showed over the hero.
inline constexpr support::Logged HEAD_BARS{"touch_hud: head bars at {},{} of a {}x{} screen ({}x{} window)"};

}  // namespace logged::phone_app
