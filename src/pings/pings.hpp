// The pings so far: map pings and pins as text tags inside party chat lines (the tag grammar:
// encode, decode; the chat core hides party lines that are one tag), and the ping chime, a
// sound made in memory rather than read from the data folder (the audio cache serves it as
// "Synth/ping.wav"), and the marks on show with the request to place one (pings/marks.hpp:
// the party window and the world map read them; nothing fills them until the pings' plug-in
// is built).
// Its plug-in is a stand-in (main_plugins.hpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pings/marks.hpp"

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

// The chime as a whole RIFF/WAVE file of 6,658 bytes: 22,050 Hz mono 16-bit PCM, 3,307
// samples (0.15 s): one 1,400 Hz pulse, then two at 2,100 Hz, each restarting every 50 ms
// under a 12-per-second decay. The same bytes on every call.
std::vector<std::uint8_t> ping_wav();

}  // namespace pings
