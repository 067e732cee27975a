// The hunting helper's settings window as other code sees it: its own state (helper_ui::Ui),
// what its controls carry (Ctl, Flag, Slot, Page, Level, Bar, Dark) and the small pure services
// the layouts and the input share: the picker's choices, the cost lines, the value behind a
// number field, adding a pick-up name and opening or refusing the window.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/rect.hpp"
#include "vocab/helper/helper.hpp"
#include "vocab/helper/setup.hpp"

namespace chat {
struct ChatLog;
}
namespace skills {
struct SkillBook;
}
namespace ui {
struct Fields;
struct Panes;
}  // namespace ui

namespace helper_ui {

inline constexpr std::string_view PANE = "helper";     // the window
inline constexpr std::string_view SIDE = "helper-set"; // the side pane beside it
inline constexpr float WIDTH = 190;                     // the classic window and its side pane
inline constexpr float HEIGHT = 429;                    // the game area
inline constexpr float CLASSIC_LEFT = 450;              // the window's left edge while not listed
inline constexpr std::size_t NAMES_SHOWN = 4;           // rows of the name list

// [SECTION] What the controls carry

// The page the side pane shows: the potion levels, or activation skill `index` (1 or 2).
struct Page {
    enum class Kind : std::uint8_t { Potion, Skill };
    Kind kind = Kind::Potion;
    std::uint8_t index = 0;
    friend constexpr bool operator==(const Page&, const Page&) = default;
};

// A skill slot of the settings: skills[index], buffs[index], party_buffs[index] or summon.
struct Slot {
    enum class Kind : std::uint8_t { Skill, Buff, Party, Summon };
    Kind kind = Kind::Skill;
    std::uint8_t index = 0;  // always 0 for Summon
    friend constexpr bool operator==(const Slot&, const Slot&) = default;
};

// Which level bar: potion_at, mana_at, heal_at, party_heal_at.
enum class Level : std::uint8_t { Potion, Mana, Heal, Party };

// An on/off setting (21 kinds, in this order).
struct Flag {
    enum class Kind : std::uint8_t {
        Potion, Heal, Home, Delay, Cond, Combo, Swing, PartyBuff, PartyHeal, Row, Tick,
        BuffSummon, AutoSummon, Repair, PickAll, Jewel, Set, Zen, Exc, Extra, Raven,
    };
    Kind kind = Kind::Potion;
    std::uint8_t i = 0;  // Delay, Cond: slot; Row, Tick: gear row
    std::uint8_t j = 0;  // Tick: column 0 skill, 1 luck, 2 option
    friend constexpr bool operator==(const Flag&, const Flag&) = default;
};
inline constexpr std::size_t FLAG_KINDS = 21;

// Component on every clickable control of the window and its side pane (with the engine's
// button): the action a press carries out (24 kinds, in this order).
struct Ctl {
    enum class Kind : std::uint8_t {
        Tab, Hunt, Pick, Roam, Stack, Mode, Flag, Slot, Choose, Setting, Attacking, Ee,
        More, Save, Reset, Close, Add, Delete, Row, Scroll, Recast, SetHome, Play, Raven,
    };
    Kind kind = Kind::Close;
    std::int32_t n = 0;        // Tab, Choose, Row, Raven: the value; Hunt .. Stack, Scroll: the step;
                               // Attacking, More: the slot
    std::int32_t m = 0;        // More: the count choice 0..3
    bool on = false;           // Attacking, Ee, Recast
    helper::Mode mode = helper::Mode::Stand;
    Flag flag{};
    Slot slot{};
    Page page{};
    friend constexpr bool operator==(const Ctl&, const Ctl&) = default;

