// The skill classes and the methods of the hero's skill state.
#include "skills/skills.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "pet/pet.hpp"
#include "skills/book.hpp"
#include "vocab/hud/screen.hpp"
#include "vorn/files.hpp"

namespace skills {

namespace log = engine::log;

// [SECTION] Classes

std::string_view name_of(How h) {
    // Indexed by the value of How. The assert checks only the number of names, so reordering the
    // enum means reordering this table too.
    constexpr std::string_view NAMES[] = {"Target", "Buff", "Own", "AroundUs", "AtSpot", "Teleport", "Ally", "Nova"};
    static_assert(std::size(NAMES) == 8, "one name per How");
    return NAMES[std::size_t(h)];
}

std::string_view name_of(Goes g) {
    constexpr std::string_view NAMES[] = {"Foe", "Friend", "Me", "Around", "Spot", "Charge", "Land", "Member"};
    static_assert(std::size(NAMES) == 8, "one name per Goes");
    return NAMES[std::size_t(g)];
}

Goes goes(How h) {
    // Follows the order of How, not of Goes: the last three, Teleport, Ally and Nova, give Land,
    // Member and Charge. A plain cast between the two enums would mix them up.
    constexpr Goes BY_HOW[] = {Goes::Foe, Goes::Friend, Goes::Me, Goes::Around, Goes::Spot, Goes::Land, Goes::Member, Goes::Charge};
    static_assert(std::size(BY_HOW) == 8, "one Goes per How");
    return BY_HOW[std::size_t(h)];
}

// The order of the tests decides. Fixed numbers come first, then 29 to 37, then the support flag,
// then the remaining lists: skill 5 with support is a Buff and without it AtSpot, while 6 stays
// Teleport either way.
How how_of(std::uint16_t skill, bool support) {
    switch (skill) {
    case 6: return How::Teleport;
    case 15: return How::Ally;
    case 16: case 26: case 27: case 28: return How::Buff;
    case 18: case 48: case 63: case 64: case 77: return How::Own;
    case 40: case 58: return How::Nova;
    default: break;
    }
    if (skill >= 29 && skill <= 37) return How::Own;
    if (support) return How::Buff;
    switch (skill) {
    case 5: case 13: case 38: case 39: return How::AtSpot;
    case 8: case 9: case 10: case 12: case 14: case 24: case 41: case 42: case 52: case 55: case 56: case 62: case 65:
    case 76: case 78: case 238:
        return How::AroundUs;
    default: return How::Target;
    }
}

// Without a table, or with a number past its end, the skill counts as no support skill.
How how_with(std::uint16_t skill, const std::vector<std::uint8_t>* kinds) {
    return how_of(skill, kinds && skill < kinds->size() && support_kind((*kinds)[skill]));
}

// The same rule as how_with, with the kind taken from the book's record.
How how(std::uint16_t skill, const SkillBook* book) {
    return how_of(skill, book && skill < book->skills.size() && support_kind(book->skills[skill].kind));
}

// [SECTION] Aims

bool operator==(const Aim& a, const Aim& b) {
    // Only the field that belongs to the kind is compared, so leftover values in the others cannot
    // make two equal aims differ.
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case Aim::Kind::Monster: case Aim::Kind::Player: return a.id == b.id;
    case Aim::Kind::Ground: return a.tile == b.tile;
    case Aim::Kind::Me: return true;
    }
    return true;
}

std::string to_string(const Aim& a) {
    switch (a.kind) {
    case Aim::Kind::Monster: return fmt::format("Monster({})", a.id);
    case Aim::Kind::Player: return fmt::format("Player({})", a.id);
    case Aim::Kind::Ground: return fmt::format("Ground([{}, {}])", a.tile.x, a.tile.y);
    case Aim::Kind::Me: return "Me";
    }
    return "Me";
}

std::optional<std::uint16_t> parse_skill(std::string_view s) { return text::parse_uint<std::uint16_t>(s); }

std::string bar_text(const Bar& bar) { return text::debug(bar); }

// [SECTION] The resource

