// wiki::open: a wiki page's web address, opened in the system's browser, and a line in the
// chat log that tells what was opened (or the link, to copy). The look-up mode and the
// other wiki windows come later; the wiki's plug-in is still a stand-in (main_plugins.hpp).
#pragma once

#include <string>
#include <string_view>

#include "vocab/wiki/under.hpp"

namespace chat {
struct ChatLog;
}

namespace wiki {

// The wiki's base address: VORN_WIKI when set to valid text (even empty), else the built-in
// one; every trailing '/' removed.
std::string base();
// The page address of `thing` below `base`.
std::string address(const Thing& thing, std::string_view base);
// Opens the page of `thing` unless VORN_OFFSCREEN is set and prints a chat line: "Wiki:
// {caption} opened", or the link when nothing was opened. An empty caption names the wiki.
void open(const Thing& thing, std::string_view caption, chat::ChatLog& log);

}  // namespace wiki
