// Play speeds of the seven action slots of a monster model (0-1 standing, 2 walking, 3-4
// attacks, 5 hit, 6 dying), chosen by the model's file name only. Callers play slot i at
// the value times 25 frames per second.
#pragma once

#include <array>
#include <string_view>

namespace monsters {

using Speeds = std::array<float, 7>;

inline constexpr Speeds DEFAULT_SPEEDS = {0.25f, 0.2f, 0.34f, 0.33f, 0.33f, 0.5f, 0.55f};

// Speeds of a model path such as "Monster/Monster01.bmd"; the default set for any file that
// no rule names. Allocates nothing.
Speeds speeds(std::string_view model);

}  // namespace monsters
