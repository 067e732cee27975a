// What the three siege windows' buttons and questions do: the Senior's gates, statues, taxes and
// withdrawal, the Guardsman's sign-up, marks and lists, the Vido ve Zuzeze's entry and fee.
// Pure functions over siege::Siege and what the hero has; the systems put their results on
// the line and before the player.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "items/item.hpp"
#include "siege/siege.hpp"

namespace siege {

// [SECTION] The Senior's tables (index: level 0 to 3)

struct Kind {
    std::array<std::uint32_t, 4> life;     // maximum life thresholds
    std::array<std::uint32_t, 4> defence;  // defence shown per defence level
    std::array<std::uint32_t, 3> jewels;   // jewels per upgrade, by the current level
    std::uint32_t price = 0;               // buying a destroyed one
    std::uint32_t per_life = 0;            // repair zen per missing life point
};
inline constexpr Kind GATES{{1'900'000, 2'500'000, 3'500'000, 5'200'000}, {100, 180, 300, 520}, {2, 3, 4}, 9'500'000, 5};
inline constexpr Kind STATUES{{1'500'000, 2'200'000, 3'400'000, 5'000'000}, {80, 180, 340, 550}, {3, 5, 7}, 4'500'000, 3};
inline constexpr std::uint32_t LIFE_ZEN = 1'000'000, DEFENCE_ZEN = 3'000'000, RECOVERY_ZEN = 5'000'000;
inline constexpr std::uint8_t TOP = 3;  // no defence, recovery or life level above it

struct Spot {
    float x = 0, y = 0;
};
inline constexpr std::array<Spot, 6> GATE_SPOTS = {{{82, 35}, {64, 83}, {100, 83}, {48, 135}, {82, 135}, {116, 135}}};
inline constexpr std::array<Spot, 4> STATUE_SPOTS = {{{82, 20}, {82, 65}, {64, 110}, {100, 110}}};

// Question codes of the windows' boxes (asker ASKER).
inline constexpr std::uint32_t ASK_GIVE_UP = 1, ASK_BUY = 2, ASK_REPAIR = 3, ASK_IMPROVE = 10, ASK_TAX = 20, ASK_WITHDRAW = 21;
inline constexpr std::string_view WITHDRAW_FIELD = "withdraw";
inline constexpr std::uint32_t SIGN_UP_LEVEL = 200;
inline constexpr std::uint8_t GUILD_MASTER = 128;

const Kind& kind_of(const Npc& n);
// 0 below the second threshold, 1 and 2 between, TOP at or above the last.
std::uint8_t life_level(const Npc& n);
// The current level of an upgrade kind (1 defence, 2 recovery, 3 life); none when that row
// cannot be raised (a gate's recovery, a level at TOP).
std::optional<std::uint8_t> raisable(const Npc& n, std::uint8_t kind);
std::uint64_t repair_price(const Npc& n);
// The entry the Senior's buttons act on: the selected gate on tab 0, statue on tab 1.
const Npc* picked(const Siege& s);

// A typed amount: blanks trimmed, commas removed, an optional "+" and digits; 0 for anything
// else or for more than 64 bits carry.
std::uint64_t read_amount(std::string_view text);

// [SECTION] The Guardsman's marks

struct Marks {
    std::uint32_t count = 0;  // each item counts at least 1
    std::uint8_t slot = 0;    // the first one's inventory slot
    friend bool operator==(const Marks&, const Marks&) = default;
};
std::optional<Marks> marks(const std::map<std::uint8_t, items::Item>& bag);

// [SECTION] Presses and answers

struct Hero {
    std::uint16_t level = 0;
    std::uint32_t zen = 0;
    std::optional<std::string> guild, alliance;  // none without a guild
    std::uint8_t role = 0;
    std::optional<Marks> marks;
    bool master() const { return guild && role == GUILD_MASTER; }
};

struct Question {
    std::uint32_t code = 0;
    std::string text;  // "\n" between the lines
    friend bool operator==(const Question&, const Question&) = default;
};

// What one press or one yes asks of the systems.
struct Acts {
    std::vector<Request> sends{};
    std::optional<Question> ask{};
    std::optional<std::string> tell{};
    bool focus_withdraw = false;
    bool empty_withdraw = false;
    friend bool operator==(const Acts&, const Acts&) = default;
};

// A press of a button of the windows; `withdraw` is the Senior's field text.
Acts press(Siege& s, const Ctl& ctl, const Hero& hero, std::string_view withdraw);
// The yes answer to one of the windows' questions.
Acts yes(Siege& s, std::uint32_t code);

}  // namespace siege
