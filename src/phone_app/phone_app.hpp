// Phone mode's components and message: the message that puts the on-screen keyboard away
// (sent when a login goes out), the markers of the chat line and of nodes that keep the
// keyboard up, the phone keys' nodes and the typed-text bar's. Whether the keyboard is wanted
// up is hud::Display::keyboard_up.
#pragma once

#include <cstddef>

namespace phone_app {

// Message without data: put the on-screen keyboard away.
struct PutAway {};

// Component, no data: a node the phone keyboard treats as the chat line (its background and
// message box, the chat window's line buttons); a tap on it counts as a tap on a field.
struct Line {};

// Component, no data: a tap that starts on this visible node is neither a field tap nor a tap
// outside (the chat window's banner, frame and the buttons that keep the text focus).
struct Stay {};

// Component, no data: the root node of a phone key.
struct Keys {};
// Component on a phone key's root node: which key (0 Esc, 1 Chat, 2 More) and whether it is
// pressed now.
struct PhoneKey {
    std::size_t index = 0;
    bool held = false;
};
// Component on each picture node of a phone key: the key's index.
struct KeyPart {
    std::size_t index = 0;
};
// Component, no data: the round face picture of a phone key.
struct KeyFace {};

// Component, no data: the root node of the typed-text bar.
struct TypedBar {};
// Component, no data: the text node inside the typed-text bar.
struct Typed {};

}  // namespace phone_app
