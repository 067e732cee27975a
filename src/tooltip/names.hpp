// Small naming services of the tooltip module: skill names read once from the game's skill
// table "Local/Eng/skill_eng.bmd" (tooltip::skill_name), the currency of a price and its
// amount text (tooltip::Currency), and zen with grouped digits (tooltip::gold).
// Plain functions, safe from any thread. No plug-in.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tooltip {

// [SECTION] Skill names

// The skill table, relative to the game-data folder.
inline constexpr std::string_view SKILL_TABLE_FILE = "Local/Eng/skill_eng.bmd";
inline constexpr std::size_t SKILL_RECORD = 88;  // bytes per record; the name is the first 32
inline constexpr std::size_t SKILL_NAME = 32;
inline constexpr std::size_t SKILL_RECORDS = 650;  // records after these are not read

// The names of a skill table file, by skill number: each whole record's name unscrambled,
// ended at the first byte that unscrambles to 0, read as UTF-8 with replacement and trimmed.
// At most 650 names; a cut record at the end is dropped.
std::vector<std::string> read_skill_names(std::span<const std::uint8_t> file);

// The name of a skill: the fixed names of 29 and 37, else the table's entry, else empty.
// The table is read from the game data on first use and never changes afterwards.
std::string skill_name(std::uint16_t skill);

// [SECTION] Currencies and amounts

// The currency of a price: zen, jewels of soul or jewels of bless.
struct Currency {
    enum Kind : std::uint8_t { Zen = 0, Soul = 1, Bless = 2 };
    static constexpr std::size_t COUNT = 3;

    Kind kind = Zen;

    // The currency a price word's low byte names; a byte that names none counts as zen.
    static Currency of_byte(std::uint32_t word);

    // The currency's name: "zen" in every language, else its translation.
    std::string name() const;
    // The amount in the currency: the grouped digits alone for zen, else the plural form of
    // the currency's count text ("1 Jewel of Soul", "2 Jewels of Bless").
    std::string amount(std::uint64_t value) const;

    friend constexpr bool operator==(const Currency&, const Currency&) = default;
};

// Decimal digits grouped by threes with ",": 0, 1,000, 1,234,567.
std::string gold(std::uint64_t value);

}  // namespace tooltip
