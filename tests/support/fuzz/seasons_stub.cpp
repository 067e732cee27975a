// The content switches of the fuzz programs: every one off and every item of the base content,
// so no item table is read while fuzzing (the readers under test take the switches as
// arguments where it matters).
#include "items/seasons/seasons.hpp"

namespace seasons {

bool on(std::uint8_t) { return false; }
std::uint8_t item(std::uint8_t, std::uint16_t) { return 0; }

}  // namespace seasons
