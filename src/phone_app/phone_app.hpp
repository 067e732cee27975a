// Phone mode's share of the login flow so far: the message that puts the on-screen
// keyboard away (sent when a login goes out).
#pragma once

namespace phone_app {

// Message without data: put the on-screen keyboard away.
struct PutAway {};

}  // namespace phone_app
