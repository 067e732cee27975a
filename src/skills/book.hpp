// The skill book: the skill file "Local/Eng/skill_eng.bmd" (88-byte scrambled records, one per
// skill number) read into skills::SkillBook, with the fixed corrections of a few skills. The
// book's kinds class the skills (skills::how).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tooltip {
struct SkillCosts;
}

namespace skills {

inline constexpr std::string_view BOOK_FILE = "Local/Eng/skill_eng.bmd";  // under the game-data folder
inline constexpr std::size_t RECORD = 88;        // bytes per record, no header
inline constexpr std::size_t MOST_RECORDS = 650;  // records past these are not read

// One decoded record.
struct SkillData {
    std::string name;
    std::uint32_t range = 0;   // tiles
    std::uint32_t delay = 0;   // cooldown after a cast, ms (0: none)
    std::uint32_t energy = 0;  // energy requirement base
    std::uint16_t level = 0;   // only the multiplier of the energy requirement
    std::uint16_t damage = 0;
    std::uint16_t mana = 0;
    std::uint16_t ability = 0;  // AG cost
    std::uint16_t command = 0;  // command requirement
    std::uint8_t kind = 0;      // "TypeSkill"; 1 and 3 mark support skills
    friend bool operator==(const SkillData&, const SkillData&) = default;
};

// Resource: the records by skill number; built once when the plug-in is built.
struct SkillBook {
    std::vector<SkillData> skills;

    // The record of a skill in the book: null past the end or for an empty name.
    const SkillData* get(std::uint16_t skill) const;
    // The name for log lines: the book's, else "skill".
    std::string_view log_name(std::uint16_t skill) const;
    // The record, or an all-zero record with an empty name for a skill not in the book.
    SkillData or_empty(std::uint16_t skill) const;
};

// Decodes stored record `n` (its 88 bytes as stored); `reach_bonus` is content switch 12.
SkillData load_book(std::size_t n, std::span<const std::uint8_t, RECORD> stored, bool reach_bonus);
// The same with content switch 12 read from the content switches.
SkillData load_book(std::size_t n, std::span<const std::uint8_t, RECORD> stored);
// Every whole record of a file, at most 650; a trailing partial record is ignored.
SkillBook read_book(std::span<const std::uint8_t> file, bool reach_bonus);

// The mana cost of every entry, for the item tooltips.
tooltip::SkillCosts mana_costs(const SkillBook& book);
// The damage of the skill the Revi Raraz fights with (record 62), for the pet window; 0 when
// the book lacks it.
std::uint16_t horse_damage(const SkillBook& book);

}  // namespace skills
