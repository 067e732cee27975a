// awake::AwakePlugin: one Update system, awake::hold, that keeps the computer awake while the
// player's option asks for it.
#pragma once

#include "engine/app/fwd.hpp"

namespace awake {

struct AwakePlugin {
    void build(engine::app::App& app) const;
};

}  // namespace awake
