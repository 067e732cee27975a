// Phone mode's share of the client so far: the message that puts the on-screen keyboard
// away (sent when a login goes out) and the markers of the chat line and of buttons that keep
// the keyboard up. Whether its keyboard is shown is hud::Display::keyboard_up.
#pragma once

namespace phone_app {

// Message without data: put the on-screen keyboard away.
struct PutAway {};

// Component, no data: a node the phone keyboard treats as the chat line (its background and
// message box).
struct Line {};

// Component, no data: a tap on this visible node is not a tap outside, so it leaves the
// on-screen keyboard up (the chat window's buttons carry it).
struct Stay {};

}  // namespace phone_app
