// The sample's ambient scenery: a small dark bird and a butterfly (boxes on one bone that bob
// like wing beats) and the leaf sprites that blow across maps 0 and 3.
#include <cmath>

#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

// A leaf on a clear ground: an ellipse with a darker middle vein.
tf::Pic leaf(Rgb c) {
    constexpr std::uint32_t S = 32;
    tf::Pic p = tf::Pic::solid(S, S, c.r, c.g, c.b, 0);
    for (std::uint32_t y = 0; y < S; ++y)
        for (std::uint32_t x = 0; x < S; ++x) {
            const float dx = (float(x) + 0.5f - S / 2.0f) / (S / 2.0f), dy = (float(y) + 0.5f - S / 2.0f) / (S / 3.0f);
            if (dx * dx + dy * dy > 1) continue;
            std::uint8_t* px = p.at(x, y);
            const bool vein = std::abs(dy) < 0.12f;
            const float k = vein ? 0.6f : 1.0f;
            px[0] = std::uint8_t(float(c.r) * k), px[1] = std::uint8_t(float(c.g) * k), px[2] = std::uint8_t(float(c.b) * k);
            px[3] = 255;
        }
    return p;
}

}  // namespace

void ambience(Sink& out) {
    // The body along y with the head towards -y (the way it flies), the wings across x.
    const Box bird[] = {{-4, -14, -4, 4, 14, 4}, {-30, -6, -1, 30, 6, 1}, {-3, -18, 2, 3, -10, 8}};
    out.put("Data/Object1/Bird01.bmd", tf::bmd10(rigged("Bird01", {boxes(bird, "sample_bird.jpg")}, 1, 1, 6.0f)));
    out.put("Data/Object1/sample_bird.OZJ", tf::ozj(speckled(16, {40, 35, 30}, 61)));
    const Box butterfly[] = {{-2, -2, -2, 2, 2, 2}, {-14, -6, 0, 14, 6, 1}};
    out.put("Data/Object1/Butterfly01.bmd",
            tf::bmd10(rigged("Butterfly01", {boxes(butterfly, "sample_butterfly.jpg")}, 1, 1, 3.0f)));
    out.put("Data/Object1/sample_butterfly.OZJ", tf::ozj(speckled(16, {240, 200, 60}, 62)));
    out.put("Data/World1/leaf01.OZT", tf::ozt(leaf({200, 120, 40})));
    out.put("Data/World4/leaf01.OZT", tf::ozt(leaf({120, 170, 50})));
}

}  // namespace sample::internal
