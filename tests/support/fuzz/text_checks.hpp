// What the text helpers of engine/base promise for any bytes, checked on the texts that a fuzz
// target decodes (names in data files, character names, chat): these are the helpers every
// module runs over text from files and the server. A broken promise traps.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/text.hpp"

namespace fuzz_text {

inline void check(bool promise) {
    if (!promise) __builtin_trap();
}

// A view lies inside the text it was cut from.
inline bool inside(std::string_view part, const std::string& whole) {
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

// Runs the helpers over at most 64 bytes of `raw`.
inline void check_text(std::span<const std::uint8_t> raw) {
    raw = raw.first(std::min<std::size_t>(raw.size(), 64));
    const std::string_view s(reinterpret_cast<const char*>(raw.data()), raw.size());
    const std::string valid = text::lossy(raw);
    check(text::is_utf8(valid) && text::is_utf8(raw) == (valid == s));
    const std::u32string points = text::decode(s);
    check(points.size() == text::char_count(s) && text::encode(points) == valid);
    std::string again;
    for (char32_t c : points) {
        text::append_utf8(again, c);
        (void)text::is_whitespace(c);
        (void)text::is_alphanumeric(c);
    }
    check(again == valid);
    for (std::size_t n : {0u, 1u, 3u, 10u}) {
        const auto bytes = text::cut_bytes(valid, n);
        check(bytes.size() <= n && inside(bytes, valid) && text::is_utf8(bytes));
        const auto chars = text::cut_chars(valid, n);
        check(text::char_count(chars) == std::min(n, points.size()) && inside(chars, valid));
    }
    check(inside(text::trim(valid), valid) && inside(text::trim_start(valid), valid) && inside(text::trim_end(valid), valid));
    check(text::is_utf8(text::to_lower(s)) && text::is_utf8(text::to_upper(s)) && text::is_utf8(text::fold(s)));
}

inline void check_text(std::string_view s) {
    check_text(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
}

}  // namespace fuzz_text
