// The class names of class codes, through the game's text table.
#include "vocab/windows/classes.hpp"

#include <algorithm>

#include "engine/base/text.hpp"
#include "tooltip/texts.hpp"

namespace windows {

namespace {

struct ClassRow {
    std::uint32_t base, second, third;
};
// By class number - 1; rows past the last use the last.
constexpr ClassRow CLASS_TEXTS[] = {{20, 25, 1669}, {21, 26, 1668}, {22, 27, 1670}, {23, 23, 1671}, {24, 24, 1672}};

}  // namespace

std::string class_name(std::uint8_t code) {
    const std::size_t row = std::min<std::size_t>(code / 4, 4);
    const ClassRow& r = CLASS_TEXTS[row];
    std::uint32_t id = r.base;
    switch (code & 3) {
        case 1: id = code / 4 == 3 || code / 4 == 4 ? r.third : r.base; break;
        case 2: id = r.second; break;
        case 3: id = r.third; break;
        default: break;
    }
    return std::string(text::trim(tooltip::gt(id)));
}

}  // namespace windows
