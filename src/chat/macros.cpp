// Chat macros: the file (its text: chat/macro_file.cpp), the limits and the say rule.
#include "chat/macros.hpp"

#include "chat/send.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "tooltip/texts.hpp"
#include "vorn/files.hpp"
#include "worlds/worlds.hpp"

namespace chat {

namespace {

constexpr std::string_view MACRO_FILE = "macro.txt";  // in the user folder

constexpr std::array<std::uint32_t, 6> LIMITED_TEXTS{258, 259, 256, 254, 248, 249};
constexpr std::array<std::string_view, 6> LIMITED_WORDS{"/trade", "/party", "/pt", "/guild", "/guildwar",
                                                        "/battlesoccer"};

}  // namespace

std::filesystem::path macro_file() { return vorn::user_dir() / MACRO_FILE; }

// A file that cannot be read is kept aside before the next save writes the macros anew.
Macros Macros::load() {
    Macros m;
    const auto bytes = vorn::read_user_or_aside("chat", MACRO_FILE);
    if (!bytes) return m;
    const std::string t(bytes->begin(), bytes->end());
    if (text::is_utf8(t)) macro_read(m, t);
    else (void)vorn::keep_aside("chat", MACRO_FILE, "is not UTF-8 text, the macros start empty", vorn::Aside::Move);
    return m;
}

// Through the user folder's safe write: a failed save leaves the old file whole.
void Macros::save() const {
    if (const auto done = vorn::write_user_file(MACRO_FILE, macro_text(*this)); !done)
        engine::log::warn("chat: macro.txt not saved: {}", done.error());
}

bool macro_limited(std::string_view t) {
    for (std::uint32_t id : LIMITED_TEXTS)
        if (text::iequal_ascii(t, tooltip::gt(id))) return true;
    for (std::string_view w : LIMITED_WORDS)
        if (text::iequal_ascii(t, w)) return true;
    return false;
}

float macro_left(const Macros& m, float now) {
    if (!m.last_sent) return 0.0f;
    return std::max(*m.last_sent + MACRO_WAIT - now, 0.0f);
}

std::optional<std::size_t> macro_to_say(const Macros& m, const MacroKeys& keys, bool line_open, float now,
                                        std::uint16_t map) {
    if (!keys.alt || line_open || worlds::is_event_map(map)) return std::nullopt;
    if (m.last_sent && now - *m.last_sent < MACRO_WAIT) return std::nullopt;
    for (std::size_t i = 0; i < m.slots.size(); ++i)
        if (keys.digit[i] && !m.slots[i].empty()) return i;
    return std::nullopt;
}

}  // namespace chat
