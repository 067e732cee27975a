// The game-master console's model: its state (gm::Console), the /who records, the item being
// made, the action message gm::Act and the fixed vocabulary every part of the console shares:
// the command catalogue, the quick actions, the argument names with their labels, defaults
// and choices, the map list and the item kinds, with the pure functions over them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/render/color.hpp"

namespace gm {

// [SECTION] Records

enum class Kind : std::uint8_t { Gm = 0, Real = 1, Ai = 2 };
// "gm", "real", "ai": the words of the /who answer and of the filter.
std::string_view kind_word(Kind k);
// `Gm`, `Real`, `Ai`: the debug names the log lines use.
std::string_view kind_name(Kind k);

// One player of a /who answer.
struct Who {
    std::string name{};
    std::string account{};
    std::uint16_t level = 0;
    std::uint16_t map = 0;
    Kind kind = Kind::Real;
    std::uint8_t class_ = 0;  // class code
    std::uint8_t x = 0, y = 0;
    std::uint8_t pk_level = 0;
    friend bool operator==(const Who&, const Who&) = default;
};

enum class Tab : std::uint8_t { Players = 0, Commands = 1, Items = 2 };
inline constexpr std::array<std::string_view, 3> TABS = {"Players", "Commands", "Item maker"};
std::string_view tab_name(Tab t);  // `Players`, `Commands`, `Items`

// The item being made, and an entry of the recent list.
struct Make {
    std::uint16_t index = 0;
    std::uint8_t group = 0;
    std::uint8_t level = 0;         // 0..15
    std::uint8_t option = 0;        // 0..7, +4 per step
    std::uint8_t excellent = 0;     // bits 0..5
    std::uint8_t ancient = 0;       // set number, 0: not ancient
    std::uint8_t ancient_stat = 0;  // 1: +5, 2: +10
    std::uint8_t durability = 0;
    std::uint8_t count = 0;
    bool luck = false;
    bool skill = false;
    friend bool operator==(const Make&, const Make&) = default;
};

// What a kind can take; decides which item-maker controls show.
struct Takes {
    std::vector<std::pair<std::uint8_t, std::string>> exc;   // (bit, option line)
    bool opt = false;
    bool luck = false;
    bool skill = false;
    std::vector<std::pair<std::uint8_t, std::string>> sets;  // (set number, name)
    friend bool operator==(const Takes&, const Takes&) = default;
};
// "Takes { exc: [(0, \"...\")], opt: true, luck: true, skill: false, sets: [] }"
std::string debug(const Takes& t);

// [SECTION] Actions

namespace act {
struct Toggle {};
struct Tab { std::uint8_t index = 0; };          // clamped to 2
struct Refresh {};
struct Player { std::string name; };
struct Quick { std::uint8_t index = 0; };        // into QUICK
struct FieldAct { std::uint8_t index = 0; };     // into FIELD_ACTS
struct MoveTo {};
struct Scroll { std::uint8_t list = 0; std::int32_t rows = 0; };  // 0 players, 1 commands, 2 items
struct Group { std::uint8_t index = 0; };        // clamped to 6
struct Command { std::uint32_t index = 0; };
struct Run {};
struct Pick { std::string name; };
struct Choose { std::uint32_t index = 0; std::string name; };
struct Item { std::uint8_t group = 0; std::uint16_t index = 0; };
struct Kinds { std::int8_t step = 0; };
struct Level { std::int32_t step = 0; };
struct Option { std::int32_t step = 0; };
struct Luck {};
struct Skill {};
struct Excellent { std::uint8_t bit = 0; };
struct Ancient {};
struct AncientStat {};
struct For { bool picked = false; };
struct Create {};
struct Recent { std::uint32_t index = 0; };
}  // namespace act

// Message: one console action. The alternatives keep the order of their numbers.
using ActKind = std::variant<act::Toggle, act::Tab, act::Refresh, act::Player, act::Quick, act::FieldAct, act::MoveTo,
                             act::Scroll, act::Group, act::Command, act::Run, act::Pick, act::Choose, act::Item,
                             act::Kinds, act::Level, act::Option, act::Luck, act::Skill, act::Excellent, act::Ancient,
                             act::AncientStat, act::For, act::Create, act::Recent>;
static_assert(std::variant_size_v<ActKind> == 25, "gm::Act has 25 variants");
struct Act {
    ActKind what;
};

// [SECTION] Catalogue

struct Cmd {
    std::string_view label;  // button text
    std::string_view line;   // slash-command template; {name} an argument, {name?} optional
    std::string_view help;
};
struct Group {
    std::string_view title;
    std::span<const Cmd> commands;
};
extern const std::array<Group, 7> GROUPS;

struct Quick {
    std::string_view label, line;
    bool asks = false;  // asks yes or no first
};
extern const std::array<Quick, 8> QUICK;

struct FieldAct {
    std::string_view label, line, field;
};
extern const std::array<FieldAct, 3> FIELD_ACTS;

struct MapEntry {
    std::uint16_t number = 0;
    std::string_view name;
};
extern const std::array<MapEntry, 18> MAPS;
// "Dodiduze (0)".
std::string map_shown(const MapEntry& m);

extern const std::array<std::string_view, 17> KINDS;

struct Column {
    std::string_view label;
    float x = 0;
};
extern const std::array<Column, 7> COLUMNS;

struct Choice {
    std::string_view value, shown;
};
// One name of the argument vocabulary. `choices` empty: a text field (but "map" has MAPS).
struct Arg {
    std::string_view name, label, fallback;  // fallback: the default text
    std::span<const Choice> choices;
    std::uint8_t limit = 0;                  // the text field's most characters; 0: no field
};
extern const std::array<Arg, 21> ARGS;

// The vocabulary row of a name, none for a name outside it.
const Arg* arg(std::string_view name);
// The argument names of a template, in order (braces and trailing "?" removed).
std::vector<std::string_view> keys(std::string_view line);
// The choice list of a name; none for "map" and for text arguments.
std::optional<std::span<const Choice>> choices(std::string_view name);
std::string_view arg_label(std::string_view name);  // "Value" for names outside the vocabulary
std::string_view default_of(std::string_view name);
std::uint8_t field_limit(std::string_view name);    // 6 outside the vocabulary
// The name as a text that lives for the run (field ids are keys of ui::Fields); none when
// no catalogue command uses it.
std::optional<std::string_view> known_name(std::string_view name);
// Group `group` (clamped to 6), command `command` (clamped to the group's last).
const Cmd& command_at(std::uint32_t group, std::uint32_t command);

// [SECTION] Console

inline constexpr std::string_view WINDOW = "gm_con";
inline constexpr std::string_view BODY = "gm_body";
inline constexpr std::size_t LINE_MOST = 60;  // bytes of a chat line

enum class WhoState : std::uint8_t { Unknown = 0, Answers = 1, NoAnswer = 2 };

// What the frame layer was built for.
struct FrameKey {
    float x = 0, y = 0, w = 0, h = 0;
    std::uint8_t group = 0;
    std::uint32_t command = 0;
    Tab tab = Tab::Players;
    bool no_answer = false;
    friend bool operator==(const FrameKey&, const FrameKey&) = default;
};

// Resource: the console's state; reset to these values whenever the playing screen is left.
struct Console {
    std::vector<Who> players;                       // the last complete /who answer
    Takes takes;
    std::vector<Make> recent;                       // newest first, at most 5
    std::string filter, search;
    std::optional<std::vector<Who>> pending;        // a /who answer being received
    std::optional<std::string> picked;
    std::optional<std::pair<std::string, engine::render::Color>> answer;
    std::optional<std::string> confirm;             // a quick-action line waiting for yes or no
    std::optional<double> who_at, asked_at;         // game seconds
    std::optional<FrameKey> built;                  // none: never built
    std::map<std::string, std::uint32_t, std::less<>> choices;
    std::uint32_t player_top = 0, command_top = 0, item_top = 0;
    std::uint8_t group = 0;                         // 0..6
    std::uint32_t command = 0;
    std::optional<std::string> open_pick;
    std::uint8_t kind = 0;                          // 0..16, into KINDS
    Make make;
    double answer_until = 0;
    bool item_picked = false;
    bool for_picked = false;
    bool dirty = false;
    Tab tab = Tab::Players;
    WhoState who_state = WhoState::Unknown;
    std::uint8_t server = 0;

