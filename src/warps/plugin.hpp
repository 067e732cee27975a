// warps::WarpsPlugin: warps::place then warps::spin in Update while playing; warps::clear on
// leaving play.
#pragma once

#include "engine/app/fwd.hpp"

namespace warps {

struct WarpsPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace warps
