// The skill file's reader and the process-wide kinds.
#include "skills/book.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/base/bytes.hpp"
#include "engine/base/text.hpp"
#include "vocab/tooltip/context.hpp"
#include "vorn/keys.hpp"
#include "items/seasons/seasons.hpp"

namespace skills {

namespace {

constexpr std::size_t NAME = 32;
constexpr std::uint8_t REACH_SWITCH = 12;

// A read that yields no value counts as 0, so decoding has no failure path; the offsets load_book
// uses all lie inside the 88-byte record.
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) { return bytes::le<std::uint16_t>(b, at).value_or(0); }
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return bytes::le<std::uint32_t>(b, at).value_or(0);
}

// Energy of the summons 30 to 37.
constexpr std::uint32_t SUMMON_ENERGY[8] = {30, 60, 90, 130, 170, 210, 300, 800};
static_assert(std::size(SUMMON_ENERGY) == 8, "skills 30 to 37");

// Runs last in load_book, on fields already decoded, so a value set here replaces the stored one.
// Level 0 matters to the cast system: it then takes energy as the full requirement instead of
// scaling it by level.
void correct(std::size_t n, SkillData& s, bool reach_bonus) {
    switch (n) {
    case 6: s.range = 8; break;
    case 13: s.range = 6; break;
    case 17: s.level = 0; break;
    case 24: case 51: case 52:
        if (reach_bonus) s.range += 2;
        break;
    case 29:
        s.name = "Summon Rirevo's Twin Shadows";
        s.level = 0;
        s.mana = 1200;
        s.energy = 1850;
        break;
    default: break;
    }
    if (n >= 30 && n <= 37) {
        s.level = 0;
        // The outer range check keeps the index within 0 to 7: skill 33 reads entry 3, 130.
        s.energy = SUMMON_ENERGY[n - 30];
    }
    if (n == 37) {
        s.name = "Summon Ice Elemental";
        s.mana = 750;
    }
}

}  // namespace

const SkillData* SkillBook::get(std::uint16_t skill) const {
    // Blank records stay in the vector as placeholders, so an index inside it is not enough to
    // call a skill known. The pointer is into the vector and holds while the vector is unchanged.
    if (skill >= skills.size() || skills[skill].name.empty()) return nullptr;
    return &skills[skill];
}

// The view points into the book's own string, so it must not outlive the book.
std::string_view SkillBook::log_name(std::uint16_t skill) const {
    const SkillData* s = get(skill);
    return s ? std::string_view(s->name) : std::string_view("skill");
}

SkillData SkillBook::or_empty(std::uint16_t skill) const {
    const SkillData* s = get(skill);
    return s ? *s : SkillData{};
}

SkillData load_book(std::size_t n, std::span<const std::uint8_t, RECORD> stored, bool reach_bonus) {
    std::array<std::uint8_t, RECORD> b;
    const auto& key = vorn::keys::XOR3_KEY;
    // The key index restarts at each record, so any record can be decoded without the ones before
    // it.
    for (std::size_t j = 0; j < RECORD; ++j) b[j] = std::uint8_t(stored[j] ^ key[j % key.size()]);
    // A name that fills all 32 bytes has no terminator; the search then ends at byte 32 and the
    // level field stays out of the name.
    const auto name_end = std::find(b.begin(), b.begin() + NAME, std::uint8_t{0});
    SkillData s;
    s.name = std::string(text::trim(text::lossy(std::span<const std::uint8_t>(b.begin(), name_end))));
    s.level = u16(b, 32);
    s.damage = u16(b, 34);
    s.mana = u16(b, 36);
    s.ability = u16(b, 38);
    s.range = u32(b, 40);
    s.delay = u32(b, 44);
    s.energy = u32(b, 48);
    s.command = u16(b, 52);
    s.kind = b[74];
    correct(n, s, reach_bonus);
    return s;
}

SkillData load_book(std::size_t n, std::span<const std::uint8_t, RECORD> stored) {
    return load_book(n, stored, seasons::on(REACH_SWITCH));
}

SkillBook read_book(std::span<const std::uint8_t> file, bool reach_bonus) {
    SkillBook book;
    const std::size_t count = std::min(file.size() / RECORD, MOST_RECORDS);
    book.skills.reserve(count);
    // Records with an empty name are pushed too: the position in the vector is the skill number,
    // and skipping one would shift every later skill.
    for (std::size_t n = 0; n < count; ++n)
        book.skills.push_back(load_book(n, file.subspan(n * RECORD).first<RECORD>(), reach_bonus));
    return book;
}

tooltip::SkillCosts mana_costs(const SkillBook& book) {
    tooltip::SkillCosts out;
    out.mana.reserve(book.skills.size());
    // Blank records add an entry as well, so costs are indexed by skill number like the book.
    for (const SkillData& d : book.skills) out.mana.push_back(d.mana);
    return out;
}

std::uint16_t horse_damage(const SkillBook& book) {
    const SkillData* d = book.get(62);
    return d ? d->damage : 0;
}

}  // namespace skills
