// The phone layout's message record (chatwin::PMsg): a chat window entry laid out as a bubble,
// measured with the UI toolkit's font advances. Depends on the window's model and ui/text.
#pragma once

#include <string>
#include <vector>

#include "vocab/chatwin/chan.hpp"

namespace chatwin {

// One message as the phone layout lays it out (built by the interface).
struct PMsg {
    std::string speaker;
    std::string clock;
    std::vector<std::string> lines;
    float width = 0;
    bool mine = false;
    bool head = false;
    Chan chan;

    // Pixel width of the speaker label ("chatwin.you" for the hero's own) in the bold UI
    // font's advances at size 10, scaled by 13/9.
    float name_w() const;
};

}  // namespace chatwin
