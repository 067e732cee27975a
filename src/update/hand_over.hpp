// Start-up hand-over to a newer downloaded release. The first call of main, before
// logging exists: anything it has to say goes to standard error.
#pragma once

namespace update {

// Returns when this program is to go on starting; starting a newer release replaces the
// process and does not return.
void hand_over();

}  // namespace update
