// The castle-siege battle: its state (siege_war::War), the decoded battle packets
// (siege_war::W, read by siege_war::decode), the buttons' kinds (siege_war::Ctl), the requests,
// the sides of the fighters and what each packet changes. Pure data and functions; the
// systems are in systems.hpp. The flags other subsystems read live in siege_war::Siege.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace siege_war {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint16_t CASTLE_MAP = 30;
inline constexpr std::string_view FRAME = "siege_frame";
inline constexpr std::string_view LEVER = "siege_lever";
inline constexpr std::string_view CATAPULT = "siege_catapult";

// [SECTION] State

struct Progress {
    std::vector<std::string> lines;  // already wrapped
    float start = 0;                 // game time
    float duration = 0;              // seconds
    friend bool operator==(const Progress&, const Progress&) = default;
};

struct Spot {
    std::uint8_t x = 0, y = 0;
    friend bool operator==(const Spot&, const Spot&) = default;
};
struct BattleNpc {
    std::uint8_t first = 0, x = 0, y = 0;  // the first byte is kept, never read
    friend bool operator==(const BattleNpc&, const BattleNpc&) = default;
};
struct Order {
    std::uint8_t group = 0, x = 0, y = 0, kind = 0;
    float at = 0;  // game time of its arrival
    friend bool operator==(const Order&, const Order&) = default;
};
struct SwitchRecord {
    std::uint8_t value = 0;
    std::string first, second;
    friend bool operator==(const SwitchRecord&, const SwitchRecord&) = default;
};
struct Left {
    std::uint32_t minutes = 0;
    float at = 0;
    friend bool operator==(const Left&, const Left&) = default;
};
struct Machine {
    std::uint16_t id = 0;
    std::uint8_t kind = 0;
    friend bool operator==(const Machine&, const Machine&) = default;
};

// Resource: the battle as the server reported it. Reset whole on leaving the game; the end of
// a battle clears only its time, side, switches and orders.
struct War {
    std::vector<Spot> members;                    // the own guild's fighters
    std::vector<BattleNpc> npcs;
    std::vector<Order> orders;                    // at most one per group, in order of arrival
    std::optional<Progress> progress;
    std::unordered_map<std::uint16_t, SwitchRecord> switches;
    std::unordered_map<std::uint16_t, bool> gates;  // open, by gate id
    std::unordered_map<std::uint16_t, std::uint8_t> builds;  // level, by id (top bit cleared)
    std::optional<Left> left;
    std::optional<std::uint16_t> lever;           // the gate whose lever window is open
    std::optional<Machine> machine;               // the catapult whose window is open
    std::uint8_t area = 0;                        // catapult target area, 1-based; 0 none
    bool group_on = false;
    std::uint8_t group = 0;                       // 0 to 6
    bool order_pending = false;                   // waits for a click on the mini-map
    std::uint8_t order_kind = 0;                  // 0 attack, 1 defence, 2 wait
    bool running = false;
    bool crown_open = false;
    bool whole_map = false;
    std::uint8_t side = 0;                        // 0: not reported
    std::uint8_t alpha = 0;                       // percent; 100 at the frame's first opening
    friend bool operator==(const War&, const War&) = default;
};

// [SECTION] Packets

struct W {
    struct Lever { std::uint8_t result = 0; std::uint16_t gate = 0; };
    struct Operate { std::uint8_t result = 0; bool open = false; std::uint16_t gate = 0; };
    struct Gate { bool open = false; std::uint16_t gate = 0; };
    struct Switch { std::uint16_t id = 0, actor = 0; std::uint8_t kind = 0; };
    struct Seal { std::uint8_t kind = 0; std::uint32_t ms = 0; };
    struct Crown { std::uint8_t kind = 0; };
    struct Battle { bool running = false; };
    struct Process { std::uint8_t kind = 0; std::string name; };
    struct Side { std::uint8_t side = 0; };
    struct Command { std::uint8_t group = 0, x = 0, y = 0, kind = 0; };
    struct Left { std::uint8_t hours = 0, minutes = 0; };
    struct SwitchInfo { std::uint16_t id = 0; bool active = false; std::uint8_t value = 0; std::string first, second; };
    struct Members { std::vector<Spot> list; };
    struct Npcs { std::vector<BattleNpc> list; };
    struct Machine { std::uint8_t result = 0, kind = 0; std::uint16_t id = 0; };
    struct Fire { std::uint8_t result = 0; std::uint16_t id = 0; std::uint8_t number = 0, x = 0, y = 0; };
    struct Incoming { std::uint8_t stone = 0, x = 0, y = 0; };
    struct Build { std::uint16_t id = 0; std::uint8_t level = 0; };
    std::variant<Lever, Operate, Gate, Switch, Seal, Crown, Battle, Process, Side, Command, Left, SwitchInfo, Members, Npcs,
                 Machine, Fire, Incoming, Build>
        what;
};

