// The sample's effect sprites, drawn additively (black is nothing): the explosion's 4 x 4 sheet
// of a fiery burst that swells and dies down, the spark of its embers, and the ribbons and
// glows of the joints (lightning, flares, spirits, energy, sparks, smoke and fire).
#include <algorithm>
#include <cmath>
#include <string>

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

// A ribbon texture: bright along its middle row (v = 0.5), fading to both edges, with a soft
// pulse along u so a scrolling ribbon is seen to move.
tf::Pic ribbon(Rgb c, float pulse) {
    constexpr std::uint32_t W = 64, H = 16;
    tf::Pic p = tf::Pic::solid(W, H, 0, 0, 0);
    for (std::uint32_t y = 0; y < H; ++y)
        for (std::uint32_t x = 0; x < W; ++x) {
            const float across = 1 - std::abs((float(y) + 0.5f) / H * 2 - 1);
            const float along = 1 - pulse + pulse * (0.5f + 0.5f * std::cos(float(x) / W * 6.2831853f * 2));
            const float k = across * across * along;
            std::uint8_t* px = p.at(x, y);
            px[0] = std::uint8_t(k * c.r), px[1] = std::uint8_t(k * c.g), px[2] = std::uint8_t(k * c.b);
        }
    return p;
}

tf::Pic round(std::uint32_t size, Rgb c, float strength) {
    tf::Pic p = tf::Pic::solid(size, size, 0, 0, 0);
    glow(p, float(size) / 2, float(size) / 2, float(size) / 2, c, strength);
    return p;
}

// A spark: a hot point in a faint halo, black over most of the picture. Skills lay it large
// (twenty of them 50 apart, sixteen times their picture's size, make a beam): as a full ball
// of light they added up to a white slab a third of the view wide.
tf::Pic spark(std::uint32_t size, Rgb c) {
    tf::Pic p = tf::Pic::solid(size, size, 0, 0, 0);
    const float mid = float(size) / 2;
    glow(p, mid, mid, 0.4f * float(size), c, 0.3f);
    glow(p, mid, mid, float(size) / 5, c, 1.4f);
    return p;
}

// The joints' ribbons and the sprites they shed.
void joint_sprites(Sink& out) {
    out.put("Data/Effect/JointThunder01.OZJ", tf::ozj(ribbon({170, 200, 255}, 0.6f)));
    out.put("Data/Effect/lightning2.OZJ", tf::ozj(ribbon({190, 210, 255}, 0.7f)));
    out.put("Data/Effect/Flashing.OZJ", tf::ozj(ribbon({255, 230, 200}, 0.6f)));  // the plasma bolts of colours 4 to 7
    out.put("Data/Effect/Flare.OZJ", tf::ozj(ribbon({255, 200, 120}, 0.3f)));
    out.put("Data/Effect/JointSpirit01.OZJ", tf::ozj(ribbon({140, 170, 255}, 0.4f)));
    out.put("Data/Effect/JointEnergy01.OZJ", tf::ozj(ribbon({200, 255, 140}, 0.5f)));
    out.put("Data/Effect/Spark01.OZJ", tf::ozj(ribbon({255, 230, 150}, 0.0f)));
    out.put("Data/Effect/flare01.OZJ", tf::ozj(round(32, {255, 255, 255}, 1.4f)));
    out.put("Data/Effect/Shiny02.OZJ", tf::ozj(round(32, {200, 220, 255}, 1.6f)));
    out.put("Data/Effect/Shiny03.OZJ", tf::ozj(round(32, {255, 210, 170}, 1.6f)));  // the casting hand's shine, the weapon skills' flash
    out.put("Data/Effect/Thunder01.OZJ", tf::ozj(round(32, {180, 200, 255}, 1.8f)));
    out.put("Data/Effect/smoke01.OZJ", tf::ozj(round(32, {90, 90, 90}, 1.0f)));
    tf::Pic fire = tf::Pic::solid(4 * 32, 32, 0, 0, 0);
    for (std::uint32_t f = 0; f < 4; ++f)
        glow(fire, float(f * 32) + 16, 16, 16 - 3 * float(f), {255, 140, 40}, 1.5f - 0.3f * float(f));
    out.put("Data/Effect/Fire01.OZJ", tf::ozj(fire));
    out.put("Data/Effect/fantaF.OZJ", tf::ozj(round(64, {255, 150, 50}, 1.2f)));
}

// A soft ring of `c` at radius r (of the picture's half size) and width w.
tf::Pic ring(std::uint32_t size, float r, float w, Rgb c) {
    tf::Pic p = tf::Pic::solid(size, size, 0, 0, 0);
    const float h = float(size) / 2;
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - h, float(y) + 0.5f - h) / h;
            const float k = std::max(0.0f, 1 - std::abs(d - r) / w);
            std::uint8_t* px = p.at(x, y);
            px[0] = std::uint8_t(k * c.r), px[1] = std::uint8_t(k * c.g), px[2] = std::uint8_t(k * c.b);
        }
    return p;
}

// A column of light: bright down its middle, fading to both sides.
tf::Pic column(std::uint32_t w, std::uint32_t h, Rgb c) {
    tf::Pic p = tf::Pic::solid(w, h, 0, 0, 0);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            const float across = 1 - std::abs((float(x) + 0.5f) / float(w) * 2 - 1);
            const float k = across * across;
            std::uint8_t* px = p.at(x, y);
            px[0] = std::uint8_t(k * c.r), px[1] = std::uint8_t(k * c.g), px[2] = std::uint8_t(k * c.b);
        }
    return p;
}

