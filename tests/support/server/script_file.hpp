// Script files of timed frames for the test server (vorn-testserver --script FILE): frames the
// server sends by itself once the hero is in the world, each at its time. Parsed strictly: the
// first bad line is reported with its number and nothing of the file is used.
//
// Format, one frame per line; blank lines and text from '#' to the end of a line are ignored:
//
//     # seconds after entering the world, then the whole plain frame in hex
//     1.5  C1 07 15 01 01 84 7B
//     3    C1 09 D4 01 01 84 7B 86 7B
//
// The seconds are a decimal number from 0 to 86400 and never go down from one line to the next.
// The frame is written two hex digits a byte, bytes apart: a C1..C4 header, its length field
// equal to the bytes on the line, at least one byte after the header. C3 and C4 frames are
// enciphered by the server as it sends them.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testserver {

struct TimedFrame {
    std::chrono::milliseconds at{0};  // after entering the world
    std::vector<std::uint8_t> frame;  // plain, header included
    bool operator==(const TimedFrame&) const = default;
};

// The frames of a script's text; the error "line N: what is wrong" otherwise.
std::expected<std::vector<TimedFrame>, std::string> parse_script(std::string_view text);
// Reads and parses a script file (at most 1 MiB); errors name the file.
std::expected<std::vector<TimedFrame>, std::string> load_script(const std::filesystem::path& path);

}  // namespace testserver
