// The options record's start-up reading: the file "options.txt" in the user folder and the
// environment switches, read once; a file that cannot be read or holds what no options file
// holds is kept aside first. Also the chat-layout questions of the upright layout over the window.
#include "menu/menu.hpp"

#include <cmath>
#include <system_error>

#include "bugreport/send.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/window/window.hpp"
#include "vocab/hud/display.hpp"
#include "vorn/files.hpp"

#include <algorithm>
#include <optional>

namespace menu {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view FILE_NAME = "options.txt";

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

// A number variable that reads as 0..255; a larger number is ignored with a note, and one that
// is no number at all is ignored (the switch check at start says so).
std::optional<std::uint8_t> byte_env(std::string_view name) {
    const std::optional<std::string> v = env::raw(name);
    if (!v) return std::nullopt;
    auto n = text::parse_uint<std::uint8_t>(*v);
    if (!n && text::parse_uint<std::uint64_t>(*v)) engine::log::info("menu: {}={} is above 255, ignored", name, text::debug(*v));
    return n;
}

OptionSwitches switches() {
    OptionSwitches s{chat_layout_override(), env::present("VORN_SOUND"),
                     env::present("VORN_USER") || env::present("VORN_OFFSCREEN"), env::present("VORN_VANILLA"),
                     handheld()};
    s.wheel_zoom = env::present("VORN_WHEEL_ZOOM");
    s.tap_inspects = env::present("VORN_TAP_INSPECTS");
    s.no_drink_mana = env::present("VORN_NO_DRINK_MANA");
    if (auto v = env::raw("VORN_STATS")) s.stats = *v != "0";
    s.fps = byte_env("VORN_FPS_CAP");
    s.scale = byte_env("VORN_SCALE");
    return s;
}

// Moves the player's file aside (`copy` false) or puts a copy of it there; whether it is safe
// to write over the file later.
bool keep_aside(const fs::path& from, bool copy, std::string_view why) {
    const auto aside = vorn::set_aside(from, copy ? vorn::Aside::Copy : vorn::Aside::Move);
    if (!aside) {
        engine::log::warn("menu: {} {}, and cannot be kept aside ({}); the options are not saved this run",
                          FILE_NAME, why, aside.error());
        return false;
    }
    engine::log::warn("menu: {} {}; kept as {}, and what cannot be read takes its start value", FILE_NAME, why,
                      aside->filename().string());
    return true;
}

}  // namespace

bool handheld() { return hud::touch_build(); }

std::filesystem::path file() { return vorn::user_dir() / FILE_NAME; }

Menu load() {
    const fs::path path = file();
    std::error_code ec;
    auto got = vorn::read_user_file(FILE_NAME);
    std::string text;
    bool writable = true;
    if (got) {
        text.assign(got->begin(), got->end());
        if (auto odd = options_oddity(text)) writable = keep_aside(path, true, "holds " + *odd);
    } else if (fs::exists(path, ec) || fs::is_symlink(path, ec)) {
        writable = keep_aside(path, false, "cannot be read (" + got.error() + ")");
    }
    Menu m = read_options(got ? std::string_view(text) : std::string_view{}, switches());
    m.had_file = got.has_value();
    if (!writable) m.no_save = true;
    bugreport::SEND.store(m.stats);
    return m;
}

bool tablet_chat(const Menu& menu, const engine::window::Window& window, const hud::Display& display) {
    return menu.tablet_chat(short_side(window, display), display.touch_build);
}

bool chat_view(const Menu& menu, const engine::window::Window& window, const hud::Display& display) {
    return menu.chat_view(short_side(window, display), display.touch_build);
}

}  // namespace menu
