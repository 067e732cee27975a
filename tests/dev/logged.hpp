// The log lines of dev that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::dev {

// The buy switch reports what it bought, once.
inline constexpr support::Logged BUY{"VORN_BUY"};
// The buy switch reports what it bought, once.
inline constexpr support::Logged BUY_NO_LINE{"dev: VORN_BUY slot {}: no server line, nothing bought"};
// The cast switch's trace, one line a cast.
// The cast bot without a skill to cast, said once.
inline constexpr support::Logged BOT_NO_SKILL{"bot: cast mode has no skill to cast at {} ("};
inline constexpr support::Logged CAST_NO_SUMMON{"dev: cast {} on summon: no summon of ours in view"};
// The cast switch's trace, one line a cast.
inline constexpr support::Logged CAST_ON_SUMMON{"dev: cast {} on summon {}"};
// A developer switch naming a model that cannot be read.
inline constexpr support::Logged FX_MODEL_UNREAD{"dev: VORN_FX_MODEL shows \"{}\" nowhere: the file cannot be read"};
// A set switch whose value is not of the form its row takes, once at start.
inline constexpr support::Logged UNREADABLE{"dev: {}={} {}; what holds: {}"};
// How the turn switch turned the window.
inline constexpr support::Logged TURN_ASKS{"dev: turn: asks the window manager for {}x{}"};
// How the turn switch turned the window.
inline constexpr support::Logged TURN_RESIZED{"dev: turn: the window {}x{} px -> {}x{}"};
// A scripted input step whose verb is unknown, skipped.
inline constexpr support::Logged UNKNOWN_VERB{"input: step \"{}\": no verb {}, skipped"};
// A scripted tap on the touch menu that finds no open row of its command.
inline constexpr support::Logged NO_MENU_ROW{"input: no open menu row for command {}"};
// A key name of a scripted step that names no key, in its escaped form.
inline constexpr support::Logged UNKNOWN_KEY{"input: no key named {}, skipped"};
// The packet scripts outside a developer run, once each.
inline constexpr support::Logged PACKETS_IGNORED{"dev: {} is ignored outside developer runs (VORN_OFFSCREEN, VORN_USER)"};
// The packet scripts in a developer run say what they stage, once.
inline constexpr support::Logged PACKETS_STAGED{"dev: {} {} (a developer run)"};
// A raw packet put on the line.
inline constexpr support::Logged SENT{"dev: VORN_SEND {}"};
// The actors' line of a death, which shows the bot's kills in a run of the client.
inline constexpr support::Logged ACTOR_DIES{"actors: {} dies after"};
// The class figure's gear pieces the data folder has no model for.
inline constexpr support::Logged CLASS_NO_MODEL{"VORN_VIEW_CLASS {}: no model for {}{}"};
// The map switch's map, shown without the server.
inline constexpr support::Logged MAP_SHOWN{"dev: map {} shown locally at [{}, {}]"};

}  // namespace logged::dev
