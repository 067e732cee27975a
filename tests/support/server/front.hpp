// The test server's web front (vorn-testserver --front): what the client asks of a front,
// answered for the small world, and the paths it knows and leaves unserved.
//
//     auto front = testhttp::Server::start(testserver::front_routes(log)).value();
//
// Served: the version check ("/version", no maintenance), the wiki sharing ("/wiki-sync":
// "on" until a character's sharing is turned off), Veyla's player card (cards_world.hpp) and
// the NPC lists of the world map ("/npcs": map 0's NPCs and its gate to Noria; other maps
// none), the cash shop's catalogue ("/shop", shop_world.hpp), the crash and report sink
// (report_routes), the census and usage-line sink (usage_routes), the news, read marks and a content pack (news_front.hpp), registration and account status (account_routes), and the grand market's
// web side (market_routes: other players' personal stores, the hero's own, a kind's week of
// prices). Stubbed: the paths of FRONT_STUBS answer 404, each with one line through `log`.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/http/test_http.hpp"

namespace testserver {

// The paths (and what lies below them) the front answers 404, with a log line each: the chat
// purge list (the small world purges no chat, so the client keeps its histories whole) and
// "/bug" (the client sends its reports to "/report" and "/crash").
inline constexpr std::array<std::string_view, 2> FRONT_STUBS = {
    "/chat-purge", "/bug",
};

// How the market's paths answer: as a front would, with 503 "busy", or with JSON cut short.
enum class MarketFront : std::uint8_t { Live, Error, Invalid };

// "/market" (four sellers on "50x", Brann, Mira, Tovo and Quill, beside a clerk's entry and
// another server's), "/stall/<realm>/<name>" (any name but Veyla's: three of the small
// world's bag items on show, two priced in Kessa Gold, with "items" for the player card) and
// "/market/v2/item/<group>-<index>" (nine days of medians, the week's median and sales).
std::vector<testhttp::Route> market_routes(MarketFront mode = MarketFront::Live);

// The report sink behind "/crash" and "/report": takes every post, answers "<path>-<n>" and
// tells `log` the post's first line, how many log lines it carried and the size of a problem
// report's screenshot.
std::vector<testhttp::Route> report_routes(std::function<void(std::string_view)> log);

// The usage sinks behind "/census" and "/telemetry": take every line, answer 200 and tell `log`
// the path and the line.
std::vector<testhttp::Route> usage_routes(std::function<void(std::string_view)> log);

// Registration ("/register": 201 for a new account of 4 to 10 letters or digits, with a password
// of 4 or more and an e-mail address; 409 for a taken name, "hero" among them) and the account
// status ("/auth/status": every account is active).
std::vector<testhttp::Route> account_routes();

// The front's routes; `log` takes one line a stubbed request.
std::vector<testhttp::Route> front_routes(std::function<void(std::string_view)> log,
                                          MarketFront market = MarketFront::Live);

// "/chat-purge" answered with the text of `file` as it stands at each request (the chat purge
// list, one rule a line); 404 while the file cannot be read. Put before front_routes' own.
testhttp::Route purge_route(std::string file);

// The "/npcs" answer for map `map`: one "npc" or "gate" line a mark.
std::string npc_list(std::uint16_t map);

}  // namespace testserver
