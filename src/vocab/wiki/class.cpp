// The class names of players, by class code.
#include "vocab/wiki/class.hpp"

#include <algorithm>

#include "vocab/windows/classes.hpp"

namespace wiki {

std::uint8_t class_code(const actors::Actor& actor) {
    const std::uint32_t index = actor.kind || actor.class_ == 0 ? 0 : std::min<std::uint32_t>(actor.class_ - 1, 4);
    std::uint8_t promotion = 0;
    // Class number 2 at step 3 has index 1 and gets code 7; class number 4 at step 3 has index 3
    // and gets code 13, which windows::class_name also reads as a third name.
    if (actor.step == 3) promotion = index < 3 ? 3 : 1;
    else if (actor.step == 2) promotion = 2;
    return std::uint8_t(index * 4 + promotion);
}

std::string class_name(std::uint8_t code) { return windows::class_name(code); }

std::string class_of(const actors::Actor& actor) { return class_name(class_code(actor)); }

}  // namespace wiki
