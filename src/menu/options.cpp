// The options record's start-up reading, as far as the client uses the record yet: the tablet
// layout choice and the chat and window layouts, the volumes from the file's numbers, the
// start values of the frame-rate cap, 3D resolution and keep-awake; the chat-layout questions
// of the upright layout over the window.
#include "menu/menu.hpp"

#include <cmath>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/window/window.hpp"
#include "vocab/hud/display.hpp"
#include "vorn/files.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

namespace menu {

namespace {

// The short side of the window in logical pixels; the upright layout counts only its game strip.
float short_side(const engine::window::Window& window, const hud::Display& display) {
    const float w = window.width();
    float h = window.height();
    if (display.upright) h = std::min(h, std::round(w * (display.upright_tablet ? 0.75f : 0.5625f)));
    return std::min(w, h);
}

// VORN_CHAT_LAYOUT: "panel", "split" or "upright"; anything else decides nothing.
std::optional<std::uint8_t> chat_layout_override() {
    const std::optional<std::string> v = env::text("VORN_CHAT_LAYOUT");
    if (!v) return std::nullopt;
    if (*v == "panel") return 0;
    if (*v == "split") return 1;
    if (*v == "upright") return 3;
    return std::nullopt;
}

}  // namespace

bool handheld() { return hud::touch_build(); }

std::filesystem::path file() { return vorn::user_dir() / "options.txt"; }

Menu load() {
    std::string text;
    if (auto bytes = vorn::read(file(), vorn::SETTINGS_LIMIT)) text.assign(bytes->begin(), bytes->end());
    const OptionSwitches switches{chat_layout_override(), env::present("VORN_SOUND"),
                                  env::present("VORN_USER") || env::present("VORN_OFFSCREEN"),
                                  env::present("VORN_VANILLA"), handheld()};
    return read_options(text, switches);
}

bool tablet_chat(const Menu& menu, const engine::window::Window& window, const hud::Display& display) {
    return menu.tablet_chat(short_side(window, display), display.touch_build);
}

bool chat_view(const Menu& menu, const engine::window::Window& window, const hud::Display& display) {
    return menu.chat_view(short_side(window, display), display.touch_build);
}

}  // namespace menu
