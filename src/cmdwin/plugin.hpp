// The command window's plug-in: its resources, messages and the chain of its systems.
#pragma once

#include "engine/app/fwd.hpp"

namespace cmdwin {

struct CommandPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace cmdwin
