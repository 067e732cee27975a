// Posting rules of the public channels and the text rules the chat modules share: what a tab
// sends (outgoing), recognising, tagging and reading back posts, the wait between posts, the
// classic notices kept out of the window, emoji for the UI font, the mute test, and the
// readers of self-defence and party notices. Plain functions with no state of their own.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "vocab/chatwin/chan.hpp"
#include "vocab/chatwin/model.hpp"

namespace chatwin {

inline constexpr std::uint16_t POST_LEVEL = 10;  // lowest hero level that may post
inline constexpr float POST_WAIT = 10.0f;         // seconds between posts

// Resource: when the last public post was accepted (engine elapsed seconds), if ever.
struct PostGate {
    std::optional<float> last_post;
};

// The posting state of the selected tab, as the window's input row shows it.
enum class PostState : std::uint8_t { Open, Shut, ReadOnly };
// Read only for a tab of exactly Notice or System; shut below the posting level when the
// tab's target is a public channel; open otherwise (always for a whisper thread).
PostState post_state(const ChatWin& win, std::uint16_t level);
// The state's word in the log: "open", "shut: posting opens at level 10", ...
std::string_view post_state_word(PostState state);

// A line that begins with "/post" (any ASCII case) followed by its end or white space.
bool is_post(std::string_view text);
// "/post #tag message" with a known tag word as the server expects it; other lines unchanged.
std::string tag_post(std::string_view text);

// The line a tab sends for typed text, and the whisper partner when it is a whisper.
struct Outgoing {
    std::string line;
    std::optional<std::string> to;
    friend bool operator==(const Outgoing&, const Outgoing&) = default;
};
Outgoing outgoing(const Target& target, std::string_view text);

// A relayed post's text split into speaker, channel and message.
struct Post {
    std::string speaker;
    Chan chan;
    std::string message;
    friend bool operator==(const Post&, const Post&) = default;
};
Post parse_post(std::string_view text);

// Whole seconds still to wait before the next post, or none (also under VORN_POST_NOWAIT).
std::optional<std::uint32_t> post_wait(std::optional<float> last, float now);
// The same rule with the switch given (for tests and callers that read it once).
std::optional<std::uint32_t> post_wait(std::optional<float> last, float now, bool no_wait);
// VORN_POST_NOWAIT is present.
bool no_post_wait();

// A classic loot notice: ends with a blank and `notice`, not with " {prefix} {notice}".
bool vanilla_flood(std::string_view text, std::string_view notice, std::string_view prefix);

// Known emoji as ASCII smileys, other emoji characters dropped.
struct Emoji {
    std::string_view ascii;
    char32_t c;
};
inline constexpr Emoji SMILEYS[] = {
    {":D", U'\U0001F600'}, {":D", U'\U0001F601'}, {":D", U'\U0001F603'}, {":D", U'\U0001F604'},
    {":D", U'\U0001F60A'}, {":D", U'\u263A'},     {":)", U'\U0001F642'}, {"xD", U'\U0001F602'},
    {"xD", U'\U0001F606'}, {"xD", U'\U0001F923'}, {";)", U'\U0001F609'}, {":(", U'\U0001F622'},
    {":(", U'\U0001F62D'}, {":(", U'\U0001F641'}, {":(", U'\u2639'},     {":P", U'\U0001F61B'},
    {":P", U'\U0001F61C'}, {":P", U'\U0001F61D'}, {":O", U'\U0001F62E'}, {":O", U'\U0001F632'},
    {"<3", U'\U0001F60D'}, {"<3", U'\U0001F970'}, {"<3", U'\u2764'},     {"<3", U'\U0001F495'},
    {"<3", U'\U0001F496'}, {"(y)", U'\U0001F44D'}, {"(n)", U'\U0001F44E'},
};
static_assert(std::size(SMILEYS) == 27, "27 emoji with ASCII smileys");
std::string plain_emoji(std::string_view text);

// The name is on the list (ASCII letters in any case).
bool muted(std::span<const std::string> list, std::string_view name);

// "Self defense is initiated by A's attack to B!" and "Self defense of B against A diminishes."
struct DefenseBegins {
    std::string attacker, defender;
    friend bool operator==(const DefenseBegins&, const DefenseBegins&) = default;
};
struct DefenseEnds {
    std::string defender, attacker;
    friend bool operator==(const DefenseEnds&, const DefenseEnds&) = default;
};
using Defense = std::variant<DefenseBegins, DefenseEnds>;
std::optional<Defense> self_defense(std::string_view text);

// "[Party] ..." lines: (speaker, text to show).
std::optional<std::pair<std::string, std::string>> party_line(std::string_view text);

}  // namespace chatwin