namespace {

// Slots count from 0 but keys from 1: slot 0 is labelled 1, and slot 9 is labelled 0.
std::string key_label(std::uint64_t slot) { return slot == 9 ? "0" : std::to_string(slot + 1); }

bool pet_command(std::uint16_t s) { return s >= FIRST_PET_COMMAND && s <= LAST_PET_COMMAND; }

}  // namespace

// Keeps the order of the known list, and so decides which skills get the first free keys when
// recompute fills an empty bar.
std::vector<std::uint16_t> Skills::listed() const {
    std::vector<std::uint16_t> out;
    out.reserve(known.size());
    for (const auto& [pos, s] : known) out.push_back(s);
    return out;
}

bool Skills::is_known(std::uint16_t skill) const {
    return std::ranges::any_of(known, [&](const auto& e) { return e.second == skill; });
}

bool Skills::is_greyed(std::uint16_t skill) const { return std::ranges::find(greyed, skill) != greyed.end(); }

bool Skills::usable(std::uint16_t skill) const { return is_known(skill) && !is_greyed(skill); }

// At the very moment the time runs out the skill is ready again. An entry that has run out may
// stay in the map, as the comparison ignores it.
bool Skills::cooling(std::uint16_t skill, float now) const {
    const auto it = cool_until.find(skill);
    return it != cool_until.end() && now < it->second;
}

// Replaces whatever the key held and leaves other keys alone, so one skill can sit on several
// keys. Without a current skill nothing is cleared.
void Skills::keep(std::uint64_t slot) {
    if (!current || slot >= bar.size()) return;
    bar[slot] = current;
    log::info("skills: hotkey {} = skill {}", key_label(slot), *current);
}

// Touch slots 0 to 4 are bar indexes 5 to 9. The second value is 0 for ready, 1 for greyed and 2
// for empty or not known; in the last case the number is still returned, so the caller can tell it
// from an empty key.
std::pair<std::uint16_t, std::uint8_t> Skills::cluster(std::uint64_t i) const {
    if (i >= 5) return {0, 2};
    const auto& s = bar[i + 5];
    if (!s) return {0, 2};
    if (!is_known(*s) && !(commands && pet_command(*s))) return {*s, 2};
    return {*s, std::uint8_t(is_greyed(*s) ? 1 : 0)};
}

// An empty value clears the key. The change reaches the server through save_keys, which compares
// the whole bar.
void Skills::set_cluster(std::uint64_t i, std::optional<std::uint16_t> skill) {
    if (i >= 5) return;
    bar[i + 5] = skill;
    log::info("skills: hotkey {} = {} (touch)", i + 6, text::debug(skill));
}

// Moves a skill among the first three touch slots and lets the others close up. From A, B, C,
// moving 0 to 2 gives B, C, A, and moving 2 to 0 gives C, A, B. Equal or larger indexes change
// nothing.
void Skills::swap_cluster(std::uint64_t i, std::uint64_t j) {
    if (i != j && i < 3 && j < 3) {
        auto* c = &bar[5];
        // With an empty end, or one step to the left, the two slots just trade places: A, empty, C
        // with 0 to 2 gives C, empty, A.
        if (!c[i] || !c[j] || i == j + 1) {
            std::swap(c[i], c[j]);
        } else if (i < j) {
            std::rotate(c + i, c + i + 1, c + j + 1);
        } else {
            std::rotate(c + j, c + i, c + i + 1);
        }
    }
    log::info("skills: cluster slot {} moved to {} (touch)", i + 1, j + 1);
}

bool Skills::drag_area(const engine::window::Window& window, const hud::Display& display, float x, float y) const {
    const glm::vec2 v = hud::bar_scale(window, display).to_virtual({x, y});
    // Two boxes in the bar's own coordinates, with a gap from 382 to 386 that belongs to neither.
    if (v.y >= 429 && v.y < 480 && ((v.x >= 222 && v.x < 382) || (v.x >= 386 && v.x < 418))) return true;
    if (!pane) return false;
    // The pane is measured with a different scale from the bar, so the point is converted again
    // from the screen position.
    const glm::vec2 b = hud::bottom(window, display).to_virtual({x, y});
    return b.x >= pane->x0 && b.x <= pane->x1 && b.y >= pane->y0 && b.y <= pane->y1;
}

