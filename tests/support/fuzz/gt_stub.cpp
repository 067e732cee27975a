// The numbered global texts of the fuzz programs: a fixed word and the arguments after it, so
// the game's text table and the item model it leans on stay out of the build.
#include <string>

#include "tooltip/texts.hpp"

namespace tooltip {

std::string gt(std::uint32_t id) { return "text " + std::to_string(id); }

std::string fill(std::string_view templ, std::span<const Arg> args) {
    std::string out(templ);
    for (const Arg& a : args) out += " " + a.text;
    return out;
}

}  // namespace tooltip
