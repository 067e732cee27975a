// The sample world's other characters, one record each: the /who list, their player cards and
// their coming into view all read their class and level from here, so no two places disagree.
#pragma once

#include <cstdint>
#include <string_view>

namespace testserver {

struct Person {
    std::string_view name, account;
    std::uint16_t level = 1;
    std::uint8_t class_code = 0;  // 0, 4, 8, 12 or 16, as the character list writes it
    std::string_view class_name;
    // The class byte of a player in view (C2 12): the code itself, as in the character list.
    constexpr std::uint8_t view_class() const { return class_code; }
};

inline constexpr Person ROSK{"Rosk", "rosk01", 72, 4, "Dark Knight"};
inline constexpr Person VEYLA{"Veyla", "veyla", 44, 4, "Dark Knight"};
inline constexpr Person MIRA{"Mira", "mira77", 130, 12, "Magic Gladiator"};
inline constexpr Person TOVIN{"Tovin", "helper", 95, 0, "Dark Wizard"};

}  // namespace testserver
