// The options record's texts: the automatic mana potion's value, the leave countdown, and
// what is odd in an options file (for the one warning the start-up reader gives).
#include <cstring>

#include "engine/base/text.hpp"
#include "i18n/i18n.hpp"
#include "tooltip/texts.hpp"
#include "vocab/menu/menu.hpp"

namespace menu {

std::string mana_value(bool on, std::uint8_t level) {
    if (!on) return std::string(i18n::tr("menu.off"));
    if (level == 0) return std::string(i18n::tr("menu.mana_spells"));
    return std::to_string(level) + "0%";
}

std::string count_text(std::uint8_t leave, std::uint8_t left) {
    if (leave == 1) return i18n::fill(i18n::tr("menu.moving_back_to_server_selection"), {{"left", left}});
    if (leave == 2) return i18n::fill(i18n::tr("menu.moving_back_to_character_selection"), {{"left", left}});
    return tooltip::fmt(380, left);
}

namespace {

// ASCII white space (strchr would also match the terminating zero).
bool blank(char c) { return c != 0 && std::strchr(" \t\n\r\f\v", c); }

// What is wrong with one number at its position (1-based), or nothing.
std::optional<std::string> odd_number(std::size_t at, std::uint8_t n, bool versioned) {
    if (at > 15) return "more numbers than an options file holds";
    const bool volume = versioned ? (at == 2 || at == 3 || at == 9 || at == 10) : (at == 2 || at == 3);
    const unsigned cap = versioned ? 100 : 10;
    if (volume && n > cap) return "volume " + std::to_string(n) + " at place " + std::to_string(at) + " is above " +
                                  std::to_string(cap);
    if (versioned && at == 13 && (n < 25 || n > 100))
        return "3D resolution " + std::to_string(n) + " is outside 25..100";
    return std::nullopt;
}

bool known_word(std::string_view w) {
    if (w == "nomana" || w == "nostats" || w == "padphone" || w == "paddesktop") return true;
    return w.starts_with("tab") && text::parse_uint<std::uint8_t>(w.substr(3));
}

}  // namespace

std::optional<std::string> options_oddity(std::string_view t) {
    for (unsigned char c : t)
        if ((c < 0x20 && !blank(char(c))) || c >= 0x7F) return "bytes that are not plain text";
    std::size_t numbers = 0, words = 0;
    bool versioned = false;
    for (std::string_view w : option_words(t)) {
        if (words++ == 0 && (w == "v2" || w == "v3" || w == "v4")) {
            versioned = true;
            continue;
        }
        if (auto n = text::parse_uint<std::uint8_t>(w)) {
            if (auto odd = odd_number(++numbers, *n, versioned)) return odd;
        } else if (!known_word(w)) {
            return "the word " + text::debug(w) + " is no option";
        }
    }
    return std::nullopt;
}

}  // namespace menu
