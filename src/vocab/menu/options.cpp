// The options record's pure parts: the chat-layout questions, the layout code, the volumes,
// the whole record from the options file's text (menu::read_options) and the file's line
// from the record (menu::saved_of, menu::options_line). Kept free of logging and texts: the
// options fuzz target builds this file alone.
#include "vocab/menu/menu.hpp"

#include <algorithm>

#include "engine/base/text.hpp"

namespace menu {
namespace {

constexpr float TABLET_SIDE = 600;  // short sides of at least this are tablets

// The file is ASCII: a byte such as 0xA0 is part of a word, never a gap (read on its own as a
// code point it would be a no-break space).
bool space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Every white-space separated word, in order.
template <class F>
void each_word(std::string_view t, F&& f) {
    std::size_t i = 0;
    while (i < t.size()) {
        while (i < t.size() && space(t[i])) ++i;
        std::size_t j = i;
        while (j < t.size() && !space(t[j])) ++j;
        if (j > i) f(t.substr(i, j - i));
        i = j;
    }
}

bool has_word(std::string_view t, std::string_view word) {
    bool found = false;
    each_word(t, [&](std::string_view w) { found = found || w == word; });
    return found;
}

std::string_view first_word(std::string_view t) {
    std::string_view first;
    each_word(t, [&](std::string_view w) {
        if (first.empty()) first = w;
    });
    return first;
}

// The first "tab<n>" word with n 0..255: 0 and 1 as they are, anything larger 2.
std::uint8_t tab_of(std::string_view t) {
    std::optional<std::uint8_t> tab;
    each_word(t, [&](std::string_view w) {
        if (tab || !w.starts_with("tab")) return;
        if (auto n = text::parse_uint<std::uint8_t>(w.substr(3))) tab = std::min<std::uint8_t>(*n, 2);
    });
    return tab.value_or(0);
}

// The layout code that the record's two chat choices are written as.
std::uint8_t layout_code(const Menu& m) {
    if (m.split_chat == true) return 1;
    if (m.upright_chat == true) return 3;
    if (m.split_chat || m.upright_chat) return 0;
    return 2;
}

}  // namespace

std::vector<std::string_view> option_words(std::string_view t) {
    std::vector<std::string_view> out;
    each_word(t, [&](std::string_view w) { out.push_back(w); });
    return out;
}

std::vector<std::uint8_t> audio_fields(std::string_view t) {
    std::vector<std::uint8_t> out;
    each_word(t, [&](std::string_view w) {
        if (auto n = text::parse_uint<std::uint8_t>(w)) out.push_back(*n);
    });
    return out;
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

bool Menu::tablet_chat(float short_side, bool touch) const {
    if (!touch || short_side < TABLET_SIDE) return false;
    return split_chat.value_or(true);
}

bool Menu::chat_view(float short_side, bool touch) const {
    if (!touch) return false;
    if (short_side < TABLET_SIDE) return split_chat != true && upright_chat != false;
    return tablet_chat(short_side, touch);
}

void Menu::read_volumes(std::string_view text, bool sound, bool scripted) {
    const std::uint8_t fallback = sound ? 50 : 0;  // the sound default
    std::vector<std::uint8_t> at = audio_fields(text);
    auto pos = [&](std::size_t n) -> std::optional<std::uint8_t> {
        return n <= at.size() ? std::optional<std::uint8_t>(at[n - 1]) : std::nullopt;
    };
    const std::string_view token = first_word(text);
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

Menu read_options(std::string_view text, const OptionSwitches& s) {
    Menu m;
    m.pad = pad_layout::Pad::read(text);
    const std::vector<std::uint8_t> numbers = audio_fields(text);
    auto pos = [&](std::size_t n) -> std::optional<std::uint8_t> {
        return n <= numbers.size() ? std::optional<std::uint8_t>(numbers[n - 1]) : std::nullopt;
    };
    auto on_unless_zero = [&](std::size_t n) { return pos(n).value_or(1) != 0; };
    m.read_volumes(text, s.sound, s.scripted);
    // Switches: a missing number keeps the start value.
    m.auto_attack = on_unless_zero(1);
    m.whisper_sound = pos(4).value_or(0) != 0;
    m.enhanced_effects = pos(5) == 0 ? false : !s.vanilla;
    m.wheel_zoom = on_unless_zero(6) || s.wheel_zoom;
    // Only v4 files carry the tap switch.
    m.tap_inspects = (text.starts_with("v4 ") && pos(7).value_or(0) != 0) || s.tap_inspects;
    m.show_player_names = on_unless_zero(8);
    m.awake = pos(11) == 0 ? false : !s.scripted;
    // Display: a stored 0 (no cap) is not taken from the file.
    if (s.fps) m.fps = *s.fps;
    else if (pos(12).value_or(0) != 0) m.fps = *pos(12);
    else m.fps = s.touch ? 30 : 60;
    m.scale = std::clamp<std::uint8_t>(s.scale ? *s.scale : pos(13).value_or(s.touch ? 75 : 100), 25, 100);
    m.tab = s.touch ? 0 : tab_of(text);
    // Layout.
    m.set_chat_layout(s.chat_layout ? s.chat_layout : pos(14));
    if (pos(15)) m.big_windows = *pos(15) != 0 && s.touch;
    // Words and the environment.
    m.drink_mana = !has_word(text, "nomana") && !s.no_drink_mana;
    m.stats = s.stats ? *s.stats : !has_word(text, "nostats");
    m.no_save = s.scripted;
    return m;
}

Saved saved_of(const Menu& m, bool touch) {
    Saved s;
    s.numbers = {std::uint8_t(m.auto_attack), m.effects, m.music, std::uint8_t(m.whisper_sound),
                 std::uint8_t(m.enhanced_effects), std::uint8_t(m.wheel_zoom), std::uint8_t(m.tap_inspects),
                 std::uint8_t(m.show_player_names), m.master, m.area, std::uint8_t(m.awake), m.fps, m.scale};
    if (m.split_chat || m.upright_chat || m.big_windows) s.layout = layout_code(m);
    s.big_windows = m.big_windows;
    s.drink_mana = m.drink_mana;
    s.tab = touch ? 0 : std::min<std::uint8_t>(m.tab, 2);
    s.stats = m.stats;
    s.pad = m.pad;
    return s;
}

std::string options_line(const Saved& s) {
    std::string line = "v4";
    for (std::uint8_t n : s.numbers) line += ' ' + std::to_string(n);
    if (s.layout) {
        line += ' ' + std::to_string(*s.layout);
        if (s.big_windows) line += *s.big_windows ? " 1" : " 0";
    }
    if (!s.drink_mana) line += " nomana";
    if (s.tab != 0) line += " tab" + std::to_string(s.tab);
    if (!s.stats) line += " nostats";
    if (s.pad == pad_layout::Pad::Phone) line += " padphone";
    else if (s.pad == pad_layout::Pad::Desktop) line += " paddesktop";
    line += '\n';
    return line;
}

bool key_config_frame(Menu& m, std::span<const std::uint8_t> f) {
    if (m.had_file || f.size() < 25 || f[0] != 0xC1 || f[2] != 0xF3 || f[3] != 0x30) return false;
    const std::uint8_t bits = f[24];
    if (bits & 0x03) m.auto_attack = bits & 0x01;
    m.whisper_sound = bits & 0x04;
    return true;
}

}  // namespace menu
