// LogPlugin: installs an extra log layer (a hook that sees every line, such as the bug
// report's recent-lines keeper) and, when given, a level filter. Defaults change nothing.
#pragma once

#include "engine/app/fwd.hpp"
#include "engine/log/log.hpp"

#include <optional>

namespace engine::app {

struct LogPlugin {
    log::Hook layer;                  // default: none
    std::optional<log::Level> level;  // default: the VORN_LOG filter (info)

    void build(App&) {
        if (level) log::set_level(*level);
        if (layer) log::add_hook(layer);
    }
};

}  // namespace engine::app
