// The showcase figure's gear and skills: which pieces exist, are switched on and fit the
// class, how a set or single pieces, a weapon, a shield and wings are drawn, and what the
// gear lets the class cast.
#include "showcase/gear.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "items/item_info/info.hpp"
#include "items/kinds.hpp"
#include "items/seasons/seasons.hpp"

namespace showcase {

// [SECTION] Draws

float draw(std::uint32_t& x) {
    // Zero maps to itself under these shifts, so a zero state would yield 0 for ever; a nonzero
    // state never becomes zero. From x = 1 the three steps give 8193, 8193 and 270369, and the
    // draw is 0.0369.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return float(x % 10000) / 10000.0f;
}

std::size_t pick(std::uint32_t& x, std::size_t n) {
    const float d = draw(x);
    // A draw of 0.5 with n = 5 gives index 2. With n = 0 the result would be 0, an index into an
    // empty list, so the callers here test for emptiness first.
    return std::min(std::size_t(std::floor(d * float(n))), n - 1);
}

std::string_view class_name(std::uint32_t class_) {
    static constexpr std::array<std::string_view, 4> NAMES{"Zori Vazara", "Dark Knight", "Elf", "Magic Gladiator"};
    return class_ >= 1 && class_ <= 4 ? NAMES[class_ - 1] : std::string_view{};
}

// [SECTION] Gear

namespace {

constexpr std::uint8_t BOWS = 4;
constexpr std::uint8_t STAFFS = 5;
constexpr std::uint16_t ARROWS = 15;
constexpr std::uint16_t BOLTS = 7;

using Kind = std::pair<std::uint8_t, std::uint16_t>;

// The item exists, its content is switched on, it has a definition that lets the class wear it.
bool wearable(std::uint32_t class_, std::uint8_t group, std::uint16_t index) {
    if (!items::item(group, index) || !seasons::on(seasons::item(group, index))) return false;
    const auto info = item_info::info(group, index);
    // class_column takes the class counted from zero. A class_ of 0 would wrap to 255 here; gear's
    // range check keeps it out.
    return info && item_info::class_column(*info, std::uint8_t(class_ - 1)) != 0;
}

// Only indexes 0 to 63 are tried, in rising order, so the same state picks the same piece as long
// as the switched-on content stays the same.
std::vector<Kind> wearables(std::uint32_t class_, std::uint8_t group) {
    std::vector<Kind> out;
    for (std::uint16_t i = 0; i < 64; ++i)
        if (wearable(class_, group, i)) out.emplace_back(group, i);
    return out;
}

// Sorts the pieces of the BOWS group by hand: an index listed here goes into slot 0, any other
// into slot 1. See weapon.
bool crossbow(std::uint16_t index) {
    return (index >= 8 && index <= 14) || index == 16 || index == 18 || index == 19;
}

// A placed piece: its own level 0..13 and, one time in five, excellent.
net::Worn piece(Kind k, std::uint32_t& rng) {
    net::Worn w;
    w.group = k.first;
    w.index = k.second;
    // The level takes the first draw and the flag the second, so each piece uses two. A draw of
    // 0.5 gives level 7, and the highest draw, 0.9999, gives 13.
    w.level = std::uint8_t(std::min(std::floor(draw(rng) * 14.0f), 13.0f));
    w.flag = draw(rng) < 0.2f;
    return w;
}

std::optional<net::Worn> piece_of(std::uint32_t class_, std::uint8_t group, std::uint32_t& rng) {
    const auto all = wearables(class_, group);
    // Returns before drawing, so a group with nothing to wear leaves the random state as it was.
    if (all.empty()) return std::nullopt;
    return piece(all[pick(rng, all.size())], rng);
}

void armour(std::uint32_t class_, net::WornSet& w, std::uint32_t& rng) {
    static constexpr std::array<std::uint8_t, 5> GROUPS{7, 8, 9, 10, 11};  // helm .. boots into slots 2..6
    // About one figure in three gets a matching set. The set number is an index of group 8 reused
    // in the other groups; where the class cannot wear that index, the slot stays empty. If group
    // 8 offers nothing, single pieces are drawn below.
    if (draw(rng) < 0.33f) {
        const auto suits = wearables(class_, 8);
        if (!suits.empty()) {
            const std::uint16_t set = suits[pick(rng, suits.size())].second;
            for (std::size_t s = 0; s < GROUPS.size(); ++s)
                if (wearable(class_, GROUPS[s], set)) w[2 + s] = piece({GROUPS[s], set}, rng);
            return;
        }
    }
    for (std::size_t s = 0; s < GROUPS.size(); ++s) {
        // Each slot is left bare one time in five, independently of the others. Group 7 goes to
        // slot 2 and group 11 to slot 6.
        if (draw(rng) < 0.2f) continue;
        w[2 + s] = piece_of(class_, GROUPS[s], rng);
    }
}

void weapon(std::uint32_t class_, net::WornSet& w, std::uint32_t& rng) {
    static constexpr std::array<std::uint8_t, 6> ALL{0, 1, 2, 3, 4, 5};
    std::vector<std::uint8_t> groups;
    if (class_ == 1) groups = {STAFFS};
    else if (class_ == 3 && draw(rng) < 0.75f) groups = {BOWS};
    else groups.assign(ALL.begin(), ALL.end());
    std::vector<Kind> choice;
    // Arrows and bolts are left out because they are ammunition: they are added below beside the
    // weapon that needs them and must not be drawn as a weapon themselves.
    for (std::uint8_t g : groups)
        for (Kind k : wearables(class_, g))
            if (k != Kind{BOWS, ARROWS} && k != Kind{BOWS, BOLTS}) choice.push_back(k);
    if (choice.empty()) return;
    const Kind k = choice[pick(rng, choice.size())];
    // A crossbow sits in slot 0 with bolts in slot 1, a bow in slot 1 with arrows in slot 0.
    // weapon_sound relies on this layout. The ammunition is placed without a wearable check.
    if (k.first == BOWS) {
        if (crossbow(k.second)) {
            w[0] = piece(k, rng);
            w[1] = piece({BOWS, BOLTS}, rng);
        } else {
            w[1] = piece(k, rng);
            w[0] = piece({BOWS, ARROWS}, rng);
        }
        return;
    }
    w[0] = piece(k, rng);
    const auto info = item_info::info(k.first, k.second);
    // A two-handed weapon leaves slot 1 empty and uses no draw; otherwise a group 6 piece joins it
    // half the time, if the class can wear one.
    if (!(info && info->two_handed) && draw(rng) < 0.5f) w[1] = piece_of(class_, 6, rng);
}

void wings(std::uint32_t class_, net::WornSet& w, std::uint32_t& rng) {
    if (draw(rng) >= 0.45f) return;
    std::vector<Kind> choice;
    for (std::uint16_t i = 0; i <= 6; ++i)
        if (wearable(class_, 12, i)) choice.emplace_back(12, i);
    // This one piece comes from another group but has the same chance as each of the group 12
    // entries.
    if (wearable(class_, 13, 30)) choice.emplace_back(13, 30);
    if (!choice.empty()) w[7] = piece(choice[pick(rng, choice.size())], rng);
}

}  // namespace

net::WornSet gear(std::uint32_t class_, std::uint32_t& rng) {
    net::WornSet w{};
    if (class_ < 1 || class_ > 4) return w;
    // All three steps draw from the same state, so their order is part of the result: swapping
    // them changes the gear a seed gives. They fill separate slots, 2 to 6, then 0 and 1, then 7,
    // and so never overwrite each other.
    armour(class_, w, rng);
    weapon(class_, w, rng);
    wings(class_, w, rng);
    return w;
}

// [SECTION] Skills

namespace {

bool holds(const std::optional<net::Worn>& w, std::uint8_t group) { return w && w->group == group; }

// Slot 0 must be filled, so a shield alone does not count, and a staff in either hand rules it
// out.
bool melee(const net::WornSet& w) { return w[0] && w[0]->group != STAFFS && !holds(w[1], STAFFS); }

void weapon_skills(const net::WornSet& w, std::vector<std::uint16_t>& out) {
    static constexpr std::array<std::uint16_t, 6> SKILLS{19, 20, 21, 22, 23, 56};
    for (std::size_t s : {0u, 1u}) {
        if (!w[s]) continue;
        const auto info = item_info::info(w[s]->group, w[s]->index);
        // Only skills in the table pass; any other skill on a weapon is ignored. A skill that both
        // hands carry is added twice.
        if (info && std::ranges::find(SKILLS, info->skill) != SKILLS.end()) out.push_back(info->skill);
    }
}

}  // namespace

// The result can be empty, for example for class 3 without a bow, class 2 with bare hands or an
// unknown class, so callers must allow for no skill.
std::vector<std::uint16_t> castable(std::uint32_t class_, const net::WornSet& w) {
    std::vector<std::uint16_t> out;
    switch (class_) {
        case 1: out = {14, 10, 39, 8, 12, 4, 5, 3, 13}; break;
        case 2:
            if (melee(w)) {
                out = {41, 42, 43};
                weapon_skills(w, out);
            }
            break;
        case 3:
            if (holds(w[0], BOWS) || holds(w[1], BOWS)) out = {24, 52};
            break;
        case 4:
            if (holds(w[0], STAFFS) || holds(w[1], STAFFS)) {
                out = {13, 8, 14, 10};
            } else if (melee(w)) {
                out = {55, 41};
                weapon_skills(w, out);
            }
            break;
        default: break;
    }
    return out;
}

// [SECTION] Overrides

namespace {

std::optional<std::uint64_t> unsigned_of(std::optional<std::string_view> value, std::uint64_t max) {
    if (!value) return std::nullopt;
    std::string_view s = *value;
    // from_chars accepts no plus sign, so one is removed first. The whole text must then be
    // digits: "+24" gives 24, while "24x", "-1", "+" and "++5" give none. Overflow of 64 bits
    // shows in ec, a smaller excess in the test against max.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::uint64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || p != s.data() + s.size() || v > max) return std::nullopt;
    return v;
}

std::optional<std::string> var(std::string_view name) { return env::text(name); }

}  // namespace

std::optional<std::uint16_t> only_skill_of(std::optional<std::string_view> value) {
    auto v = unsigned_of(value, 0xFFFF);
    return v ? std::optional<std::uint16_t>(std::uint16_t(*v)) : std::nullopt;
}

std::optional<std::uint16_t> only_skill() {
    // The local string must outlive the call, since only_skill_of gets a view into it.
    const auto v = var("VORN_SHOWCASE_SKILL");
    return only_skill_of(v ? std::optional<std::string_view>(*v) : std::nullopt);
}

std::optional<std::uint32_t> class_override_of(std::optional<std::string_view> value) {
    auto v = unsigned_of(value, 0xFFFFFFFF);
    return v && *v >= 1 && *v <= 4 ? std::optional<std::uint32_t>(std::uint32_t(*v)) : std::nullopt;
}

std::optional<std::uint32_t> class_override() {
    const auto v = var("VORN_SHOWCASE_CLASS");
    return class_override_of(v ? std::optional<std::string_view>(*v) : std::nullopt);
}

// [SECTION] Labels and sounds

std::string label(const net::Worn& w) { return fmt::format("{}/{}+{}", w.group, w.index, w.level); }

std::string labels(const net::WornSet& worn) {
    std::string out;
    for (const auto& w : worn)
        if (w) out += (out.empty() ? "" : " ") + label(*w);
    return out;
}

namespace {

constexpr std::string_view BOW = "Sound/eBow.wav";
constexpr std::string_view LIGHT_SWORD = "Sound/eSwingLightSword.wav";
constexpr std::string_view CROSSBOW = "Sound/eCrossbow.wav";
constexpr std::string_view SWING_1 = "Sound/eSwingWeapon1.wav";
constexpr std::string_view SWING_2 = "Sound/eSwingWeapon2.wav";

std::optional<std::string_view> weapon_sound(const net::WornSet& w, std::string_view swing) {
    // The bow is tested first because slot 0 then holds arrows, which would otherwise count as a
    // plain swing. Bolts in slot 1 are passed over so that the crossbow in slot 0 decides.
    if (w[1] && w[1]->group == BOWS && w[1]->index != BOLTS) return BOW;
    if (w[0]) {
        const net::Worn& r = *w[0];
        if ((r.group == 0 && r.index == 10) || (r.group == 3 && r.index == 0)) return LIGHT_SWORD;
        if (r.group == BOWS && r.index != ARROWS) return CROSSBOW;
        return swing;
    }
    if (w[1]) return swing;
    return std::nullopt;
}

}  // namespace

std::optional<std::string_view> attack_sound(const net::WornSet& worn, float r) {
    return weapon_sound(worn, r < 0.5f ? SWING_1 : SWING_2);
}

std::optional<std::string_view> cast_sound(std::uint16_t skill, const net::WornSet& worn, std::string_view skill_sound) {
    if (skill == 40 || skill == 51 || skill == 55 || skill == 77) return std::nullopt;
    if (skill == 24 || skill == 52) return weapon_sound(worn, SWING_1);
    if (skill_sound.empty()) return std::nullopt;
    // This view borrows the caller's text, which must live as long as the result is used.
    return skill_sound;
}

}  // namespace showcase
