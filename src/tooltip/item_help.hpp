// tooltip::ItemHelp: the item kind that the item help window shows. The item help plug-in inserts
// it; the sending step's item help command sets it and leaving the game empties it.
#pragma once

#include <cstdint>
#include <optional>

namespace tooltip {

struct ItemKind {
    std::uint8_t group = 0;
    std::uint16_t index = 0;
    friend bool operator==(const ItemKind&, const ItemKind&) = default;
};

// Resource; empty at start.
struct ItemHelp {
    std::optional<ItemKind> kind;  // none: the window shows nothing
};

}  // namespace tooltip
