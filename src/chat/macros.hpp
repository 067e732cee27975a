// Chat macros: the file they live in, the commands a macro may not hold, and the system that
// says a macro on Alt and a digit key and shows the wait before the next one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "chat/chat.hpp"

namespace chat {

inline constexpr float MACRO_WAIT = 4.0f;      // seconds between macros
inline constexpr float MACRO_BAR_UNIT = 12.5f; // virtual units of the bar per second left

// "macro.txt" in the user folder (vorn::user_dir).
std::filesystem::path macro_file();

// The ten slots joined with "\\n", and back (CRs ending a line dropped, lines past ten ignored).
std::string macro_text(const Macros& m);
void macro_read(Macros& m, std::string_view text);

// Whether a macro text is one of the bare requests a macro may not hold.
bool macro_limited(std::string_view text);

// The slot said for the held keys: the first of 0..9 whose digit key is held and whose text
// is not empty, when Alt is held, the line closed, the wait over and the map no event map.
struct MacroKeys {
    bool alt = false;
    std::array<bool, 10> digit{};  // slot order: Digit1..Digit9, Digit0
};
std::optional<std::size_t> macro_to_say(const Macros& m, const MacroKeys& keys, bool line_open, float now,
                                        std::uint16_t map);

// Seconds of wait left, 0 when none.
float macro_left(const Macros& m, float now);

}  // namespace chat
