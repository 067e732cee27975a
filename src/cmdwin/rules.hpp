// The command rules: which player-to-player commands exist, their labels, whether the hero may
// aim one at a player now (and why not), and the request a permitted one becomes. Plain
// functions over the hero's stats, the guild and the party; no state of their own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "net/ids.hpp"
#include "social/social.hpp"
#include "vocab/cmdwin/arm.hpp"
#include "vocab/chat/log.hpp"

namespace guild {
struct Guild;
}
namespace hud {
struct Stats;
}
namespace party {
struct Party;
}

namespace cmdwin {

// The value of a Cmd (vocab/cmdwin) is also its row of COMMANDS.
inline constexpr std::size_t COMMAND_COUNT = 13;

// Why a command is refused.
enum class Why : std::uint8_t { TradeLevel = 0, NotLeader, InGuild, NotMaster, WeNotMaster, NoGuild, DuelLevel, InParty };

// Label number 0 and 1 are translation keys, any other a global text.
struct Row {
    Cmd cmd;
    std::uint32_t label;
};
inline constexpr std::array<Row, COMMAND_COUNT> COMMANDS = {{
    {Cmd::Trade, 943}, {Cmd::Buy, 1124}, {Cmd::Party, 944}, {Cmd::Whisper, 945}, {Cmd::Guild, 946},
    {Cmd::Alliance, 1352}, {Cmd::Rival, 1321}, {Cmd::RivalOff, 1322}, {Cmd::Friend, 947}, {Cmd::Follow, 948},
    {Cmd::Duel, 949}, {Cmd::Join, 0}, {Cmd::Soccer, 1},
}};

// The target key of the hero himself.
inline constexpr std::uint16_t HERO = net::HERO_ID;

// Refusal colours, linear RGBA.
inline constexpr chat::Colour BLUE = chat::Colour::linear(100 / 255.0f, 150 / 255.0f, 1.0f, 1.0f);
inline constexpr chat::Colour RED = chat::Colour::linear(1.0f, 30 / 255.0f, 0.0f, 1.0f);

std::string label(std::uint32_t number);
// The label of row `index` (0 to 12; a larger index is a programming error).
std::string name(std::size_t index);
inline std::string name(Cmd c) { return name(std::size_t(c)); }
// "Trade", "RivalOff": the enumerator's name, for log lines.
std::string_view word(Cmd c);
std::string_view word(Why w);

// Allowed (Ok) or refused with its reason.
struct Ok {
    friend constexpr bool operator==(Ok, Ok) = default;
};
using Verdict = std::variant<Ok, Why>;
inline bool allowed(const Verdict& v) { return std::holds_alternative<Ok>(v); }

Verdict check(std::size_t index, std::uint16_t key, const hud::Stats& stats, const guild::Guild& guild,
              const party::Party& party);
inline Verdict check(Cmd c, std::uint16_t key, const hud::Stats& s, const guild::Guild& g, const party::Party& p) {
    return check(std::size_t(c), key, s, g, p);
}

struct Refusal {
    std::string text;
    chat::Colour colour;
};
using Decision = std::variant<social::Social, Refusal>;

// The check's verdict as the request to write or the refusal line to print.
Decision decide(Cmd cmd, std::uint16_t key, std::string name, const hud::Stats& stats, const guild::Guild& guild,
                const party::Party& party);

}  // namespace cmdwin
