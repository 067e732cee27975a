// Marker components the chat window's frame puts on its nodes, so the small per-frame systems
// find them without rebuilding the frame: the phone message field and its placeholder, the
// input row's parts, note and toast, the phone find row, what follows the sheet's slide, the
// whisper banner and the unread dot.
#pragma once

#include <cstddef>
#include <cstdint>

namespace chatwin {

// The phone message field; its width in logical pixels (for keeping the caret in view).
struct LineField {
    float width = 0;
};
// The phone message field's placeholder text.
struct Placeholder {};
// The note right of the phone message field (bytes left, the post wait).
struct Note {};
// A part of the phone input row: 0 always shown, 1 the open row, 2 the posting-level
// notice, 3 the server-only notice.
struct RowPart {
    std::uint8_t kind = 0;
};
// The toast box and its text; ToastText only on the text.
struct Toast {};
struct ToastText {};
// Every node of the phone find row, its "Search" hint and its scope label.
struct SearchPart {};
struct FindHint {};
struct FindScope {};

// A phone chat node that follows the sheet's slide, the keyboard lift and the list and strip
// scrolling: the strip's contents, the rows' contents, a node of the input row, a clipping
// viewport of full height `height` (virtual units) whose bottom rises with the keyboard, or a
// node centred in the rows' viewport.
struct Ride {
    enum class Kind : std::uint8_t { Strip, Rows, Input, Viewport, Centred };
    Kind kind = Kind::Input;
    float height = 0;  // Viewport only
    friend constexpr bool operator==(Ride, Ride) = default;
};

// Put with hud::PinTop on the chat's top-level nodes while the upright layout is on, so that
// exactly those pins come off again.
struct HerePinned {};

// The sticky speaker bar's nodes: role 0 the box and its line, 1 the name, 2 the time.
struct Sticky {
    std::uint8_t role = 0;
};
// A saved message's wait text in the tray: its slot of chat::Macros.
struct MacroWait {
    std::size_t slot = 0;
};

// The whisper banner's root node, and its texts: 0 the name, 1 the tag, 2 the message.
struct BannerNode {};
struct BannerText {
    std::uint8_t kind = 0;
};
// The unread dot's node and its number.
struct ChatDot {};
struct DotCount {};

}  // namespace chatwin
