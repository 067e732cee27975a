// The market plug-in's systems in the order market::MarketPlugin chains them, and the pure
// steps behind them: reading the server's 7C frames into market::Market, building the
// requests, and the request queue with its time-out. For the plug-in and the module's tests.
#pragma once

#include <functional>
#include <future>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/ecs/system.hpp"
#include "engine/time/time.hpp"
#include "assets/loader.hpp"
#include "market/market.hpp"
#include "net/addr.hpp"
#include "engine/input/input.hpp"
#include "engine/window/window.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "ui/ui.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ui/components.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/online/online.hpp"
#include "vocab/windows/windows.hpp"
#include "social/social.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/menu/menu.hpp"
#include "ui/fields.hpp"
#include "ui/asks.hpp"

namespace market {

namespace ecs = engine::ecs;
using Bytes = std::vector<std::uint8_t>;

// [SECTION] Frames of the server (packets.cpp)

inline constexpr std::uint8_t HEAD = 0x7C;
// The shortest frame of each sub-code the server sends (00, 02, 03, 04, 05, 06).
inline constexpr std::uint8_t SUB_RULES = 0x00, SUB_MINE = 0x02, SUB_RESULT = 0x03, SUB_SOLD = 0x04, SUB_KINDS = 0x05,
                              SUB_PAGE = 0x06;
inline constexpr std::size_t MIN_RULES = 52, MIN_MINE = 14, MIN_RESULT = 7, MIN_SOLD = 6, MIN_KINDS = 7, MIN_PAGE = 15;
// The server's text of a result is cut to this many bytes for the status line.
inline constexpr std::size_t STATUS_MOST = 200;
// Level of a page request that asks every level.
inline constexpr std::uint8_t ALL_LEVELS = 0xFF;

// One page of listings of a kind (sub-code 06).
struct Page {
    std::uint8_t group = 0;
    std::uint16_t index = 0;
    std::uint8_t level = ALL_LEVELS;
    std::uint16_t page = 0;
    std::uint16_t total = 0;
    std::vector<Row> rows;
    friend bool operator==(const Page&, const Page&) = default;
};
struct MineList {
    std::uint32_t zen_waiting = 0, gold_coming = 0;
    std::vector<MineRow> rows;
};
// The result of a request: the sub-code it answers, 0 done, 1 refused, 2 failed, else "?".
struct Result {
    std::uint8_t sub = 0;
    std::uint8_t outcome = 0;
    std::string text;
};

// Readers of one whole frame (C2 at 0); none when it is too short or a record runs past its
// end or holds an item that does not decode.
std::optional<Rules> read_rules(std::span<const std::uint8_t> f);
std::optional<MineList> read_mine(std::span<const std::uint8_t> f);
std::optional<Result> read_result(std::span<const std::uint8_t> f);
std::optional<std::vector<SoldRow>> read_sold(std::span<const std::uint8_t> f);
std::optional<std::vector<Row>> read_kinds(std::span<const std::uint8_t> f);
std::optional<Page> read_page(std::span<const std::uint8_t> f);

// What handling a frame asks of the world beyond the market itself.
struct Effects {
    std::vector<Bytes> send;   // request frames, in order
    bool opened = false;       // the market opened: show its window with the bag
};
// What a frame needs to know when the market opens.
struct Opening {
    std::optional<std::uint32_t> class_;                 // the hero's class index, none when unknown
    std::function<std::vector<Kind>()> favourites;        // read from the user folder
    bool talking = false;                                 // a talk with the clerk is under way
};
// Whether the frame is one of the market's (C2, head 7C, longer than 4 bytes).
bool ours(std::span<const std::uint8_t> f);
// Handles one of the market's frames.
Effects handle(std::span<const std::uint8_t> f, Market& m, const Opening& opening);

// [SECTION] Requests (requests.cpp)

// C1 [4 + body] 7C [sub] [body].
Bytes request_frame(std::uint8_t sub, std::span<const std::uint8_t> body);
// Sends a request while the line is in the world; false (nothing sent) otherwise (systems.cpp).
bool request(net::Net* line, std::uint8_t sub, std::span<const std::uint8_t> body);
// The whole 12-byte request 08: one page of a kind at a level (FF every level), 200 rows.
Bytes kind_packet(std::uint8_t group, std::uint16_t index, std::uint8_t level, std::uint16_t page);
// Bodies of request 01 (slot, days, price) and 02 (listing id, price).
Bytes list_packet(std::uint8_t slot, std::uint8_t days, std::uint32_t price);
Bytes buy_packet(std::uint32_t id, std::uint32_t price);
// The frame a queued request becomes, with the market's listing days.
Bytes req_frame(const Req& r, std::uint8_t days);
// Page 0 of the open kind at every level (when one is open), then the kinds on sale.
std::vector<Bytes> refresh(const Market& m);

// [SECTION] The queue (queue.cpp)

// One frame of the queue: the time-out of an awaited result, then, while nothing is awaited,
// the next request (a single one before the batch's). The frame to send, if any; `line_up`
// false drops what waits with a notice instead.
std::optional<Bytes> next_request(Market& m, float dt, bool line_up);

// [SECTION] Systems, in chain order

using Wire = std::optional<ecs::Res<online::Server>>;
void packets(ecs::MessageReader<online::NetEvent> events, ecs::ResMut<Market> market, ecs::ResMut<windows::Open> open,
             Wire line, std::optional<ecs::Res<hud::Stats>> stats);
// The window is gone: the market empties, keeping the developer steps, and its pictures go.
// The market's window stays only while the talk with the clerk lasts.
void closed(ecs::ResMut<Market> market, ecs::ResMut<windows::Open> open, std::optional<ecs::ResMut<windows::Pictures>> pictures,
            std::optional<ecs::Res<Fetch>> fetch);
// Leaves the open kind for the kind list where it was scrolled and asks the kinds again.
void back(Market& m, net::Net* line);
void queue(ecs::ResMut<Market> market, ecs::Res<engine::time::Time<>> time, Wire line);
// The web answers waiting are stored; while the window is open the store lists are asked
// again every 60 s (at once when it opens).
void fetched(ecs::ResMut<Market> market, ecs::Res<Fetch> fetch, std::optional<ecs::Res<inventory::Inventory>> inv,
             ecs::Res<engine::time::Time<>> time, std::optional<ecs::Res<hud::Stats>> stats,
             std::optional<ecs::Res<net::World>> world);
// The search field's text, trimmed and lower-cased, becomes the search; a new one leaves an
// open kind and scrolls to the top.
void search(ecs::ResMut<Market> market, std::optional<ecs::Res<ui::Fields>> fields, Wire line);
// The wheel over the list scrolls it a line a frame; the scroll bar's grip sets it.
using PrimaryWindow = ecs::Query<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>>;
void wheel(ecs::MessageReader<engine::input::MouseWheel> wheels, ecs::MessageReader<ui::ScrollTo> scrolls, PrimaryWindow windows,
           std::optional<ecs::Res<hud::Display>> display, ecs::ResMut<Market> market, ecs::Res<windows::Open> open,
           std::optional<ecs::Res<ui::Fields>> fields);
// The largest scroll of a list of `count` lines with `shown` lines visible.
std::size_t scroll_most(std::size_t count, std::size_t shown);
// [SECTION] Input (input.cpp)

using Presses = ecs::Query<const engine::ui::Interaction, const Btn, ecs::Changed<engine::ui::Interaction>>;
// What the clicks change: the market, the fields, the boxes, the windows, whispers, the chat.
struct ClickOut {
    ecs::ResMut<Market> market;
    ecs::ResMut<ui::Fields> fields;
    ecs::ResMut<ui::Asks> asks;
    ecs::ResMut<windows::Open> open;
    ecs::MessageWriter<social::Social> social;
    std::optional<ecs::ResMut<chat::ChatLog>> log;
    static ClickOut from_params(ecs::ResMut<Market> market, ecs::ResMut<ui::Fields> fields, ecs::ResMut<ui::Asks> asks,
                                ecs::ResMut<windows::Open> open, ecs::MessageWriter<social::Social> social,
                                std::optional<ecs::ResMut<chat::ChatLog>> log) {
        return {market, fields, asks, open, social, log};
    }
};
// What they read: the line, the fetch channel, the bag, the world's label, the share tag.
struct ClickIn {
    Wire line;
    ecs::Res<Fetch> fetch;
    std::optional<ecs::Res<inventory::Inventory>> inv;
    std::optional<ecs::Res<net::World>> world;
    std::optional<ecs::Res<menu::Menu>> menu;
    static ClickIn from_params(Wire line, ecs::Res<Fetch> fetch, std::optional<ecs::Res<inventory::Inventory>> inv,
                               std::optional<ecs::Res<net::World>> world, std::optional<ecs::Res<menu::Menu>> menu) {
        return {line, fetch, inv, world, menu};
    }
};
// The presses of the window's buttons, in query order, then Enter in "qty" (buy the cheapest)
// and in "price" or "qty_sell" (list), each carried out while the market is open.
void clicks(Presses presses, ecs::MessageReader<ui::Submit> submits, ClickOut out, ClickIn in);
// A bag item carried onto the sell slot of the Sell tab lies there (it stays in the bag).
void drop_in(std::optional<ecs::Res<ui::Mouse>> mouse, PrimaryWindow windows, std::optional<ecs::Res<hud::Display>> display,
             ecs::ResMut<windows::Open> open, ecs::ResMut<Market> market, ecs::ResMut<ui::Fields> fields);
// The player's answers to the market's questions.
void answers(ecs::MessageReader<ui::Answer> answers, ecs::ResMut<Market> market, std::optional<ecs::ResMut<ui::Fields>> fields,
             std::optional<ecs::Res<inventory::Inventory>> inv);
struct DevIn {
    ecs::Res<engine::time::Time<>> time;
    Wire line;
    ecs::Res<Fetch> fetch;
    std::optional<ecs::Res<inventory::Inventory>> inv;
    std::optional<ecs::Res<net::World>> world;
    std::optional<ecs::Res<menu::Menu>> menu;
    static DevIn from_params(ecs::Res<engine::time::Time<>> time, Wire line, ecs::Res<Fetch> fetch,
                             std::optional<ecs::Res<inventory::Inventory>> inv, std::optional<ecs::Res<net::World>> world,
                             std::optional<ecs::Res<menu::Menu>> menu) {
        return {time, line, fetch, inv, world, menu};
    }
};
struct DevOut {
    ecs::ResMut<Market> market;
    std::optional<ecs::ResMut<ui::Fields>> fields;
    std::optional<ecs::ResMut<ui::Asks>> asks;
    std::optional<ecs::ResMut<windows::Open>> open;
    std::optional<ecs::ResMut<chat::ChatLog>> log;
    static DevOut from_params(ecs::ResMut<Market> market, std::optional<ecs::ResMut<ui::Fields>> fields,
                              std::optional<ecs::ResMut<ui::Asks>> asks, std::optional<ecs::ResMut<windows::Open>> open,
                              std::optional<ecs::ResMut<chat::ChatLog>> log) {
        return {market, fields, asks, open, log};
    }
};
struct DevMemory {
    bool read = false;  // VORN_MARKET was read
    float timer = 0;    // seconds until the next step may run
};
// The developer script of VORN_MARKET, one step at a time while the market is open and idle.
void dev(DevIn in, DevOut out, ecs::Local<DevMemory> memory);
// The sell-slot item's price check and the lowest price into an empty price field.
void price_check(ecs::ResMut<Market> market, std::optional<ecs::ResMut<ui::Fields>> fields,
                 std::optional<ecs::Res<inventory::Inventory>> inv, Wire line, ecs::Res<Fetch> fetch,
                 std::optional<ecs::Res<net::World>> world);
// The form as the status line last saw it: tab, sell slot, days, the trimmed price.
struct FormShot {
    Tab tab = Tab::Buy;
    std::optional<std::uint8_t> slot;
    std::uint8_t days = 0;
    std::string price;
    friend bool operator==(const FormShot&, const FormShot&) = default;
};
// The status line goes as soon as the form changes (while no queue runs).
void form(ecs::ResMut<Market> market, std::optional<ecs::Res<ui::Fields>> fields, ecs::Local<std::optional<FormShot>> shot);

// Draws the window again when what it shows changed (draw.cpp).
void draw(ui::Canvas canvas, ecs::Res<Market> market, ecs::Res<windows::Open> open, ecs::Res<ui::Fields> fields,
          ecs::Res<inventory::Inventory> inv, ecs::Res<hud::Stats> stats, std::optional<ecs::Res<Art>> art,
          ecs::Local<std::optional<std::uint32_t>> zen);
// The market's entries of windows::Pictures follow the items it shows.
void pictures(ecs::Res<Market> market, ecs::Res<windows::Open> open, ecs::Res<ui::Fields> fields, ecs::Res<inventory::Inventory> inv,
              ecs::ResMut<windows::Pictures> pictures);
// Component of the market's tooltip box.
struct Tip {};
struct TipMemory {
    std::optional<ecs::Entity> node;
    std::optional<std::pair<items::Item, windows::Rect>> hovered;
    std::vector<std::pair<items::Item, windows::Rect>> candidates;
};
using TipNodes = ecs::Query<ecs::Entity, ecs::Mut<engine::ui::Node>, ecs::With<Tip>>;
// The item tooltip over a hovered line or the sell slot, rebuilt only when the hovered item changes.
// What the tooltip shows: the market's lines, the windows, the fields and the hero's items.
struct TipFacts {
    ecs::Res<Market> market;
    ecs::Res<windows::Open> open;
    ecs::Res<ui::Fields> fields;
    ecs::Res<inventory::Inventory> inv;
    ecs::Res<hud::Stats> stats;
    static TipFacts from_params(ecs::Res<Market> market, ecs::Res<windows::Open> open, ecs::Res<ui::Fields> fields,
                                ecs::Res<inventory::Inventory> inv, ecs::Res<hud::Stats> stats) {
        return {market, open, fields, inv, stats};
    }
    bool changed() const { return market.is_changed() || open.is_changed() || fields.is_changed() || inv.is_changed(); }
};
void tip(ecs::Commands commands, PrimaryWindow windows, std::optional<ecs::Res<hud::Display>> display, TipFacts facts,
         std::optional<ecs::Res<hud::BoldFont>> bold, TipNodes nodes, ecs::Local<TipMemory> memory);
// Resource: the background picture being made off the main thread, from start-up until
// market::take_art turns it into market::Art.
struct ArtWork {
    std::shared_future<std::vector<std::uint8_t>> pixels;
};
// Start-up: starts making the background picture on a thread of its own at a low weight
// (art.cpp), so the first frame neither waits for it nor shares the cores with it.
void make_art(ecs::Commands commands);
// While playing, first in the chain: market::Art from the made picture, waiting for it when
// it is not done yet, so the window never draws without it.
void take_art(ecs::Commands commands, ecs::ResMut<assets::Images> images, std::optional<ecs::Res<ArtWork>> work);
// Leaving the game: everything back to its start, the market's pictures gone.
void reset(ecs::ResMut<Market> market, std::optional<ecs::ResMut<windows::Pictures>> pictures);

// Removes the pictures of the market window and its sell slot.
void drop_pictures(windows::Pictures& pictures);

}  // namespace market
