// The engine's plug-ins that need no window, renderer or audio: logging and time. The windowed
// group extends this one (add window, input, render, audio); tests add it and step frames.
#pragma once

#include "engine/app/log_plugin.hpp"
#include "engine/app/plugin.hpp"
#include "engine/app/time_plugin.hpp"

namespace engine::app {

inline PluginGroup HeadlessPlugins() {
    PluginGroup g;
    g.add(LogPlugin{});
    g.add(TimePlugin{});
    return g;
}

}  // namespace engine::app
