// The desktop chat window's contents (window id "chat_body"): the sidebar, the list header,
// the hit-back lines, the message rows grouped by speaker with their colours and find
// highlights, the "new" marker, the scroll bar, the target button, the posting wait, and the
// settings panel and speaker menu when open. chatwin::body draws it all anew from the model;
// every change goes through the hits it spawns.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chatwin/entries.hpp"
#include "gold_look/name_colors.hpp"
#include "ui/paint.hpp"
#include "vocab/chatwin/model.hpp"
#include "vocab/friends/messenger.hpp"

namespace chatwin {

// [SECTION] Rows

enum class RowKind : std::uint8_t { Head, Line, Timed, Gap };

// One drawn line of the message list.
struct LogRow {
    std::string text;                  // a wrapped line, or a head's display name
    std::string name;                  // the speaker that colours the row; empty: the channel's colour
    std::optional<std::string> time;   // the entry's "HH:MM"
    std::optional<std::string> click;  // whose speaker menu the row opens
    bool own = false;                  // the hero wrote it
    bool pinned = false;               // a head put back on top of a cut message
    RowKind kind = RowKind::Line;
    Chan chan;
    std::size_t entry = 0;             // index into the shown entries

    float height() const { return kind == RowKind::Gap ? 5.0f : 13.0f; }
    friend bool operator==(const LogRow&, const LogRow&) = default;
};

// The list's rows, newest at the front (the bottom row first): the shown entries (oldest
// first) from the newest, `scroll` skipped, until `avail` px are filled, wrapped for rows
// `row_w` wide, trimmed to fit, a cut message's head put back on top when it fits. `me` is the
// hero's name.
std::vector<LogRow> rows_of(std::span<const Entry* const> shown, std::size_t scroll, float avail, float row_w,
                            std::string_view me);

// Where the text of `needle` (ASCII lower case, not empty) occurs in `text`, ignoring ASCII
// case: the start byte of each non-overlapping match, left to right.
std::vector<std::size_t> matches(std::string_view text, std::string_view needle);

// [SECTION] Body

struct BodyIn {
    ui::Box rect;  // the window (pane "chat_win")
    const ChatWin& chat;
    std::span<const friends::Friend> friends;
    std::span<const std::string> mutes;
    std::span<const Chan> hidden;  // channels kept out of the bottom-left chat
    const gold_look::NameColors* names = nullptr;
    float opacity = 1;  // 1, 0.75, 0.5 or 0.25
};
void body(ui::Paint& p, const BodyIn& in);

// The list's layout in a window rectangle (virtual pixels).
struct ListBox {
    float lx, lw, lt, lr, rw, rt, rb;
    static ListBox of(ui::Box r) {
        const float lx = r.x + 110, lw = r.w - 115, lt = r.y + 21;
        return {lx, lw, lt, lx + lw, lw - 13, lt + 16, r.y + r.h - 21};
    }
};

// [SECTION] Overlays (settings panel and speaker menu)

// The channels of the settings panel's rows, in their order.
inline constexpr std::array<Chan, Chan::COUNT> SETTINGS_ORDER{
    Chan::General, Chan::Notice, Chan::Party,   Chan::Guild, Chan::System,
    Chan::Global,  Chan::Selling, Chan::Buying, Chan::Lfp,   Chan::Whisper};
void settings_panel(ui::Paint& p, ui::Box window, std::span<const Chan> hidden, float opacity);
// The top-left corner of the speaker menu opened at `at` in the window.
std::array<float, 2> menu_corner(ui::Box window, std::array<float, 2> at);
void speaker_menu(ui::Paint& p, ui::Box window, std::string_view name, std::array<float, 2> at,
                  std::span<const std::string> mutes);

// The target button's width: the caption of the line's target at the chat's scale + 14,
// kept within 52 and 130 (the frame leaves that gap left of the message line).
float target_width(const ChatWin& chat);

// The opacity factor of a saved level (0 to 3; anything else reads as 0).
float opacity_of(std::uint8_t level);

}  // namespace chatwin
