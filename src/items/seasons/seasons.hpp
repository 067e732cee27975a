// Content switches: which later-season content (items, monsters, features) a run shows,
// decided by fixed season rules and the switch words of VORN_CONTENT.
// Callers show an item when on(item(group, index)) holds, a monster when on(of_monster(n)) holds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace seasons {

// The words of VORN_CONTENT: trimmed, ASCII lower-cased, empty words dropped. Read once
// on first use and fixed for the rest of the run.
const std::vector<std::string>& switched_on();

// Whether content of `season` is shown under the process-wide switch list.
bool on(std::uint8_t season);

// The same rule over an explicit switch list (what on() applies to switched_on()).
bool on_with(std::uint8_t season, std::span<const std::string> words);

// Parses a VORN_CONTENT value into its switch list.
std::vector<std::string> parse_switches(std::string_view value);

// Season of an item kind (group as in the item tables, index unsigned 16-bit).
std::uint8_t item(std::uint8_t group, std::uint16_t index);

// Season of a server monster number.
std::uint8_t of_monster(std::uint16_t number);

}  // namespace seasons
