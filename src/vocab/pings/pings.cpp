// The ping tag grammar.
#include "vocab/pings/pings.hpp"

#include <fmt/format.h>

#include <array>

#include "engine/base/text.hpp"

namespace pings {

// Turns tags into bracketed text and back. encode chooses the form by the variant's alternative;
// decode takes the whole text or nothing, splitting on colons, then checking the numbers and last
// the keyword. chat_line and tag_of_line add and require the leading "~" around that pair.
std::string encode(const Tag& tag) {
    if (const auto* p = std::get_if<Ping>(&tag)) return fmt::format("[ping:{}:{}:{}]", p->map, p->x, p->y);
    if (const auto* p = std::get_if<Pin>(&tag)) return fmt::format("[pin:{}:{}:{}]", p->map, p->x, p->y);
    return "[pin:off]";
}

std::optional<Tag> decode(std::string_view text) {
    // The size test guards front and back on empty text, and stops a lone bracket from wrapping
    // size - 2.
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
    const std::string_view inner = text.substr(1, text.size() - 2);
    if (inner == "pin:off") return Off{};
    std::array<std::string_view, 4> f;
    std::size_t n = 0;
    for (std::size_t from = 0;;) {
        const std::size_t colon = inner.find(':', from);
        // Stops a fifth field, as in "[ping:1:2:3:4]", before it is written past the array.
        if (n == f.size()) return std::nullopt;
        f[n++] = inner.substr(from, colon == std::string_view::npos ? std::string_view::npos : colon - from);
        if (colon == std::string_view::npos) break;
        from = colon + 1;
    }
    if (n != 4) return std::nullopt;
    const auto map = text::parse_uint<std::uint16_t>(f[1]);
    // The eight-bit type limits x and y to 0 to 255.
    const auto x = text::parse_uint<std::uint8_t>(f[2]);
    const auto y = text::parse_uint<std::uint8_t>(f[3]);
    if (!map || !x || !y) return std::nullopt;
    if (f[0] == "ping") return Ping{*map, *x, *y};
    if (f[0] == "pin") return Pin{*map, *x, *y};
    return std::nullopt;
}

}  // namespace pings

namespace pings {

std::string chat_line(const Tag& tag) { return "~" + encode(tag); }

std::optional<Tag> tag_of_line(std::string_view text) {
    if (!text.starts_with('~')) return std::nullopt;
    return decode(text.substr(1));
}

}  // namespace pings
