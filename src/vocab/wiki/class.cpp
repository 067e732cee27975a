// The class names of players, by class code.
#include "vocab/wiki/class.hpp"

#include <array>
#include <algorithm>

namespace wiki {

namespace {

constexpr std::array<std::string_view, 5> CLASSES = {"Zori Vazara", "Dark Knight", "Elf", "Magic Gladiator", "Dark Lord"};

}  // namespace

std::uint8_t class_code(const actors::Actor& actor) {
    const std::uint32_t index = actor.kind || actor.class_ == 0 ? 0 : std::min<std::uint32_t>(actor.class_ - 1, 4);
    std::uint8_t promotion = 0;
    if (actor.step == 3) promotion = index < 3 ? 3 : 1;
    else if (actor.step == 2) promotion = 2;
    return std::uint8_t(index * 4 + promotion);
}

std::string_view class_name(std::uint8_t code) { return CLASSES[std::min<std::size_t>(code / 4, 4)]; }

std::string_view class_of(const actors::Actor& actor) { return class_name(class_code(actor)); }

}  // namespace wiki
