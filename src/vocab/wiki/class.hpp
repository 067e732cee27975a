// wiki::class_of: the display name of a player's class as the party's request boxes and the
// wiki labels show it.
#pragma once

#include <cstdint>
#include <string>

#include "vocab/actors/actor.hpp"

namespace wiki {

// The class code of an actor: class index (class number - 1; 0 for none and for monsters)
// times 4 plus the promotion (3 for a third class below index 3, 1 at index 3 and above, 2
// for a second class, else 0).
std::uint8_t class_code(const actors::Actor& actor);

// The class name of the code's class, promotions by their own names (windows::class_name).
std::string class_name(std::uint8_t code);

// class_name of class_code.
std::string class_of(const actors::Actor& actor);

}  // namespace wiki
