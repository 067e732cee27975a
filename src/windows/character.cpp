// The character window's lines and numbers, the stat-point buttons and the class names.
//
// Index: [SECTION] Shared functions, [SECTION] Numbers after buffs, [SECTION] Lines,
// [SECTION] Systems. The fruit results and class lists are read in frames.cpp.
#include "windows/character.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "net/net.hpp"
#include "tooltip/texts.hpp"
#include "vocab/online/online.hpp"
#include "windows/placement.hpp"
#include "windows/tips.hpp"

namespace windows {

using namespace engine::ecs;
using engine::render::Color;

namespace {

// Turns the hero's stats, items and buffs into the texts and colours of the character window and
// keeps the nodes up to date. `char_text` builds one `CharContext` a run through `char_context`,
// which adds the buffs to the item sheet, then asks `char_line` for each marked line; `char_line`
// passes the lines inside the stat boxes on to `box_line`. Nodes are written only when their value
// differs, so freshly built empty ones fill themselves on the next run. The same system serves the
// zen, vault and set header texts and shows or hides the stat buttons, whose presses
// `stat_buttons` passes to the server.
constexpr std::uint32_t DARK_KNIGHT = 2, ELF = 3, MAGIC_GLADIATOR = 4, DARK_LORD = 5;

constexpr Color WHITE = Color::linear8(255, 255, 255);
constexpr Color BLUE = Color::linear8(100, 150, 255);
constexpr Color MAGENTA = Color::linear8(255, 0, 240);
constexpr Color STAT_YELLOW = Color::linear8(230, 230, 0);

// Global texts of the stats by stat index (strength, agility, vitality, energy, command).
constexpr std::uint32_t STAT_TEXT[] = {166, 167, 169, 168, 1900};

std::string trimmed(std::string_view s) {
    const auto a = s.find_first_not_of(" \t\r\n");
    // Text made only of blanks returns here, because the `substr` below needs a valid start.
    if (a == std::string_view::npos) return {};
    return std::string(s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1));
}

}  // namespace

// [SECTION] Shared functions

