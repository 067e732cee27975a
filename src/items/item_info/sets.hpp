// Ancient sets, jewel-of-harmony options and each kind's two additional options, read from
// four scrambled game-data files once on first use and shared read-only afterwards.
// The parsers work on byte spans so they can be tested without a data folder.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "items/item.hpp"

namespace item_info {

inline constexpr std::size_t SET_TYPE_BYTES = 32768;   // 8192 records of 4 bytes
inline constexpr std::size_t SET_OPTION_BYTES = 7040;  // 64 records of 110 bytes
inline constexpr std::size_t HARMONY_BYTES = 5400;     // 30 rows of 180 bytes
inline constexpr std::size_t SET_KINDS = 8192;
inline constexpr std::size_t SET_COUNT = 64;
inline constexpr std::size_t HARMONY_ROWS = 30;

using SetOption = std::pair<std::uint8_t, std::uint8_t>;  // (id, value)

struct Set {
    std::string name;
    std::array<std::vector<SetOption>, 5> partial;  // granted by 2, 3, ... pieces
    std::vector<SetOption> full;                    // granted by the full set
    std::uint8_t pieces = 0;                        // kind-and-tier entries naming this set
};

struct Sets {
    std::vector<std::array<std::uint8_t, 2>> pairs;  // set number per kind for tiers 1 and 2
    std::vector<Set> sets;                           // indexed by set number
};

struct WornSet {
    std::uint8_t set = 0;   // set number, an index into Sets::sets
    std::uint8_t worn = 0;  // pieces worn
    friend bool operator==(const WornSet&, const WornSet&) = default;
};

struct Harmony {
    std::string name;
    std::array<std::int32_t, 28> values{};  // 0-13: amount at harmony levels 0 to 13
};

using AddOption = std::pair<std::uint8_t, std::uint16_t>;  // (type, value)

// [SECTION] Parsers (scrambled file bytes in)

// The additional-option file unscrambled as a whole.
std::vector<std::uint8_t> parse_add_options(std::span<const std::uint8_t> file);
// The kind's two options; nothing when its record does not lie wholly inside the data.
std::optional<std::array<AddOption, 2>> add_options_in(std::span<const std::uint8_t> data, std::uint8_t group,
                                                       std::uint16_t number);
// Both set files; nothing (and a log line) when either is too short.
std::optional<Sets> parse_sets(std::span<const std::uint8_t> type_file, std::span<const std::uint8_t> option_file);
// The 30 harmony rows; an absent row is none.
std::vector<std::optional<Harmony>> parse_harmony(std::span<const std::uint8_t> file);

// [SECTION] Process-wide data, loaded on first use from the game-data folder

// Uncached reads of the files below the game-data folder (the cached accessors use them once).
std::vector<std::uint8_t> load_add_options();
std::optional<Sets> load_sets();
std::vector<std::optional<Harmony>> load_harmony();

std::optional<std::array<AddOption, 2>> add_options(std::uint8_t group, std::uint16_t number);
// Global text 2183 + type filled with the value for types 1 to 8; nothing otherwise.
std::optional<std::string> add_option_text(AddOption option);
// Empty lists when loading failed.
const Sets& set();
// 30 rows, or none at all when the file cannot be read.
const std::vector<std::optional<Harmony>>& harmony();

// [SECTION] Questions about worn items

// The set number of an item for its ancient tier, when it names a set (1-254, below the count).
std::optional<std::uint8_t> set_of(const Sets& sets, const items::Item& item);
// Ancient sets among the worn (slot, item) pairs in the order first met. Callers pass the
// equipment slots 0-11 in slot order; wings (7) and pet (8) never count.
std::vector<WornSet> worn_sets(const Sets& sets, std::span<const std::pair<std::uint8_t, items::Item>> worn);
std::vector<WornSet> worn_sets(std::span<const std::pair<std::uint8_t, items::Item>> worn);
// The options the worn sets grant, in order.
std::vector<SetOption> set_options(const Sets& sets, std::span<const WornSet> worn);
std::vector<SetOption> set_options(std::span<const WornSet> worn);

// The harmony row of an item (0-29): weapons 0-9, staffs 10-19, shields and armour 20-29.
std::optional<std::uint8_t> harmony_row(const items::Item& item);
// The item's harmony row when the table has it and the item's level reaches its harmony level;
// null otherwise.
[[nodiscard]] const Harmony* try_harmony_of(std::span<const std::optional<Harmony>> rows, const items::Item& item);
// The option's amount at the item's harmony level (min 13; negative counts as 0).
std::int32_t harmony_amount(const Harmony& row, std::uint8_t harmony_level);

}  // namespace item_info
