// What main takes from the bug reports: the crash hooks and the log layer that keeps the
// recent lines, both before the engine starts, and the plug-in with the crash rehearsal and
// the session record (plugin.cpp).
#pragma once

#include "engine/app/fwd.hpp"
#include "engine/log/log.hpp"

namespace bugreport {

// The second call of main: crash hooks for the rest of the process; returns at once.
void hook();

// The layer handed to the log facade: keeps the last RECENT_MAX (bugreport.hpp) lines, counts them and
// notes the graphics adapter's description.
engine::log::Hook log_layer();

struct BugReportPlugin {
    void build(engine::app::App& app);
};

}  // namespace bugreport
