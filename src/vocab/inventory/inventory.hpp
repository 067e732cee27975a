// The hero's items as the game server last described them: equipment, the 8 x 8 bag and up
// to four 8 x 4 extension bags, the quick-potion keys and the moves awaiting an answer.
// Queries only; nothing here talks to the server. Tracking lives in the inventory feature (inventory/track.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "items/item.hpp"

namespace hud {
struct Stats;
}

namespace inventory {

inline constexpr std::uint8_t BAG = 12;         // first bag slot
inline constexpr std::uint8_t EXT = 76;         // first extension-bag slot
inline constexpr std::uint8_t EXT_END = 204;    // one past the last extension-bag slot
inline constexpr std::uint8_t STORE_END = 236;  // one past the personal-store slots
inline constexpr std::uint8_t MAX_EXTENSIONS = 4;

// The kind and level of the potion set on a quick key.
struct QuickKind {
    std::uint8_t group = 0;
    std::uint16_t number = 0;
    std::uint8_t level = 0;
    friend bool operator==(const QuickKind&, const QuickKind&) = default;
};

// Answer of a potion search: the slot to use and how many matching pieces are carried.
struct Found {
    bool found = false;
    std::uint8_t slot = 0;
    std::uint32_t count = 0;
    friend bool operator==(const Found&, const Found&) = default;
};

using Kind = std::pair<std::uint8_t, std::uint16_t>;  // (group, number)

// Where a bag slot lies: its bag's first slot, rows, and the slot's column and row.
struct Cell {
    std::uint8_t start = 0, rows = 0, column = 0, row = 0;
};
// Nothing for equipment, personal-store and out-of-range slots.
std::optional<Cell> cell_of(std::uint8_t slot);

// Bag cells covered by an item kind (1 x 1 for a kind the kind table does not know).
std::pair<std::uint8_t, std::uint8_t> size_of(std::uint8_t group, std::uint16_t number);

// Resource.
struct Inventory {
    std::deque<std::optional<std::uint8_t>> pending;       // source slot per unanswered move, oldest first
    std::array<std::optional<QuickKind>, 4> quick_kinds{};  // keys Q, W, E, R
    std::map<std::uint8_t, items::Item> items;             // an item is stored at its top-left cell
    std::uint8_t extensions = 0;                            // usable extension bags, 0-4

    // Whether a w x h item can lie at a bag slot without leaving its bag or overlapping
    // another item (the one at `ignore` left out). Bag usability is not tested.
    bool hole(std::uint8_t slot, std::uint8_t w, std::uint8_t h, std::optional<std::uint8_t> ignore) const;
    // Whether the kind being moved from `from` may be put at `slot`.
    bool fits(std::uint8_t slot, std::uint8_t group, std::uint16_t number, std::optional<std::uint8_t> from) const;
    bool has_room(std::uint8_t w, std::uint8_t h) const;
    std::optional<std::uint8_t> free_slot(const items::Item& item, std::optional<std::uint8_t> ignore) const;
    // The slot to use for the most wanted of `kinds` and the pieces of all of them carried.
    Found pick(std::span<const Kind> kinds, std::optional<std::uint8_t> level) const;
    Found quick(std::uint8_t key) const;
    std::optional<std::uint8_t> mana_for(std::uint32_t need, const hud::Stats& stats) const;

    // Whether the slot is searched: the bag and the usable extension bags.
    bool usable(std::uint8_t slot) const;
    // Whether the item at `slot` lies inside its bag and overlaps no other item.
    bool sound_at(std::uint8_t slot) const;
};

// VORN_INV_EXT: a forced extension-bag count (at most 4).
std::optional<std::uint8_t> fake_extensions();
std::optional<std::uint8_t> fake_extensions_from(std::optional<std::string_view> value);

// Healing potions 14/0-3 and mana potions 14/4-6.
bool is_healing(const items::Item& item);
bool is_mana(const items::Item& item);

}  // namespace inventory
