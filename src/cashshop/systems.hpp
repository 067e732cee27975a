// The cash shop's requests and the server's D2 frames (wire.cpp), and the plug-in's systems
// with the pure steps behind them (systems.cpp): the Shop key, the frames, the catalogue
// answer, the developer purchases of VORN_SHOP and the watch that closes the shop.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cashshop/shop.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "ui/panes.hpp"
#include "vocab/cashshop/kinds.hpp"
#include "vocab/cashshop/toggle.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"

namespace net {
class Net;
}

namespace cashshop {

namespace ecs = engine::ecs;
using Bytes = std::vector<std::uint8_t>;

// [SECTION] Requests (wire.cpp; sent by requests.cpp)

inline constexpr std::uint8_t HEAD = 0xD2;

Bytes points_packet();                  // C1 04 D2 01
Bytes open_packet();                    // C1 05 D2 02 00
Bytes closed_packet();                  // C1 05 D2 02 01
// C1 17 D2 03: package, price id and the wallet's code.
Bytes buy_packet(std::uint32_t package, std::uint32_t price_id, std::size_t wallet);
// C1 0A D2 05: one page of the storage list, the first being 1.
Bytes storage_packet(std::uint32_t page);
// C1 0F D2 0B: takes one stored item (its serial and price id).
Bytes take_packet(const Stored& entry);

// Logs "cashshop: sent {label}" and hands the packet to the line while it is in the world;
// otherwise it is dropped.
void send(net::Net* line, std::string_view label, Bytes packet);
// The purchase of the row's first or chosen option.
void buy(net::Net* line, const Row& row);
// The take request of a stored entry, and its label.
std::string take_label(const Stored& entry);
void take(net::Net* line, const Stored& entry);

// [SECTION] Result texts (wire.cpp)

// Numbers of the global texts of a result's title and message.
struct Said {
    std::uint32_t title = 0, message = 0;
    friend constexpr bool operator==(const Said&, const Said&) = default;
};
struct ResultRow {
    std::uint8_t code;
    Said said;
};
inline constexpr Said UNKNOWN_RESULT{3028, 890};
inline constexpr std::array<ResultRow, 12> BUY_RESULTS = {{
    {254, {2902, 2953}}, {255, {2902, 2954}}, {0, {2900, 2901}}, {1, {2902, 2903}},  // 254 and 255: -2 and -1
    {2, {2902, 2904}},   {3, {2902, 2956}},   {4, {2902, 2957}}, {5, {2902, 2958}},
    {6, {2902, 3052}},   {7, {2902, 3053}},   {8, {2902, 3054}}, {9, {2902, 3264}},
}};
static_assert(BUY_RESULTS.size() == 12, "twelve buy results besides any other");
// Codes 5 to 20 and 23 give the unknown result like any other.
inline constexpr std::array<ResultRow, 9> TAKE_RESULTS = {{
    {254, {2928, 2967}}, {255, {2928, 2966}}, {0, {2924, 2925}}, {1, {2928, 2962}}, {2, {2928, 2963}},
    {3, {2928, 2964}},   {4, {2928, 2965}},   {21, {2928, 2284}}, {22, {2928, 3036}},
}};
inline constexpr std::array<ResultRow, 1> TAKE_RESULTS_LATE = {{{24, {2928, 2610}}}};
static_assert(TAKE_RESULTS.size() + TAKE_RESULTS_LATE.size() == 10, "ten take results besides 5-20, 23 and any other");

Said buy_result(std::uint8_t r);
Said take_result(std::uint8_t r);

// [SECTION] Frames of the server (wire.cpp)

// Whether the frame is one of the shop's: C1, head D2, at least 5 bytes.
bool ours(std::span<const std::uint8_t> f);

// What handling a frame asks of the world beyond the shop itself.
struct Effects {
    std::vector<std::pair<std::string, Bytes>> send;  // labelled requests, in order
    std::optional<std::string> refused;               // a chat line in red: the server would not open
    bool opened = false;                              // close the other windows, open the pane
    bool vault = false;                               // the vault is extended from now on
    bool ask_catalog = false;
};
// Handles one of the shop's frames (the result boxes' texts through `text`).
Effects handle(std::span<const std::uint8_t> f, Shop& shop);

// [SECTION] The developer purchases (systems.cpp)

struct DevCommand {
    std::string word;
    std::optional<std::uint32_t> n;
    friend bool operator==(const DevCommand&, const DevCommand&) = default;
};
// The commands of a VORN_SHOP value: comma-separated, each trimmed, "word" or "word:N".
std::vector<DevCommand> dev_commands(std::string_view value);

// What the developer purchases keep across frames.
struct Dev {
    bool read = false;                   // VORN_SHOP was read
    std::vector<DevCommand> commands;
    std::size_t steps = 0;               // buy steps made
    bool took = false, used = false;
    std::optional<Line> line;            // the line last chosen
};
// What one frame of the developer purchases does.
struct DevStep {
    std::optional<Row> buy;
    std::optional<Stored> take;
    std::optional<std::uint8_t> use;     // bag slot
    bool nothing = false;                // a buy step found nothing to buy
};
DevStep dev_step(Dev& dev, const Shop& shop, const inventory::Inventory* inv);

// [SECTION] The watch (systems.cpp)

struct Watch {
    bool other = false, dead = false, safe = false;
};
// Whether the hero's tile is a safe-zone tile of the map.
bool safe_tile(const world::Map& map, player::Tile t);
// Whether another window than the shop's and the chat rooms is open.
bool other_window(const ui::Panes& panes, const windows::Open& open, bool npc);

// [SECTION] Systems, in chain order

using Wire = std::optional<ecs::Res<online::Server>>;
using Keys = std::optional<ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>>>;

// X (no text field, no game menu) or the Shop button: closes the window, else asks the server to open.
void key(ecs::ResMut<Shop> shop, ecs::ResMut<ui::Panes> panes, Keys keys, std::optional<ecs::Res<hud::Typing>> typing,
         std::optional<ecs::Res<menu::Menu>> menu, std::optional<ecs::ResMut<Toggle>> toggle, Wire line);
void packets(ecs::MessageReader<online::NetEvent> events, ecs::ResMut<Shop> shop, ecs::ResMut<ui::Panes> panes,
             ecs::ResMut<Fetch> fetch, std::optional<ecs::ResMut<windows::Open>> open,
             std::optional<ecs::ResMut<windows::Hero>> hero, std::optional<ecs::ResMut<chat::ChatLog>> log, Wire line);
void receive(ecs::ResMut<Shop> shop, ecs::Res<Fetch> fetch, std::optional<ecs::ResMut<Kinds>> kinds);
void dev(ecs::ResMut<Shop> shop, std::optional<ecs::Res<inventory::Inventory>> inv, ecs::Local<Dev> state, Wire line);
void watch(ecs::ResMut<Shop> shop, ecs::ResMut<ui::Panes> panes, std::optional<ecs::Res<windows::Open>> open,
           std::optional<ecs::Res<hud::Typing>> typing, std::optional<ecs::Res<world::Map>> map,
           ecs::Query<const player::Player> hero, ecs::Local<bool> boxed, Wire line);

// Starts a catalogue fetch when none is held and none is under way.
void ask_catalog(Shop& shop, const Fetch& fetch);
// On entering the game.
void ask_catalog_system(ecs::ResMut<Shop> shop, ecs::Res<Fetch> fetch);
// On leaving the game: the shop as at start, its pictures gone.
void reset(ecs::ResMut<Shop> shop, std::optional<ecs::ResMut<windows::Pictures>> pictures);

// [SECTION] Exposed for tests

// The catalogue text of VORN_CATALOG: only in a developer run (VORN_USER set), only a
// regular file of at most CATALOG_BYTES; none otherwise, with a line saying why.
std::optional<std::string> catalog_file(std::string_view path, bool developer);
// The catalogue answer applied to the shop, with its log lines; returns the wallets 0 and 1's kinds.
std::vector<std::pair<std::uint8_t, std::uint16_t>> take_catalog(Shop& shop, Fetched answer);

}  // namespace cashshop
