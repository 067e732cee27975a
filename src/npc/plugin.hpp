// npc::NpcPlugin: Talk, Choice and Chosen; while playing, the Update chain of the talk (who is
// talked to, replies, the question box, Lahap and the side panes, walking away), the two key
// readers in PreUpdate and the reset on leaving the playing screen.
#pragma once

#include "engine/app/fwd.hpp"

namespace npc {

struct NpcPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace npc
