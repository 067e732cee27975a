// Season rules for items and monsters, and the VORN_CONTENT switch list.
#include "items/seasons/seasons.hpp"

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "items/item_info/info.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace seasons {
namespace {

// Maps items and monsters to a season number and decides from the switch words whether that season
// is on. item() and of_monster() only classify; on_with() gives each number its meaning, and on()
// applies it to the process-wide list. That list is the one piece of shared state, built by
// parse_switches() on the first call to switched_on(). Words are compared exactly, so a list
// passed to on_with() directly must already be lower case and trimmed.
bool listed(std::span<const std::string> words, std::string_view w) {
    return std::ranges::find(words, w) != words.end();
}

// A season switched on by its own word or by "all".
bool word_or_all(std::span<const std::string> words, std::string_view w) {
    return listed(words, w) || listed(words, "all");
}

struct MonsterRange {
    std::uint16_t first;
    std::uint16_t last;
    std::uint8_t season;
};

// Both ends of a range are included. The rows are not sorted by number (543 follows 579), so the
// lookup has to scan them in turn.
constexpr std::array<MonsterRange, 18> MONSTER_SEASONS{{
    {256, 256, 2},
    {371, 371, 3}, {375, 375, 3}, {379, 379, 3},
    {406, 412, 6},
    {415, 417, 3},
    {426, 427, 8},
    {428, 433, 9},
    {434, 440, 7},
    {450, 451, 3}, {478, 479, 3}, {492, 492, 3},
    {522, 522, 3}, {540, 540, 3}, {566, 566, 3}, {568, 568, 3}, {579, 579, 3},
    {543, 547, 3},
}};

// Kinds that only the two later classes may wear belong to the later content.
bool later_class_only(std::uint8_t group, std::uint16_t index) {
    auto def = item_info::info(group, index);
    if (!def) return false;
    for (std::uint8_t c = 0; c < 5; ++c)
        if (item_info::class_column(*def, c) != 0) return false;
    // A kind with zero in all seven columns is not counted as later content; column 5 or 6 must be
    // set.
    return item_info::class_column(*def, 5) != 0 || item_info::class_column(*def, 6) != 0;
}

// The narrow ranges must be tested before the wide one from 32 up: 38 gives 1 and 140 gives 2,
// while 41 gives 3. Number 35 is left out and gives 0.
std::uint8_t group12(std::uint16_t i) {
    if (i == 30 || i == 31) return 2;
    if (i >= 36 && i <= 40) return 1;
    if (i >= 136 && i <= 143) return 2;
    if (i >= 32 && i != 35) return 3;
    return 0;
}

std::uint8_t group13(std::uint16_t i) {
    if (i == 52 || i == 53) return 1;
    // Has to precede the test from 43 up, which would give 80 season 3. Season 5 is on under any
    // switch list.
    if (i == 80) return 5;
    return i >= 43 ? 3 : 0;
}

std::uint8_t group14(std::uint16_t i) {
    if (i >= 35 && i <= 40) return 3;
    if (i >= 54 && i <= 161) return 3;
    // Numbers 41 to 53, 162 and 163 fall between the ranges and give 0.
    return i >= 164 ? 3 : 0;
}

}  // namespace

std::vector<std::string> parse_switches(std::string_view value) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The bound includes size() so that an empty value or a trailing comma yields one last empty
    // piece, which is then dropped. " Later,,SIEGE" gives "later" and "siege".
    while (start <= value.size()) {
        auto comma = value.find(',', start);
        auto piece = value.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        std::string word{text::trim(piece)};
        for (auto& c : word)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (!word.empty()) out.push_back(std::move(word));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

const std::vector<std::string>& switched_on() {
    // A function-local static is initialised once even when several threads arrive together, so
    // the returned reference stays valid and its words never change.
    static const std::vector<std::string> words = [] {
        auto v = env::text("VORN_CONTENT");
        return v ? parse_switches(*v) : std::vector<std::string>{};
    }();
    return words;
}

bool on_with(std::uint8_t season, std::span<const std::string> w) {
    switch (season) {
        case 0: case 2: case 5: return true;
        case 1: return word_or_all(w, "third_wings");
        case 3: return word_or_all(w, "later");
        case 4: return word_or_all(w, "siege");
        // Needs its own word: "all" does not switch this season on.
        case 6: return listed(w, "third_class");
        case 7: return word_or_all(w, "devil_square_7");
        case 8: return word_or_all(w, "chaos_castle_7");
        case 9: return word_or_all(w, "blood_castle_8");
        case 10: return word_or_all(w, "duel_arena");
        // Seasons 11 to 13 work the other way round: they are on by default and a "no_" word turns
        // them off.
        case 11: return !listed(w, "no_shield");
        case 12: return !listed(w, "no_elf_reach");
        case 13: return !listed(w, "no_evil_spirit_wide");
        default: return false;
    }
}

bool on(std::uint8_t season) { return on_with(season, switched_on()); }

std::uint8_t item(std::uint8_t group, std::uint16_t i) {
    // Comes before the number rules and overrides them, so even a group 1 kind can be season 3.
    if (later_class_only(group, i)) return 3;
    switch (group) {
        case 0: return ((i >= 26 && i <= 28) || i >= 36) ? 3 : 0;
        case 1: return 0;
        case 2: return i >= 16 ? 3 : 0;
        case 3: return i >= 11 ? 3 : 0;
        case 4: return i >= 23 ? 3 : 0;
        case 5: return i >= 14 ? 3 : 0;
        case 6: return ((i >= 17 && i <= 21) || i >= 27) ? 3 : 0;
        case 7: case 8: case 9: case 10: case 11: return i >= 34 ? 3 : 0;
        case 12: return group12(i);
        case 13: return group13(i);
        case 14: return group14(i);
        case 15: return i >= 28 ? 3 : 0;
        default: return 0;
    }
}

std::uint8_t of_monster(std::uint16_t n) {
    for (auto& r : MONSTER_SEASONS)
        if (n >= r.first && n <= r.last) return r.season;
    // Unlisted monsters get season 0, which is on under any switch list.
    return 0;
}

}  // namespace seasons
