// The log lines of the quest module that tests read, as the client promises them (see
// support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::quest {

// The server opened the quest talk: the quest, its NPC kind and its state's name.
inline constexpr support::Logged TALK{"quests: window for quest {} of npc {} (state {})"};
// The page the talk chose for a quest.
inline constexpr support::Logged START_PAGE{"quests: npc window quest {} page {}"};
// A set-quest request sent, and the server's answer.
inline constexpr support::Logged SET{"quests: A2 {} 1"};
inline constexpr support::Logged SET_ANSWER{"quests: set quest {} -> result {}"};
// The kill counts, as their pairs' debug form, and a reward.
inline constexpr support::Logged KILLS{"quests: kills {} for quest {}"};
inline constexpr support::Logged REWARD{"quests: reward {} x{} for {}"};
// A refusal line that opened a quest talk.
inline constexpr support::Logged REFUSED{"quests: refused by npc {} ({}), showing quest {}"};
// Every quest state as "index=name".
inline constexpr support::Logged STATES{"quests: {}"};
// The quest window: its tab chosen, what it shows, and its closing.
inline constexpr support::Logged TAB{"quest: tab {}"};
inline constexpr support::Logged SHOWS{"quests: window shows quest {} page {} text {}"};
inline constexpr support::Logged CLOSED{"quests: window closed"};
// A quest frame cut short.
inline constexpr support::Logged SHORT{"quests: C1 {} frame of {} bytes, shorter than {}: dropped"};
// The talk pane's item pictures.
inline constexpr support::Logged PICTURES{"quest: {} wanted item pictures"};

}  // namespace logged::quest
