// Control over the gathering of a call site's repeats (see log.hpp), apart from the facade
// every file includes.
#pragma once

namespace engine::log {

// Starts every call site's second afresh, after writing the summaries of the lines held so
// far. Test programs call it before each test, so that what one test logged cannot hold back
// the lines the next one reads.
void restart_sites();

}  // namespace engine::log
