// party::PartyPlugin: the party's state (party::Party, Rules, Settings, ListHover) and, while
// playing, in one Update chain: the preferences, the server's party frames, the party key,
// requests, answers, kicks, rule presses, a new party's rules, the party window, the rules
// window, the party list with its hover, the hover help and the developer switches; in
// PostUpdate the life bars and the list's placement; the reset on leaving the game.
#pragma once

#include "engine/app/fwd.hpp"

namespace party {

struct PartyPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace party
