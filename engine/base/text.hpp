// Text helpers shared by every module: number parsing with the optional leading "+",
// shortest float printing and the debug form (text.cpp), UTF-8 handling over utf8proc
// (text_utf8.cpp). Environment variables are in env.hpp.
#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace text {

// Parses an unsigned decimal of type T: an optional leading "+", then digits only,
// nothing around them; overflow is no answer.
template <std::unsigned_integral T>
[[nodiscard]] std::optional<T> parse_uint(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    if (ec != std::errc{} || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// Parses a signed decimal of type T: an optional "+" or "-", then digits only.
template <std::signed_integral T>
[[nodiscard]] std::optional<T> parse_int(std::string_view s) {
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    if (ec != std::errc{} || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// [SECTION] Float printing

// Shortest decimal that reads back to the same value, never with an exponent:
// 0.1f -> "0.1", 1e20 -> "100000000000000000000", 2.0 -> "2", -0.0 -> "-0".
// NaN prints "NaN", infinities "inf" and "-inf".
std::string shortest(float x);
std::string shortest(double x);

// [SECTION] Debug form
// Optional values print as Some(x) or None, lists as [a, b], texts in double quotes with
// escapes, floats in their shortest form with ".0" when integral (1.0, 0.5).

std::string debug(std::string_view s);
std::string debug(bool b);
std::string debug(char c);
std::string debug(float x);
std::string debug(double x);
inline std::string debug(const std::string& s) { return debug(std::string_view{s}); }
inline std::string debug(const char* s) { return debug(std::string_view{s}); }
// The debug form of at most the first `max_bytes` bytes of `s` (cut at a character boundary),
// followed by " ... (N bytes)" when it was cut: for outside text of any length in a log line.
std::string debug_cut(std::string_view s, std::size_t max_bytes = 200);
template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
std::string debug(T v);
template <class T>
std::string debug(const std::optional<T>& v);
template <class A, class B>
std::string debug(const std::pair<A, B>& p);
template <std::ranges::input_range R>
    requires(!std::convertible_to<const R&, std::string_view>)
std::string debug(const R& r);

template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
std::string debug(T v) {
    return std::to_string(v);
}

template <class T>
std::string debug(const std::optional<T>& v) {
    if (!v) return "None";
    return "Some(" + debug(*v) + ")";
}

template <class A, class B>
std::string debug(const std::pair<A, B>& p) {
    return "(" + debug(p.first) + ", " + debug(p.second) + ")";
}

template <std::ranges::input_range R>
    requires(!std::convertible_to<const R&, std::string_view>)
std::string debug(const R& r) {
    std::string out = "[";
    bool first = true;
    for (const auto& e : r) {
        if (!first) out += ", ";
        first = false;
        out += debug(e);
    }
    out += "]";
    return out;
}

// [SECTION] UTF-8
// Strings are UTF-8. Invalid input is decoded "lossy": one U+FFFD per maximal invalid subpart
// (the Unicode recommended practice), so every helper below is total.

inline constexpr char32_t REPLACEMENT = U'\uFFFD';

bool is_utf8(std::string_view s);
bool is_utf8(std::span<const std::uint8_t> b);

// Valid text unchanged; invalid subparts replaced by U+FFFD.
std::string lossy(std::string_view s);
std::string lossy(std::span<const std::uint8_t> b);

// Code points, as the lossy decoding sees them.
std::u32string decode(std::string_view s);
std::size_t char_count(std::string_view s);
// The character that starts at byte `i`, decoded as above, with `i` moved past it (past the
// whole invalid subpart for U+FFFD). Allocates nothing. Precondition: i < s.size().
char32_t next_char(std::string_view s, std::size_t& i);

void append_utf8(std::string& out, char32_t c);  // invalid code points append U+FFFD
std::string encode(std::u32string_view s);

// The longest prefix of at most max_bytes bytes that does not split a character.
std::string_view cut_bytes(std::string_view s, std::size_t max_bytes);
// The first max_chars code points (the whole text when shorter).
std::string_view cut_chars(std::string_view s, std::size_t max_chars);

// The pieces of `s` between the `at` characters (one piece, all of `s`, when there is none).
std::vector<std::string_view> split(std::string_view s, char at);

// Unicode white space (the White_Space property), at both ends, the start or the end.
std::string_view trim(std::string_view s);
std::string_view trim_start(std::string_view s);
std::string_view trim_end(std::string_view s);

// Unicode simple case mappings and full case folding (utf8proc); invalid input is decoded lossy.
std::string to_lower(std::string_view s);
std::string to_upper(std::string_view s);
std::string fold(std::string_view s);

// Equal but for the case of ASCII letters; other bytes compare as they are.
constexpr bool iequal_ascii(std::string_view a, std::string_view b) {
    auto low = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (low(a[i]) != low(b[i])) return false;
    return true;
}

bool is_whitespace(char32_t c);
bool is_alphabetic(char32_t c);    // letters (L*) and letter numbers (Nl)
bool is_numeric(char32_t c);       // Nd, Nl, No
bool is_alphanumeric(char32_t c);

}  // namespace text
