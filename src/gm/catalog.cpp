// The console's fixed vocabulary (catalogue, quick actions, arguments, maps, item kinds) and
// the pure functions over it and over gm::Console: choices, the players filter, the item
// command and name, the item kind list with its search, and what a kind can take.
#include <fmt/format.h>

#include <algorithm>
#include <ranges>

#include "engine/base/text.hpp"
#include "gm/console.hpp"
#include "items/item_info/info.hpp"
#include "items/item_info/sets.hpp"
#include "items/kinds.hpp"
#include "items/seasons/seasons.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/tooltip/item_lines.hpp"
#include "windows/character.hpp"
#include "worlds/worlds.hpp"

namespace gm {

// [SECTION] Tables

namespace {

// A word in braces is a placeholder and a closing ? makes it optional. keys() reads the names out
// of the line and ARGS supplies label, default and limit for each, so a name must be spelled the
// same in both; one that ARGS lacks falls back to "Value", no default and a limit of 6.
constexpr std::array<Cmd, 13> PLAYERS = {{
    {"Who is online", "/who", "Every player of this game server: the Players tab's list."},
    {"Online count", "/online", "How many GMs, real players and AI players are in."},
    {"Info", "/charinfo {char}", "A character's sheet: account, level, points, place, stats."},
    {"Kick", "/disconnect {char}", "Out of the game."},
    {"Mute", "/chatban {char} {minutes}", "No chat for some minutes."},
    {"Unmute", "/chatunban {char}", "Chat again."},
    {"Ban character", "/banchar {char}", "Bans the account this character is on."},
    {"Unban character", "/unbanchar {char}", "Unbans it."},
    {"Ban account", "/banacc {account}", "Bans an account by its login."},
    {"Unban account", "/unbanacc {account}", "Unbans it."},
    {"PK clear", "/pkclear {char}", "Clears player-kill status (free for a GM)."},
    {"Make PK", "/pk {char} {pklevel} {kills}", "Player-kill status: 1 warning, 2 first, 3 second stage; then kills."},
    {"Kick a guild", "/guilddisconnect {guild}", "Every online member of a guild."},
}};
constexpr std::array<Cmd, 5> TRAVEL = {{
    {"Move player", "/move {char} {map} {x?} {y?}", "A character to a map (x y empty: its arrival)."},
    {"Go to", "/trace {char}", "You go to a character."},
    {"Summon", "/track {char}", "A character comes to you."},
    {"Teleport", "/teleport {x} {y}", "You jump to a tile of your map."},
    {"Move guild", "/guildmove {guild} {map} {x?} {y?}", "Every online member of a guild."},
}};
// These lines put the value first and the character last, while the mute and move lines start with
// the character. The template fixes the order of the arguments, so its words cannot be rearranged
// for looks.
constexpr std::array<Cmd, 8> STATS = {{
    {"Set level", "/setlevel {level} {char}", "A character's level."},
    {"Get level", "/getlevel {char}", "A character's level."},
    {"Set points", "/setleveluppoints {points} {char}", "Free stat points."},
    {"Get points", "/getleveluppoints {char}", "Free stat points."},
    {"Set stat", "/set {stat} {value} {char}", "A base stat."},
    {"Get stat", "/get {stat} {char}", "A base stat."},
    {"Set zen", "/setmoney {zen} {char}", "A character's zen, the amount it becomes."},
    {"Get zen", "/getmoney {char}", "A character's zen."},
}};
// {monster} is the number of a sort of monster, {id} the one creature that Show ids labels; they
// are separate arguments for that reason.
constexpr std::array<Cmd, 6> MONSTERS = {{
    {"Create monster", "/createmonster {monster} {fights}", "Beside you, off safe ground."},
    {"Show ids", "/showids", "Each NPC's and monster's id over its head."},
    {"Move monster", "/movemonster {id} {x} {y}", "Puts a monster on a tile."},
    {"Walk monster", "/walkmonster {id} {x} {y}", "A monster walks to a tile."},
    {"Remove NPC", "/removenpc {id}", "Takes an NPC or monster away."},
    {"Kill all", "/killall", "Every monster of your map; you get the experience."},
}};
constexpr std::array<Cmd, 7> EVENTS = {{
    {"Zuzid Ezazod", "/startbc", "Opens Zuzid Ezazod now."},
    {"Vadur Uvuror", "/startds", "Opens Vadur Uvuror now."},
    {"Zeruz Ozedar", "/startcc", "Opens Zeruz Ozedar now."},
    {"Daredor", "/startdaredor", "Opens Daredor's Refinery Tower now."},
    {"Skip the wait", "/skipwait", "In an event's waiting room: starts it."},
    {"Rare boss", "/event {boss} {here?}", "A Devias Wasteland rare boss now (list: where they are)."},
    {"Golden Cowbell", "/cowbell", "Your own Golden Kessa now, off safe ground."},
}};
constexpr std::array<Cmd, 3> WORLD = {{
    {"Gold notice", "/goldnotice {text}", "Golden text on everyone's screen."},
    {"Fireworks", "/fireworks {x} {y}", "Fireworks on a tile."},
    {"Christmas fireworks", "/xmasfireworks {x} {y}", "Christmas fireworks on a tile."},
}};
constexpr std::array<Cmd, 5> SELF = {{
    {"Hide", "/hide", "Invisible to players."},
    {"Unhide", "/unhide", "Visible again."},
    {"Skin", "/skin {monster}", "Look like a monster to the others; 0 is yourself."},
    {"Command list", "/list", "Every command the server has on."},
    {"Help", "/help {command}", "One command's arguments, e.g. item."},
}};

// In each choice list the first text goes into the command and the second is shown. Entry 0 counts
// as chosen until the player picks another, so the order also sets the default.
constexpr std::array<Choice, 3> PK_LEVELS = {{{"1", "1 warning"}, {"2", "2 first stage"}, {"3", "3 second stage"}}};
constexpr std::array<Choice, 5> STATS_ = {
    {{"str", "Strength"}, {"agi", "Agility"}, {"vit", "Vitality"}, {"ene", "Energy"}, {"cmd", "Command"}}};
constexpr std::array<Choice, 2> FIGHTS = {{{"1", "fights"}, {"0", "stands still"}}};
constexpr std::array<Choice, 5> BOSSES = {{{"list", "list"},
                                           {"frost", "Frost Dragon"},
                                           {"aurora", "Aurora Queen"},
                                           {"yeti", "Yeti King"},
                                           {"colossus", "Glacier Colossus"}}};
// The default has an empty value, so Console::choice gives an empty string for it and the optional
// argument adds no word of its own.
constexpr std::array<Choice, 2> HERE = {{{"", "its own spot"}, {"here", "here, by you"}}};

}  // namespace

// Commands are addressed by position, group first and then command, so reordering either table
// changes what a stored pair of positions means. A new group also needs the limit in command_at
// raised.
const std::array<Group, 7> GROUPS = {{
    {"Players", PLAYERS},
    {"Travel", TRAVEL},
    {"Stats and zen", STATS},
    {"Monsters", MONSTERS},
    {"Events", EVENTS},
    {"World", WORLD},
    {"Self", SELF},
}};

// These lines use no placeholder but {char}, so one player is enough to fill them.
const std::array<Quick, 8> QUICK = {{
    {"Go to", "/trace {char}", false},
    {"Summon", "/track {char}", false},
    {"Info", "/charinfo {char}", false},
    {"PK clear", "/pkclear {char}", false},
    {"Unmute", "/chatunban {char}", false},
    {"Kick", "/disconnect {char}", true},
    {"Ban", "/banchar {char}", true},
    {"Unban", "/unbanchar {char}", false},
}};

// The third text names the placeholder that takes the typed value and must match the one in the
// line; {char} is the only other one.
const std::array<FieldAct, 3> FIELD_ACTS = {{
    {"Mute", "/chatban {char} {minutes}", "minutes"},
    {"Set level", "/setlevel {level} {char}", "level"},
    {"Set zen", "/setmoney {zen} {char}", "zen"},
}};

// Numbers have gaps, so a position is not a map number: position 5 is Arena, number 6.
// Console::choice stores the position and hands out the number. The first entry is the default.
const std::array<MapEntry, 18> MAPS = {{
    {0, "Dodiduze"},          {1, "Dungeon"},          {2, "Devias"},          {3, "Noria"},
    {4, "Lost Tower"},        {6, "Arena"},            {7, "Revavo"},          {8, "Derori"},
    {10, "Vazeri"},           {24, "Dizizi 1"},        {30, "Valley of Loren"}, {31, "Vido ve Zuzeze"},
    {33, "Aida"},             {34, "Voveved Fortress"}, {37, "Daredor"},        {38, "Daredor Relics"},
    {82, "Devias Wasteland"}, {83, "Dideredorev"},
}};

// Position 0 means no filter and every other position is the item group plus one, as found_in
// compares them: Shields at 7 stands for group 6. Sixteen names after the first match the sixteen
// groups that catalog() walks.
const std::array<std::string_view, 17> KINDS = {
    "All kinds", "Swords", "Axes",   "Maces", "Spears", "Bows",        "Staffs",         "Shields",         "Helms",
    "Armour",    "Pants",  "Gloves", "Boots", "Wings, orbs", "Rings, pets", "Jewels, potions", "Scrolls"};

// Each number is the column's left offset, so a column's room is the distance to the next: Account
// has 174 - 92 = 82.
const std::array<Column, 7> COLUMNS = {
    {{"Name", 0}, {"Account", 92}, {"Lv", 174}, {"Class", 206}, {"Map", 306}, {"X Y", 420}, {"Kind", 476}}};

// Each entry holds name, label, default, choices and length limit. A limit of 0 marks arguments
// picked from a list instead of typed. The map is one of them though its choices are empty,
// because its list is MAPS and Console::choice treats it apart.
const std::array<Arg, 21> ARGS = {{
    {"char", "Character", "", {}, 10},
    {"account", "Account", "", {}, 10},
    {"guild", "Guild", "", {}, 10},
    {"map", "Map", "", {}, 0},
    {"x", "X", "", {}, 6},
    {"y", "Y", "", {}, 6},
    {"minutes", "Minutes", "60", {}, 6},
    {"level", "Level", "100", {}, 6},
    {"zen", "Zen", "10000000", {}, 10},
    {"points", "Points", "100", {}, 6},
    {"value", "Value", "100", {}, 6},
    {"kills", "Kills", "1", {}, 6},
    {"pklevel", "PK level", "", PK_LEVELS, 0},
    {"stat", "Stat", "", STATS_, 0},
    {"monster", "Monster number", "3", {}, 6},
    {"fights", "It", "", FIGHTS, 0},
    {"id", "Id", "", {}, 6},
    {"boss", "Boss", "", BOSSES, 0},
    {"here", "Where", "", HERE, 0},
    {"text", "Text", "", {}, 48},
    {"command", "Command", "item", {}, 20},
}};

// [SECTION] Names

std::string_view kind_word(Kind k) {
    // Lower case matters: passes() compares these words with a filter that is already in lower
    // case. The return after the switch serves real players and any value outside the enum.
    switch (k) {
        case Kind::Gm: return "gm";
        case Kind::Ai: return "ai";
        case Kind::Real: break;
    }
    return "real";
}

std::string_view kind_name(Kind k) {
    switch (k) {
        case Kind::Gm: return "Gm";
        case Kind::Ai: return "Ai";
        case Kind::Real: break;
    }
    return "Real";
}

std::string_view tab_name(Tab t) {
    switch (t) {
        case Tab::Commands: return "Commands";
        case Tab::Items: return "Items";
        case Tab::Players: break;
    }
    return "Players";
}

// Doubled braces print as single ones. An item that takes just an option reads: Takes { exc: [],
// opt: true, luck: false, skill: false, sets: [] }.
std::string debug(const Takes& t) {
    const auto list = [](const std::vector<std::pair<std::uint8_t, std::string>>& l) {
        std::string out = "[";
        for (std::size_t i = 0; i < l.size(); ++i)
            out += fmt::format("{}({}, {})", i ? ", " : "", l[i].first, text::debug(l[i].second));
        return out + "]";
    };
    return fmt::format("Takes {{ exc: {}, opt: {}, luck: {}, skill: {}, sets: {} }}", list(t.exc), t.opt, t.luck,
                       t.skill, list(t.sets));
}

std::string map_shown(const MapEntry& m) { return fmt::format("{} ({})", m.name, m.number); }

// [SECTION] Arguments

const Arg* arg(std::string_view name) {
    // The result points into the constant table and stays valid; an unknown name gives null, which
    // the helpers below turn into their own defaults.
    const auto it = std::ranges::find(ARGS, name, &Arg::name);
    return it == ARGS.end() ? nullptr : &*it;
}

// "/event {boss} {here?}" gives boss and here, in the line's order and with repeats kept. The
// views point into the given line, so it must outlive them.
std::vector<std::string_view> keys(std::string_view line) {
    std::vector<std::string_view> out;
    for (std::string_view w : line | std::views::split(' ') | std::views::transform([](auto r) {
                                  return std::string_view(r.begin(), r.end());
                              })) {
        // A length below 3 rules out an empty pair of braces; words without braces, such as the
        // command itself, are passed over.
        if (w.size() < 3 || w.front() != '{' || w.back() != '}') continue;
        std::string_view name = w.substr(1, w.size() - 2);
        while (!name.empty() && name.back() == '?') name.remove_suffix(1);
        // A placeholder made of nothing but question marks is empty by now and is dropped.
        if (!name.empty()) out.push_back(name);
    }
    return out;
}

std::optional<std::span<const Choice>> choices(std::string_view name) {
    const Arg* a = arg(name);
    // An unknown name and an argument typed by hand give the same answer, so callers cannot tell
    // them apart here. The map counts as typed in this sense.
    if (!a || a->choices.empty()) return std::nullopt;
    return a->choices;
}

std::string_view arg_label(std::string_view name) {
    const Arg* a = arg(name);
    return a ? a->label : "Value";
}

std::string_view default_of(std::string_view name) {
    const Arg* a = arg(name);
    return a ? a->fallback : "";
}

std::uint8_t field_limit(std::string_view name) {
    const Arg* a = arg(name);
    return a ? a->limit : 6;
}

std::optional<std::string_view> known_name(std::string_view name) {
    // Returns the table's own spelling, not the caller's view, so the result stays valid after the
    // caller's string is gone.
    for (const Group& g : GROUPS)
        for (const Cmd& c : g.commands)
            for (std::string_view k : keys(c.line))
                if (k == name) return k;
    return std::nullopt;
}

const Cmd& command_at(std::uint32_t group, std::uint32_t command) {
    // 6 is the last of the seven groups. Both positions are clamped, so (9, 99) gives the last
    // command of Self, Help. The second clamp relies on no group being empty, since size() - 1
    // would wrap.
    const Group& g = GROUPS[std::min<std::uint32_t>(group, 6)];
    return g.commands[std::min<std::size_t>(command, g.commands.size() - 1)];
}

// [SECTION] Console

std::string Console::choice(std::string_view name) const {
    const auto it = choices.find(name);
    // An argument never picked counts as position 0, the list's first entry.
    const std::uint32_t chosen = it == choices.end() ? 0 : it->second;
    // The map has to come before the general lookup, which finds no choices for it and would end
    // in an empty string.
    if (name == "map") return std::to_string(MAPS[std::min<std::size_t>(chosen, MAPS.size() - 1)].number);
    // The gm:: is needed because the member of the same name hides the function here. A stored
    // position past the end gives the last entry.
    if (const auto list = gm::choices(name)) return std::string((*list)[std::min<std::size_t>(chosen, list->size() - 1)].value);
    return {};
}

bool passes(const Who& w, std::string_view f) {
    // Expects the filter trimmed and in lower case, as rows() prepares it. A kind has to match as
    // a whole word, the other fields in part: "ai" keeps every AI player and also anyone on the
    // map Aida.
    if (f.empty() || f == kind_word(w.kind)) return true;
    const auto has = [&](std::string_view s) { return text::to_lower(s).find(f) != std::string::npos; };
    return has(w.name) || has(w.account) || has(windows::class_name(w.class_)) || has(worlds::server_map_name(w.map));
}

// The pointers lead into `players`, so they hold only until that list changes. The order of the
// list is kept, and an empty filter keeps everyone.
std::vector<const Who*> Console::rows() const {
    const std::string f = text::to_lower(text::trim(filter));
    std::vector<const Who*> out;
    for (const Who& w : players)
        if (passes(w, f)) out.push_back(&w);
    return out;
}

void Console::say(std::string text, engine::render::Color colour) {
    // One answer is held at a time; a new one replaces the last, and the flag marks the console as
    // changed.
    answer = std::pair{std::move(text), colour};
    dirty = true;
}

// [SECTION] Items

std::string item_command(const Make& m, const std::optional<std::string>& player) {
    // The nine numbers shared by the three commands below. The ancient stat is forced to 1 or 2
    // even for an item that is not ancient, so the ninth place is always filled: group 0, index 3,
    // level 9 with skill and luck and nothing else gives "0 3 9 0 1 1 0 0 1".
    const std::string nine =
        fmt::format("{} {} {} {} {} {} {} {} {}", m.group, m.index, m.level, m.excellent, m.skill ? 1 : 0, m.luck ? 1 : 0,
                    m.option, m.ancient, std::clamp<std::uint8_t>(m.ancient_stat, 1, 2));
    // A count of 0 becomes 1 and 50 becomes 20.
    const unsigned count = std::clamp<std::uint8_t>(m.count, 1, 20);
    // For another player the long form is used every time, as it is the one with a place for the
    // name.
    if (player) return fmt::format("/give {} {} {} {}", *player, nine, m.durability, count);
    // The short form below has no place for durability or count, so either one calls for /give
    // even for oneself. The doubled braces leave a literal {me}, which with_me later fills with
    // the hero's name.
    if (m.durability != 0 || m.count > 1) return fmt::format("/give {{me}} {} {} {}", nine, m.durability, count);
    return fmt::format("/item {}", nine);
}

std::string make_name(const Make& m) {
    const auto def = item_info::info(m.group, m.index);
    // An item without a definition is still named, by its numbers, as in "Item 3/7".
    std::string name = def ? std::string(def->name) : fmt::format("Item {}/{}", m.group, m.index);
    // Each step wraps the name made so far, so the order of the steps is the order of the words: a
    // level 9 item with everything set reads "Anc Exc Name +9 x3".
    if (m.level > 0) name = fmt::format("{} +{}", name, m.level);
    if (m.excellent != 0) name = fmt::format("Exc {}", name);
    if (m.ancient != 0) name = fmt::format("Anc {}", name);
    if (m.count > 1) name = fmt::format("{} x{}", name, m.count);
    return name;
}

const std::vector<Listed>& catalog() {
    // Built at the first call and kept for the rest of the run, so the seasons are asked just once
    // and item data must be loaded before that call. The list comes out sorted by group and then
    // by index.
    static const std::vector<Listed> list = [] {
        std::vector<Listed> out;
        for (std::uint8_t g = 0; g < 16; ++g)
            for (std::uint16_t i = 0; i < 512; ++i) {
                if (!items::item(g, i)) continue;
                const auto def = item_info::info(g, i);
                // Drops entries without a definition, with a blank name or from a season that is
                // not on.
                if (!def || text::trim(def->name).empty() || !seasons::on(seasons::item(g, i))) continue;
                out.push_back({i, g, def->name});
            }
        return out;
    }();
    return list;
}

std::vector<Listed> found_in(std::span<const Listed> list, std::string_view search, std::uint8_t kind) {
    const std::string t = text::to_lower(text::trim(search));
    std::vector<std::uint16_t> numbers;
    // An item can be searched by its numbers, "0/3" or "0 3", but only if nothing else was typed:
    // "potion 1 2" holds two numbers and is still a search by name. An empty search does not count
    // as numbers.
    bool only_numbers = !t.empty();
    for (char c : t)
        if (!(c >= '0' && c <= '9') && c != '/' && c != ' ') only_numbers = false;
    std::string spaced = t;
    std::ranges::replace(spaced, '/', ' ');
    for (std::string_view w : text::split(spaced, ' '))
        if (const auto n = text::parse_uint<std::uint16_t>(w)) numbers.push_back(*n);
    std::vector<Listed> out;
    for (const Listed& e : list) {
        // The kind still applies to a search by numbers, so "0/3" finds nothing while Shields is
        // chosen.
        if (kind != 0 && kind != e.group + 1) continue;
        // Exactly two numbers are read as group and index. A single one, such as "12", is looked
        // for inside the names.
        const bool match = numbers.size() == 2 && only_numbers
                               ? e.group == numbers[0] && e.index == numbers[1]
                               : t.empty() || text::to_lower(e.name).find(t) != std::string::npos;
        if (match) out.push_back(e);
    }
    return out;
}

std::vector<Listed> found(std::string_view search, std::uint8_t kind) { return found_in(catalog(), search, kind); }

namespace {

// Keeps just the blue lines of the item's tooltip, made with default stats, so that takes()
// compares nothing that depends on the hero.
std::vector<std::string> blue(const items::Item& item) {
    const hud::Stats stats;
    std::vector<std::string> out;
    for (const tooltip::Line& l : tooltip::item_lines_as(item, stats, {}, {}, false))
        if (l.color == tooltip::LineColor::Blue) out.push_back(l.text);
    return out;
}

// The last of `with`'s lines that `base` lacks.
std::optional<std::string> added(const std::vector<std::string>& base, const std::vector<std::string>& with) {
    // Searching from the end picks the lowest line if a feature adds several.
    for (const std::string& l : std::views::reverse(with))
        if (std::ranges::find(base, l) == base.end()) return l;
    return std::nullopt;
}

}  // namespace

// Finds out what a kind can take by trying it: each feature is switched on alone in a copy of the
// plain item, and a blue tooltip line that the plain one lacks means the kind takes it. A change
// to the tooltip's colours or lines therefore changes these answers as well.
Takes takes(std::uint8_t group, std::uint16_t index) {
    Takes t;
    const items::Item plain{.group = group, .number = index};
    const std::vector<std::string> base = blue(plain);
    items::Item o = plain;
    o.option = 1;
    t.opt = added(base, blue(o)).has_value();
    items::Item l = plain;
    l.luck = true;
    t.luck = added(base, blue(l)).has_value();
    // The six excellent options are single bits, tried one by one: k = 3 sets the value 8. What is
    // kept is k, not the bit, together with the line's text.
    for (std::uint8_t k = 0; k < 6; ++k) {
        items::Item e = plain;
        e.excellent = std::uint8_t(1u << k);
        if (auto line = added(base, blue(e))) t.exc.emplace_back(k, std::move(*line));
    }
    const auto def = item_info::info(group, index);
    // Skill is read from the item's definition and not from the tooltip; without a definition it
    // is false.
    t.skill = def && def->skill != 0;
    const item_info::Sets& sets = item_info::set();
    for (std::uint8_t s = 1; s <= 2; ++s) {
        items::Item a = plain;
        a.ancient = s;
        // Ancient values 1 and 2 can belong to different sets, so both are tried. The returned
        // position is checked against the table before it is used for the name.
        if (const auto n = item_info::set_of(sets, a); n && *n < sets.sets.size()) t.sets.emplace_back(s, sets.sets[*n].name);
    }
    return t;
}

std::string with_me(std::string line, std::string_view hero) {
    // Fills every {me}. The search goes on behind the inserted name, so a name that itself
    // contains {me} cannot keep the loop running.
    for (std::size_t at = line.find("{me}"); at != std::string::npos; at = line.find("{me}", at + hero.size()))
        line.replace(at, 4, hero);
    return line;
}

}  // namespace gm
