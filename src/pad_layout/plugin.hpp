// pad_layout::PadLayoutPlugin: keeps the tablet layout choice applied to the window every frame.
#pragma once

#include "engine/app/fwd.hpp"

namespace pad_layout {

// Inserts hud::Display (unless present); registers apply in PreUpdate.
struct PadLayoutPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace pad_layout
