// Chat macros: file, limits and the say rule.
#include "chat/macros.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "chat/send.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "tooltip/texts.hpp"

namespace chat {

namespace {

bool ascii_iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto low = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (low(a[i]) != low(b[i])) return false;
    }
    return true;
}

constexpr std::array<std::uint32_t, 6> LIMITED_TEXTS{258, 259, 256, 254, 248, 249};
constexpr std::array<std::string_view, 6> LIMITED_WORDS{"/trade", "/party", "/pt", "/guild", "/guildwar",
                                                        "/battlesoccer"};

}  // namespace

std::filesystem::path macro_file() {
    const auto home = env::raw("HOME");
    if (!home) return {};
    return std::filesystem::path(*home) / "Library/Application Support/vorn-client" / "macro.txt";
}

std::string macro_text(const Macros& m) {
    std::string out;
    for (std::size_t i = 0; i < m.slots.size(); ++i) {
        if (i) out += '\n';
        out += m.slots[i];
    }
    return out;
}

void macro_read(Macros& m, std::string_view t) {
    std::size_t slot = 0;
    while (slot < m.slots.size() && !t.empty()) {
        const std::size_t nl = t.find('\n');
        std::string_view row = t.substr(0, nl);
        if (nl != std::string_view::npos && row.ends_with('\r')) row.remove_suffix(1);
        m.slots[slot++] = std::string(row);
        if (nl == std::string_view::npos) break;
        t.remove_prefix(nl + 1);
    }
}

Macros Macros::load() {
    Macros m;
    const std::filesystem::path path = macro_file();
    if (path.empty()) return m;
    std::ifstream in(path, std::ios::binary);
    if (!in) return m;
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string t = ss.str();
    if (text::is_utf8(t)) macro_read(m, t);
    return m;
}

void Macros::save() const {
    const std::filesystem::path path = macro_file();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << macro_text(*this);
    if (!out || path.empty()) engine::log::warn("chat: macro.txt not saved: cannot write {}", path.string());
}

bool macro_limited(std::string_view t) {
    for (std::uint32_t id : LIMITED_TEXTS)
        if (ascii_iequal(t, tooltip::gt(id))) return true;
    for (std::string_view w : LIMITED_WORDS)
        if (ascii_iequal(t, w)) return true;
    return false;
}

float macro_left(const Macros& m, float now) {
    if (!m.last_sent) return 0.0f;
    return std::max(*m.last_sent + MACRO_WAIT - now, 0.0f);
}

std::optional<std::size_t> macro_to_say(const Macros& m, const MacroKeys& keys, bool line_open, float now,
                                        std::uint16_t map) {
    if (!keys.alt || line_open || event_map(map)) return std::nullopt;
    if (m.last_sent && now - *m.last_sent < MACRO_WAIT) return std::nullopt;
    for (std::size_t i = 0; i < m.slots.size(); ++i)
        if (keys.digit[i] && !m.slots[i].empty()) return i;
    return std::nullopt;
}

}  // namespace chat
