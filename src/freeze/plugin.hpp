// The freeze watch's plug-in: clicks on the world that nothing answered within 1.5 s are
// logged with what could explain them and kept for the reports (vocab/freeze/record.hpp).
#pragma once

#include "engine/app/fwd.hpp"

namespace freeze {

struct FreezePlugin {
    void build(engine::app::App& app) const;
};

}  // namespace freeze
