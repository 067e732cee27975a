// select_forest::SelectForestPlugin: the select screen's forest clearing, its light shafts and
// motes. The pieces are declared in select_forest/select_forest.hpp.
#pragma once

#include "engine/app/fwd.hpp"

namespace select_forest {

struct SelectForestPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace select_forest
