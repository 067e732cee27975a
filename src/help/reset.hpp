// The help module's answer to a player who asks for a level reset: this world has none, and
// says what "/resetstats" does instead. The help window is in window.hpp, the plug-in in
// plugin.hpp.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace help {

inline constexpr std::string_view RESET_REPLY =
    "No level resets here. /resetstats gives all your stat points back, free.";

// The reply when `answer` is set and the line's first word is "/reset" in any ASCII case
// (nothing more in the word); else none.
[[nodiscard]] std::optional<std::string> reset_reply(std::string_view line, bool answer);

}  // namespace help
