// quest::QuestPlugin: the hero's quests (quest::Quests), and while playing one Update chain
// (the server's quest frames, the talk's end, its pages and replies, the talk pane, the proceed
// button, key T, the window following the character window, its tabs and its painting), the
// digit keys of the talk in PreUpdate and the reset on leaving the game.
#pragma once

#include "engine/app/fwd.hpp"

namespace quest {

struct QuestPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace quest
