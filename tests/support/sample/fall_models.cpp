// The sample's models and sprites of the falling projectiles and the flights on their own
// course: snowballs and their shards, ice pieces, stones, a comet, the burning ground swell, a
// spear, the burst's parts, the flame run's crawling fires, and the ring and flame sprites.
#include <algorithm>
#include <cmath>
#include <string>

#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

// A sprite of a soft ring (additive: black is nothing).
tf::Pic ring_sprite(std::uint32_t size, Rgb c) {
    tf::Pic p = tf::Pic::solid(size, size, 0, 0, 0);
    const float h = float(size) / 2;
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - h, float(y) + 0.5f - h) / h;
            const float k = std::max(0.0f, 1 - std::abs(d - 0.75f) / 0.2f);
            std::uint8_t* px = p.at(x, y);
            px[0] = std::uint8_t(k * c.r), px[1] = std::uint8_t(k * c.g), px[2] = std::uint8_t(k * c.b);
        }
    return p;
}

// A tongue of flame: wide and bright at the bottom, thin and dim toward the top.
tf::Pic flame_sprite(std::uint32_t size) {
    tf::Pic p = tf::Pic::solid(size, size, 0, 0, 0);
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size; ++x) {
            const float up = 1 - (float(y) + 0.5f) / float(size);  // 0 at the bottom row
            const float half = 0.45f * (1 - up);
            const float across = std::abs((float(x) + 0.5f) / float(size) - 0.5f);
            if (across >= half) continue;
            const float k = (1 - across / half) * (1 - 0.7f * up);
            std::uint8_t* px = p.at(x, y);
            px[0] = std::uint8_t(255 * k), px[1] = std::uint8_t(150 * k * k), px[2] = std::uint8_t(40 * k * k);
        }
    return p;
}

void model(Sink& out, const std::string& path, std::span<const Box> parts, const std::string& texture) {
    out.put("Data/" + path, tf::bmd10(rigged(path, {boxes(parts, texture)}, 1, 1, 0.0f)));
}

}  // namespace

void fall_models(Sink& out) {
    out.put("Data/Skill/sample_snow.OZJ", tf::ozj(speckled(16, {225, 235, 255}, 61)));
    out.put("Data/Skill/sample_ice.OZJ", tf::ozj(speckled(16, {150, 200, 255}, 62)));
    out.put("Data/Skill/sample_stone.OZJ", tf::ozj(speckled(16, {120, 115, 105}, 63)));
    out.put("Data/Skill/sample_fire.OZJ", tf::ozj(speckled(16, {255, 130, 40}, 64)));
    out.put("Data/Skill/sample_dark_fire.OZJ", tf::ozj(speckled(16, {200, 40, 20}, 65)));

    const Box ball[] = {{-20, -20, -20, 20, 20, 20}};
    model(out, "Skill/Snow01.bmd", ball, "sample_snow.jpg");
    const Box chunk[] = {{-22, -14, -10, 22, 14, 10}, {-8, -8, 10, 8, 8, 22}};
    model(out, "Skill/Snow02.bmd", chunk, "sample_snow.jpg");
    const Box slab[] = {{-16, -24, -8, 16, 24, 8}};
    model(out, "Skill/Snow03.bmd", slab, "sample_snow.jpg");
    // An ice spike standing on the ground, point up.
    const Box spike[] = {{-30, -30, -50, 30, 30, 10}, {-18, -18, 10, 18, 18, 70}, {-8, -8, 70, 8, 8, 120}};
    model(out, "Skill/blizzard.bmd", spike, "sample_ice.jpg");
    const Box shard[] = {{-6, -6, 0, 6, 6, 40}};
    model(out, "Skill/Ice02.bmd", shard, "sample_ice.jpg");
    const Box rock[] = {{-12, -10, 0, 12, 10, 14}};
    model(out, "Skill/Stone01.bmd", rock, "sample_stone.jpg");
    const Box flat_rock[] = {{-16, -8, 0, 16, 8, 8}, {-6, -6, 8, 6, 6, 14}};
    model(out, "Skill/Stone02.bmd", flat_rock, "sample_stone.jpg");
    model(out, "Skill/Fire01.bmd", ball, "sample_fire.jpg");
    // The comet: a head with its tail up behind it.
    const Box comet[] = {{-25, -25, -25, 25, 25, 25}, {-12, -12, 25, 12, 12, 110}};
    model(out, "Skill/Blast01.bmd", comet, "sample_fire.jpg");
    // The ground swell: a low square ring.
    const Box swell[] = {{-150, -150, 0, 150, -110, 20}, {-150, 110, 0, 150, 150, 20},
                         {-150, -110, 0, -110, 110, 20}, {110, -110, 0, 150, 110, 20}};
    model(out, "Skill/Inferno01.bmd", swell, "sample_fire.jpg");
    // The spear points along -y; its first mesh is a shaft glow the spear's look hides.
    const Box glow_part[] = {{-20, -20, -20, 20, 20, 20}};
    const Box shaft[] = {{-4, -90, -4, 4, 60, 4}, {-9, -120, -9, 9, -90, 9}};
    out.put("Data/Skill/Piercing.bmd", tf::bmd10(rigged("Skill/Piercing.bmd",
                                                        {boxes(glow_part, "sample_ice.jpg"), boxes(shaft, "sample_ice.jpg")},
                                                        1, 1, 0.0f)));
    const Box part[] = {{-10, -30, -10, 10, 30, 10}};
    model(out, "Skill/PierPart.bmd", part, "sample_fire.jpg");
    // The flame runs: a tall fire and a low crawling one, both leaning forward along -y.
    const Box tall[] = {{-20, -20, -60, 20, 20, 0}, {-14, -30, 0, 14, 10, 40}, {-6, -40, 40, 6, 0, 70}};
    model(out, "Skill/darkfirescrem01.bmd", tall, "sample_dark_fire.jpg");
    const Box low[] = {{-30, -30, -20, 30, 30, 10}, {-15, -45, 10, 15, 0, 30}};
    model(out, "Skill/darkfirescrem02.bmd", low, "sample_dark_fire.jpg");

    out.put("Data/Effect/ring.OZJ", tf::ozj(ring_sprite(64, {255, 220, 160})));
    out.put("Data/Effect/Flame01.OZJ", tf::ozj(flame_sprite(32)));
}

}  // namespace sample::internal
