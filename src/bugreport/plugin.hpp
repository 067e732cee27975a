// What main takes from the bug reports before the engine starts: the crash hooks and the log
// layer that keeps the recent lines. The reports' plug-in is still a stand-in
// (main_plugins.hpp).
#pragma once

#include "engine/log/log.hpp"

namespace bugreport {

// The second call of main: crash hooks for the rest of the process; returns at once.
void hook();

// The layer handed to the log facade: keeps the last RECENT_MAX (bugreport.hpp) lines, counts them and
// notes the graphics adapter's description.
engine::log::Hook log_layer();

}  // namespace bugreport
