// The line of "sidebar.txt": the shown panel, the placed panels and the strip's dock, written
// and read back. Pure: the file itself is read and written in file.cpp.
#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "sidebar/sidebar.hpp"

namespace sidebar {

namespace {

// Converts a Sidebar to one line of words and back, with a word's place giving its meaning. Ten
// words are needed: the version, four fixed ones, the panel and two positions; five more describe
// the dock if there is one. line_of writes a placeholder for a missing panel or position, so later
// words keep their places. parse falls back to defaults part by part, so a bad position does not
// cost the player the dock.
std::string number(float v) { return std::isnan(v) ? "NaN" : text::shortest(v); }

std::string point(const std::optional<glm::vec2>& p) {
    if (!p) return "NaN NaN";
    return number(p->x) + " " + number(p->y);
}

std::optional<float> finite(std::string_view s) {
    // The numbers the file holds: decimals as written, "NaN" for none; no exponent needed.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole word must be used up, so "12px" is refused. from_chars also reads "nan" and "inf",
    // which isfinite turns away.
    if (ec != std::errc{} || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<glm::vec2> pair(std::string_view x, std::string_view y) {
    const auto a = finite(x), b = finite(y);
    if (!a || !b) return std::nullopt;
    return glm::vec2{*a, *b};
}

}  // namespace

std::string line_of(const Sidebar& s) {
    std::string_view panel = !s.panel ? "-" : *s.panel == Panel::Xp ? "xp" : "target";
    std::string dock;
    if (s.dock)
        dock = fmt::format(" {} {} {} {} {}", s.dock->right ? "r" : "l", s.dock->bottom ? "b" : "t", number(s.dock->off.x),
                           number(s.dock->off.y), s.dock->across ? "row" : "col");
    return fmt::format("v1 1 1 1 xp {} {} {}{}", panel, point(s.pos[0]), point(s.pos[1]), dock);
}

Sidebar parse(std::string_view text, std::string* problem) {
    const auto complain = [&](std::string why) {
        // Only the first problem is kept, and a caller may pass null to ignore them.
        if (problem && problem->empty()) *problem = std::move(why);
    };
    std::vector<std::string_view> t;
    for (std::size_t i = 0; i < text.size();) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        std::size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
        // The views point into the given text, and trailing blanks add no empty word.
        if (j > i) t.push_back(text.substr(i, j - i));
        i = j;
    }
    Sidebar s;
    if (t.size() < 10 || t[0] != "v1") {
        complain(t.empty() ? "empty" : t[0] != "v1" ? "not a v1 line" : "cut short");
        return s;
    }
    if (t[5] == "xp") s.panel = Panel::Xp;
    else if (t[5] == "target") s.panel = Panel::Target;
    s.pos[0] = pair(t[6], t[7]);
    s.pos[1] = pair(t[8], t[9]);
    for (std::size_t i = 0; i < 2; ++i)
        if (!s.pos[i] && (t[6 + 2 * i] != "NaN" || t[7 + 2 * i] != "NaN")) complain("a bad panel position");
    if (t.size() >= 15) {
        // Negative offsets become 0, so "-5 34" is read as 0 and 34.
        if (const auto off = pair(t[12], t[13]))
            s.dock = Dock{{std::max(off->x, 0.0f), std::max(off->y, 0.0f)}, t[10] == "r", t[11] == "b", t[14] == "row"};
        else
            complain("a bad dock");
    } else if (t.size() > 10) {
        complain("a dock cut short");
    }
    return s;
}

}  // namespace sidebar
