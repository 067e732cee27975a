// The command window's state (the armed command and the message that arms one are in
// vocab/cmdwin): the open tab, a trade waiting for the hero to
// walk up, the follow; the messages that arm a command or aim one at a player; the markers of
// the window's nodes; and the page rows with their places.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cmdwin/rules.hpp"
#include "worlds/worlds.hpp"

namespace cmdwin {

inline constexpr std::string_view WINDOW = "command";
inline constexpr std::string_view AIM_CURSOR = "Cursorid.OZT";

// Resource: the open tab, 0 Player, 1 Social, 2 Tools.
struct Page {
    std::uint8_t tab = 0;
    friend constexpr bool operator==(const Page&, const Page&) = default;
};

// Resource: a command waiting for the hero to come next to its target.
struct Walking {
    struct Wait {
        Cmd cmd = Cmd::Trade;
        std::uint16_t key = 0;
        friend constexpr bool operator==(const Wait&, const Wait&) = default;
    };
    std::optional<Wait> wait;
};

// Resource: the follow. No name: the follow only serves a walk-up.
struct Following {
    std::optional<std::string> name;
    bool has_goal = false;
    std::int32_t goal_x = 0, goal_y = 0;  // the walk goal the follow last gave the hero
    bool active = false;
    std::uint16_t key = 0;
    float next_step = 0;
    friend bool operator==(const Following&, const Following&) = default;
};

// Message: a command aimed at a player (the player card, the touch controls, the walk-up).
struct Command {
    Cmd cmd = Cmd::Trade;
    std::uint16_t key = 0;
};

// [SECTION] Markers of the window's nodes
struct PageTab {
    std::uint8_t tab = 0;
};
struct CmdButton {
    Cmd cmd = Cmd::Trade;
};
struct ChatButton {};
struct CommandsButton {};
struct RulesButton {};
struct WikiPageButton {};  // the wiki pair's left button
struct LookUpButton {};    // and its right one
struct ConsoleButton {};
struct TagBox {};
struct TagName {};
struct CloseTip {};

// [SECTION] Page rows

struct RowKind {
    enum Kind : std::uint8_t { Command, GlobalChat, WikiPair, Guide, Tool, Rules, Spacer } kind = Command;
    Cmd cmd = Cmd::Trade;   // Command
    std::uint8_t tool = 0;  // Tool
};
struct PlacedRow {
    RowKind row;
    float y = 0;
};

inline constexpr float FIRST_ROW_Y = 63, ROW_STEP = 30, SPACER = 15;
inline constexpr float ROW_X = 41, ROW_W = 108, ROW_H = 29;
inline constexpr float PANE_W = 190, PANE_H = 429;

// The rows of a page with their y; spacers add 15 and give no row.
std::vector<PlacedRow> layout(std::uint8_t page);
// "Player", "Social", "Tools".
std::string_view page_name(std::uint8_t page);

// Chebyshev distance in tiles.
inline std::int32_t reach(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by) {
    const std::int32_t dx = ax > bx ? ax - bx : bx - ax, dy = ay > by ? ay - by : by - ay;
    return dx > dy ? dx : dy;
}

// Maps on which D does not open the window.
inline bool d_stands_aside(std::uint16_t map) { return worlds::is_event_map(map); }

}  // namespace cmdwin
