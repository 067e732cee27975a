// Writers of synthetic text tables for tests, scrambled with the data-file key the client
// reads them with: the global texts ("Local/Eng/text_eng.bmd", records of id and Latin-1
// text), the skill names ("Local/Eng/skill_eng.bmd", 88-byte records) and the buff texts
// ("Local/Eng/BuffEffect_eng.bmd", 158-byte records).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace test_texts {

using Bytes = std::vector<std::uint8_t>;

struct Record {
    std::uint32_t id = 0;
    std::string latin1;  // one byte per character, as the file stores it (before scrambling)
};

// The file: 2 unread bytes, the record count (`count`, else the number of records), then
// each record's id, length and scrambled text. `cut` drops that many bytes from the end.
Bytes text_table(std::span<const Record> records, std::optional<std::uint32_t> count = std::nullopt,
                 std::size_t cut = 0);

// The skill table: one 88-byte record per name (its raw bytes, cut to 32, then zero bytes),
// each scrambled with the key restarting at the record; `extra` bytes of a cut record follow.
Bytes skill_table(std::span<const std::string> names, std::size_t extra = 0);

// One buff text record: its type (a u16, so a bad one can be written), its name, row place
// and description, each cut to its field (50 and 100 bytes, one byte per character).
struct BuffRecord {
    std::uint16_t type = 0;
    std::string name;
    std::uint8_t kind = 0;
    std::string text;
};
// The buff text file: the record count (`count`, else the number of records), then each
// record scrambled with the key restarting at the record. `cut` drops bytes from the end.
Bytes buff_table(std::span<const BuffRecord> records, std::optional<std::uint32_t> count = std::nullopt,
                 std::size_t cut = 0);

// One record of the skill book with the fields the client reads (little-endian at their
// offsets: level 32, damage 34, mana 36, ability 38, range 40, delay 44, energy 48, command 52,
// kind 74).
struct SkillRecord {
    std::string name;
    std::uint16_t level = 0, damage = 0, mana = 0, ability = 0;
    std::uint32_t range = 0, delay = 0, energy = 0;
    std::uint16_t command = 0;
    std::uint8_t kind = 0;
};
// The skill book: record n describes skill n, each scrambled with the key restarting at it.
Bytes skill_book(std::span<const SkillRecord> records);

}  // namespace test_texts
