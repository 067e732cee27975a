// guild::GuildPlugin: the guild's state (guild::Guild, Maker, FocusNext) and, while playing, in
// one Update chain: the server's guild frames, requests aimed at players, the boxes' answers,
// the G key, the maker's developer switch, close and editor, the windows' presses, the
// security code, the member page's wheel, the field focus, the repaint and the maker's colours;
// beside the chain the war's targets and the marks on characters; the reset on leaving the game.
#pragma once

#include "engine/app/fwd.hpp"

namespace guild {

struct GuildPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace guild
