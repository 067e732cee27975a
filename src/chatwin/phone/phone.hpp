// The phone sheet's message stack and body: chatwin::PMsg, one message laid out as a bubble
// or a system line and measured with the UI toolkit's font advances; chatwin::phone_stack,
// which stacks the shown entries upwards from the newest within a height budget; and
// chatwin::sheet_body, which keeps the list's place when new messages arrive and draws the
// inside of the sheet (self-defence banners, the rows, the sticky speaker bar, the thread
// banner, the empty views, the "new" pill and the speaker menu) under "chat_body". Sizes are
// px of the chat view.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gold_look/name_colors.hpp"
#include "ui/paint.hpp"
#include "vocab/chatwin/chan.hpp"
#include "vocab/chatwin/model.hpp"

namespace chatwin {

// [SECTION] Stack

// One message as the phone layout lays it out.
struct PMsg {
    std::string speaker;  // empty for a system-style entry
    std::string clock;
    std::vector<std::string> lines;
    float width = 0;      // px: the widest line, or the head row when wider
    bool mine = false;
    bool head = false;
    Chan chan;

    // Pixel width of the speaker label ("chatwin.you" for the hero's own) in the bold UI
    // font's advances at size 10, scaled by 13/9.
    float name_w() const;
    // A speaker's message, drawn as a bubble.
    bool chat() const { return !speaker.empty(); }
    // Its height in px and the gap above it.
    float height() const;
    float gap() const;
};

// A stack item and its bottom offset, px upward from the stack's bottom.
struct Stacked {
    PMsg msg;
    float bottom = 0;
    float top() const { return bottom + msg.height(); }
};
struct Stack {
    std::vector<Stacked> items;  // newest first
    bool complete = true;        // the oldest entry is in it
};

// A text's width in px at `size` px: advances x 10 / 1000 x size / 9.
float text_px(std::string_view text, float size, bool bold = false);

// The shown entries (oldest first) stacked from the newest for a stack `width` px wide,
// stopping before an item whose bottom offset would pass `budget`. `me` is the hero.
Stack phone_stack(std::span<const Entry* const> shown, std::string_view me, float width, float budget);

// [SECTION] Sheet body

struct SheetBodyIn {
    ui::Box rect;                     // the pane "chat_win"
    std::span<const std::string> mutes;
    const gold_look::NameColors* names = nullptr;
    float u = 1;                      // one px of the chat view in virtual units
    float f = 1;                      // the chat view's factor (upright::FACTOR)
};
// Anchors the list, keeps the bookkeeping (list_content, list_max, list_built_scroll,
// name_areas, sticky_groups) and draws the body through `p` (window id "chat_body").
void sheet_body(ui::Paint& p, const SheetBodyIn& in, ChatWin& chat);

}  // namespace chatwin
