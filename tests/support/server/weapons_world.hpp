// The small world's weapon looks (WorldOptions::weapons_after): a fortress archer comes into
// view near the hero's start holding the Voveved bow, with a stack of arrows in her quiver and
// the infinity-arrow buff on, so her bow glows green and her quiver turns gold.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/server/test_server.hpp"

namespace testserver {

inline constexpr std::uint16_t WEAPONS_ARCHER_ID = 0x0134;
inline constexpr std::string_view WEAPONS_ARCHER_NAME = "Oriel";
inline constexpr std::uint8_t WEAPONS_ARCHER_X = 129, WEAPONS_ARCHER_Y = 124;
inline constexpr std::uint16_t WEAPONS_BOW = 22;     // group 4: the Voveved bow, left hand
inline constexpr std::uint16_t WEAPONS_ARROWS = 15;  // group 4: arrows, right hand
inline constexpr std::uint8_t WEAPONS_BUFF = 6;      // the infinity arrow

// The fortress archer in view (C2 12) with her bow, her arrows and her one buff.
Bytes fortress_archer_in_view();

}  // namespace testserver
