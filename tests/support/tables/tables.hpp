// Writers of synthetic data tables for tests: the item set-type, set-option, harmony and
// additional-option files and the NPC dialogue tables, scrambled with the data-file key the
// client reads them with, and the server's item record. Every file writer pads with zeros or cuts to `size` bytes so tests
// can make short and long files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "items/item.hpp"

namespace test_tables {

using Bytes = std::vector<std::uint8_t>;
using Pair = std::pair<std::uint8_t, std::uint8_t>;  // (id, value)

struct SetType {
    std::uint8_t group;
    std::uint16_t number;  // record group x 512 + number
    std::uint8_t tier1;    // set number for ancient tier 1
    std::uint8_t tier2;    // set number for ancient tier 2
};
Bytes set_types(std::span<const SetType> kinds, std::size_t size = 32768);

struct SetRecord {
    std::uint8_t number;                    // record index
    std::string name;                       // raw bytes, at most 64
    std::array<std::array<Pair, 2>, 5> partial{};
    std::array<Pair, 6> full{};             // the sixth id shares its byte with the first value
};
Bytes set_options(std::span<const SetRecord> sets, std::size_t size = 7040);

struct HarmonyRow {
    std::uint8_t row;
    std::int32_t kind = 1;  // the row exists when this is 1 or more
    std::string name;       // raw bytes, at most 60
    std::array<std::int32_t, 28> values{};
};
Bytes harmony(std::span<const HarmonyRow> rows, std::size_t size = 5400);

struct AddOption {
    std::uint8_t group;
    std::uint16_t number;
    std::uint8_t type1;
    std::uint16_t value1;
    std::uint8_t type2;
    std::uint16_t value2;
};
Bytes add_options(std::span<const AddOption> kinds, std::size_t size = 16 * 8192);

// The wire record of an item (5 to 9 bytes): a flag byte for each optional byte that is not 0,
// and the luck, skill and guardian bits.
Bytes item_record(const items::Item& item);

// One 88-byte record of "NPCDialogue.bmd": the key, the intro's word and ten (word, action)
// answers (missing ones zero), scrambled.
Bytes dialogue_record(std::uint32_t key, std::int32_t intro, std::span<const std::pair<std::int32_t, std::int32_t>> answers);
// One entry of "QuestWords_eng.bmd": head and text scrambled each on its own; `length`
// overrides the head's length field.
Bytes quest_word(std::int32_t id, std::string_view text, std::optional<std::int16_t> length = std::nullopt);

}  // namespace test_tables
