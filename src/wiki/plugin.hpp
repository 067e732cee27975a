// wiki::WikiPlugin: the look-up mode. Its build step (wiki/plugin.cpp) inserts the look-up
// flag and the pointer registry, registers the keys, the click and the highlight in PreUpdate,
// the buttons and the hint in Update, the hint nodes on entering play, the developer switch
// that hides the hero, and the clean-up on leaving play.
#pragma once

#include "engine/app/fwd.hpp"

namespace wiki {

struct WikiPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace wiki
