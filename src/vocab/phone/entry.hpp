// The phone layout's marker of text entries: its on-screen keyboard finds the fields it
// types into by this component, which the UI toolkit puts on every text field.
// Header-only; the phone app's plug-in belongs to another platform (main_plugins.hpp).
#pragma once

namespace phone {

// Component, no data: the node is a text entry.
struct Entry {};

}  // namespace phone
