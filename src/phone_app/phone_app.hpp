// Phone mode's share of the client so far: the message that puts the on-screen keyboard
// away (sent when a login goes out) and the flag that says the keyboard is shown.
#pragma once

namespace phone_app {

// Message without data: put the on-screen keyboard away.
struct PutAway {};

// Component, no data: a node the phone keyboard treats as the chat line (its background and
// message box).
struct Line {};

// The phone layout's own on-screen keyboard is shown (main thread only).
inline bool KEYBOARD_UP = false;

}  // namespace phone_app
