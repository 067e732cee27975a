// What main takes from the self-update before anything else: the hand-over to a newer
// downloaded release, run before logging exists (anything it has to say goes to standard
// error). The self-update's plug-in is still a stand-in (main_plugins.hpp).
#pragma once

namespace update {

// Returns when this program is to go on starting; starting a newer release replaces the
// process and does not return.
void hand_over();

}  // namespace update
