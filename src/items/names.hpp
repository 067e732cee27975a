// Item names and titles as the player sees them: the definition's name with the ancient set in
// front or a named variant chosen by level, the title with " +level", its colour, and the
// short form used in log lines. Texts of other modules come through items::texts().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "items/item.hpp"

namespace item_info {
struct Sets;
}

namespace items {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color GOLD{255, 204, 26};
inline constexpr Color WHITE{255, 255, 255};
inline constexpr Color ORANGE{230, 135, 33};
inline constexpr Color ANCIENT_GREEN{0, 255, 0};
inline constexpr Color DIVINE{255, 26, 255};
inline constexpr Color EXCELLENT{26, 255, 128};
inline constexpr Color LIGHT_BLUE{102, 179, 255};
inline constexpr Color GREY{179, 179, 179};
inline constexpr Color PALE{230, 230, 230};
inline constexpr Color LOW_ORANGE{255, 128, 51};

// The title colour some kinds always have.
std::optional<Color> fixed_color(std::uint8_t group, std::uint16_t number);

// Capitalises every word but the small joining words after the first; runs of spaces survive.
std::string title_case(std::string_view text);

// The named variant of a kind at the item's level; `base` is the definition's name. Nothing
// when the kind has no variant at this level or the text it needs is missing.
std::optional<std::string> level_name(const Item& item, std::string_view base);

// The item's name; the ancient set name comes from `sets` (item_info::set() by default).
std::string name(const Item& item, const item_info::Sets& sets);
std::string name(const Item& item);

// Name, " +level" where the kind shows levels, and the title colour.
std::pair<std::string, Color> title(const Item& item, const item_info::Sets& sets);
std::pair<std::string, Color> title(const Item& item);

// The title with " +Skill", " +Option", " +Luck" for log lines (not for fixed-colour kinds).
std::pair<std::string, Color> display(const Item& item);

}  // namespace items
