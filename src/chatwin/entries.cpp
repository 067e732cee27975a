// The chat entries' kinds and grouping; see chatwin/entries.hpp.
#include "chatwin/entries.hpp"

namespace chatwin {

// Three checks on single entries or pairs; grouping builds on the style test, so a notice or a
// bracketed speaker never joins a group.
bool chat_style(const Entry& e) {
    return !e.speaker.empty() && e.speaker.front() != '[' && e.chan != Chan::Notice && e.chan != Chan::System;
}

bool own_of(const Entry& e, std::string_view me) { return !me.empty() && same_name(e.speaker, me) && e.chan != Chan::System; }

bool grouped(const Entry& e, const Entry* older) {
    if (!older || !chat_style(*older) || older->chan != e.chan || !same_name(older->speaker, e.speaker)) return false;
    if (e.at == 0 || older->at == 0) return true;
    // Either order of times works: 1000 and 1300 group, 1000 and 1301 do not.
    return (e.at > older->at ? e.at - older->at : older->at - e.at) <= 300;
}

}  // namespace chatwin
