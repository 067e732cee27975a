// The fortress opening scene's plug-in: voveved_intro::Intro, voveved_intro::run after the hero's
// control while playing, and the reset on leaving the game.
#pragma once

#include "engine/app/fwd.hpp"

namespace voveved_intro {

struct VovevedIntroPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace voveved_intro
