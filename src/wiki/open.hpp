// wiki::open: a wiki page's web address (with the character's share tag), opened in the
// system's browser, and a line in the chat log that tells what was opened (or the link, to
// copy); and the small questions of which page an actor stands for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vocab/actors/actor.hpp"
#include "vocab/wiki/class.hpp"
#include "vocab/wiki/under.hpp"

namespace chat {
struct ChatLog;
}

namespace wiki {

// The wiki's base address: VORN_WIKI when set to valid text (even empty), else the built-in
// one; every trailing '/' removed.
std::string base();
// The page address of `thing` below `base`, without the share tag.
std::string address(const Thing& thing, std::string_view base);
// Opens the page of `thing` (with the share tag `tag`, menu::Menu::wiki_tag, except for
// profiles) unless VORN_OFFSCREEN is set and prints a chat line: "Wiki: {caption} opened", or
// the link when nothing was opened. An empty caption names the wiki.
void open(const Thing& thing, std::string_view caption, chat::ChatLog& log, const std::optional<std::string>& tag);
// Opens the page of a letter by its sender and sending time.
void open_letter(std::string_view from, std::string_view at, chat::ChatLog& log, const std::optional<std::string>& tag);

// Players have no monster kind.
inline bool is_player(const actors::Actor& a) { return !a.kind; }
// A summoned creature: an owner and not kind 700 or 701, or kind 150 or 151.
bool summoned(const actors::Actor& a);
// The actor has a page in the active content.
bool has_page(const actors::Actor& a);
// The page an actor stands for; none for an actor without a kind that is no player.
std::optional<Thing> actor_thing(const actors::Actor& a);

}  // namespace wiki
