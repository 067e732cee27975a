// Which chat entries are speakers' messages, which the hero wrote, and which share the head of
// the one before: the rules both layouts of the chat window group and colour their rows by.
#pragma once

#include <string_view>

#include "vocab/chatwin/model.hpp"

namespace chatwin {

// A speaker's message (drawn with a head and a bubble), not a notice or a system line: a
// speaker that does not begin with "[", on a channel other than Notice and System.
bool chat_style(const Entry& e);
// The hero (`me`, not empty) said it, and not on the System channel.
bool own_of(const Entry& e, std::string_view me);
// The newer entry `e` shares the older one's head: both speakers' messages on one channel,
// the same speaker (ASCII case ignored), at most 300 s apart (or either without a time).
bool grouped(const Entry& e, const Entry* older);

}  // namespace chatwin
