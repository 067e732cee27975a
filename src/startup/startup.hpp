// What main prepares before the engine starts: the world port offset, the window
// description (engine-neutral, handed to the engine's window settings) and the check for
// the game-data folder. main's two calls (window_desc, world): plugin.hpp.
// No plug-in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace startup {

inline constexpr std::string_view TITLE = "Kessa Zuvivaz";
inline constexpr std::string_view TEST_NAME = "kessa-test";

struct Size {
    std::uint32_t width = 1024;
    std::uint32_t height = 768;
    bool operator==(const Size&) const = default;
};

// The window description: the engine's default window with these fields changed.
struct WindowDesc {
    std::string title{TITLE};
    Size size;                          // in points; the window then follows the display's scale
    float scale_factor = 1.0f;          // no scale-factor override
    std::optional<std::string> name;    // window-system identifier; none = engine default
};

// 10.0.2.2, 127.0.0.1 and localhost, compared byte for byte.
bool is_local(std::string_view host);
// The world port offset: VORN_WORLD when it parses as unsigned 16-bit,
// else 1000 for a remote host and 0 for a local one.
std::uint16_t world_offset(std::string_view host, const std::optional<std::string>& vorn_world);
// VORN_SIZE "WIDTHxHEIGHT" (lower-case x, two unsigned 32-bit decimals), else 1024 x 768.
Size window_size(const std::optional<std::string>& vorn_size);
// The start-up error when the game-data folder is missing, else none.
std::optional<std::string> missing_data();

}  // namespace startup
