// The party module's own pieces, for its plug-in and its tests: the frames it builds, the
// readers of the server's party frames, the request and preference rules, and the layout
// tables of its windows. Systems are declared in party/systems.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/color.hpp"
#include "vocab/party/party.hpp"

namespace party {

using Bytes = std::vector<std::uint8_t>;

// Chat lines of the party: every one the red of refusals.
inline constexpr engine::render::Color RED = engine::render::Color::linear(1.0f, 30.0f / 255.0f, 0.0f, 1.0f);
// The asker id of the party's message boxes; their question code is the other player's id.
inline constexpr std::string_view ASKER = "party";
inline constexpr std::string_view WINDOW = "party";           // the party window's pane
inline constexpr std::string_view RULES_WINDOW = "party_rules";
inline constexpr std::string_view LIST = "party_list";        // the party list's nodes
inline constexpr std::string_view BARS = "party_bars";        // the life bars' nodes

// A server name as a log line shows it: as it is, or quoted with escapes when it holds control
// characters, so a name cannot forge or break log lines.
std::string shown(std::string_view name);

// [SECTION] Frames the client sends

Bytes invite_frame(std::uint16_t id);                 // C1 05 40 id
Bytes answer_frame(bool yes, std::uint16_t id);       // C1 06 41 yes id
Bytes list_request_frame();                           // C1 03 42
Bytes leave_frame(std::uint8_t slot);                 // C1 04 43 slot
// "/partyrules zen ..." and "/partyrules join ..." for the wanted rules that differ.
std::vector<std::string> push_lines(bool party_zen_shared, bool party_join, bool wanted_zen_shared, bool wanted_join);
// "/partyprefs zen {} join {}".
std::string prefs_line(bool zen_shared, bool join);

// [SECTION] The server's party frames

// A player in view as an invite request needs it.
struct Seen {
    std::string name;
    std::string class_name;  // with its promotion
};

// What a request frame needs to know besides the frame.
struct Judge {
    std::string_view hero;  // the hero's name
    const Settings& settings;
    // The player under `id` in view (players only).
    std::function<std::optional<Seen>(std::uint16_t id)> player;
    // On the friend list or in the hero's guild.
    std::function<bool(std::uint16_t id, std::string_view name)> friend_or_mate;
};

// What the frames of one event ask of the world.
struct Out {
    std::vector<std::string> chat;                           // red chat lines
    std::vector<std::pair<std::uint16_t, std::string>> asks;  // yes/no boxes: code (the id), text
    std::vector<Bytes> send;                                 // frames for the line
};

// Reads one whole frame (header byte first) into the party and its rules; other frames are
// left alone. Frames too short for their head code and counts that do not fit are ignored.
void read_frame(std::span<const std::uint8_t> frame, Party& party, Rules& rules, const Judge& judge, Out& out);

// A "[Party] " notice's text after the prefix: the rules line or the announced join request.
// `whole` is the notice's whole text (the join line's length rule counts it).
void read_notice(std::string_view whole, std::string_view body, Rules& rules);

// An invite request from `id`, with the announcement it takes out of the rules.
struct Request {
    bool join = false;    // a join request to the hero's party; else an invitation
    std::string name;     // empty when nobody is known by that id
    bool accept = false;  // answered on the player's behalf; else asked
    std::string box;      // the box's text when asked
};
Request judge_request(std::uint16_t id, const Rules& announced, const Judge& judge, bool leader);

// [SECTION] Preferences

// Which of two preferences files was read, and the preferences they give.
struct Loaded {
    Settings settings;
    std::vector<std::string> bad;  // pieces that could not be read
    bool old_switch = false;       // taken from the older single-switch file
};
// The preferences of `name` from the texts of its file and of the older switch file (each
// none when it could not be read), with `dev` (VORN_PARTY_SET) applied on top.
Loaded load(std::string_view name, const std::optional<std::string>& own, const std::optional<std::string>& old_switch,
            const std::optional<std::string>& dev);

// [SECTION] Rules window

// Which rule a button of the rules window (or the party window's Rules button) changes.
struct RuleBtn {
    enum class Kind : std::uint8_t { Rules = 0, Zen = 1, Join = 2, Requests = 3, Invites = 4, MinLevel = 5, MaxLevel = 6, Lead = 7 };
    Kind kind = Kind::Rules;
    std::string name;  // Lead: the member the lead goes to
};

inline constexpr std::array<std::uint16_t, 8> MIN_STEPS = {0, 50, 100, 150, 200, 250, 300, 350};
inline constexpr std::array<std::uint16_t, 9> MAX_STEPS = {0, 50, 100, 150, 200, 250, 300, 350, 400};
// The lowest level after `min`: the next step in cyclic order that is 0 or not above `max`
// (any step while `max` is 0).
std::uint16_t next_min(std::uint16_t min, std::uint16_t max);
// The highest level after `max`: the next step up to 400 that is at least `min`, else 0.
std::uint16_t next_max(std::uint16_t min, std::uint16_t max);

// What pressing one rule button changes: the preferences after the press, and the chat
// commands that tell the server.
struct Press {
    Settings settings;
    std::vector<std::string> commands;  // the party's rules or the lead, each logged as it goes
    std::optional<std::string> prefs;   // "/partyprefs ...": the money or join preference changed
    bool toggle = false;                // the Rules button: open or close the rules window
};
Press press(const RuleBtn& button, const Party& party, const Rules& rules, const Settings& settings, std::string_view hero);

// [SECTION] Party window

// The frame of one member block: picture, offset from (window left, block top), size.
struct Piece {
    std::string_view picture;
    float x = 0, y = 0, w = 0, h = 0;
};
inline constexpr std::array<Piece, 11> FRAME_PIECES = {{
    {"newui_item_table01(L).OZT", 10, 0, 14, 14},
    {"newui_item_table01(R).OZT", 66, 0, 14, 14},
    {"newui_item_table01(R).OZT", 166, 20, 14, 14},
    {"newui_item_table02(L).OZT", 10, 56, 14, 14},
    {"newui_item_table02(R).OZT", 166, 56, 14, 14},
    {"newui_item_table03(Up).OZT", 16, 0, 58, 14},
    {"newui_item_table03(R).OZT", 66, 6, 14, 14},
    {"newui_item_table03(Up).OZT", 75, 20, 94, 14},
    {"newui_item_table03(R).OZT", 166, 26, 14, 36},
    {"newui_item_table03(Dw).OZT", 16, 56, 158, 14},
    {"newui_item_table03(L).OZT", 10, 6, 14, 56},
}};
// The life bar's fill over 147 units: floor(min(life, max) x 147 / max); 0 for a max of 0.
std::uint32_t life_fill(std::uint32_t life, std::uint32_t max);

// [SECTION] Party list

// What one card shows.
struct Look {
    std::string name;
    bool leader = false;
    bool away = false;
    bool shielded = false;
    bool kickable = false;
    std::uint8_t slot = 0;
    std::uint8_t share = 0;
    friend bool operator==(const Look&, const Look&) = default;
};
// The pieces of a 77 x 23 card (card units) in spawn order, with their colours (linear, 8-bit
// RGBA: a plate's own, or the shape drawn when the picture is missing). The name box is 48
// wide on the leader's card; the life bar is share / 10 of its width; the background's
// missing picture is an outline of four lines.
struct CardPart {
    std::string_view what;
    float x = 0, y = 0, w = 0, h = 0;
    std::array<std::uint8_t, 4> colour{};
    std::string_view picture;
};
inline constexpr std::array<CardPart, 9> CARD_PARTS = {{
    {"dark plate", 2, 2, 74, 17, {0, 0, 0, 230}, ""},
    {"away tint", 2, 2, 74, 17, {77, 0, 0, 128}, ""},
    {"shield tint", 2, 2, 74, 17, {51, 255, 51, 51}, ""},
    {"hover plate", 2, 2, 74, 17, {102, 102, 102, 179}, ""},
    {"background", 0, 0, 77, 23, {140, 110, 60, 255}, "newui_Party_Back.OZT"},
    {"leader flag", 53, 3, 9, 10, {255, 148, 22, 255}, "newui_Party_flag.OZT"},
    {"name", 4, 4, 58, 12, {255, 255, 255, 255}, ""},
    {"life bar", 4, 16, 69, 3, {200, 30, 10, 255}, "newui_Party_HpBar.OZJ"},
    {"X button", 63, 3, 11, 11, {150, 30, 20, 255}, "newui_Party_X.OZT"},
}};
enum CardRow : std::size_t { C_DARK, C_AWAY, C_SHIELD, C_GREY, C_BACK, C_FLAG, C_NAME, C_LIFE, C_X };

// The card texts of a list log line: "Ayla 10 leader, Rosk 7 away".
std::string cards_text(std::span<const Look> looks);
// The factor that fits `name` into a card's name box (48 units on the leader's card, else 58).
float name_fit(std::string_view name, bool leader);

// [SECTION] Life bars

// The pieces of a 43 x 6 bar (bar units) in spawn order after the hover text, with their
// linear 8-bit colours; segment i of ten stands at x 4 i + 2.
inline constexpr std::array<CardPart, 5> BAR_PARTS = {{
    {"hover text", 0, -6, 60, 6, {255, 230, 210, 255}, ""},
    {"shadow", 1, 1, 42, 5, {0, 0, 0, 128}, ""},
    {"background", 0, 0, 42, 5, {51, 0, 0, 255}, ""},
    {"track line", 2, 2, 38, 1, {50, 10, 0, 255}, ""},
    {"segment", 2, 2, 3, 2, {250, 10, 0, 255}, ""},
}};

// [SECTION] Hover help

// The guide pages of the party's windows, in the order the help looks for them: what the
// pointer is over, the label's translation key (none: the member's name) and the page.
struct Guide {
    std::string_view over;
    std::string_view label;
    std::string_view page;
};
inline constexpr std::array<Guide, 8> GUIDES = {{
    {"member", "", "guide-party-pk-and-commands.html#party-tools"},
    {"rules button", "party.party_rules", "guide-party-rules.html"},
    {"rules row 1", "party.zen_rule", "guide-party-rules.html#zen-to-the-picker-or-shared-equally"},
    {"rules row 2", "party.join_requests_rule", "guide-party-rules.html#join-requests-on-or-off"},
    {"rules row 3", "party.accept_requests", "guide-party-rules.html#auto-accept-for-the-leader-who-steps-away"},
    {"rules row 4", "party.accept_invites", "guide-party-rules.html#auto-accept-for-the-leader-who-steps-away"},
    {"rules row 5", "party.join_level", "guide-party-rules.html#auto-accept-for-the-leader-who-steps-away"},
    {"hand-over", "party.hand_on_the_lead", "guide-party-rules.html#handing-on-the-lead"},
}};
enum GuideRow : std::size_t { G_MEMBER, G_RULES, G_ROW1, G_HAND = 7 };

// [SECTION] Developer switches

// The fake party's frames for `tick`: the member list and the life frame of `count` members
// (clamped to 2..5), the hero first.
struct Fake {
    Bytes list;
    Bytes life;
};
Fake fake_party(std::string_view hero, std::uint64_t count, std::uint8_t tick);

}  // namespace party
