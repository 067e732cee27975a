// The last step of every ordinary line the player sends (say_public: stat commands, the level
// gate and the wait between public posts), the two-line cut of notices and balloons
// (halves), and the chat line's short history (remember).
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vocab/chat/log.hpp"
#include "vocab/chatwin/rules.hpp"
#include "vocab/hud/stats.hpp"

namespace net {
class Net;
}

namespace chat {

inline constexpr std::size_t REMEMBERED = 12;     // lines the chat line recalls
inline constexpr std::size_t HALVES_FROM = 20;    // characters from which halves cuts

// Sends a line the player says to the server under the hero's name, after rewriting the stat
// commands; a public post is held to the level gate and the wait between posts, a refusal
// printed in the log. `now` is the engine's elapsed seconds.
void say_public(net::Net& net, const hud::Stats& hero, std::string_view line, chatwin::PostGate& gate,
                ChatLog& log, float now);

// What say_public does with a line, without sending it.
struct Verdict {
    std::string line;                   // what goes to the server (tagged, rewritten)
    bool post = false;                  // a public post
    std::optional<std::string> refusal; // the system line printed instead of sending
};
Verdict judge(std::string_view line, std::uint16_t level, std::optional<float> last_post, float now, bool no_wait);

// The words of a line, split at any white space (Unicode).
std::vector<std::string_view> words(std::string_view s);

// "/STR 5" -> "/add str 5", "/addvit 3" -> "/add vit 3", "/Add CMD 2" -> "/add cmd 2".
std::string stat_command(std::string_view line);

// One part for a text under 20 characters, else two, cut at a blank near the middle.
std::vector<std::string> halves(std::string_view text);
// halves as views into `text`, for a check that must not copy it.
struct Halves {
    std::array<std::string_view, 2> part{};
    std::size_t count = 0;
    [[nodiscard]] std::span<const std::string_view> view() const { return std::span(part).first(count); }
};
Halves halves_of(std::string_view text);

// Moves `text` to the end of `list` (no repeats, at most 12, the oldest dropped).
void remember(std::vector<std::string>& list, std::string_view text);

}  // namespace chat
