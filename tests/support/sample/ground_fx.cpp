// The sample's pictures and models of the ground spells, circles and weapon sweeps: the flame,
// the two magic circle pictures and the marker pin as sprites; plain box models standing in for
// the ice, storm, circle, poison, wave, tornado and spinner models, the tails, the flash, the
// earthquake cracks and the thrown stones.
#include <cmath>
#include <span>
#include <string>

#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

// A ring of `c` between the radii `inner` and 1 (of half the size), bright at its middle line;
// with `spokes` it is crossed by that many bright lines.
tf::Pic ring(std::uint32_t size, Rgb c, float inner, int spokes) {
    tf::Pic p = tf::Pic::solid(size, size, 0, 0, 0);
    const float half = float(size) / 2;
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size; ++x) {
            const float dx = float(x) + 0.5f - half, dy = float(y) + 0.5f - half;
            const float d = std::hypot(dx, dy) / half;
            float k = d >= 1 || d <= inner ? 0 : 1 - std::fabs(d - (1 + inner) / 2) / ((1 - inner) / 2);
            if (spokes > 0 && d < 1) {
                const float a = std::atan2(dy, dx) * float(spokes) / 2;
                k = std::max(k, std::pow(std::fabs(std::cos(a)), 40.0f) * (1 - d));
            }
            std::uint8_t* px = p.at(x, y);
            px[0] = std::uint8_t(k * c.r), px[1] = std::uint8_t(k * c.g), px[2] = std::uint8_t(k * c.b);
        }
    return p;
}

// A flame: bright at its foot, fading upward and to the sides.
tf::Pic flame(std::uint32_t size) {
    tf::Pic p = tf::Pic::solid(size, size, 0, 0, 0);
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size; ++x) {
            const float up = float(y) / float(size), side = std::fabs(float(x) + 0.5f - float(size) / 2) / (float(size) / 2);
            const float k = std::max(0.0f, 1 - side / (0.3f + 0.7f * up)) * up;
            std::uint8_t* px = p.at(x, y);
            px[0] = std::uint8_t(255 * k), px[1] = std::uint8_t(150 * k * k), px[2] = std::uint8_t(40 * k * k * k);
        }
    return p;
}

struct BoxModel {
    std::string_view path;
    Box box;
    std::string_view skin;
};
constexpr BoxModel MODELS[] = {
    {"Skill/Ice01.bmd", {-40, -40, 0, 40, 40, 90}, "sample_ice.jpg"},
    {"Skill/Storm01.bmd", {-30, -30, 0, 30, 30, 260}, "sample_storm.jpg"},
    {"Skill/Circle01.bmd", {-160, -160, 0, 160, 160, 2}, "sample_fire.jpg"},
    {"Skill/Circle02.bmd", {-120, -120, 0, 120, 120, 4}, "sample_fire.jpg"},
    {"Skill/MagicCircle01.bmd", {-90, -90, 0, 90, 90, 2}, "sample_storm.jpg"},
    {"Skill/Poison01.bmd", {-50, -50, 0, 50, 50, 60}, "sample_poison.jpg"},
    {"Skill/Magic02.bmd", {-60, -20, 0, 60, 20, 80}, "sample_ice.jpg"},
    {"Skill/mayatonedo.bmd", {-60, -60, 0, 60, 60, 400}, "sample_storm.jpg"},
    {"Skill/arrowsre02.bmd", {-70, -6, 0, 70, 6, 12}, "sample_storm.jpg"},
    {"Skill/arrowsre03.bmd", {-60, -6, 4, 60, 6, 16}, "sample_storm.jpg"},
    {"Skill/arrowsre04.bmd", {-50, -6, 8, 50, 6, 20}, "sample_storm.jpg"},
    {"Skill/Laser01.bmd", {-10, -140, -10, 10, 0, 10}, "sample_storm.jpg"},
    {"Skill/GroundStone2.bmd", {-16, -16, 0, 16, 16, 40}, "sample_stone.jpg"},
    {"Skill/tail.bmd", {-6, -6, -40, 6, 6, 40}, "sample_fire.jpg"},
    {"Skill/Stone01.bmd", {-8, -8, 0, 8, 8, 12}, "sample_stone.jpg"},
    {"Skill/Stone02.bmd", {-6, -10, 0, 6, 10, 10}, "sample_stone.jpg"},
};

void put_model(Sink& out, std::string_view path, std::span<const Box> parts, std::string_view skin) {
    out.put("Data/" + std::string(path), tf::bmd10(rigged(std::string(path), {boxes(parts, std::string(skin))}, 1, 1, 0.0f)));
}

}  // namespace

void ground_fx(Sink& out) {
    out.put("Data/Effect/Flame01.OZJ", tf::ozj(flame(32)));
    out.put("Data/Effect/Magic_Ground2.OZJ", tf::ozj(ring(64, {255, 255, 255}, 0.55f, 6)));
    out.put("Data/Effect/Magic_Circle1.OZJ", tf::ozj(ring(64, {255, 255, 255}, 0.2f, 12)));
    out.put("Data/Effect/cursorpin01.OZJ", tf::ozj(ring(32, {255, 255, 255}, 0.7f, 0)));
    for (const BoxModel& m : MODELS) put_model(out, m.path, {&m.box, 1}, m.skin);
    // The infinity arrow's burst swells 1.2 times a tick for its 15 ticks while it dims: a
    // small flat ring at the chest that opens to about three times the hero's height.
    const Box burst[] = {{-12, -12, -1, 12, -9, 1}, {-12, 9, -1, 12, 12, 1}, {-12, -9, -1, -9, 9, 1}, {9, -9, -1, 12, 9, 1}};
    put_model(out, "Skill/arrowsre05.bmd", burst, "sample_fire.jpg");
    // The blow's flash swells to four times its size as a drifting cloud of light: thin
    // crossing glowing sheets, never a solid block over the hero.
    const Box flash[] = {{-40, -2, 0, 40, 2, 50}, {-2, -40, 0, 2, 40, 50}, {-30, -30, 24, 30, 30, 26}};
    put_model(out, "Skill/flashing.bmd", flash, "sample_cloudglow.jpg");
    for (int i = 1; i <= 8; ++i) {
        const Box crack[] = {{-50.0f - 10.0f * float(i), -6, 0, 50.0f + 10.0f * float(i), 6, 3}};
        const std::string path = "Skill/EarthQuake0" + std::to_string(i) + ".bmd";
        out.put("Data/" + path, tf::bmd10(rigged(path, {boxes(crack, "sample_crack.jpg")}, 1, 1, 0.0f)));
    }
    out.put("Data/Skill/sample_ice.OZJ", tf::ozj(speckled(16, {150, 200, 255}, 61)));
    out.put("Data/Skill/sample_storm.OZJ", tf::ozj(speckled(16, {190, 190, 220}, 62)));
    out.put("Data/Skill/sample_fire.OZJ", tf::ozj(speckled(16, {255, 120, 30}, 63)));
    out.put("Data/Skill/sample_poison.OZJ", tf::ozj(speckled(16, {90, 230, 120}, 64)));
    out.put("Data/Skill/sample_stone.OZJ", tf::ozj(speckled(16, {120, 110, 100}, 65)));
    out.put("Data/Skill/sample_crack.OZJ", tf::ozj(speckled(16, {255, 90, 20}, 66)));
    // Soft to its edges, so the flash's sheets add up to a glow rather than a slab.
    out.put("Data/Skill/sample_cloudglow.OZJ", tf::ozj(ring(64, {140, 140, 160}, 0.0f, 0)));
}

}  // namespace sample::internal
