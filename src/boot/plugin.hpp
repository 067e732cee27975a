// boot::BootPlugin: the boot nodes and Ready, the hold on start-up (boot::startup, in Main
// before the frame's schedules), the bar and fade (boot::lift, Update) and, once every plug-in
// is built, the schedule order held back until the screen shows (boot::built in First).
#pragma once

#include "engine/app/fwd.hpp"

namespace boot {

struct BootPlugin {
    void build(engine::app::App& app) const;
    // Takes start-up and most of the frame out of the schedule order until the screen shows.
    void finish(engine::app::App& app) const;
};

}  // namespace boot
