// update::open: hands an http or https address to the default browser (a file path or any other
// address is refused: nothing outside the web is opened).
#pragma once

#include <string_view>

namespace update {

// Whether the browser could be started: logged at info when it was, as a warning when not.
bool open(std::string_view target);

}  // namespace update
