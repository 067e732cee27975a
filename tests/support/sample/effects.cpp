// The sample's effect sprites, drawn additively (black is nothing): the explosion's 4 x 4 sheet
// of a fiery burst that swells and dies down, and the spark of its embers.
#include <algorithm>
#include <cmath>

#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

// A round glow of `c` at (cx, cy) of radius r in `p`, brightest in the middle, added to what is there.
void glow(tf::Pic& p, float cx, float cy, float r, Rgb c, float strength) {
    for (std::uint32_t y = 0; y < p.h; ++y)
        for (std::uint32_t x = 0; x < p.w; ++x) {
            const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) / r;
            if (d >= 1) continue;
            const float k = strength * (1 - d) * (1 - d);
            std::uint8_t* px = p.at(x, y);
            const auto add = [k](std::uint8_t v, std::uint8_t to) { return std::uint8_t(std::min(255.0f, float(v) + k * float(to))); };
            px[0] = add(px[0], c.r), px[1] = add(px[1], c.g), px[2] = add(px[2], c.b);
        }
}

}  // namespace

void effect_sprites(Sink& out) {
    constexpr std::uint32_t CELL = 32;
    tf::Pic sheet = tf::Pic::solid(4 * CELL, 4 * CELL, 0, 0, 0);
    for (std::uint32_t f = 0; f < 16; ++f) {
        const float cx = float(f % 4 * CELL) + CELL / 2.0f, cy = float(f / 4 * CELL) + CELL / 2.0f;
        const float t = float(f) / 15;  // 0 at the flash, 1 when it has died down
        const float r = CELL / 2.0f * (0.55f + 0.45f * std::sqrt(t));
        glow(sheet, cx, cy, r, {255, 150, 40}, 1.6f * (1 - t) + 0.2f);
        glow(sheet, cx, cy, r * 0.5f, {255, 240, 160}, 1.2f * (1 - t));
    }
    out.put("Data/Effect/Explotion01.OZJ", tf::ozj(sheet));
    tf::Pic spark = tf::Pic::solid(16, 16, 0, 0, 0);
    glow(spark, 8, 8, 8, {255, 220, 120}, 1.5f);
    out.put("Data/Effect/Spark02.OZJ", tf::ozj(spark));
}

}  // namespace sample::internal
