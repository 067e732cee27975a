// Decoding of deciphered server frames into typed net::Event values (net::parse), the length
// of the item records inside them (net::item_len) and the zero-terminated text fields
// (net::cstr, and net::padded for the client's own). Pure functions over byte spans; every
// read is bounds-checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/event.hpp"

namespace net {

// The typed events of one frame, in order; none for a frame too short for its kind or of a
// kind that is not decoded here (the session still hands it over as net::Event::Raw).
std::vector<Event> parse(std::span<const std::uint8_t> frame);
// The same into `out`, replacing what it held; its room is kept for the next frame.
void parse_into(std::span<const std::uint8_t> frame, std::vector<Event>& out);

// Length of the item record at the start of `b` (the bytes up to the end of the frame), and
// whether the whole record lies inside `b`.
struct ItemLen {
    bool complete = false;
    std::size_t len = 0;
    bool operator==(const ItemLen&) const = default;
};
ItemLen item_len(std::span<const std::uint8_t> b);

// The bytes up to the first zero byte (all of them when there is none) as text, invalid
// UTF-8 replaced.
std::string cstr(std::span<const std::uint8_t> b);
// The other way, for the client's frames: exactly `width` bytes, the text cut to `width` at a
// character boundary and followed by zero bytes.
std::vector<std::uint8_t> padded(std::string_view text, std::size_t width);

}  // namespace net
