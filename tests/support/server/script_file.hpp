// Script files for the test server (vorn-testserver --script FILE): frames the server sends by
// itself once the hero is in the world, each at its time, and rules that answer the client's
// requests. Parsed strictly: the first bad line is reported with its number and nothing of the
// file is used.
//
// Format, one entry per line; blank lines and text from '#' to the end of a line are ignored:
//
//     # seconds after entering the world, then the whole plain frame in hex
//     1.5  C1 07 15 01 01 84 7B
//     3    C1 09 D4 01 01 84 7B 86 7B
//     # "on", the bytes a client frame starts with ("??" takes any byte), "->", then the frames
//     # that answer it, "|" between them (none: the request goes unanswered)
//     on C1 ?? 8E 02 00 00 00 00 07 00 -> C3 09 1C 0F 01 00 07 80 80
//     on C3 08 1C 00 -> C1 04 0D 01 | C3 09 1C 0F 01 00 03 AF 6E
//
// The seconds are a decimal number from 0 to 86400 and never go down from one timed line to
// the next. A frame is written two hex digits a byte, bytes apart: a C1..C4 header, its length
// field equal to the bytes on the line, at least one byte after the header. C3 and C4 frames
// are enciphered by the server as it sends them; requests are matched as the server reads
// them, deciphered and with the game line's XOR chain undone. A rule answers in place of the
// server's own answer; of several rules that match, the first in the file does.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testserver {

struct TimedFrame {
    std::chrono::milliseconds at{0};  // after entering the world
    std::vector<std::uint8_t> frame;  // plain, header included
    bool operator==(const TimedFrame&) const = default;
};

struct AnswerRule {
    std::vector<std::optional<std::uint8_t>> starts;  // what a request starts with; none: any byte
    std::vector<std::vector<std::uint8_t>> frames;    // the answer, plain, headers included
    bool operator==(const AnswerRule&) const = default;
    bool matches(std::span<const std::uint8_t> request) const;
};

struct ScriptFile {
    std::vector<TimedFrame> timed;
    std::vector<AnswerRule> rules;
    bool operator==(const ScriptFile&) const = default;
};

// The frames and rules of a script's text; the error "line N: what is wrong" otherwise.
std::expected<ScriptFile, std::string> parse_script(std::string_view text);
// Reads and parses a script file (at most 1 MiB); errors name the file.
std::expected<ScriptFile, std::string> load_script(const std::filesystem::path& path);
// The first rule of `rules` that `request` matches; none when no rule does.
const AnswerRule* rule_for(std::span<const AnswerRule> rules, std::span<const std::uint8_t> request);

}  // namespace testserver
