// The sample's sprites of the flying and bursting effect kinds, drawn additively (black is
// nothing): the firework's mono flash and shockwave ring, the seven frames of a firecracker
// pop that open from a spark into a star, the flame jet's and ice casing's fire, and the dark
// crater a tanker shot leaves.
#include <algorithm>
#include <cmath>
#include <string>

#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

// A soft spot of `c` whose brightness falls from `inner` (of the radius) to the rim; with
// `ring` the middle is dark too.
tf::Pic spot(std::uint32_t size, Rgb c, float inner, bool ring) {
    tf::Pic p = tf::Pic::solid(size, size, 0, 0, 0);
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - float(size) / 2, float(y) + 0.5f - float(size) / 2) / (float(size) / 2);
            float k = d >= 1 ? 0 : d <= inner ? 1 : (1 - d) / (1 - inner);
            if (ring) k *= std::clamp((d - 0.6f) / 0.2f, 0.0f, 1.0f);
            std::uint8_t* px = p.at(x, y);
            px[0] = std::uint8_t(k * c.r), px[1] = std::uint8_t(k * c.g), px[2] = std::uint8_t(k * c.b);
        }
    return p;
}

}  // namespace

void kind_sprites(Sink& out) {
    out.put("Data/Effect/explotion01mono.OZJ", tf::ozj(spot(64, {255, 255, 255}, 0.2f, false)));
    out.put("Data/Effect/Shockwave.OZJ", tf::ozj(spot(64, {200, 220, 255}, 0.85f, true)));
    out.put("Data/Effect/Fire02.OZJ", tf::ozj(spot(32, {255, 140, 40}, 0.3f, false)));
    out.put("Data/Effect/Fire03.OZJ", tf::ozj(spot(32, {160, 200, 255}, 0.3f, false)));
    for (int i = 0; i < 7; ++i) {
        // Each frame a little larger and whiter: the pop opens.
        const auto w = std::uint8_t(120 + 20 * i);
        tf::Pic frame = spot(32, {255, w, std::uint8_t(w / 2)}, 0.05f + 0.1f * float(i), i >= 4);
        out.put("Data/Effect/firecracker000" + std::to_string(i + 1) + ".OZJ", tf::ozj(frame));
    }
    out.put("Data/Effect/cratered.OZT", tf::ozt(spot(64, {110, 70, 40}, 0.4f, false)));
}

}  // namespace sample::internal
