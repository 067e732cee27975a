// The fan menu's plug-in: its messages and resources always, its systems only in phone mode.
#pragma once

#include "engine/app/fwd.hpp"

namespace fan {

struct FanPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace fan
