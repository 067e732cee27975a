// The tablet layout choice of a touch build on a large screen (show it as a tablet, as an
// enlarged phone, or as a desktop). Light on purpose: the options record and the display
// state (hud::Display keeps the choice in effect) include it.
#pragma once

#include <cstdint>
#include <string_view>

namespace pad_layout {

// One byte: Tablet = 0, Phone = 1, Desktop = 2.
struct Pad {
    enum Choice : std::uint8_t { Tablet = 0, Phone = 1, Desktop = 2 };
    Choice choice = Tablet;

    constexpr Pad() = default;
    constexpr Pad(Choice c) : choice(c) {}

    // The choice that the options file's whole text asks for: VORN_PAD_LAYOUT when it is
    // exactly "phone", "tablet" or "desktop"; else Phone when a word of the text is exactly
    // "padphone", else Desktop for "paddesktop", else Tablet.
    static Pad read(std::string_view options_text);
    // "Tablet", "Phone" or "Desktop".
    constexpr std::string_view name() const {
        switch (choice) {
            case Phone: return "Phone";
            case Desktop: return "Desktop";
            default: return "Tablet";
        }
    }
    friend constexpr bool operator==(Pad, Pad) = default;
};
static_assert(sizeof(Pad) == 1, "the choice is stored as one byte");

}  // namespace pad_layout