    // The value chosen for an argument: the map number for "map", the chosen entry's value for
    // a choice argument, empty for any other.
    std::string choice(std::string_view name) const;
    // The players the filter lets through, in list order.
    std::vector<const Who*> rows() const;
    void say(std::string text, engine::render::Color colour);
};

// Whether a player passes the filter (already trimmed and lowercased).
bool passes(const Who& w, std::string_view filter);

// [SECTION] Items

// The item command of a Make for an optional receiver; "{me}" stays for the caller to fill.
std::string item_command(const Make& make, const std::optional<std::string>& player);
// "Anc Exc Sword +9 x3".
std::string make_name(const Make& make);

struct Listed {
    std::uint16_t index = 0;
    std::uint8_t group = 0;
    std::string_view name;
    friend bool operator==(const Listed&, const Listed&) = default;
};
// Every item kind that exists, in group and index order; built once for the run.
const std::vector<Listed>& catalog();
// The kinds of a list that match a search and the kind filter (0 all, else group + 1).
std::vector<Listed> found_in(std::span<const Listed> list, std::string_view search, std::uint8_t kind);
std::vector<Listed> found(std::string_view search, std::uint8_t kind);
// What a kind can take, from its tooltip lines.
Takes takes(std::uint8_t group, std::uint16_t index);

// Every occurrence of "{me}" replaced by the hero's name.
std::string with_me(std::string line, std::string_view hero);

}  // namespace gm
