// What becomes of a line the player says: a whisper packet, a stored macro, a slash command,
// a gesture or a line to the server. `decide` works on plain inputs and gives the requests to
// make; the `send` system gathers the inputs from the world and carries the requests out.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chat/chat.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/menu/warps.hpp"
#include "social/social.hpp"

namespace chat {

inline constexpr std::size_t SAID_BYTES = 60;  // bytes of a line the player says

inline constexpr Colour ORANGE = Colour::linear(1.0f, 120.0f / 255.0f, 80.0f / 255.0f, 1.0f);
inline constexpr Colour RED = Colour::linear(1.0f, 30.0f / 255.0f, 0.0f, 1.0f);

// [SECTION] Tables

enum class Command : std::uint8_t {
    Trade, Party, Guild, Alliance, Rival, RivalOff, DuelStart, DuelStop, OpenStore, Buy, StoreTitles,
    Move, Filter, Whispers, Chat
};

struct CommandRow {
    std::array<std::uint32_t, 2> texts;  // localised words (global texts); 0 ends the list
    std::array<std::string_view, 2> words;
    Command kind;
    std::uint8_t arg;
};

inline constexpr std::array<CommandRow, 17> COMMANDS{{
    {{258, 259}, {"/trade", "/exchange"}, Command::Trade, 0},
    {{256, 0}, {"/party", "/pt"}, Command::Party, 0},
    {{254, 0}, {"/guild", ""}, Command::Guild, 0},
    {{1354, 0}, {"/alliance", "/union"}, Command::Alliance, 0},
    {{1356, 0}, {"/hostilities", "/rival"}, Command::Rival, 0},
    {{1357, 0}, {"/suspend hostilities", "/rivaloff"}, Command::RivalOff, 0},
    {{908, 0}, {"/duelchallenge", "/duelstart"}, Command::DuelStart, 0},
    {{909, 0}, {"/duelcancel", "/duelend"}, Command::DuelStop, 0},
    {{1117, 0}, {"/personal store", "/personalshop"}, Command::OpenStore, 0},
    {{1118, 0}, {"/buy", "/purchase"}, Command::Buy, 0},
    {{1136, 0}, {"/view store on", ""}, Command::StoreTitles, 1},
    {{1137, 0}, {"/view store off", ""}, Command::StoreTitles, 0},
    {{260, 0}, {"/warp", "/move"}, Command::Move, 0},
    {{753, 0}, {"/filter", ""}, Command::Filter, 0},
    {{264, 0}, {"/whisper off", ""}, Command::Whispers, 0},
    {{265, 0}, {"/whisper on", ""}, Command::Whispers, 1},
    {{0, 0}, {"/chat", ""}, Command::Chat, 0},
}};
static_assert(COMMANDS.size() == 17);

struct GestureRow {
    std::array<std::string_view, 3> words;
    std::uint32_t first, last;  // global texts, inclusive; `skip` is in no row
    std::uint16_t action;       // the hero's animation
    std::uint8_t server;        // the action byte sent
};

inline constexpr std::array<GestureRow, 18> GESTURES{{
    {{}, 270, 277, 187, 131},
    {{}, 278, 280, 189, 132},
    {{}, 281, 286, 191, 133},
    {{}, 287, 290, 197, 134},
    {{}, 292, 295, 195, 135},
    {{}, 296, 302, 199, 136},
    {{";"}, 303, 305, 203, 139},
    {{"T_T"}, 306, 309, 201, 137},
    {{"-.-", "-_-"}, 310, 311, 205, 140},
    {{"^^", "^.^", "^_^"}, 312, 316, 209, 142},
    {{}, 317, 321, 193, 138},  // 318 left out
    {{}, 322, 325, 207, 141},
    {{}, 326, 329, 211, 143},
    {{}, 330, 334, 213, 144},
    {{}, 335, 337, 215, 145},
    {{}, 339, 341, 217, 146},
    {{}, 342, 343, 218, 147},
    {{}, 344, 347, 228, 148},
}};
static_assert(GESTURES.size() == 18);
inline constexpr std::uint32_t GESTURE_GAP = 318;  // the one text inside a range that is in no row

// [SECTION] Helpers

// The text cut to at most `max` bytes, never inside a character.
std::string_view cut_said(std::string_view text, std::size_t max = SAID_BYTES);

// The first row of COMMANDS whose word the lower-cased line is or starts with (followed by one
// space), and that word's byte length.
struct Route {
    std::size_t row;
    std::size_t len;
};
[[nodiscard]] std::optional<Route> route(std::string_view lower);

// The gesture row a line plays, if any.
[[nodiscard]] std::optional<std::size_t> gesture_of(std::string_view line);
// The hero's animation action and the server's action byte of a gesture row for a class number;
// class 3 has its own poses one above the others' below 217.
[[nodiscard]] std::pair<std::uint64_t, std::uint8_t> gesture_pose(std::size_t row, std::uint32_t class_);

// A player in view.
struct Seen {
    std::uint16_t id = 0;
    std::string name;
    bool dead = false;
    bool player = true;  // look byte not 255
};

// What `decide` needs to know of the hero and the world.
struct Scene {
    std::string name;
    std::uint16_t level = 0;
    std::uint32_t class_ = 0;
    std::uint32_t zen = 0;
    std::uint16_t map = 0;
    bool dead = false;
    bool party_not_leader = false;  // in a party whose first member is someone else
    bool in_guild = false;
    bool gm_buff = false;           // buff 28
    std::uint8_t pk = 0;
    bool shop_window = false;       // vault, trade, chaos or shop open
    bool may_gesture = true;
    bool resets_answered = false;   // "/reset" gets the help reply (the world offset is 0)
    bool wings = false;             // wings worn, or a flying pet
    std::optional<std::uint16_t> mount;  // group 13 index of the pet slot's item
    std::optional<Seen> target;     // the hovered or face-to-face player, found by the caller
    std::vector<Seen> seen;         // players in view
    std::vector<menu::Warp> moves;  // the Move list
    std::function<bool(std::uint16_t)> world_known = [](std::uint16_t) { return true; };
    std::function<std::optional<std::pair<std::uint8_t, std::uint16_t>>(std::string_view)> item_kind =
        [](std::string_view) { return std::nullopt; };
};

// What to do for one line.
struct Outcome {
    std::vector<std::vector<std::uint8_t>> packets;  // raw packets (the whisper)
    std::vector<std::string> direct;                 // lines to the server as they stand
    std::optional<std::string> say;                  // through say_public
    std::optional<std::uint16_t> warp;
    std::vector<social::Social> social;
    std::optional<std::pair<std::uint8_t, std::uint16_t>> item_help;
    std::optional<std::size_t> gesture;              // row of GESTURES
    bool macro_saved = false;
    bool click = false;                              // the button click sound
};

// Decides what one said line becomes; prints into `log`, changes `chat` and `macros`.
Outcome decide(const Said& said, const Scene& scene, ChatLog& log, Chat& chat, Macros& macros);

// The whisper packet C1 len 02, name[10], text, 0.
std::vector<std::uint8_t> whisper_packet(std::string_view to, std::string_view line);

}  // namespace chat
