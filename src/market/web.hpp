// What the market reads from the web front: the other players' personal-store rows ("/market"),
// the hero's own store ("/stall/<label>/<name>") and a kind's price history
// ("/market/v2/item/<group>-<index>?server=<label>"); the fetch threads that ask for them and
// the readers that turn an answer's JSON into the model's values. Threads only ask, read and
// hand the result over the channel of market::Fetch; market::fetched stores it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "market/market.hpp"
#include "player_info/json.hpp"

namespace inventory {
struct Inventory;
}
namespace chat {
struct ChatLog;
}

namespace market {

// [SECTION] Paths and bounds

// The most each answer may hold; a larger one is dropped by web::http as it arrives.
inline constexpr std::size_t STALLS_ANSWER = 2u << 20;
inline constexpr std::size_t STALL_ANSWER = 256u << 10;
inline constexpr std::size_t HIST_ANSWER = 64u << 10;
// Personal-store rows kept from one store list; the rest are dropped with a log line.
inline constexpr std::size_t STALL_ROWS_MOST = 1000;
inline constexpr std::size_t HIST_DAYS = 7;

// "50x" for a world offset up to 999, else "1x".
std::string_view server_label(std::uint16_t world_offset);
inline constexpr std::string_view STALLS_PATH = "/market";
// The label and the name are percent-encoded path segments, so a name cannot reach another path.
std::string stall_path(std::string_view label, std::string_view name);
std::string hist_path(Kind kind, std::string_view label);

// [SECTION] Readers (front.cpp)

// A JSON number as u32: truncated toward zero, saturating at 0 and at the largest u32 (NaN 0).
std::uint32_t whole(double v);
// 0 "gold", 1 "zen", 2 "bless", 3 any other text.
std::uint8_t currency_of(std::string_view kind);

// The personal-store rows of a store list's "listings" for the server `label`.
std::vector<Row> stall_rows(const player_info::J::Arr& entries, std::string_view label);
// A "/market" body: its rows; none when it is not valid JSON or not an object. An object
// without a "listings" array has no rows.
std::optional<std::vector<Row>> read_stalls(std::string_view body, std::string_view label);
// A "/stall" body: the "live" entries whose item reads; none as for read_stalls.
std::optional<std::vector<StallEntry>> read_stall(std::string_view body);
// The daily medians of a history's "days".
std::vector<std::uint32_t> decode_hist(const player_info::J::Arr& days);
// A history body for `kind`: the last 7 days, the week's median and sales; none as above.
std::optional<History> read_hist(std::string_view body, Kind kind);

// [SECTION] Threads

// Asks "/market" and sends its answer, then, with a name, the hero's store and its answer.
// Blocks; nothing is sent for a request that got no answer.
void ask_stalls(const engine::sync::Sender<Fetched>& tx, std::optional<std::string> name, std::string label);
// Asks the history of `kind` and sends its answer.
void ask_hist(const engine::sync::Sender<Fetched>& tx, Kind kind, std::string label);
// The same on the web client's workers; they return at once. The look-up is the player's
// own request: false when his workers are all taken and it was dropped (say so on screen).
void start_stalls(const Fetch& fetch, std::optional<std::string> name, std::string label);
[[nodiscard]] bool start_hist(const Fetch& fetch, Kind kind, std::string label);

// [SECTION] Storing (front.cpp)

// Stores one answer in the model: status 200 only (other statuses are logged); an answer that
// does not read changes nothing. The hero's store entries are matched to the bag's items.
void apply(Market& m, Fetched answer, const inventory::Inventory& inv);

// [SECTION] Web pages

// The open kind's page of the web market (nothing without an open kind), and the web
// market's front page; each says in the chat what it opened. `tag` is the wiki share tag.
void web_page(const Market& m, chat::ChatLog& log, const std::optional<std::string>& tag);
void web_market(chat::ChatLog& log, const std::optional<std::string>& tag);

}  // namespace market
