// The options record's pure parts: the chat-layout questions, the layout code, the volumes
// and the whole record from the options file's text.
#include "vocab/menu/menu.hpp"

#include <algorithm>

#include "engine/base/text.hpp"

namespace menu {
namespace {

constexpr float TABLET_SIDE = 600;  // short sides of at least this are tablets

}  // namespace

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

Menu read_options(std::string_view text, const OptionSwitches& s) {
    Menu m;
    m.pad = pad_layout::Pad::read(text);
    const std::vector<std::uint8_t> numbers = audio_fields(text);
    std::optional<std::uint8_t> code = s.chat_layout;
    if (!code && numbers.size() >= 14) code = numbers[13];
    m.set_chat_layout(code);
    if (numbers.size() >= 15) m.big_windows = numbers[14] != 0 && s.touch;
    if (!numbers.empty()) m.auto_attack = numbers[0] != 0;  // on unless the first number is 0
    m.read_volumes(text, s.sound, s.scripted);
    if (s.vanilla) m.enhanced_effects = false;
    if (s.touch) {
        m.fps = 30;
        m.scale = 75;
    }
    return m;
}

}  // namespace menu
