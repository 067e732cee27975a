// The name colours of the player-killer levels.
#include "vocab/windows/windows.hpp"

#include <iterator>

namespace windows {

engine::render::Color pk_color(std::uint8_t level) {
    struct Rgb {
        std::uint8_t r, g, b;
    };
    static constexpr Rgb BY_LEVEL[] = {{150, 255, 240}, {100, 120, 255}, {140, 180, 255}, {200, 220, 255},
                                       {255, 150, 60},  {255, 80, 30},   {255, 0, 0}};
    static_assert(std::size(BY_LEVEL) == 7);
    const Rgb c = BY_LEVEL[level < 6 ? level : 6];
    return engine::render::Color::linear8(c.r, c.g, c.b);
}

}  // namespace windows
