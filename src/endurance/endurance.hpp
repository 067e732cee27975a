// Durability: the full durability of an item (endurance::max_of, one shared rule) and the
// worn-gear warning, pictures near the game area's right edge for every worn item at or
// below half its durability, tinted from yellow to red (its plug-in: plugin.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "items/item.hpp"

namespace inventory {
struct Inventory;
}

namespace endurance {

// The item's full durability, 0-255; 0 for a kind without a definition.
std::uint16_t max_of(const items::Item& item);

// Warning colour (0xAARRGGBB) of a worn item, or nothing while above half.
std::optional<std::uint32_t> tint_of(std::uint8_t durability, std::uint16_t max);

struct Tint {
    std::uint8_t kind = 0;  // 0 whole picture, 1 left half, 2 right half
    std::uint8_t slot = 0;
    std::uint32_t colour = 0;
    friend bool operator==(const Tint&, const Tint&) = default;
};

struct Icon {
    std::vector<Tint> tints;
    std::string_view picture;
    std::array<float, 2> position{};
    friend bool operator==(const Icon&, const Icon&) = default;
};

// The pictures to show this frame; `edge` is the virtual x of the game area's right edge.
std::vector<Icon> icons(const inventory::Inventory& inventory, float edge);

// "slot:AARRGGBB" of every tint, joined by blanks.
std::string summary(const std::vector<Icon>& icons);

// The slot whose tint area holds the virtual point, first in icon and tint order.
std::optional<std::uint8_t> hovered(const std::vector<Icon>& icons, float x, float y);

// Tooltip of a worn item: "{name} ({d}/{m})" and its green channel (0, 83, 168 or 255).
std::pair<std::string, std::uint8_t> tip(const items::Item& item);

// The first icon whose 23 x 23 square holds the virtual point, edges included.
std::optional<std::size_t> icon_at(const std::vector<Icon>& icons, float x, float y);

// The tooltip's centre x and top y (virtual pixels) for the pointer at (x, y) and a box
// `width` wide: centred on the pointer, 10 above it, its right half never past `edge`.
std::array<float, 2> tip_place(float x, float y, float width, float edge);

// The wiki page every warned picture names.
inline constexpr std::string_view WIKI_PAGE = "guide-durability-and-repair.html#worn-gear-gets-weaker";

// Component: one of the twelve picture nodes, by index.
struct Piece {
    std::uint8_t index = 0;
};
// Component: the picture child of piece `piece`.
struct PieceImage {
    std::uint8_t piece = 0;
};
// Component: a tint child of piece `piece`: kind 0 whole, 1 left half, 2 right half.
struct PieceTint {
    std::uint8_t piece = 0;
    std::uint8_t kind = 0;
};

// Component: the tooltip box; its child carries TipText.
struct Tip {};
// Component: the tooltip's text.
struct TipText {};

}  // namespace endurance
