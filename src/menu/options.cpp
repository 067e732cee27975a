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
    Menu m;
    m.pad = pad_layout::Pad::read(text);
    const std::vector<std::uint8_t> numbers = audio_fields(text);
    std::optional<std::uint8_t> code = chat_layout_override();
    if (!code && numbers.size() >= 14) code = numbers[13];
    m.set_chat_layout(code);
    if (numbers.size() >= 15) m.big_windows = numbers[14] != 0 && hud::touch_build();
    if (!numbers.empty()) m.auto_attack = numbers[0] != 0;  // on unless the first number is 0
    m.read_volumes(text, env::present("VORN_SOUND"), env::present("VORN_USER") || env::present("VORN_OFFSCREEN"));
    if (env::present("VORN_VANILLA")) m.enhanced_effects = false;
    if (handheld()) {
        m.fps = 30;
        m.scale = 75;
    }
    return m;
}

bool tablet_chat(const Menu& menu, const engine::window::Window& window, const hud::Display& display) {
    return menu.tablet_chat(short_side(window, display), display.touch_build);
}

bool chat_view(const Menu& menu, const engine::window::Window& window, const hud::Display& display) {
    return menu.chat_view(short_side(window, display), display.touch_build);
}

}  // namespace menu
