// The on-screen keyboard's decision, engine-free: what phone_app::board remembers between
// frames (Board), one frame's facts (BoardIn), the rule that turns them into up or down with
// a reason (decide), and the text of the focused entry (focused), which the typed-text bar
// repeats.
#pragma once

#include <glm/vec2.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vocab/phone_app/asks.hpp"

namespace phone_app {

// A rectangle by its centre and half size, logical window pixels.
struct Area {
    glm::vec2 centre{0}, half{0};
    // The node rectangle at `min` of `size`, grown by `grow` on every side.
    static Area of(glm::vec2 min, glm::vec2 size, float grow = 0) { return {min + size * 0.5f, size * 0.5f + grow}; }
    bool contains(glm::vec2 p) const;
    friend constexpr bool operator==(const Area&, const Area&) = default;
};

// Resource: what the keyboard state remembers between frames.
struct Board {
    std::vector<Area> fields;   // the visible entry nodes, grown by 6 (kept while all are hidden)
    std::vector<Area> pressed;  // fields and chat lines as they stood at the last left press
    float idle = 0;             // seconds without an open chat line or a focused entry
    float wait = 0;             // seconds left of the look after a Return that found no field; 0: none
    bool up = false;            // the keyboard is wanted up
    bool was_open = false;      // the chat line was open last frame
    bool stay = false;          // the next release inside the window is neither a field tap nor outside
};

// How long the keyboard stays up with nothing to type into, and how long a Return without a
// focused field waits to see whether something takes the focus.
inline constexpr float IDLE = 1.0f;
inline constexpr float RETURN_WAIT = 0.3f;
// How far entry and chat-line rectangles are grown for a finger.
inline constexpr float GROW = 6;

// One frame's facts.
struct BoardIn {
    bool any_entry = false;          // some entry node exists, shown or not
    std::vector<Area> entries;       // the visible entry nodes, grown
    std::vector<Area> lines;         // the visible chat-line nodes, grown
    std::vector<Area> stays;         // the visible nodes that keep the keyboard, not grown
    bool chat_open = false;          // hud::Typing's first flag
    bool field_focus = false;        // hud::Typing's second flag
    bool focused_text = false;       // focused() gives a text
    bool chat_window_line = false;   // the focus is the chat window's line
    bool left_pressed = false, left_released = false;
    std::optional<glm::vec2> cursor; // logical pixels, only while inside the window
    int returns = 0;                 // pressed Enter, "\n" or "\r" keys this frame
    bool put_away = false;           // a PutAway came
    float dt = 0;
};

// Runs one frame of the keyboard state; the reason when `up` changed, none otherwise. Takes
// (empties) both reasons of `asks`.
std::optional<std::string_view> decide(Board& board, Asks& asks, const BoardIn& in);

// What focused() sees of one entry node.
struct EntryView {
    bool visible = false;
    std::optional<std::string_view> full;  // a full-screen entry's text while it is open; none otherwise
    bool has_full = false;                 // the node is a full-screen entry (then `full` decides)
    std::optional<std::string_view> first_child_text;
};
// The text of the first visible entry that shows the focus: a full-screen entry's while open,
// else its first child's text when that ends in the caret "_" (kept in the result).
std::optional<std::string> focused(std::span<const EntryView> entries);

}  // namespace phone_app
