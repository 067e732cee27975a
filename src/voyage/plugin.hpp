// voyage::VoyagePlugin: voyage::set_sail then voyage::sail in Update while playing with a map;
// the seen flag cleared on leaving play.
#pragma once

#include "engine/app/fwd.hpp"

namespace voyage {

struct VoyagePlugin {
    void build(engine::app::App& app) const;
};

}  // namespace voyage