// The packet of one whole frame (header byte first); none for another frame or a short one.
std::optional<W> decode(std::span<const std::uint8_t> frame);
// "Gate(true, 4660)": the variant's name and its fields, texts escaped.
std::string describe(const W& w);
// The bytes as text, invalid UTF-8 replaced, trailing NUL characters removed.
std::string name(std::span<const std::uint8_t> bytes);

// [SECTION] Buttons

struct Ctl {
    struct Toggle {};
    struct Area { std::uint8_t area = 0; };
    struct Shoot {};
    struct Zoom {};
    struct Alpha {};
    struct Group { std::uint8_t group = 0; };
    struct Order { std::uint8_t kind = 0; };
    struct Map {};
    std::variant<Toggle, Area, Shoot, Zoom, Alpha, Group, Order, Map> what;
};
std::string describe(const Ctl& c);
// What the frame's buttons do to the state (Zoom, Alpha, Group and Order; the rest change nothing).
void press(War& war, const Ctl& c);


// [SECTION] Requests

struct Request {
    std::string_view label;
    Bytes bytes;
    friend bool operator==(const Request&, const Request&) = default;
};
Request gate(bool open, std::uint16_t gate_id);
Request fire(std::uint16_t catapult, std::uint8_t area);
Request order(std::uint8_t group, std::uint8_t x, std::uint8_t y, std::uint8_t kind);

// [SECTION] Lever and catapult

struct Area {
    bool gate_kind = false;  // the catapult's kind is 1 (else any other kind)
    std::uint8_t area = 0;   // 1-based
    float dx = 0, y = 0;     // from the window's left and top
    bool gate_button = false;  // else the round button
    std::uint32_t label = 0;   // global text
};
inline constexpr std::array<Area, 7> AREAS = {{
    {true, 1, 22, 135, true, 1402},
    {true, 2, 74, 135, true, 1403},
    {true, 3, 126, 135, true, 1404},
    {true, 4, 59, 182, false, 1405},
    {false, 1, 18, 125, false, 1406},
    {false, 2, 97, 125, false, 1407},
    {false, 3, 56, 179, false, 1408},
}};
// The target areas of a catapult of that kind.
std::span<const Area> areas_of(std::uint8_t kind);

// What a press in the lever or catapult window does: Area picks the target, Toggle and Shoot
// give the request to send (after which their window closes); nothing without its window.
std::optional<Request> act(War& war, const Ctl& c);

// [SECTION] Side marks

// The side mark's kind by side (1 to 4) and whether the fighter heads an alliance; none for
// any other side.
inline constexpr std::array<std::array<std::uint8_t, 2>, 4> MARK_KINDS = {{{6, 7}, {0, 3}, {1, 4}, {2, 5}}};
std::optional<std::uint8_t> mark_kind(std::uint8_t side, bool alliance_master);

// [SECTION] Sides

// 1 for buff 14, else 2 for 15, 3 for 16, 4 for 17; 0 for none of them.
std::uint8_t side_of(std::span<const std::uint8_t> buffs);
// 2: the same side or no side; 1: a foe; 0: a foe that carries buff 18 (cloaked).
std::uint8_t siege_target(std::uint8_t our_side, std::span<const std::uint8_t> buffs);

// [SECTION] Applying a packet

// What a packet asks of the frame around it.
struct Effects {
    std::optional<std::string_view> open;   // a side pane to open
    bool close_frame = false;
    std::optional<std::string> red_line;    // a system line in red
    std::optional<std::string> notice;      // a notice row
    std::optional<std::string_view> sound;
    std::optional<std::vector<std::string>> box;  // progress box lines, before wrapping
    float box_secs = 3;
    float box_back = 0;                     // seconds the box's start is moved back
    bool logged = true;                     // the packet is worth a log line
};
// The name of the actor in view with that id (top bit cleared), if any.
using NameOf = std::function<std::optional<std::string>(std::uint16_t)>;
Effects apply(War& war, const W& w, float now, const NameOf& name_of);

// [SECTION] Mini-map geometry

struct View {
    int scale = 1;      // 1 close-up, 2 whole map
    int xoff = 0, yoff = 0;
    friend bool operator==(const View&, const View&) = default;
};
View view(bool whole_map, int hero_x, int hero_y);
// The map pixel of a tile, if it lies inside the 128 x 128 view.
std::optional<std::pair<int, int>> pixel(const View& v, int x, int y);
// The tile under a virtual point of the map (clamped to 0..255).
std::pair<std::uint8_t, std::uint8_t> tile_at(const View& v, float vx, float vy);
// The next opacity of the Alpha button: 100 below 51, else 10 less.
std::uint8_t next_alpha(std::uint8_t alpha);

}  // namespace siege_war
