// The numbered global texts of the party's fuzz program: a fixed word, so the game's text
// table and the item model it leans on stay out of the build.
#include <string>

#include "tooltip/texts.hpp"

namespace tooltip {

std::string gt(std::uint32_t id) { return "text " + std::to_string(id); }

}  // namespace tooltip