    static constexpr Ctl of(Kind k, std::int32_t n = 0) { return Ctl{.kind = k, .n = n}; }
    static constexpr Ctl tab(std::uint8_t i) { return of(Kind::Tab, i); }
    static constexpr Ctl toggle(Flag f) { return Ctl{.kind = Kind::Flag, .flag = f}; }
    static constexpr Ctl toggle(Flag::Kind k, std::uint8_t i = 0, std::uint8_t j = 0) { return toggle(Flag{k, i, j}); }
    static constexpr Ctl choose_for(Slot s) { return Ctl{.kind = Kind::Slot, .slot = s}; }
    static constexpr Ctl setting(Page p) { return Ctl{.kind = Kind::Setting, .page = p}; }
    static constexpr Ctl set_mode(helper::Mode m) { return Ctl{.kind = Kind::Mode, .mode = m}; }
    static constexpr Ctl attacking(std::uint8_t k, bool b) { return Ctl{.kind = Kind::Attacking, .n = k, .on = b}; }
    static constexpr Ctl more(std::uint8_t k, std::uint8_t v) { return Ctl{.kind = Kind::More, .n = k, .m = v}; }
    static constexpr Ctl with(Kind k, bool b) { return Ctl{.kind = k, .on = b}; }
};
inline constexpr std::size_t CTL_KINDS = 24;

// Component on a level bar (with the engine's button).
struct Bar {
    float x = 0;        // left edge, virtual units
    float width = 100;  // virtual units
    Level level = Level::Potion;
    friend constexpr bool operator==(const Bar&, const Bar&) = default;
};

// Marker: the texts of the node's children are drawn black (the number fields).
struct Dark {};

// "Tab(1)", "Flag(Row(2))", "Slot(Summon)", "Setting(Skill(1))" ...: the log's names.
std::string to_string(const Flag& f);
std::string to_string(const Slot& s);
std::string to_string(const Page& p);
std::string to_string(Level l);
std::string to_string(helper::Mode m);
std::string to_string(const Ctl& c);

// [SECTION] The window's state

using Block = std::array<std::uint8_t, 257>;

// Resource: the window's own state; back to this default on leaving the game.
struct Ui {
    std::optional<std::size_t> row;          // the selected pick-up name
    std::optional<Page> page;                // the side pane's page; none while it is closed
    std::optional<Slot> slot;                // the slot whose picker is open
    std::optional<Block> saved;              // the block as last sent or found on opening
    std::optional<std::pair<ui::Rect, float>> span;  // the wide panel and the size it was laid for; none: classic
    std::size_t scroll = 0;                  // the first shown name
    bool refill = false;                     // load the number fields from the settings next frame
    std::uint8_t tab = 0;                    // 0 hunting, 1 obtaining, 2 buff
    friend bool operator==(const Ui&, const Ui&) = default;
};

// [SECTION] Services

// The mode in force: Follow, else Roam, else Gather, else Stand.
helper::Mode mode_of(const helper::Config& c);

// The skills the picker offers for a slot kind: 0 (no skill) first, then the known ones that fit.
std::vector<std::uint16_t> choices(Slot::Kind kind, const std::vector<std::uint16_t>& known, const skills::SkillBook* book);

// The two cost lines of the window's foot: per minute, and per hour with the minutes until the
// rate rises. 64-bit arithmetic: the product passes 32 bits at high levels.
std::pair<std::string, std::string> cost_lines(std::uint16_t level, const helper::Config& config, bool area_basic, bool golden,
                                               std::uint32_t seconds);
// The zen a minute behind the first line.
std::uint64_t cost_per_minute(std::uint16_t level, const helper::Config& config, bool area_basic, bool golden,
                              std::uint32_t seconds);
// 1234567 -> "1,234,567".
std::string grouped(std::uint64_t zen);

// The setting a number field of the window shows; an unknown id gives the first gear row's level.
std::uint16_t number_of(const helper::Config& config, std::string_view field);

// Takes the typed name out of the field ("helper", "name"), trimmed and cut to 14 characters,
// and adds it when it is new, not empty and the list has room. True when it was added.
bool add_name(helper::Config& config, ui::Fields& fields);

// Closes both panes when the window is open; else prints the refusal in the chat, or opens the
// window at the side and asks for the fields to be refilled.
void open_or_refuse(ui::Panes& panes, Ui& ui, const std::optional<std::string>& refusal, chat::ChatLog* chat);

}  // namespace helper_ui
