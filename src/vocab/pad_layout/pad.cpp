// pad_layout::Pad::read: the choice that the options text (or VORN_PAD_LAYOUT) asks for.
#include "vocab/pad_layout/pad.hpp"

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"

namespace pad_layout {

namespace {

// Whether any white-space separated word of `text` is exactly `word`.
bool has_word(std::string_view text, std::string_view word) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t at = i;
        if (text::is_whitespace(text::next_char(text, i))) {
            if (text.substr(start, at - start) == word) return true;
            start = i;
        }
    }
    return text.substr(start) == word;
}

}  // namespace

Pad Pad::read(std::string_view options_text) {
    if (auto v = env::raw("VORN_PAD_LAYOUT")) {
        if (*v == "phone") return Phone;
        if (*v == "tablet") return Tablet;
        if (*v == "desktop") return Desktop;
    }
    if (has_word(options_text, "padphone")) return Phone;
    if (has_word(options_text, "paddesktop")) return Desktop;
    return Tablet;
}

}  // namespace pad_layout
