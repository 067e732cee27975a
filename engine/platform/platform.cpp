// Linux implementations of the platform helpers: SDL's offscreen and dummy drivers when no
// display is reachable, Liberation fonts for Arial, SDL's screen-saver switch.
#include "engine/platform/platform.hpp"

#include <SDL2/SDL.h>

#include <array>
#include <cstdlib>
#include <string_view>

#include "engine/log/log.hpp"

namespace engine::platform {

namespace {

bool env_set(const char* name) { return std::getenv(name) != nullptr; }

// Debian places Liberation in one of these, depending on the package generation.
constexpr std::array<std::string_view, 2> FONT_DIRS = {
    "/usr/share/fonts/truetype/liberation2",
    "/usr/share/fonts/truetype/liberation",
};

}  // namespace

bool no_display() { return !env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY"); }

bool use_offscreen_video(bool wanted) {
    if (const char* d = std::getenv("SDL_VIDEODRIVER")) return std::string_view(d) == "offscreen";
    if (!wanted || !no_display()) return false;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    log::info("platform: no display, drawing offscreen");
    return true;
}

std::optional<std::filesystem::path> system_font(bool bold) {
    const char* file = bold ? "LiberationSans-Bold.ttf" : "LiberationSans-Regular.ttf";
    for (auto dir : FONT_DIRS) {
        std::filesystem::path p = std::filesystem::path(dir) / file;
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    log::warn("platform: no system font {} found", file);
    return std::nullopt;
}

void keep_screen_awake(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace engine::platform
