// The sample's ambient scenery: a small dark bird and a butterfly (boxes on one bone that bob
// like wing beats), the leaf sprites that blow across maps 0 and 3, Devias's snowflakes, and
// the rain streaks and splash rings of the rain worlds, the Derori sand layers, the Chain
// Scorpion with its glowing tail and the Dark Phoenix that trails a long cloth.
#include <algorithm>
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

// A pale streak down the middle of a clear picture, brightest at its foot: a raindrop.
tf::Pic streak() {
    constexpr std::uint32_t W = 8, H = 64;
    tf::Pic p = tf::Pic::solid(W, H, 200, 215, 240, 0);
    for (std::uint32_t y = 0; y < H; ++y)
        for (std::uint32_t x = 3; x < 5; ++x) p.at(x, y)[3] = std::uint8_t(60 + 180 * y / (H - 1));
    return p;
}

// A thin ring on a clear ground: a splash seen from above.
tf::Pic ring() {
    constexpr std::uint32_t S = 32;
    tf::Pic p = tf::Pic::solid(S, S, 210, 225, 245, 0);
    for (std::uint32_t y = 0; y < S; ++y)
        for (std::uint32_t x = 0; x < S; ++x) {
            const float dx = float(x) + 0.5f - S / 2.0f, dy = float(y) + 0.5f - S / 2.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r > 9 && r < 14) p.at(x, y)[3] = 255;
        }
    return p;
}

// A soft white disc on black (drawn additively): a snowflake.
tf::Pic flake(std::uint32_t size) {
    tf::Pic p = tf::Pic::solid(size, size, 0, 0, 0);
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size; ++x) {
            const float dx = (float(x) + 0.5f) / float(size) * 2 - 1, dy = (float(y) + 0.5f) / float(size) * 2 - 1;
            const float k = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
            std::uint8_t* px = p.at(x, y);
            px[0] = px[1] = px[2] = std::uint8_t(255 * k);
        }
    return p;
}

// Sand grains on black (the layers are drawn additively): `grains` pale dots, each `length`
// pixels long along x, as blown sand streaks.
tf::Pic sand(std::uint32_t grains, std::uint32_t length, std::uint32_t seed) {
    constexpr std::uint32_t S = 64;
    tf::Pic p = tf::Pic::solid(S, S, 0, 0, 0);
    std::uint32_t r = seed;
    for (std::uint32_t i = 0; i < grains; ++i) {
        r = r * 1103515245u + 12345u;
        const std::uint32_t x = (r >> 8) % S, y = (r >> 20) % S;
        for (std::uint32_t k = 0; k < length; ++k) {
            std::uint8_t* px = p.at((x + k) % S, y);
            px[0] = 150, px[1] = 120, px[2] = 80;
        }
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
    out.put("Data/World3/leaf01.OZJ", tf::ozj(flake(16)));
    out.put("Data/World3/leaf02.OZJ", tf::ozj(flake(32)));
    out.put("Data/World1/rain01.OZT", tf::ozt(streak()));
    out.put("Data/World1/rain011.OZT", tf::ozt(streak()));
    out.put("Data/World1/rain02.OZT", tf::ozt(ring()));
    out.put("Data/World10/rain03.OZT", tf::ozt(ring()));
    out.put("Data/Object9/sand01.OZJ", tf::ozj(sand(90, 3, 81)));
    out.put("Data/Object9/sand02.OZJ", tf::ozj(sand(200, 1, 82)));
    // The Bahamut that swims under Dizizi is the attacking Bahamut of figures.cpp (kind 45).
    // The Chain Scorpion (kind 27): a low body with its tail raised behind it; bone 7, just above
    // the tail's end, carries its bone light.
    const Box scorpion[] = {{-40, -60, 0, 40, 60, 35}, {-8, -90, 20, 8, -60, 90}};
    tf::Model m = rigged("Monster21", {boxes(scorpion, "sample_scorpion.jpg")}, 8, 20, 0.0f);  // a monster's twenty actions
    stand_bone(m, 7, {0, -90, 100});
    out.put("Data/Monster/Monster21.bmd", tf::bmd10(m));
    out.put("Data/Monster/sample_scorpion.OZJ", tf::ozj(speckled(16, {90, 60, 40}, 84)));
    // The Dark Phoenix (kind 77): a tall dark bird whose bone 10, high on its back, pins its cloth.
    const Box phoenix[] = {{-30, -40, 120, 30, 40, 240}, {-15, 30, 230, 15, 60, 270}, {-140, -20, 200, -30, 20, 215},
                           {30, -20, 200, 140, 20, 215}};
    tf::Model phoenix_model = rigged("Monster56", {boxes(phoenix, "sample_phoenix.jpg")}, 11, 20, 0.0f);
    stand_bone(phoenix_model, 10, {0, -30, 250});
    out.put("Data/Monster/Monster56.bmd", tf::bmd10(phoenix_model));
    out.put("Data/Monster/sample_phoenix.OZJ", tf::ozj(speckled(16, {60, 30, 70}, 85)));
    // Its cloth: violet bands down its length.
    tf::Pic cloth = tf::Pic::solid(32, 64, 0, 0, 0);
    for (std::uint32_t y = 0; y < 64; ++y)
        for (std::uint32_t x = 0; x < 32; ++x) {
            std::uint8_t* px = cloth.at(x, y);
            const bool band = (y / 8) % 2 == 0;
            px[0] = band ? 170 : 90, px[1] = band ? 60 : 30, px[2] = band ? 220 : 140;
        }
    out.put("Data/Monster/magic_H.OZT", tf::ozt(cloth));
}

}  // namespace sample::internal
