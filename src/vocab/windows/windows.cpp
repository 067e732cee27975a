// The hero's class code and rank, and the name colours of the player-killer levels.
#include "vocab/windows/windows.hpp"

#include <algorithm>
#include <iterator>

#include "vocab/hud/stats.hpp"

namespace windows {

std::uint8_t class_code(const hud::Stats& stats, std::span<const std::pair<std::string, std::uint8_t>> classes) {
    for (const auto& [name, code] : classes)
        if (name == stats.name) return code;
    // Without this exit, an unknown class would wrap to the largest unsigned value below, hit the
    // cap and come out as 252.
    if (stats.class_ == 0) return 0;
    // The cap of 63 keeps the product within a byte (63 * 4 = 252); class 4 gives 12.
    return std::uint8_t(std::min<std::uint32_t>(stats.class_ - 1, 63) * 4);
}

std::uint8_t class_rank(std::uint8_t code) {
    switch (code % 4) {
        // Within this range only 13 and 17 leave remainder 1, so they rank 3, while 5 ranks 1.
        case 1: return code >= 12 && code <= 19 ? 3 : 1;
        case 2: return 2;
        case 3: return 3;
        default: return 1;
    }
}

void Hero::promote(std::string_view name, std::uint8_t code) {
    for (auto& [n, c] : classes)
        if (n == name) {
            c = code;
            // Only the first entry of a name changes, the same one class_code finds.
            return;
        }
    classes.emplace_back(std::string(name), code);
}

engine::render::Color pk_color(std::uint8_t level) {
    struct Rgb {
        std::uint8_t r, g, b;
    };
    static constexpr Rgb BY_LEVEL[] = {{150, 255, 240}, {100, 120, 255}, {140, 180, 255}, {200, 220, 255},
                                       {255, 150, 60},  {255, 80, 30},   {255, 0, 0}};
    static_assert(std::size(BY_LEVEL) == 7);
    // Levels above 6 share the last entry, which keeps the index inside the table.
    const Rgb c = BY_LEVEL[level < 6 ? level : 6];
    return engine::render::Color::linear8(c.r, c.g, c.b);
}

}  // namespace windows
