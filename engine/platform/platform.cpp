// Linux implementations of the platform helpers: SDL's offscreen and dummy drivers when no
// display is reachable, Liberation fonts for Arial, SDL's screen-saver switch.
#include "engine/platform/platform.hpp"

#include <SDL2/SDL.h>

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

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

// Presence alone counts: a variable set to an empty string still means a display here, since
// env_set only tests getenv for null.
bool no_display() { return !env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY"); }

bool use_offscreen_video(bool wanted) {
    // A driver named in the environment wins over `wanted`: with "x11" the answer is false, with
    // "offscreen" it is true even on a machine with a display, and the audio driver is left alone.
    if (const char* d = std::getenv("SDL_VIDEODRIVER")) return std::string_view(d) == "offscreen";
    if (!wanted || !no_display()) return false;
    // SDL reads both variables when its subsystems start, so this has to run before SDL_Init. The
    // final 0 keeps a value that is already there, such as an SDL_AUDIODRIVER the user chose.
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
        // With the error_code overload a missing or unreadable folder gives false instead of
        // throwing, and the loop goes on to the next one.
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    log::warn("platform: no system font {} found", file);
    return std::nullopt;
}

std::optional<std::filesystem::path> touch_font() {
    // Only the first generation of the Liberation package ships the narrow faces.
    const std::filesystem::path p = "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf";
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
    log::warn("platform: no system font {} found", p.filename().string());
    return std::nullopt;
}

std::expected<void, std::string> keep_screen_awake(bool on) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return std::unexpected(std::string("no SDL video, so no screen-saver switch"));
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
    return {};
}

bool browsable(std::string_view url) {
    auto starts = [&](std::string_view p) {
        if (url.size() < p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://")) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        // Without the unsigned cast, UTF-8 bytes from 0x80 up would be negative where char is
        // signed and be refused as controls.
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return url.size() > 8;
}

std::expected<void, std::string> open_url(std::string_view url) {
    if (!browsable(url)) return std::unexpected(std::string("platform: not an http or https address"));
    // The view need not end in a null and argv wants writable char pointers, hence the copy.
    std::string arg(url);
    char tool[] = "xdg-open";
    char* argv[] = {tool, arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message is built from rc and not from
    // errno.
    int rc = posix_spawnp(&pid, tool, nullptr, nullptr, argv, environ);
    if (rc != 0) return std::unexpected(std::string("platform: xdg-open: ") + std::strerror(rc));
    // Reap the child when it ends so it does not linger.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait, which is then retried; another error ends the loop.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {};
}

}  // namespace engine::platform
