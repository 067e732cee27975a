// chat::ChatLog, the resource every subsystem prints into with push: the chat box's lines
// (at most 200), the system strip (at most 6), the entries waiting for the chat window, and
// the chat box's settings. chat::Kind is the kind of a line. No engine state beyond the
// resource itself; systems call its methods one at a time.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vocab/chatwin/chan.hpp"
#include "vocab/chatwin/model.hpp"
#include "engine/render/color.hpp"

namespace chat {

using Colour = engine::render::Color;
using Instant = std::chrono::steady_clock::time_point;

// Notice blue, the colour most subsystems print information in.
inline constexpr Colour NOTICE_BLUE = Colour::linear(100.0f / 255.0f, 150.0f / 255.0f, 1.0f, 1.0f);

inline constexpr std::size_t MAX_LINES = 200;    // chat box lines kept
inline constexpr std::size_t MAX_STRIP = 6;      // system strip lines kept
inline constexpr std::size_t MAX_WAITING = 4900; // entries queued for the window: all its caps together
inline constexpr std::size_t LINE_BUDGET = 50;   // characters of speaker and text on one chat box line
inline constexpr std::size_t SHORT_LINE = 19;    // a text this short is never split

// The kind of a chat line, one byte: eight plain kinds, or a post with its channel.
class Kind {
public:
    enum Tag : std::uint8_t { Normal, Long, Whisper, Party, Guild, Alliance, Gm, System, Post };

    constexpr Kind(Tag t = Normal) : code_(t) {}
    static constexpr Kind post(chatwin::Chan c) {
        Kind k;
        k.code_ = static_cast<std::uint8_t>(static_cast<int>(Post) + static_cast<int>(c));
        return k;
    }

    constexpr Tag tag() const { return code_ >= Post ? Post : static_cast<Tag>(code_); }
    // The channel of a post.
    constexpr std::optional<chatwin::Chan> chan() const {
        if (code_ < Post) return std::nullopt;
        return chatwin::Chan::at(code_ - Post);
    }
    // "Whisper", or "Post(Selling)" for a post.
    std::string text() const;

    friend constexpr bool operator==(Kind, Kind) = default;

private:
    std::uint8_t code_ = Normal;
};

// One line of the chat box.
struct Line {
    std::string speaker;  // empty for the second half of a split line
    std::string text;
    Instant at;
    Kind kind;
};

// One line of the system strip.
struct StripLine {
    std::string text;
    Colour colour;
    Instant at;
};

struct ChatLog {
    std::deque<Line> lines;                 // oldest first; at most MAX_LINES
    std::vector<std::string> filter;        // filter words ("/filter"), at most five
    std::deque<StripLine> strip;            // oldest first; at most MAX_STRIP
    std::vector<chatwin::Entry> waiting;    // for the chat window's ingest step
    std::vector<std::string> muted;         // names whose lines are dropped everywhere
    std::vector<chatwin::Chan> hidden{chatwin::Chan::System};  // channels kept out of the box
    std::size_t rows = 6;                   // lines the box shows: 3, 6, 9, 12 or 15
    std::size_t scroll = 0;                 // shown lines scrolled back from the newest
    float alpha = 0.6f;                     // opacity of the box's frame
    bool log_hidden = false;
    bool whispers_only = false;
    bool lines_changed = true;
    bool frame_open = false;
    bool strip_shown = true;
    bool strip_changed = true;

    // A system message: the strip, and the chat window unless it is a classic loot notice.
    // An empty text is dropped.
    void push(std::string text, Colour colour);
    // One line of the system strip only.
    void system_line(std::string text, Colour colour);
    // A game-event line for the window's System channel; the strip too when System shows.
    void event(std::string_view speaker, std::string text);
    // A line somebody said. `partner` is the whisper partner (may be empty).
    void add_to(Kind kind, std::string_view speaker, std::string_view partner, std::string_view text);
    // Moves the view back (positive) or forward (negative) by shown lines.
    void scroll_by(std::ptrdiff_t delta);
    // The last `count` lines, then the whole strip, as plain text.
    std::vector<std::string> tail(std::size_t count) const;

    // Lines the current filter shows, and the largest allowed scroll.
    std::size_t shown_lines() const;
    std::size_t max_scroll() const;
    // Queues an entry for the chat window (the server's announcements go there directly).
    void queue(chatwin::Entry entry);

private:
    void append(std::string speaker, std::string text, Kind kind, Instant at);
};

// The halves of a chat box line: the text cut once for the speaker's budget, or whole.
struct Split {
    std::string_view first;
    std::optional<std::string_view> second;
};
Split split_line(std::string_view speaker, std::string_view text);

}  // namespace chat
