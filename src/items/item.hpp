// One item as the game server describes it, and its variable-length wire record.
// `Item` is a small plain value copied freely by every module that shows, moves or prices items.
// The item model (items/ with item_info, seasons, item_display) has no plug-in.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace items {

struct Item {
    std::uint8_t group = 0;           // 0-15
    std::uint16_t number = 0;         // 0-4095, index within the group
    std::uint8_t level = 0;           // whole byte; some kinds use it to pick a named variant
    std::uint8_t durability = 0;      // stack size for stackable kinds
    std::uint8_t option = 0;          // 0-15, low nibble of the option byte
    std::uint8_t option_type = 0;     // 0-15, high nibble of the option byte
    bool luck = false;
    bool skill = false;
    std::uint8_t excellent = 0;       // bits 0-5: excellent options (horn 13/37: its variant)
    std::uint8_t ancient = 0;         // 0-15; low 2 bits are the set tier (1 or 2)
    std::uint8_t ancient_bonus = 0;   // 0-15, steps of 5 points on the kind's ancient stat
    std::uint8_t harmony_option = 0;  // 0-15
    std::uint8_t harmony_level = 0;   // 0-15
    bool guardian = false;            // carries the kind's two additional options

    // Full equality of all fourteen fields: inventory tracking recognises moved items by it.
    friend bool operator==(const Item&, const Item&) = default;
};

// Decodes one record (5 to 9 bytes; the slice may be longer). Nothing when the slice ends
// before a byte its flags call for. Logs an unknown kind once per run; the item is returned
// all the same. Safe to call from any thread.
std::optional<Item> decode(std::span<const std::uint8_t> bytes);

}  // namespace items
