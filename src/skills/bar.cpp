// The pure rules behind the skill bar, list and tooltip: pictures, page geometry, list cells,
// slot moves, the grey rule, the stored bar's frame, the cooldown shade and the tooltip lines.
#include "skills/bar.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tooltip/names.hpp"
#include "tooltip/texts.hpp"
#include "worlds/worlds.hpp"

namespace skills {

namespace eui = engine::ui;
using tooltip::Line;
using tooltip::LineColor;

// [SECTION] Pictures

eui::Rect sheet_cell(std::uint32_t n) {
    // Cells run left to right, then down: n = 38 gives column 6 and row 4, so the top-left is
    // (360, 336).
    const float x = SHEET_W * float(n % 8), y = SHEET_H * float(n / 8);
    return {{x, y}, {x + SHEET_W, y + SHEET_H}};
}

eui::Rect digit_cell(std::uint32_t d) { return {{36.0f * float(d), 0}, {36.0f * float(d) + 36, 42}}; }

// The order of the tests matters. Skills with a picture of their own and the raven commands must
// be caught before the two general ranges at the end, which would give them another cell. A
// skill's grey picture uses the same cell as its normal one, so only the file name changes.
Icon skill_icon_with(std::uint16_t s, bool greyed, std::pair<bool, bool> cards) {
    const auto pick = [greyed](std::string_view normal, std::string_view grey, eui::Rect cell) {
        return Icon{greyed ? grey : normal, cell};
    };
    const eui::Rect whole{{0, 0}, {SHEET_W, SHEET_H}};
    // With its card a skill has a file to itself, so the cell is the whole picture. Without the
    // card, 37 and 29 fall through to fixed cells on the shared sheet.
    if (s == 37 && cards.first) return pick("KessaSkill37.OZT", "KessaSkill37_non.OZT", whole);
    if (s == 29 && cards.second) return pick("KessaSkill29.OZT", "KessaSkill29_non.OZT", whole);
    if (s == 37) return pick("newui_skill.OZJ", "newui_non_skill.OZJ", sheet_cell(38));
    if (s == 29) return pick("newui_skill.OZJ", "newui_non_skill.OZJ", sheet_cell(34));
    if (s == 66) return pick("newui_skill2.OZJ", "newui_non_skill2.OZJ", sheet_cell(3));
    if (s == 76) return pick("newui_command.OZJ", "newui_non_command.OZJ", sheet_cell(4));
    if (raven_command(s)) return pick("newui_command.OZJ", "newui_non_command.OZJ", sheet_cell(s - FIRST_PET_COMMAND));
    // Skills 1 to 56 sit one cell before their number, so skill 9 is cell 8, the first of the
    // second row. Skill 0 is kept at cell 0 because 0 - 1 would wrap to a huge cell number.
    if (s < 57) return pick("newui_skill.OZJ", "newui_non_skill.OZJ", sheet_cell(s == 0 ? 0 : s - 1));
    return pick("newui_skill2.OZJ", "newui_non_skill2.OZJ", sheet_cell(s - 57));
}

Icon skill_icon(std::uint16_t skill, bool greyed) { return skill_icon_with(skill, greyed, kessa_card()); }

// [SECTION] The bar's pages

float slot_left(std::uint64_t i, float p) { return (float(i / 5) - p) * 160 + STRIP_LEFT + 32.0f * float(i % 5); }

std::optional<std::pair<float, float>> clip(float left, float right) {
    // A span wholly outside the strip gives x1 below x0, and the width test drops it too. At page
    // position 0.5 slot 2 spans 206 to 238 and is cut to 222 to 238, while slot 0 spans 142 to 174
    // and is dropped.
    const float x0 = std::max(left, STRIP_LEFT), x1 = std::min(right, STRIP_RIGHT);
    if (x1 - x0 <= 0.5f) return std::nullopt;
    return std::pair{x0, x1};
}

bool raven_command(std::uint16_t s) { return s >= FIRST_PET_COMMAND && s <= LAST_PET_COMMAND; }

// The caller keeps i below the bar's size; there is no range check here.
bool shown(const Skills& skills, std::uint64_t i) {
    const auto& s = skills.bar[i];
    return s && (skills.is_known(*s) || (raven_command(*s) && skills.commands));
}

std::uint64_t key_digit(std::uint64_t slot) { return (slot + 1) % 10; }

// [SECTION] The list

glm::vec2 list_cell(std::size_t n) {
    // The first 14 cells alternate around x = 385: n = 0 is at 385, 1 at 353, 2 at 417, and so on
    // out to 577 on the right and 161 on the left.
    if (n < 14 && n % 2 == 0) return {385.0f + 32.0f * float(n / 2), 390};
    if (n < 14) return {385.0f - 32.0f * float((n - 1) / 2 + 1), 390};
    // Cells 14 to 17 carry on leftwards from there, at 129, 97, 65 and 33. From 18 on, a second
    // row above starts at 33 and runs to the right.
    if (n < 18) return {129.0f - 32.0f * float(n - 14), 390};
    return {1.0f + 32.0f * float(n - 17), 352};
}

glm::vec2 command_cell(std::uint8_t c) { return {353.0f + 32.0f * float(c), 352}; }

glm::vec2 phone_cell(std::size_t n, std::size_t total, const PhoneRoom& room) {
    constexpr float CELL = 48, GAP = 4, ROW = 56;
    // At least one column, even in a room narrower than a cell, because the row number is found by
    // dividing by this.
    const auto cols = std::size_t(std::max(std::floor((room.right - room.left) / CELL), 1.0f));
    const std::size_t row = n / cols;
    // How many cells this row holds: what is left of the total after the rows below it, at most a
    // full row and at least 1. The inner min stops the unsigned subtraction from wrapping when n
    // lies beyond the total.
    const std::size_t k = std::max<std::size_t>(std::min(total - std::min(total, row * cols), cols), 1);
    const float width = CELL * float(k) - GAP;
    // The row is centred, then pushed back inside the right edge and last inside the left, so the
    // left edge wins if both cannot hold. With a room of 0 to 480, centre 240 and 12 cells, the
    // second row has 2 cells, is 92 wide and starts at 194.
    const float x0 = std::max(std::min(room.centre - width / 2, room.right - width), room.left);
    // The row's places nearest the centre first (their middles 22 in), the left one on a tie.
    std::vector<std::size_t> order(k);
    // The places start in left-to-right order, and the stable sort keeps that order for equal
    // distances. In a row of ten starting at x = 2 with the centre at 240, places 4 and 5 are both
    // 24 away, so the row fills 4, 5, 3, 6 and so on.
    for (std::size_t j = 0; j < k; ++j) order[j] = j;
    const auto off = [&](std::size_t j) { return std::abs(x0 + CELL * float(j) + 22 - room.centre); };
    std::ranges::stable_sort(order, {}, off);
    const std::size_t place = order[std::min(n - row * cols, k - 1)];
    return {x0 + CELL * float(place), room.base - ROW * float(row)};
}

// An index past the end of the bar is refused with false, like a drop on the same slot, and the
// bar stays as it was.
bool drop_slot(Bar& bar, std::uint64_t i, std::uint64_t t) {
    if (i == t || i >= bar.size() || t >= bar.size()) return false;
    auto* b = bar.data();
    if (i / 5 != t / 5 || !b[i] || !b[t]) {
        std::swap(b[i], b[t]);
    } else if (i < t) {
        // Moving right: with A B C D E, slot 0 dropped on slot 3 gives B C D A E.
        std::rotate(b + i, b + i + 1, b + t + 1);
    } else {
        // Moving left: with A B C D E, slot 3 dropped on slot 1 gives A D B C E.
        std::rotate(b + t, b + i, b + i + 1);
    }
    return true;
}

// [SECTION] Greyed skills

namespace {

bool holds(const std::optional<net::Worn>& w, std::uint8_t group, std::uint16_t index) {
    return w && w->group == group && w->index == index;
}

bool riding(const net::WornSet& look) { return holds(look[8], 13, 2) || holds(look[8], 13, 3) || holds(look[8], 13, 37); }

// The right hand must hold something, and neither hand may hold group 5. An empty left hand is
// fine, but an item in the left hand alone does not count.
bool armed(const net::WornSet& look) {
    const auto& right = look[0];
    const auto& left = look[1];
    return right && right->group != 5 && (!left || left->group != 5);
}

bool in_either_hand(const net::WornSet& look, std::uint8_t group) {
    return (look[0] && look[0]->group == group) || (look[1] && look[1]->group == group);
}

// The map rule that ends the chain.
bool map_rule(std::uint16_t s, std::uint16_t map) {
    return worlds::is_event_map(map) && (s == 49 || s == 62 || raven_command(s));
}

bool greyed_one(std::uint16_t s, const SkillData& d, const GreyIn& in) {
    if (s >= 44 && s <= 46) return true;
    // Both needs are checked before the rules for single skills, so no later case can clear a
    // skill the hero lacks the energy or command for.
    if (energy_needed(d, in.class_) > std::int64_t(in.energy) || in.command < d.command) return true;
    if (s == 57 || s == 73 || s == 74) return true;
    const bool rides = riding(in.look);
    // Skill 47 is the reverse of the riding rule below: it needs a mount as well as a group 3 item
    // in either hand.
    if (s == 47) {
        if (!(rides && in_either_hand(in.look, 3))) return true;
        return map_rule(s, in.map);
    }
    if (rides && ((s >= 18 && s <= 23) || s == 56)) return true;
    // A case returns only to grey the skill. When its condition is met it breaks, so the map rule
    // still has its say: skill 62 with the right item in slot 8 is still grey on an event map.
    switch (s) {
    case 15: if (!in.in_party) return true; break;
    case 51: if (in.agility < 646) return true; break;
    case 55: if (!(in.strength >= 596 && armed(in.look))) return true; break;
    case 62: if (!holds(in.look[8], 13, 4)) return true; break;
    case 77: if (in.buff6) return true; break;
    case 41: case 42: case 43: if (!armed(in.look)) return true; break;
    default: break;
    }
    return map_rule(s, in.map);
}

}  // namespace

std::int64_t energy_needed(const SkillData& data, std::uint32_t class_) {
    const std::int64_t e = data.energy;
    // A skill with no energy figure or no level gets its energy back unchanged, without the 10 or
    // 20 added below.
    if (e == 0 || data.level == 0) return e;
    // Integer arithmetic, cut off after the division by 100: energy 60 at level 50 gives 120, so
    // class 2 needs 130 and the others 140.
    return e * data.level * 4 / 100 + (class_ == 2 ? 10 : 20);
}

std::vector<std::uint16_t> grey_list(const Skills& skills, const SkillBook& book, const GreyIn& in) {
    std::vector<std::uint16_t> out;
    for (const auto& [pos, s] : skills.known) {
        // A known skill that the book has no entry for is left out, so it is never greyed by this
        // list.
        const SkillData* d = book.get(s);
        if (d && greyed_one(s, *d, in)) out.push_back(s);
    }
    return out;
}

// [SECTION] The stored bar

std::array<std::uint8_t, SENT_BAR> bar_frame(const Skills& skills, bool automatic_attack) {
    std::array<std::uint8_t, SENT_BAR> f{};
    f[0] = 0xC1;
    f[1] = std::uint8_t(SENT_BAR);
    f[2] = 0xF3;
    f[3] = 0x30;
    // Writes a skill as two bytes, high byte first. An empty slot is sent as 0xFFFF, since 0 would
    // read as skill 0.
    const auto put = [&](std::size_t at, std::optional<std::uint16_t> s) {
        const std::uint16_t v = s.value_or(0xFFFF);
        f[at] = std::uint8_t(v >> 8);
        f[at + 1] = std::uint8_t(v);
    };
    // Slot 9 goes first, at bytes 4 and 5, and slots 0 to 8 follow at bytes 6 to 23.
    put(4, skills.bar[9]);
    for (std::size_t i = 0; i < 9; ++i) put(6 + 2 * i, skills.bar[i]);
    const std::array<std::uint8_t, 30> raw = skills.raw_bar.value_or(std::array<std::uint8_t, 30>{});
    // The kept bytes land four places further on in the frame, here 20 to 24. Only the two lowest
    // bits are replaced, with 1 or 2 for the automatic attack: 0x0F becomes 0x0D when it is on and
    // 0x0E when it is off.
    f[24] = std::uint8_t((raw[20] & ~3u) | (automatic_attack ? 1u : 2u));
    std::copy(raw.begin() + 21, raw.end(), f.begin() + 25);
    f[34] = 77;
    put(35, skills.main);
    return f;
}

// [SECTION] Cooldowns

std::optional<hud::Virt> cool_shade(float x0, float x1, float y0, float scale, float end, std::uint32_t delay, float now) {
    if (delay == 0) return std::nullopt;
    // The end and the present are in seconds and the delay in milliseconds. With 0.5 s left of
    // 2000 ms the fraction is 0.25, so at scale 1 the shade covers the lowest 7 of 28 units.
    float f = (end - now) / (float(delay) / 1000);
    // Written as a negation so that a NaN gives no shade either.
    if (!(f > 0)) return std::nullopt;
    f = std::min(f, 1.0f);
    const float h = 28 * scale;
    const float top = y0 + (1 - f) * h, bottom = y0 + h;
    return hud::Virt{std::min(x0, x1), std::min(top, bottom), std::max(x0, x1), std::max(top, bottom)};
}

// [SECTION] The tooltip

namespace {

void pair(std::vector<Line>& lines, std::string text) {
    lines.push_back({std::move(text), false, LineColor::White});
    lines.push_back(Line::blank());
}

void effect_lines(std::vector<Line>& lines, std::uint16_t skill, const SkillData& data, const hud::Stats& stats,
                  const Damage& dm) {
    const std::int64_t e = stats.stats[hud::Stats::ENERGY];
    const std::int64_t d = data.damage;
    switch (skill) {
    case 26: return pair(lines, tooltip::fmt(171, e / 5 + 5));
    case 27: return pair(lines, tooltip::fmt(172, e / 8 + 2));
    case 28: return pair(lines, tooltip::fmt(173, e / 7 + 3));
    default: break;
    }
    // Class 4 counts as a wizard only for skills up to 17; its higher skills take the plain damage
    // range further down.
    const bool wizard = stats.class_ == 1 || (stats.class_ == 4 && skill <= 17);
    if (wizard) {
        // The skill's damage is added once to the minimum and one and a half times to the maximum:
        // a range of 10 to 15 with damage 20 reads 30 to 45.
        if (d != 0) pair(lines, tooltip::fmt(170, std::int64_t(dm.b_min) + d, std::int64_t(dm.b_max) + d + d / 2));
        return;
    }
    const How h = how_of(skill, support_kind(data.kind));
    if (h == How::Target || h == How::AroundUs || h == How::AtSpot)
        pair(lines, tooltip::fmt(879, std::int64_t(dm.a_min) + d, std::int64_t(dm.a_max) + d + d / 2));
}

// An unmet need takes a second red line with the shortfall: 140 needed with 100 at hand adds a
// line for 40.
void requirement(std::vector<Line>& lines, std::uint32_t text, std::int64_t need, std::int64_t have) {
    const bool met = need <= have;
    lines.push_back({tooltip::fmt(text, need), false, met ? LineColor::White : LineColor::Red});
    if (!met) lines.push_back({tooltip::fmt(74, need - have), false, LineColor::Red});
}

}  // namespace

void tip_lines(std::vector<Line>& lines, std::uint16_t skill, const SkillData& data, const hud::Stats& stats,
               const Damage& damage, bool wields_66) {
    lines.push_back(Line::blank());
    lines.push_back({wields_66 ? tooltip::skill_name(66) : data.name, true, LineColor::Blue});
    lines.push_back(Line::blank());
    effect_lines(lines, skill, data, stats, damage);
    const std::int64_t e = stats.stats[hud::Stats::ENERGY], g = stats.stats[hud::Stats::AGILITY];
    if (skill == 16) {
        // The parts are summed as fractions and cut off once: agility 75 and energy 100 give 1.5 +
        // 10 + 0.5 = 12, where cutting each part first would give 11.
        lines.push_back({tooltip::fmt(578, std::int64_t(std::floor(double(g) / 50 + 10 + double(e) / 200))), false, LineColor::White});
        lines.push_back({tooltip::fmt(881, std::int64_t(std::floor(double(e) / 40)) + 60), false, LineColor::White});
        lines.push_back(Line::blank());
    }
    if (data.range != 0) lines.push_back({tooltip::fmt(174, data.range), false, LineColor::White});
    lines.push_back({tooltip::fmt(175, data.mana), false, LineColor::White});
    if (data.ability != 0) lines.push_back({tooltip::fmt(360, data.ability), false, LineColor::White});
    lines.push_back(Line::blank());

    // Worked out wide: a hostile file's energy must not wrap into a met requirement.
    const std::int64_t r = energy_needed(data, stats.class_);
    const std::int64_t q = data.command;
    // With nothing required the tooltip ends on the blank line already added, without a second
    // one.
    if (r <= 0 && q == 0) return;
    const std::int64_t c = stats.stats[hud::Stats::COMMAND];
    if (r >= 1) {
        requirement(lines, 77, r, e);
        if (q > 0) requirement(lines, 698, q, c);
    } else {
        requirement(lines, 698, q, c);
    }
    lines.push_back(Line::blank());
}

void command_lines(std::vector<Line>& lines, std::uint8_t c) {
    constexpr std::array<std::string_view, 4> SAY{"Follow around the character", "Attack any monsters around the character",
                                                  "Attack the monster together with the character",
                                                  "Attack the monster selected by the character"};
    // An unknown command adds no lines at all, and the check must come before SAY is indexed.
    if (c >= SAY.size()) return;
    lines.push_back(Line::blank());
    lines.push_back({tooltip::gt(1219 + c), true, LineColor::Blue});
    lines.push_back(Line::blank());
    lines.push_back({std::string(SAY[c]), false, LineColor::White});
    lines.push_back(Line::blank());
}

}  // namespace skills
