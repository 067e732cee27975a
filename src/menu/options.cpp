// menu::MenuPlugin and the options record's start-up reading, as far as the client uses the
// record yet: the tablet layout choice from the options file's words, the volumes from its
// numbers, and the start values.
#include "menu/menu.hpp"

#include "engine/app/app.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "hud/flags.hpp"
#include "vorn/files.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

namespace menu {

void MenuPlugin::build(engine::app::App& app) const {
    if (!app.world().has_resource<Menu>()) app.insert_resource(Menu::load());
}

bool handheld() { return hud::touch_build(); }

std::filesystem::path Menu::file() { return vorn::user_dir() / "options.txt"; }

Menu Menu::load() {
    std::string text;
    if (auto bytes = vorn::read(file())) text.assign(bytes->begin(), bytes->end());
    Menu m;
    m.pad = pad_layout::Pad::read(text);
    m.read_volumes(text, env::present("VORN_SOUND"), env::present("VORN_USER") || env::present("VORN_OFFSCREEN"));
    if (handheld()) {
        m.fps = 30;
        m.scale = 75;
    }
    return m;
}

std::vector<std::uint8_t> audio_fields(std::string_view text) {
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i > start)
            if (auto v = text::parse_uint<std::uint8_t>(text.substr(start, i - start))) out.push_back(*v);
    }
    return out;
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
