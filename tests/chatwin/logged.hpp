// The log lines of chatwin that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::chatwin {

// The window's body drawn, numbered: once, and again only when what it shows changes.
inline constexpr support::Logged BODY_DRAWN{"chat: body drawn #{}"};
// The window's frame drawn, numbered: once, and again only when what it shows changes.
inline constexpr support::Logged FRAME_DRAWN{"chat: frame drawn #{} at {}, opacity {}%"};
// A chat history that cannot be read is kept aside whole.
inline constexpr support::Logged HISTORY_KEPT_ASIDE{"chat: history of {} cannot be read; kept as {}, the chat starts empty"};
// A chat history with lines that cannot be read: they are skipped, the file kept aside.
inline constexpr support::Logged HISTORY_UNREADABLE_LINES{"chat: history of {} has unreadable lines"};
// The head pinned over a sender's lines, said once as it comes.
inline constexpr support::Logged PINNED_HEAD{"chat: pinned head {} {}"};
// The sheet's place (the sheet, the upright view or the split column), logged once per placement.
inline constexpr support::Logged PLACED{"chat: {} at "};
// A saved chat window place that no screen holds.
inline constexpr support::Logged PLACE_OUT_OF_RANGE{"chat: window place \"{}\" is out of range; the default place is used"};
// The pull that reads older lines back.
inline constexpr support::Logged READ_BACK{"chat: lines read back"};
// The sheet's frame drawn, numbered: once, and again only when what it shows changes.
inline constexpr support::Logged SHEET_FRAME_DRAWN{"chat: sheet frame drawn #{} at {}, {} units a px"};

}  // namespace logged::chatwin
