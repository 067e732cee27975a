// Small per-monster rules: the Dizizi family member of a number, the debris a dying monster
// breaks into and its size, the standing height of a few monsters and NPCs, and the attack
// action of the two Rirevo twins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace monsters {

// Member of the Dizizi family, 0-8 (7 and 8 are both the Illusion of Rirevo).
std::optional<std::uint8_t> dizizi(std::uint16_t number);

// Kind of debris a dying monster breaks into; 255 stands for none where a byte carries it.
enum class Debris : std::uint8_t { Bones = 0, Stones = 1, Ice = 2 };
inline constexpr std::uint8_t NO_DEBRIS = 255;

// "Bones", "Stones" or "Ice", for log lines.
std::string_view name(Debris kind);

// Size of a dying monster's debris: its look scale x 0.8 / 0.9 for 706 and 732, else 1.
float debris_size(std::uint16_t number);

// Height above the ground, in world units, at which the monster stands (0 for most).
float tweak(std::uint16_t number);

// Attack action of a Rirevo twin (760, 761): a candidate other than the previous action,
// picked by roll (clamped to 0..0.999). None for every other number.
std::optional<std::size_t> twin_swing(std::uint16_t number, std::size_t previous,
                                      std::size_t action_count, float roll);

}  // namespace monsters
