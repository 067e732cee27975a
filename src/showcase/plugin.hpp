// showcase::ShowcasePlugin: the title scene before the login screen, with its figure, camera,
// vignette and tip line.
#pragma once

#include "engine/app/fwd.hpp"

namespace showcase {

struct ShowcasePlugin {
    void build(engine::app::App& app) const;
};

}  // namespace showcase
