// Shortest float printing without exponent and the debug form of texts, flags and floats.
// std::to_chars gives the shortest round-trip digits; NaN and infinities get their own
// spelling.
#include "engine/base/text.hpp"

#include <fmt/format.h>

#include <array>
#include <cmath>

namespace text {
namespace {

// Turns the shortest scientific form "d.ddde±x" into a plain decimal.
std::string expand(std::string_view sci) {
    std::string out;
    if (!sci.empty() && sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    auto e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    int exp = 0;
    if (e != std::string_view::npos) {
        auto ex = sci.substr(e + 1);
        if (!ex.empty() && ex.front() == '+') ex.remove_prefix(1);
        std::from_chars(ex.data(), ex.data() + ex.size(), exp);
    }
    // The decimal point sits after the first digit, moved by the exponent.
    int point = 1 + exp;
    int n = static_cast<int>(digits.size());
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else if (point >= n) {
        out += digits;
        out.append(static_cast<std::size_t>(point - n), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(point));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(point));
    }
    return out;
}

template <std::floating_point F>
std::string shortest_of(F x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
    // Fixed format would print the exact binary value of large numbers; scientific gives
    // the shortest digits, which are then written out without exponent.
    std::array<char, 64> buf;
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::scientific);
    if (ec != std::errc{}) return "NaN";  // cannot happen with this buffer size
    return expand(std::string_view(buf.data(), static_cast<std::size_t>(end - buf.data())));
}

template <std::floating_point F>
std::string debug_of(F x) {
    std::string s = shortest_of(x);
    if (std::isfinite(x) && s.find('.') == std::string::npos) s += ".0";
    return s;
}

}  // namespace

std::string shortest(float x) { return shortest_of(x); }
std::string shortest(double x) { return shortest_of(x); }

std::string debug(float x) { return debug_of(x); }
std::string debug(double x) { return debug_of(x); }
std::string debug(bool b) { return b ? "true" : "false"; }

std::string debug(char c) {
    if (c == '\'') return "'\\''";
    if (c == '"') return "'\"'";
    std::string inner = debug(std::string_view(&c, 1));
    return "'" + inner.substr(1, inner.size() - 2) + "'";
}

std::string debug(std::string_view s) {
    std::string out = "\"";
    for (char32_t c : decode(s)) {
        switch (c) {
            case U'"': out += "\\\""; break;
            case U'\\': out += "\\\\"; break;
            case U'\n': out += "\\n"; break;
            case U'\r': out += "\\r"; break;
            case U'\t': out += "\\t"; break;
            case U'\0': out += "\\0"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    static constexpr char hex[] = "0123456789abcdef";
                    out += "\\u{";
                    if (c >= 0x10) out += hex[c >> 4];
                    out += hex[c & 0xF];
                    out += "}";
                } else {
                    append_utf8(out, c);
                }
        }
    }
    out += "\"";
    return out;
}

std::string debug_cut(std::string_view s, std::size_t max_bytes) {
    if (s.size() <= max_bytes) return debug(s);
    return fmt::format("{} ... ({} bytes)", debug(cut_bytes(s, max_bytes)), s.size());
}

std::vector<std::string_view> split(std::string_view s, char at) {
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t c = s.find(at);
        out.push_back(s.substr(0, c));
        if (c == std::string_view::npos) return out;
        s.remove_prefix(c + 1);
    }
}

}  // namespace text