// The layers of a ping's ground mark: glows and rings on the ground, two light columns and a
// flare, all white so the party colour tints them.
void ping_marks(Sink& out) {
    out.put("Data/Effect/Magic_Ground1.OZJ", tf::ozj(round(64, {255, 255, 255}, 1.0f)));
    out.put("Data/Effect/empact01.OZJ", tf::ozj(ring(64, 0.7f, 0.3f, {255, 255, 255})));
    tf::Pic pin = ring(64, 0.5f, 0.15f, {255, 255, 255});
    glow(pin, 32, 32, 10, {255, 255, 255}, 1.5f);
    out.put("Data/Effect/cursorpin02.OZJ", tf::ozj(pin));
    out.put("Data/Effect/ring_of_gradation.OZJ", tf::ozj(ring(64, 0.85f, 0.15f, {255, 255, 255})));
    out.put("Data/Effect/lightmarks.ozj", tf::ozj(column(16, 32, {255, 255, 255})));
    out.put("Data/Effect/pin_lights.OZJ", tf::ozj(column(8, 32, {255, 255, 255})));
    out.put("Data/Effect/shiny05.OZJ", tf::ozj(round(32, {255, 255, 255}, 1.6f)));
}

// The looks' sprites: the arrows' ribbon, flowers and sparkles, the wings' glows and puffs.
void look_sprites(Sink& out) {
    out.put("Data/Effect/Flare02.OZJ", tf::ozj(ribbon({150, 255, 120}, 0.3f)));
    out.put("Data/Effect/Shiny01.OZJ", tf::ozj(round(32, {255, 250, 200}, 1.6f)));
    out.put("Data/Effect/flareBlue.OZJ", tf::ozj(round(32, {120, 150, 255}, 1.4f)));
    out.put("Data/Effect/Spark03.OZJ", tf::ozj(spark(16, {255, 230, 150})));
    // The skills' own ribbons and balls: fire scream, the dark beams, the knights' sweep, the spear.
    out.put("Data/Effect/inferno.OZJ", tf::ozj(ribbon({255, 120, 40}, 0.3f)));
    out.put("Data/Effect/PoundingBall.OZJ", tf::ozj(round(32, {255, 140, 60}, 1.5f)));
    out.put("Data/Effect/NSkill.OZJ", tf::ozj(ribbon({230, 150, 255}, 0.4f)));
    out.put("Data/Effect/motion_blur_r2.OZJ", tf::ozj(ribbon({220, 220, 220}, 0.2f)));
    out.put("Data/Effect/Piercing.OZJ", tf::ozj(ribbon({255, 220, 180}, 0.3f)));
    // The high gear's glows and flashes, the eye streaks, the swing ribbons.
    out.put("Data/Effect/flareRed.OZJ", tf::ozj(round(32, {255, 90, 70}, 1.4f)));
    for (const char* n : {"01", "02", "03"})
        out.put(std::string("Data/Effect/lighting_mega") + n + ".OZJ", tf::ozj(round(32, {255, 120, 60}, 2.0f)));
    out.put("Data/Effect/JointLaser01.OZJ", tf::ozj(ribbon({120, 140, 255}, 0.4f)));
    for (const char* n : {"blur01", "motion_blur", "motion_blur_r", "motion_blur_r3"})
        out.put(std::string("Data/Effect/") + n + ".OZJ", tf::ozj(ribbon({230, 230, 255}, 0.2f)));
    tf::Pic energy = tf::Pic::solid(4 * 32, 32, 0, 0, 0);
    for (std::uint32_t f = 0; f < 4; ++f)
        glow(energy, float(f * 32) + 16, 16, 15 - 2 * float(f), {200, 120, 255}, 1.4f - 0.25f * float(f));
    out.put("Data/Effect/energy02.OZJ", tf::ozj(energy));
    // The three skulls that circle over a character under the skull buff.
    out.put("Data/Skill/Skull.OZJ", tf::ozj(round(32, {210, 230, 190}, 1.4f)));
    // Flowers are cut out by their alpha: a coloured disc with a yellow heart.
    const Rgb petals[] = {{255, 120, 180}, {255, 240, 120}, {200, 150, 255}};
    for (std::size_t i = 0; i < std::size(petals); ++i) {
        tf::Pic flower = tf::Pic::solid(16, 16, 0, 0, 0, 0);
        for (std::uint32_t y = 0; y < 16; ++y)
            for (std::uint32_t x = 0; x < 16; ++x) {
                const float d = std::hypot(float(x) - 7.5f, float(y) - 7.5f);
                if (d > 7) continue;
                const Rgb c = d < 2.5f ? Rgb{255, 220, 60} : petals[i];
                std::uint8_t* px = flower.at(x, y);
                px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = 255;
            }
        out.put("Data/Skill/flower" + std::to_string(i + 1) + ".OZT", tf::ozt(flower));
    }
}

}  // namespace

void effect_sprites(Sink& out) {
    joint_sprites(out);
    ping_marks(out);
    look_sprites(out);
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
    // Blood drops: a 2 x 2 sheet of dark red blots, cut out by their alpha.
    tf::Pic blood = tf::Pic::solid(32, 32, 0, 0, 0, 0);
    for (std::uint32_t y = 0; y < 32; ++y)
        for (std::uint32_t x = 0; x < 32; ++x) {
            const float r = 6.0f - float(x / 16 + 2 * (y / 16));  // smaller each frame
            if (std::hypot(float(x % 16) - 7.5f, float(y % 16) - 7.5f) > r) continue;
            std::uint8_t* px = blood.at(x, y);
            px[0] = 200, px[1] = 20, px[2] = 20, px[3] = 255;
        }
    out.put("Data/Effect/blood.OZT", tf::ozt(blood));
}

}  // namespace sample::internal
