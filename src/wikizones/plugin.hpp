// wikizones::WikiZonesPlugin: wikizones::bar in Update while playing.
#pragma once

#include "engine/app/fwd.hpp"

namespace wikizones {

struct WikiZonesPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace wikizones
