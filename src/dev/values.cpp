// The one reader of every switch's value at start: a set switch whose value is not of the form
// its row takes is logged once, by name, with what holds instead. The features read their
// switches themselves, as often as they need; none of them logs a value of the wrong form.
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dev/steps.hpp"
#include "dev/switches.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"

namespace dev {

namespace {

bool whole_number(std::string_view t) {
    if (t.starts_with('+')) t.remove_prefix(1);
    return !t.empty() && std::ranges::all_of(t, [](char c) { return c >= '0' && c <= '9'; });
}

// strtod's reading, the most lenient of the features' own (exponents, hexadecimal).
bool number(std::string_view t) {
    if (t.empty()) return false;
    const std::string s(t);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(v);
}

bool same_word(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) ==
                                                                 std::tolower(static_cast<unsigned char>(y)); });
}

bool one_of(std::string_view value, std::string_view words) {
    for (std::string_view w : text::split(words, '|'))
        if (w == "#" ? whole_number(value) : same_word(value, w)) return true;
    return false;
}

// "error, warn, info or debug"; "#" as "a whole number".
std::string listed(std::string_view words) {
    const auto ws = text::split(words, '|');
    std::string out;
    for (std::size_t i = 0; i < ws.size(); ++i) {
        if (i > 0) out += i + 1 == ws.size() ? " or " : ", ";
        out += ws[i] == "#" ? std::string("a whole number") : fmt::format("\"{}\"", ws[i]);
    }
    return out;
}

bool size(std::string_view t) {
    const std::size_t x = t.find('x');
    return x != std::string_view::npos && whole_number(t.substr(0, x)) && whole_number(t.substr(x + 1));
}

}  // namespace

std::optional<std::string> unreadable(const Switch& s, std::string_view value) {
    const std::string_view v = text::trim(value);
    switch (s.reads) {
        case Reads::any: return std::nullopt;
        case Reads::number: return number(v) ? std::nullopt : std::optional<std::string>("is no number");
        case Reads::whole: return whole_number(v) ? std::nullopt : std::optional<std::string>("is no whole number");
        case Reads::word: return one_of(v, s.words) ? std::nullopt : std::optional("is not " + listed(s.words));
        case Reads::size: return size(v) ? std::nullopt : std::optional<std::string>("is not WIDTHxHEIGHT (a lower-case x)");
    }
    return std::nullopt;
}

void unreadable_switches() {
    for (const Switch& s : SWITCHES) {
        const auto value = env::peek(s.name);
        if (!value) continue;
        // Written as lines of no call site: at most one a switch, all of them in the first
        // frame, none may be gathered into a count.
        if (const auto why = unreadable(s, *value))
            engine::log::write(engine::log::Level::warn,
                               fmt::format("dev: {}={} {}; what holds: {}", s.name, text::debug(*value), *why, s.unset));
    }
}

}  // namespace dev