void Skills::test_keys() { test_keys_from(env::text("VORN_HOTKEYS")); }

// Without a value the bar stays as it is. With one, all ten keys are rewritten: "20,21" fills keys
// 1 and 2 and empties the other eight.
void Skills::test_keys_from(std::optional<std::string_view> value) {
    if (!value) return;
    const auto ps = text::split(*value, ',');
    for (std::size_t i = 0; i < bar.size(); ++i)
        bar[i] = i < ps.size() ? parse_skill(text::trim(ps[i])) : std::nullopt;
    log::info("skills: VORN_HOTKEYS {}", bar_text(bar));
}

// Chooses the skill first and the aim after it, because the aim depends on the skill. VORN_SKILLS
// is read second and so wins over VORN_SKILL.
void Skills::aim_at(std::uint16_t target, const SkillBook* book) {
    if (auto v = env::text("VORN_SKILL"))
        if (auto s = parse_skill(*v); s && is_known(*s)) current = *s;
    if (auto v = env::text("VORN_SKILLS")) {
        std::vector<std::uint16_t> list;
        for (auto p : text::split(*v, ','))
            if (auto s = parse_skill(text::trim(p))) list.push_back(*s);
        // The turn goes up with every call, so a list of three is used as entries 0, 1, 2, 0. The
        // check for an empty list below keeps the remainder from dividing by zero.
        const std::uint64_t n = scripted_turn++;
        if (!list.empty()) current = list[n % list.size()];
    }
    // Without a current skill the aim is the monster, as for a Target skill.
    const How h = current ? how(*current, book) : How::Target;
    const bool on_us = current && (h == How::Buff || h == How::Own);
    aim = on_us ? Aim::me() : Aim::monster(target);
}

// [SECTION] Picking skills

void use_skill(Skills& skills, pet::Pets& pets, std::uint16_t skill) {
    // A raven command is stored as its offset from the first one and leaves the current skill
    // alone, so that skill is still there once the command is put away.
    if (pet_command(skill)) {
        pets.pick = std::uint8_t(skill - FIRST_PET_COMMAND);
        log::info("skills: raven command {} picked from a key", skill - FIRST_PET_COMMAND);
        return;
    }
    if (pets.pick) {
        pets.pick.reset();
        log::info("skills: raven command put away for skill {}", skill);
    }
    skills.current = skill;
}

// Slots whose skill is not known come back empty, unlike in cluster, which still reports their
// number.
std::pair<std::array<ClusterSlot, 3>, ClusterSlot> cluster_skills(const Skills& skills, bool command_picked,
                                                                  std::uint8_t command) {
    std::array<ClusterSlot, 3> slots{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& s = skills.bar[i + 5];
        if (s && (skills.is_known(*s) || (skills.commands && pet_command(*s))))
            slots[i] = std::pair{*s, skills.is_greyed(*s)};
    }
    ClusterSlot now;
    // A picked command stands in for the current skill; the offset that use_skill stored is turned
    // back into a skill number here.
    if (command_picked) {
        const auto s = std::uint16_t(FIRST_PET_COMMAND + command);
        now = std::pair{s, skills.is_greyed(s)};
    } else if (skills.current) {
        now = std::pair{*skills.current, skills.is_greyed(*skills.current)};
    }
    return {slots, now};
}

std::pair<bool, bool> kessa_card() {
    // Read on the first call and kept until the program ends, so files added or removed later are
    // not noticed.
    static const std::pair<bool, bool> seen = [] {
        const auto dir = vorn::data_dir() / "Interface";
        return std::pair{vorn::read(dir / "KessaSkill37.OZT").has_value(), vorn::read(dir / "KessaSkill29.OZT").has_value()};
    }();
    return seen;
}

}  // namespace skills
