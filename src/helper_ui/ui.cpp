// The window's names for the log, the picker's choices, the cost lines, the number fields'
// values, adding a pick-up name and the opener every key and button of the window calls.
#include "helper_ui/ui.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "helper/run.hpp"
#include "i18n/i18n.hpp"
#include "skills/skills.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/sidebar/sidebar.hpp"

namespace helper_ui {

namespace log = engine::log;

// [SECTION] Names

namespace {

// Indexed by the numeric value of Flag::Kind, so the order must follow the enum. A missing name
// still compiles and leaves an empty string at the end; a swapped pair mislabels the log silently.
constexpr std::array<std::string_view, FLAG_KINDS> FLAG_NAMES = {
    "Potion", "Heal", "Home", "Delay", "Cond", "Combo", "Swing", "PartyBuff", "PartyHeal", "Row", "Tick",
    "BuffSummon", "AutoSummon", "Repair", "PickAll", "Jewel", "Set", "Zen", "Exc", "Extra", "Raven",
};
// Indexed by the value of Ctl::Kind under the same order rule as FLAG_NAMES.
constexpr std::array<std::string_view, CTL_KINDS> CTL_NAMES = {
    "Tab", "Hunt", "Pick", "Roam", "Stack", "Mode", "Flag", "Slot", "Choose", "Setting", "Attacking", "Ee",
    "More", "Save", "Reset", "Close", "Add", "Delete", "Row", "Scroll", "Recast", "SetHome", "Play", "Raven",
};

}  // namespace

std::string to_string(const Flag& f) {
    const std::string_view name = FLAG_NAMES[std::size_t(f.kind)];
    switch (f.kind) {
        case Flag::Kind::Delay:
        case Flag::Kind::Cond:
        case Flag::Kind::Row: return fmt::format("{}({})", name, f.i);
        case Flag::Kind::Tick: return fmt::format("{}({}, {})", name, f.i, f.j);
        default: return std::string(name);
    }
}

std::string to_string(const Slot& s) {
    switch (s.kind) {
        case Slot::Kind::Skill: return fmt::format("Skill({})", s.index);
        case Slot::Kind::Buff: return fmt::format("Buff({})", s.index);
        case Slot::Kind::Party: return fmt::format("Party({})", s.index);
        case Slot::Kind::Summon: return "Summon";
    }
    // Reached only when kind holds a value outside the enumerators. The switch has no default,
    // which lets the compiler warn when a new kind is not handled.
    return "?";
}

std::string to_string(const Page& p) {
    return p.kind == Page::Kind::Potion ? std::string("Potion") : fmt::format("Skill({})", p.index);
}

std::string to_string(Level l) {
    constexpr std::array<std::string_view, 4> NAMES = {"Potion", "Mana", "Heal", "Party"};
    // The array has exactly four entries, so a fifth Level needs its name here or this reads past
    // the end.
    return std::string(NAMES[std::size_t(l)]);
}

std::string to_string(helper::Mode m) {
    constexpr std::array<std::string_view, 4> NAMES = {"Stand", "Roam", "Gather", "Follow"};
    return std::string(NAMES[std::size_t(m)]);
}

// The kind decides which members of c are read, and nested values go through the overloads above:
// a Flag press on tick 1, 2 prints "Flag(Tick(1, 2))".
std::string to_string(const Ctl& c) {
    const std::string_view name = CTL_NAMES[std::size_t(c.kind)];
    using K = Ctl::Kind;
    switch (c.kind) {
        case K::Tab:
        case K::Hunt:
        case K::Pick:
        case K::Roam:
        case K::Stack:
        case K::Choose:
        case K::Row:
        case K::Scroll:
        case K::Raven: return fmt::format("{}({})", name, c.n);
        case K::Mode: return fmt::format("{}({})", name, to_string(c.mode));
        case K::Flag: return fmt::format("{}({})", name, to_string(c.flag));
        case K::Slot: return fmt::format("{}({})", name, to_string(c.slot));
        case K::Setting: return fmt::format("{}({})", name, to_string(c.page));
        case K::Attacking: return fmt::format("{}({}, {})", name, c.n, c.on);
        case K::More: return fmt::format("{}({}, {})", name, c.n, c.m);
        case K::Ee:
        case K::Recast: return fmt::format("{}({})", name, c.on);
        default: return std::string(name);
    }
}

// [SECTION] Services

helper::Mode mode_of(const helper::Config& c) {
    // The order is the precedence when several switches are set: follow beats roam, roam beats
    // gather.
    if (c.follow) return helper::Mode::Follow;
    if (c.roam) return helper::Mode::Roam;
    if (c.gather) return helper::Mode::Gather;
    return helper::Mode::Stand;
}

std::vector<std::uint16_t> choices(Slot::Kind kind, const std::vector<std::uint16_t>& known, const skills::SkillBook* book) {
    constexpr std::array<std::uint16_t, 6> BUFFS = {16, 27, 28, 48, 64, 77};
    const auto fits = [kind, book, &BUFFS](std::uint16_t s) {
        switch (kind) {
            case Slot::Kind::Skill: {
                const skills::How h = skills::how(s, book);
                return h == skills::How::Target || h == skills::How::AroundUs || h == skills::How::AtSpot;
            }
            case Slot::Kind::Buff: return std::ranges::find(BUFFS, s) != BUFFS.end();
            // The party slots take every skill of the buff list and also 26, which the buff slots
            // do not offer.
            case Slot::Kind::Party: return s == 26 || std::ranges::find(BUFFS, s) != BUFFS.end();
            case Slot::Kind::Summon: return s >= 29 && s <= 37;
        }
        return false;
    };
    // The list opens with 0, the empty choice, so it is never empty even when no skill is known.
    // The loop skips a 0 in known to keep that entry single; the order of known is kept.
    std::vector<std::uint16_t> out{0};
    for (std::uint16_t s : known)
        if (s != 0 && fits(s)) out.push_back(s);
    return out;
}

std::string grouped(std::uint64_t zen) {
    return sidebar::thousands(zen);
}

// Level 100 in the first hour with no options and no golden: 100 * 100 * 20 * 100 / 10000 = 2000 a
// minute, or 1600 with golden. Roaming at size 3 with two options makes the area 600 * 150 / 100 =
// 900, and the price 18000.
std::uint64_t cost_per_minute(std::uint16_t level, const helper::Config& config, bool area_basic, bool golden,
                              std::uint32_t seconds) {
    constexpr std::array<std::uint64_t, 5> RATE = {20, 25, 30, 40, 50};
    // Whole hours pick the rate: 7199 seconds is still index 1 (25), and from 14400 on the cap
    // holds it at 50 and keeps the index inside the table.
    const std::uint64_t c = RATE[std::min<std::uint32_t>(seconds / 3600, 4)];
    // Roaming is tested first, so gather does not matter while it is on. Gathering costs the
    // double area only together with area_basic.
    const std::uint64_t area = config.roam ? 200ull * config.roam_size : (config.gather && area_basic) ? 200 : 100;
    // Each switch counts as 0 or 1 and adds 25 percent of the area. Only the second and third
    // skill slots count; skills[0] adds nothing.
    const std::uint64_t n = std::uint64_t(config.extra) + config.pick_all + config.repair + config.party_heal +
                            config.party_buff + (config.skills[1] != 0) + (config.skills[2] != 0) + config.combo +
                            config.auto_summon;
    const std::uint64_t k = golden ? 80 : 100;
    // The area is a multiple of 100, so the inner division is exact. The one by 10000 comes last
    // because it rounds down: level 1 at rate 25 with one option gives 31.25, hence 31.
    return k * level * c * ((area * (100 + 25 * n)) / 100) / 10000;
}

std::pair<std::string, std::string> cost_lines(std::uint16_t level, const helper::Config& config, bool area_basic, bool golden,
                                               std::uint32_t seconds) {
    const std::uint64_t per_minute = cost_per_minute(level, config, area_basic, golden, seconds);
    std::string first = i18n::fill(i18n::tr("helper_ui.costs_cost_zen_per_minute"),
                                   {{"cost", grouped(per_minute)},
                                    {"golden", golden ? std::string(i18n::tr("helper_ui.golden_member_20")) : std::string()}});
    // Taken from the minute's price after rounding, so a minute of 31 shows 1860 an hour and the
    // two lines agree.
    const std::string hour = grouped(60 * per_minute);
    // From 14400 seconds the rate is at its cap and no rise is announced. Before that, m is the
    // minutes to the next full hour rounded up: 60 at its start, 1 in its last second, never 0.
    std::string second = seconds >= 14400
                             ? i18n::fill(i18n::tr("helper_ui.about_cost_an_hour"), {{"cost", hour}})
                             : i18n::fill(i18n::tr("helper_ui.about_cost_an_hour_rises"),
                                          {{"cost", hour}, {"m", (3659 - seconds % 3600) / 60}});
    return {std::move(first), std::move(second)};
}

// "lv1" reads gear[1], "lv7" reads gear[2], and "lvx" or an unknown field falls through to
// gear[0].
std::uint16_t number_of(const helper::Config& c, std::string_view field) {
    if (field == "away") return c.home_after;
    if (field == "every") return c.recast_every;
    if (field == "d1") return c.every[1];
    if (field == "d2") return c.every[2];
    if (field.starts_with("lv")) {
        const std::string_view digits = field.substr(2);
        // all_of is true for an empty range, so a bare "lv" needs the separate empty test.
        const bool plain = !digits.empty() && std::ranges::all_of(digits, [](char ch) { return ch >= '0' && ch <= '9'; });
        if (plain) {
            // Long digit runs are still a row past the last: the smaller of n and 2.
            const auto n = text::parse_uint<std::uint64_t>(digits);
            return c.gear[n ? std::min<std::uint64_t>(*n, 2) : 2].level;
        }
    }
    return c.gear[0].level;
}

bool add_name(helper::Config& config, ui::Fields& fields) {
    const std::string typed = fields.take(PANE, "name");
    // Trimming comes before cutting, so leading blanks do not use up the length limit. The checks
    // below see this final form, so names that differ only in outer blanks are duplicates.
    const std::string name(text::cut_chars(text::trim(typed), helper::NAME_BYTES));
    // The text has already been taken from the field when a name is refused here; config stays
    // unchanged.
    if (name.empty() || config.names.size() >= helper::MOST_NAMES || std::ranges::find(config.names, name) != config.names.end())
        return false;
    config.names.push_back(name);
    log::info("helper: extra item {} added", text::debug(name));
    return true;
}

void open_or_refuse(ui::Panes& panes, Ui& ui, const std::optional<std::string>& refusal, chat::ChatLog* chat) {
    // Closing is tested before the refusal, so an open window can be closed even when opening it
    // would be refused. The side pane goes with it.
    if (panes.is_open(PANE)) {
        panes.close(PANE);
        panes.close(SIDE);
        return;
    }
    if (refusal) {
        log::info("helper: settings refused ({})", *refusal);
        // Without a chat log the refusal is still written to the log, and the window stays shut.
        if (chat) chat->push(*refusal, helper::REFUSED);
        return;
    }
    panes.side(PANE);
    // Set only when the window opens; closing and refusing leave ui untouched.
    ui.refill = true;
}

}  // namespace helper_ui