Color zen_colour(std::uint64_t zen) {
    // The limits are uneven: 9,999,999 is still orange and 10,000,000 is red, while 1,000,000 and
    // 100,000 already belong to the higher colour.
    if (zen > 9'999'999) return Color::linear8(255, 0, 0);
    if (zen >= 1'000'000) return Color::linear8(255, 150, 0);
    if (zen >= 100'000) return Color::linear8(0, 201, 24);
    return Color::linear8(255, 220, 150);
}

std::uint64_t next_level_exp(std::uint64_t l) {
    std::uint64_t exp = 10 * l * l * (l + 9);
    // Above 255 a steeper term is added: level 256 needs 173,670,400 + 1 * 1 * 10,000 =
    // 173,680,400. The condition also keeps the unsigned `l - 255` from wrapping.
    if (l > 255) exp += (l - 255) * (l - 255) * (1000 * l - 246000);
    return exp;
}

std::uint32_t fruit_rate(std::uint32_t used, std::uint32_t most) {
    if (used <= 10) return 100;
    // `d` is a hundred times the points used beyond 10, so comparing it with `m * 10` asks whether
    // they are under 10% of `most`, with no division. For 30 used of 127, `d` is 2000, which is
    // past 1270 but under 3810, giving 80. The early return for 10 or fewer keeps the subtraction
    // from wrapping.
    const std::uint64_t d = std::uint64_t(used) * 100 - 1000, m = most;
    if (d < m * 10) return 90;
    if (d < m * 30) return 80;
    if (d < m * 50) return 70;
    if (d < m * 80) return 60;
    return 50;
}

std::uint64_t vault_fee(std::uint16_t level, bool locked) {
    const double l = level;
    const std::uint64_t fee = std::uint64_t(l * l * 0.04) + (locked ? 2u * level : 0u);
    // The fee is at least 1 and is rounded down for larger sums. Level 77 gives 237, shown as 230,
    // or 391 when locked, shown as 390; level 163 gives 1062, shown as 1000.
    std::uint64_t shown = std::max<std::uint64_t>(fee, 1);
    if (fee > 999) shown -= shown % 100;
    else if (fee > 99) shown -= shown % 10;
    return shown;
}

// [SECTION] Numbers after buffs

namespace {

// Rounds to the nearest whole number, where a plain cast would cut the fraction off.
std::uint32_t scaled(std::uint32_t v, float f) { return std::uint32_t(std::lround(float(v) * f)); }

// The sum is made in 64 bits and then clamped, so a negative amount larger than `v` ends at 0 and
// does not wrap.
std::uint32_t plus(std::uint32_t v, std::int64_t amount) { return std::uint32_t(std::clamp<std::int64_t>(v + amount, 0, UINT32_MAX)); }

}  // namespace

// Starts from the sheet of stats and items, multiplies by the scrolls, then adds the flat buffs.
// The order matters: at level 220, defense 100 with a scroll and a buff of 20 gives 110 + 20 =
// 130, whereas adding first would give 132.
CharContext char_context(const hud::Stats& stats, const Hero& hero, const inventory::Inventory& inv, const BuffView& b) {
    CharContext c{stats, hero, sheet(stats, inv)};
    Sheet& s = c.sheet;
    const std::uint16_t energy = stats.stats[hud::Stats::ENERGY];
    if (b.buffs && b.buffs->lists.contains(effects::HERO)) {
        // Effects 44 to 49 land in `scroll[0]` to `scroll[5]`. Entries 1 to 3 change numbers here,
        // while 0, 4 and 5 are used only to colour the speed, life and mana lines.
        for (std::uint8_t id = 44; id <= 49; ++id) c.scroll[id - 44] = b.buffs->has(effects::HERO, id);
        // The factor is about 1.2 at level 1, falls evenly to 1.1 at level 220 and stays there.
        const float f = 1.2004566f - std::min(float(stats.level) * 0.000456621f, 0.1004566f);
        if (c.scroll[1]) s.defense = scaled(s.defense, f);
        if (c.scroll[2]) s.damage_min = scaled(s.damage_min, f), s.damage_max = scaled(s.damage_max, f);
        if (c.scroll[3])
            s.wizardry_min = scaled(s.wizardry_min, f), s.wizardry_max = scaled(s.wizardry_max, f),
            s.rise_amount = scaled(s.rise_amount, f);
    }
    // A known amount wins. Failing that, a buff listed in `own` uses the value worked out from the
    // hero's energy, and otherwise the result is empty. Callers test for presence and not for
    // size, so a known amount of 0 still marks the line as buffed.
    auto amount = [&](std::uint8_t id, std::int64_t own) -> std::optional<std::int64_t> {
        if (b.amounts)
            if (const auto it = b.amounts->amounts.find(id); it != b.amounts->amounts.end()) return it->second;
        if (b.own && b.own->types.contains(id)) return own;
        return std::nullopt;
    };
    // The fallback uses energy without item bonuses and whole division: 100 energy gives 14 + 3 =
    // 17 damage here and 12 + 2 = 14 defense below.
    if (const auto a = amount(1, energy / 7 + 3)) {
        s.damage_min = plus(s.damage_min, *a), s.damage_max = plus(s.damage_max, *a);
        c.damage_buffed = true;
    }
    if (const auto a = amount(2, energy / 8 + 2)) {
        s.defense = plus(s.defense, *a);
        c.defense_buffed = true;
    }
    c.ale = b.clock && b.clock->clocks.contains(11);
    c.code = class_code(stats, hero.classes);
    return c;
}

std::pair<float, float> fades(double seconds) {
    const float s = float(std::sin(seconds));
    // Tripling and capping makes a line reach full strength about 0.34 seconds after its turn
    // begins and hold it until shortly before the end. The sign of the sine picks whose turn it
    // is, and it switches every pi seconds.
    const float a = std::min(3 * std::abs(s), 1.0f);
    return {s < 0 ? a : 0.0f, s >= 0 ? a : 0.0f};
}

// [SECTION] Lines

namespace {

std::string experience_line(const hud::Stats& st) {
    std::string t = tooltip::gt(201);
    // Each pass replaces the first `%u` still left, so the order of the two values matters. A text
    // with fewer placeholders drops the rest.
    for (const std::uint64_t v : {st.experience, next_level_exp(st.level)})
        if (const auto at = t.find("%u"); at != std::string::npos) t.replace(at, 2, std::to_string(v));
    return t;
}

std::string fruit_points(const CharContext& c) {
    // The last two are made signed before the minus, so 5 of 127 reads as -5/-127. Below level 10
    // all four show as 0.
    std::array<std::int64_t, 4> n{c.hero.fruits[0], c.hero.fruits[1], -std::int64_t(c.hero.fruits[2]), -std::int64_t(c.hero.fruits[3])};
    if (c.stats.level < 10) n = {0, 0, 0, 0};
    return fmt::format("{} {}/{} | {} {}/{}", tooltip::gt(1412), n[0], n[1], tooltip::gt(1903), n[2], n[3]);
}

LineText box_line(const CharContext& c, std::uint8_t box, std::uint8_t line) {
    const Sheet& s = c.sheet;
    const hud::Stats& st = c.stats;
    const std::uint32_t cls = st.class_, l = st.level;
    const std::uint32_t agi = st.stats[hud::Stats::AGILITY] + s.bonus[1], ene = st.stats[hud::Stats::ENERGY] + s.bonus[3];
    const bool wizard_like = cls == 1 || cls == MAGIC_GLADIATOR;
    auto lit = [&](std::size_t scroll) { return c.scroll[scroll - 44] ? MAGENTA : WHITE; };
    // Box and line are packed into one number with room for 8 lines a box; `log_line` uses the
    // same packing.
    switch (box * 8 + line) {
        case 0 * 8 + 0: {
            std::string t = s.attack_rate > 0 ? tooltip::fmt(203, s.damage_min, s.damage_max, s.attack_rate)
                                              : tooltip::fmt(204, s.damage_min, s.damage_max);
            // A scroll's magenta outranks the blue of other bonuses, here and in the defense and
            // speed lines.
            const Color col = c.scroll[2] ? MAGENTA : s.boosted || c.damage_buffed ? BLUE : WHITE;
            return {std::move(t), col};
        }
        case 0 * 8 + 1: {
            // `k` is in tenths, and multiplying before dividing keeps them. A dark knight at level
            // 100 with 123 agility gets 300 + 5535 / 10 = 853.
            const std::uint32_t k = cls == DARK_KNIGHT ? 45 : cls == ELF ? 6 : cls == MAGIC_GLADIATOR ? 35 : 40;
            return {tooltip::fmt(2044, 3 * l + agi * k / 10), WHITE};
        }
        case 1 * 8 + 0: {
            std::string t = s.full_set ? (s.defense_rate > 0 ? tooltip::fmt(206, s.defense, s.defense_rate, s.set_defense_rate)
                                                             : tooltip::fmt(207, s.defense, s.defense / 10))
                                       : (s.defense_rate > 0 ? tooltip::fmt(208, s.defense, s.defense_rate) : tooltip::fmt(209, s.defense));
            return {std::move(t), c.scroll[1] ? MAGENTA : c.defense_buffed ? BLUE : WHITE};
        }
        case 1 * 8 + 1:
            return {tooltip::fmt(64, cls == 1 ? st.magic_speed : st.attack_speed), c.scroll[0] ? MAGENTA : c.ale ? BLUE : WHITE};
        case 1 * 8 + 2: {
            // Here the agility is divided by a class number: at level 100 with 123 agility the
            // result is 261 for `m` 2, 230 for 4 and 212 for 10.
            const std::uint32_t m = cls == DARK_KNIGHT || cls == DARK_LORD ? 2 : cls == ELF ? 10 : 4;
            return {tooltip::fmt(2045, 2 * l + agi / m), WHITE};
        }
        case 2 * 8 + 0: return {tooltip::fmt(211, st.life, st.max_life), lit(48)};
        case 3 * 8 + 0: return {tooltip::fmt(213, st.mana, st.max_mana), lit(49)};
        case 3 * 8 + 1:
            // This line depends on the class: wizardry for classes 1 and 4, a percentage from
            // energy for the knight and the dark lord. With 125 energy the knight shows 212 and
            // the lord 206.
            if (wizard_like)
                return {s.rise > 0 ? tooltip::fmt(215, s.wizardry_min, s.wizardry_max, s.rise_amount)
                                   : tooltip::fmt(216, s.wizardry_min, s.wizardry_max),
                        lit(47)};
            if (cls == DARK_KNIGHT) return {tooltip::fmt(582, ene / 10 + 200), WHITE};
            if (cls == DARK_LORD) return {tooltip::fmt(582, ene / 20 + 200), WHITE};
            return {"", WHITE};
        case 3 * 8 + 2: return {cls == MAGIC_GLADIATOR ? tooltip::fmt(582, 200) : "", WHITE};
        default: return {"", WHITE};
    }
}

}  // namespace

// A line returned without a colour keeps the one it was built with. `alpha` matters only for kinds
// 1 and 2, the two that share a place under the name.
LineText char_line(const CharContext& c, const CharLine& line, float alpha) {
    const hud::Stats& st = c.stats;
    switch (line.kind) {
        case 0: return {st.name, pk_color(c.hero.pk)};
        case 1: return {fmt::format("({})", class_name(c.code)), Color::srgb(1, 1, 1, alpha)};
        case 2: return {tooltip::fmt(461, "Kessa Zuvivaz", 1), Color::srgb(1, 1, 1, alpha)};
        case 3: return {tooltip::fmt(200, st.level), std::nullopt};
        case 4: return {st.points > 0 ? tooltip::fmt(217, st.points) : "", std::nullopt};
        case 5: return {experience_line(st), std::nullopt};
        case 6:
            // The fruit counters are two pairs of used and most, and each pair gives its own rate.
            return {tooltip::fmt(1907, fruit_rate(c.hero.fruits[0], c.hero.fruits[1]), fruit_rate(c.hero.fruits[2], c.hero.fruits[3])),
                    std::nullopt};
        case 7: return {fruit_points(c), std::nullopt};
        case 8: {
            // The limit of 4 keeps an out-of-range marker inside the five-entry `STAT_TEXT`. The
            // value shown includes the item bonus, and blue tells that there is one.
            const std::size_t i = std::min<std::size_t>(line.p1, 4);
            const std::uint32_t bonus = c.sheet.bonus[i];
            return {fmt::format("{} {}", trimmed(tooltip::gt(STAT_TEXT[i])), st.stats[i] + bonus), bonus > 0 ? BLUE : STAT_YELLOW};
        }
        case 9: return box_line(c, line.p1, line.p2);
        default: return {"", std::nullopt};
    }
}

// [SECTION] Systems

namespace {

template <class T>
void set_text(T& text, const std::string& want) {
    // Compares through `read()` and takes write access only when there is a difference, so an
    // unchanged node is left alone.
    if (text.read().text != want) text->text = want;
}
template <class T>
void set_colour(T& colour, const Color& want) {
    if (!(colour.read().color == want)) colour->color = want;
}

// Called only when a line's text changed, so a change of colour alone leaves no log entry.
void log_line(const CharContext& c, const CharLine& line, const LineText& s) {
    const bool magenta = s.colour && *s.colour == MAGENTA, blue = s.colour && *s.colour == BLUE;
    const std::string t = text::debug(s.text);
    // What the window shows, so a run can read its numbers back.
    if (!s.text.empty()) engine::log::debug("windows: character shows {}", t);
    if (line.kind == 8 && c.sheet.bonus[std::min<std::size_t>(line.p1, 4)] > 0)
        engine::log::info("windows: stat line {}, {} of it from ancient pieces", t, c.sheet.bonus[std::min<std::size_t>(line.p1, 4)]);
    if (line.kind != 9) return;
    const int at = line.p1 * 8 + line.p2;
    if (magenta) engine::log::info("windows: {} with a stat scroll, magenta", t);
    if (at == 0 && !magenta) engine::log::info("windows: damage line {}{}", t, blue ? ", blue" : "");
    const std::uint32_t cls = c.stats.class_;
    if (at == 3 * 8 + 1 && (cls == 1 || cls == MAGIC_GLADIATOR) && !magenta) engine::log::info("windows: wizardry line {}", t);
    if (at == 1 * 8 + 0 && c.sheet.full_set) engine::log::info("windows: full set, defense line {}", t);
    if (at == 1 * 8 + 0 && c.defense_buffed) engine::log::info("windows: defense line {}, buffed", t);
    if (at == 1 * 8 + 1 && blue) engine::log::info("windows: speed line {}, Ale's bonus, blue", t);
}

}  // namespace

void char_text(CharInputs in, CharLines lines, ZenTexts zen, VaultTexts vault, SetHeaders headers, StatButtons buttons) {
    const hud::Stats& st = *in.stats;
    const std::string zen_now = thousands(st.zen);
    for (auto [text, colour] : zen) {
        set_text(text, zen_now);
        set_colour(colour, zen_colour(st.zen));
    }
    const Vault& v = *in.vault;
    for (auto [text, colour, line] : vault) {
        if (line.line == 0) {
            set_text(text, fmt::format("{} ({})", tooltip::gt(234), tooltip::gt(v.locked ? 241 : 240)));
            set_colour(colour, v.locked ? Color::linear8(240, 32, 32) : Color::linear8(216, 216, 216));
        } else if (line.line == 1) {
            set_text(text, thousands(v.zen));
            set_colour(colour, zen_colour(v.zen));
        } else {
            // Only the text is set here; the fee keeps its built colour.
            set_text(text, thousands(vault_fee(st.level, v.locked)));
        }
    }
    // The active sets are worked out only while a header exists to show them.
    if (!headers.empty()) {
        const Color gold = active_sets(in.inv->items).empty() ? Color::linear8(100, 100, 100) : Color::linear8(255, 204, 25);
        for (auto colour : headers) set_colour(colour, gold);
    }
    for (auto [node, button] : buttons) {
        // Buttons are hidden rather than removed, so they come back without a rebuild when points
        // arrive. The one for command needs a dark lord as well.
        const bool shown = st.points > 0 && (button.stat < 4 || st.class_ == DARK_LORD);
        const auto want = shown ? engine::ui::Display::Flex : engine::ui::Display::None;
        if (node.read().display != want) node->display = want;
    }
    // With no character lines on screen the sheet and buffs need not be worked out. Anything that
    // has to run while the window is closed belongs above this return.
    if (lines.empty()) return;
    // Each optional resource becomes a plain pointer, null when it is absent, and `char_context`
    // tests every one before use.
    const BuffView b{in.buffs ? &**in.buffs : nullptr, in.own ? &**in.own : nullptr, in.amounts ? &**in.amounts : nullptr,
                     in.clock ? &**in.clock : nullptr};
    const CharContext c = char_context(st, *in.hero, *in.inv, b);
    const auto [a1, a2] = fades(in.time ? (*in.time)->elapsed_secs_f64() : 0.0);
    for (auto [text, colour, line] : lines) {
        const LineText s = char_line(c, line, line.kind == 1 ? a1 : a2);
        if (text.read().text != s.text) {
            log_line(c, line, s);
            text->text = s.text;
        }
        // Outside the text check on purpose: the fading lines change their alpha on most runs
        // while their text stays the same.
        if (s.colour) set_colour(colour, *s.colour);
    }
}

void stat_buttons(StatPresses presses, std::optional<Res<online::Server>> server, Res<hud::Stats> stats) {
    for (auto [state, button] : presses) {
        if (state != engine::ui::Interaction::Pressed) continue;
        engine::log::info("windows: stat {} button", button.stat);
        // The points are checked again at the press, and nothing is sent without a server line.
        // The stats are not changed here, so the window shows the new value only once `hud::Stats`
        // holds it.
        if (stats->points > 0 && server && (*server)->line) (*server)->line->add_stat(button.stat);
    }
}

}  // namespace windows
