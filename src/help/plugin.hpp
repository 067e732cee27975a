// help::HelpPlugin: help::help in Update while playing.
#pragma once

#include "engine/app/fwd.hpp"

namespace help {

struct HelpPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace help
