// What the market's clicks, confirmations, form and developer steps act on: market::Act, the
// reach of one action beyond market::Market (fields, boxes, bag, windows, the line, the web
// fetches, the chat), and the operations they share. For the market's own systems and tests.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "market/market.hpp"
#include "social/social.hpp"

namespace chat {
struct ChatLog;
}
namespace net {
class Net;
}
namespace ui {
struct Asks;
struct Answer;
}  // namespace ui
namespace windows {
struct Open;
}

namespace market {

struct Act {
    Market& m;
    ui::Fields& fields;
    ui::Asks& asks;
    const inventory::Inventory& inv;
    windows::Open& open;
    net::Net* line = nullptr;           // none or down: requests are dropped
    const Fetch* fetch = nullptr;       // none: no price history is asked
    std::string label;                  // the server label of the front's paths
    chat::ChatLog* log = nullptr;       // none: the web pages open without a chat line
    std::optional<std::string> tag;     // the wiki share tag
    std::vector<social::Social> social;  // whispers to write, in order
};

// [SECTION] Clicks (clicks.cpp)

// One button's action; nothing while the market is closed.
void press(Act& a, const Btn& b);
// Opens a kind on the Buy tab: its first page of every level and, unless held, its history.
void open_kind(Act& a, std::uint8_t group, std::uint16_t index);
// Asks the price history of the kind now shown, or, with it held already, none; a look-up
// dropped for want of a worker is said in the chat.
void ask_prices(Act& a, Kind kind, bool held);
// Asks to buy the picked listing; nothing without one.
void ask_buy(Market& m, ui::Asks& asks);
// Queues collecting everything that waits at the clerk, or says that nothing does.
void collect_all(Market& m);
// The list requests of the hero's store items (slot, price): the unique ones first, then the
// alike ones grouped by lot key and price in lots of at most 50.
std::vector<Req> stall_reqs(const std::vector<std::pair<std::uint8_t, std::uint32_t>>& list, const inventory::Inventory& inv);
// Whether a text from outside can be a character's name (1 to 10 ASCII letters and digits),
// and so a whisper target.
bool character_name(std::string_view name);
// A text of a lot key for the log: "14/3+0 x20".
std::string key_text(const std::optional<LotKey>& key);

// [SECTION] Confirmations (answers.cpp)

// The market's answer to one message box; other askers are left alone.
void answer(Act& a, const ui::Answer& ans);
// Queues the listing of the hero's store items priced in Kessa Gold as one batch.
void list_stall(Act& a);
// Queues buying the `count` cheapest listings of the current variant that are not the hero's
// own, as one batch; the picks (id, price).
std::vector<std::pair<std::uint32_t, std::uint32_t>> buy_many(Market& m, std::uint32_t count);

// [SECTION] The sell form (form.cpp)

// The sell slot's rectangle (x0, y0, x1, y1) in a column from `left` to `right`, as drawn.
std::array<float, 4> sell_slot_rect(float left, float right, bool handheld);
// A bag item carried onto the sell slot at `p` (virtual pixels) takes its place there; false
// when the press does not apply.
bool drop_on_slot(Act& a, float left, float right, bool handheld, float x, float y);
// The price check of the sell-slot item, once per change of the item; the lowest price on
// sale goes into an empty price field.
void check_price(Act& a);

// [SECTION] Developer script (dev.cpp)

// The script's steps, last first: split at ";", trimmed, empty steps dropped.
std::vector<std::string> dev_script(std::string_view text);
// Carries out one step.
void dev_step(Act& a, std::string_view step, float& timer);
// Whether a step may run now.
bool dev_ready(const Market& m, const ui::Asks& asks, float timer);

}  // namespace market
