// menu::MenuPlugin and the options record's start-up reading, as far as the client uses the
// record yet: the tablet layout choice and the chat and window layouts, the volumes from the
// file's numbers, the start values of the frame-rate cap, 3D resolution and keep-awake; the
// chat-layout questions of the upright layout.
#include "menu/menu.hpp"

#include <cmath>

#include "engine/app/app.hpp"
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

constexpr float TABLET_SIDE = 600;  // short sides of at least this are tablets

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

void MenuPlugin::build(engine::app::App& app) const {
    if (!app.world().has_resource<Menu>()) app.insert_resource(Menu::load());
}

bool handheld() { return hud::touch_build(); }

std::filesystem::path Menu::file() { return vorn::user_dir() / "options.txt"; }

std::vector<std::uint8_t> audio_fields(std::string_view t) {
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < t.size()) {
        while (i < t.size() && text::is_whitespace(static_cast<unsigned char>(t[i]))) ++i;
        std::size_t j = i;
        while (j < t.size() && !text::is_whitespace(static_cast<unsigned char>(t[j]))) ++j;
        if (j > i)
            if (auto n = text::parse_uint<std::uint8_t>(t.substr(i, j - i))) out.push_back(*n);
        i = j;
    }
    return out;
}

Menu Menu::load() {
    std::string text;
    if (auto bytes = vorn::read(file())) text.assign(bytes->begin(), bytes->end());
    Menu m;
    m.pad = pad_layout::Pad::read(text);
    const std::vector<std::uint8_t> numbers = audio_fields(text);
    std::optional<std::uint8_t> code = chat_layout_override();
    if (!code && numbers.size() >= 14) code = numbers[13];
    m.set_chat_layout(code);
    if (numbers.size() >= 15) m.big_windows = numbers[14] != 0 && hud::touch_build();
    m.read_volumes(text, env::present("VORN_SOUND"), env::present("VORN_USER") || env::present("VORN_OFFSCREEN"));
    if (env::present("VORN_VANILLA")) m.enhanced_effects = false;
    if (handheld()) {
        m.fps = 30;
        m.scale = 75;
    }
    return m;
}

void Menu::set_chat_layout(std::optional<std::uint8_t> code) {
    split_chat.reset();
    upright_chat.reset();
    if (!code || *code == 2) return;
    switch (*code) {
        case 0: split_chat = false, upright_chat = false; break;
        case 1: split_chat = true, upright_chat = false; break;
        case 3: split_chat = false, upright_chat = true; break;
        default: upright_chat = false; break;
    }
}

bool Menu::tablet_chat(const engine::window::Window& window, const hud::Display& display) const {
    if (!display.touch_build || short_side(window, display) < TABLET_SIDE) return false;
    return split_chat.value_or(true);
}

bool Menu::chat_view(const engine::window::Window& window, const hud::Display& display) const {
    if (!display.touch_build) return false;
    if (short_side(window, display) < TABLET_SIDE) return split_chat != true && upright_chat != false;
    return tablet_chat(window, display);
}

void Menu::read_volumes(std::string_view text, bool sound, bool scripted) {
    const std::uint8_t fallback = sound ? 50 : 0;  // the sound default
    std::vector<std::uint8_t> at = audio_fields(text);
    auto pos = [&](std::size_t n) -> std::optional<std::uint8_t> {
        return n <= at.size() ? std::optional<std::uint8_t>(at[n - 1]) : std::nullopt;
    };
    std::size_t first = text.find_first_not_of(" \t\r\n\f\v");
    std::string_view token = first == std::string_view::npos ? std::string_view{} : text.substr(first);
    token = token.substr(0, token.find_first_of(" \t\r\n\f\v"));
    if (token == "v2" || token == "v3" || token == "v4") {
        auto volume = [&](std::size_t n, std::uint8_t missing) {
            auto v = pos(n);
            return v ? std::min<std::uint8_t>(*v, 100) : missing;
        };
        effects = volume(2, fallback);
        music = volume(3, fallback);
        master = volume(9, 100);
        area = volume(10, fallback);
    } else {
        auto tenths = [&](std::size_t n) {
            auto v = pos(n);
            return v ? std::uint8_t(std::min<std::uint8_t>(*v, 10) * 10) : fallback;
        };
        effects = tenths(2);
        music = tenths(3);
        area = effects;
        master = 100;
    }
    if (sound) effects = music = area = 50;
    if (scripted) effects = music = area = sound ? 50 : 0;
}

}  // namespace menu
