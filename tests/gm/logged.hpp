// The log lines of gm and gm_map that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::gm {

// Tests fill the braces from left to right with the values they expect, so a reworded line or
// reordered braces must change together with the client's logging and the tests' arguments.
inline constexpr support::Logged OPEN{"gm: console open on {}"};
inline constexpr support::Logged CLOSED{"gm: console closed"};
inline constexpr support::Logged REFUSED{"gm: /gm refused, not a GM (no effect {}: {})"};
inline constexpr support::Logged MARK_GONE{"gm: mark gone, console closed"};
// The value is printed as an option: Some(249) for a monster, None after /skin 0.
inline constexpr support::Logged SKIN{"gm: /skin -> drawn as {}"};
inline constexpr support::Logged ASK_WHO{"gm: -> /who"};
// The three kinds add up to the total: the sample world logs 5 online as 1 GM, 3 real and 1 AI.
inline constexpr support::Logged WHO{"gm: /who -> {} online on server {}: {} GM, {} real, {} AI"};
// Name and account are logged in quotes, so a test must include the quotes in its arguments. The
// kind comes last, as in Real.
inline constexpr support::Logged WHO_ROW{"gm: who {} ({}) lv {} {} map {} at {},{} {}"};
inline constexpr support::Logged UNASKED{"gm: /who answer nobody asked for, dropped: {}"};
inline constexpr support::Logged NO_WHO{"gm: no /who answer: the server lacks gm-console.patch"};
inline constexpr support::Logged PICKED{"gm: picked {}"};
inline constexpr support::Logged CHOSEN{"gm: {} = {}"};
// The button or command label is bare, while the line sent is quoted.
inline constexpr support::Logged SENT{"gm: {} -> {}"};
inline constexpr support::Logged ASKS{"gm: {} asks first: {}"};
inline constexpr support::Logged CANCELLED{"gm: cancelled {}"};
inline constexpr support::Logged ANSWER{"gm: answer: {}"};
inline constexpr support::Logged TAB{"gm: tab {}"};
inline constexpr support::Logged COMMAND{"gm: command {} ({})"};
inline constexpr support::Logged ITEM{"gm: item {}/{} {} takes {}"};
inline constexpr support::Logged CREATE{"gm: create {} for {}"};
inline constexpr support::Logged PRESET{"gm: preset {}: {}"};
inline constexpr support::Logged SEARCH{"gm: item search {}"};
inline constexpr support::Logged DEV_STEP{"gm: dev step {}"};
// The quoted step includes its time, as in "11 tab:nowhere".
inline constexpr support::Logged NOT_UNDERSTOOD{"gm: dev step not understood: {}"};
inline constexpr support::Logged NO_FIELD{"gm: no field {}"};

// The hero's dressing answering /skin.
inline constexpr support::Logged TRANSFORMED{"player: transformed into monster {} ({}, {})"};
inline constexpr support::Logged OWN_FIGURE{"player: transformation over, dressed as class {}"};

}  // namespace logged::gm

namespace logged::gm_map {

inline constexpr support::Logged ASKING{"gm_map: the map is up, asking the server for its players every {} s"};
// The last brace takes the whole player list as one text, each entry a quoted name followed by
// x,y.
inline constexpr support::Logged PLAYERS{"gm_map: map {}: {} players ({} AI): {}"};
inline constexpr support::Logged CUT{"gm_map: players answer of {} bytes cannot hold its {} players, dropped"};
inline constexpr support::Logged MOVED{"gm_map: moved to {},{} (map {})"};

}  // namespace logged::gm_map
