// pad_layout::PadLayoutPlugin's build step.
#include "pad_layout/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/window/window.hpp"
#include "menu/menu.hpp"
#include "pad_layout/pad_layout.hpp"
#include "vocab/hud/display.hpp"

namespace pad_layout {

// Makes sure hud::Display exists before apply runs each PreUpdate: the system takes it as a
// required resource, unlike the options record.
void PadLayoutPlugin::build(engine::app::App& app) const {
    app.init_resource<hud::Display>();
    app.add_systems(engine::app::PreUpdate, apply);
}

}  // namespace pad_layout
