// Pings and pins as party chat lines: the tag grammar (encode, decode), the line form "~" +
// tag that the chat core hides and the pings plug-in reads, and the ping chime, a sound made
// in memory rather than read from the data folder (the audio cache serves it under CHIME).
// The marks on show and the request to place one are in marks.hpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vocab/pings/marks.hpp"

namespace pings {

// The sound path under which the audio cache serves ping_wav().
inline constexpr std::string_view CHIME = "Synth/ping.wav";

// "[ping:{map}:{x}:{y}]", "[pin:{map}:{x}:{y}]" or "[pin:off]".
std::string encode(const Tag& tag);
// The tag that the whole text is (no trimming), else none.
std::optional<Tag> decode(std::string_view text);

// The party chat text that carries a tag: "~" followed by the tag (at most 21 bytes).
std::string chat_line(const Tag& tag);
// The tag a chat line's text carries: "~" followed by exactly a tag; else none.
std::optional<Tag> tag_of_line(std::string_view text);

// The chime as a whole RIFF/WAVE file of 6,658 bytes: 22,050 Hz mono 16-bit PCM, 3,307
// samples (0.15 s): one 1,400 Hz pulse, then two at 2,100 Hz, each restarting every 50 ms
// under a 12-per-second decay. The same bytes on every call.
std::vector<std::uint8_t> ping_wav();

}  // namespace pings
