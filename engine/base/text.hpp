// Text helpers shared by every module: number parsing with the optional leading "+",
// shortest float printing, the debug form, UTF-8 handling (text_utf8.cpp) and
// environment variables.
#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// Parses an unsigned decimal of type T: an optional leading "+", then digits only,
// nothing around them; overflow is no answer.
template <std::unsigned_integral T>
std::optional<T> parse_uint(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    if (ec != std::errc{} || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// Parses a signed decimal of type T: an optional "+" or "-", then digits only.
template <std::signed_integral T>
std::optional<T> parse_int(std::string_view s) {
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

}  // namespace text
