// Writer of synthetic global text tables ("Local/Eng/text_eng.bmd") for tests: records of
// id and Latin-1 text, scrambled with the data-file key the client reads them with.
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

}  // namespace test_texts
