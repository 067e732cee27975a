// gm::fit, the game-master console's way of cutting a text to a width, which the chat
// window's sidebar, menus and target button use as well.
#pragma once

#include <string_view>

namespace gm {

// The longest start of `text` (whole UTF-8 characters) whose regular-font advance width
// (ui::text_width) times 0.8 is at most `width`; nothing is added in place of what is cut.
std::string_view fit(std::string_view text, float width);

}  // namespace gm
