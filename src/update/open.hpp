// update::open: hands a web address or a file path to the system's open command (the default
// browser for an address).
#pragma once

#include <string_view>

namespace update {

// Whether the command could be started; a failure is logged as a warning.
bool open(std::string_view target);

}  // namespace update
