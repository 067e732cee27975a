// LogPlugin's build step: the level filter and the layer, whose hook goes with the app.
#include "engine/app/log_plugin.hpp"

#include "engine/app/app.hpp"

namespace engine::app {

void LogPlugin::build(App& app) {
    if (level) log::set_level(*level);
    if (layer) app.insert_resource(LogLayerHook(log::add_hook(layer)));
}

}  // namespace engine::app
