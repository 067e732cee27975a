// Map pings and pins as text tags inside party chat lines: the tag grammar (encode, decode).
// The chat core hides party lines that are one tag.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace pings {

struct Ping {
    std::uint16_t map = 0;
    std::int32_t x = 0, y = 0;
    friend bool operator==(const Ping&, const Ping&) = default;
};
struct Pin {
    std::uint16_t map = 0;
    std::int32_t x = 0, y = 0;
    friend bool operator==(const Pin&, const Pin&) = default;
};
struct Off {
    friend bool operator==(const Off&, const Off&) = default;
};
using Tag = std::variant<Ping, Pin, Off>;

// "[ping:{map}:{x}:{y}]", "[pin:{map}:{x}:{y}]" or "[pin:off]".
std::string encode(const Tag& tag);
// The tag that the whole text is (no trimming), else none.
std::optional<Tag> decode(std::string_view text);

}  // namespace pings
