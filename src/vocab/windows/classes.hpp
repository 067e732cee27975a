// windows::class_name: a class code's display name from the game's text table, which the
// character window, the party's request boxes, the wiki labels and the reports all show.
#pragma once

#include <cstdint>
#include <string>

namespace windows {

// The class name of a class code (class index x 4 + promotion tier), the trimmed global text.
std::string class_name(std::uint8_t code);

}  // namespace windows
