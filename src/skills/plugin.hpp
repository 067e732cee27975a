// skills::SkillsPlugin: the skill book read from the game data, the hero's skill state, and
// the systems that cast the hero's aim, follow the server's skill list and bar, and play the
// hero's own cast echoes (plugin.cpp lists them in their schedules).
#pragma once

#include "engine/app/fwd.hpp"

namespace skills {

struct SkillsPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace skills
