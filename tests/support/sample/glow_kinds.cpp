// The sample's pictures and models of the ribbon, decal, bolt and flier effect kinds: the
// glyph and lightning ground marks, the water and fire sheets, and plain block models for the
// cracks, waves, spears, comets, stones, circles, the sea surge, the combo flash, the barrier,
// the saw, the ground stones and the bone glow's arrow, all in one bright texture.
#include <cmath>
#include <string>

#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

// A ring of `c` with a cross through it: a glyph laid on the ground.
tf::Pic glyph(Rgb c) {
    constexpr std::uint32_t S = 64;
    tf::Pic p = tf::Pic::solid(S, S, 0, 0, 0);
    for (std::uint32_t y = 0; y < S; ++y)
        for (std::uint32_t x = 0; x < S; ++x) {
            const float dx = float(x) + 0.5f - S / 2.0f, dy = float(y) + 0.5f - S / 2.0f;
            const float d = std::hypot(dx, dy) / (S / 2.0f);
            const bool ring = std::abs(d - 0.8f) < 0.08f, cross = d < 0.8f && (std::abs(dx) < 2 || std::abs(dy) < 2);
            if (!ring && !cross) continue;
            std::uint8_t* px = p.at(x, y);
            px[0] = c.r, px[1] = c.g, px[2] = c.b;
        }
    return p;
}

// A zigzag crack of light, its bend shifted by `shift`: one frame of the lightning decal.
tf::Pic zigzag(std::uint32_t shift) {
    constexpr std::uint32_t S = 32;
    tf::Pic p = tf::Pic::solid(S, S, 0, 0, 0);
    for (std::uint32_t y = 0; y < S; ++y) {
        const std::uint32_t x = 8 + (y / 4 + shift) % 2 * 12 + y % 4;
        for (std::uint32_t w = 0; w < 3 && x + w < S; ++w) {
            std::uint8_t* px = p.at(x + w, y);
            px[0] = 200, px[1] = 220, px[2] = 255;
        }
    }
    return p;
}

// A soft spot of `c`, brightest in the middle.
tf::Pic blot(std::uint32_t size, Rgb c) {
    tf::Pic p = tf::Pic::solid(size, size, 0, 0, 0);
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - float(size) / 2, float(y) + 0.5f - float(size) / 2) / (float(size) / 2);
            const float k = d >= 1 ? 0 : (1 - d) * (1 - d);
            std::uint8_t* px = p.at(x, y);
            px[0] = std::uint8_t(k * c.r), px[1] = std::uint8_t(k * c.g), px[2] = std::uint8_t(k * c.b);
        }
    return p;
}

struct BlockModel {
    const char* path;  // under Data/
    Box box;
};
// Each model one block, sized like what it stands for (a lying crack, a long spear, a ring).
constexpr BlockModel MODELS[] = {
    {"Skill/EarthQuake07.bmd", {-60, -12, 0, 60, 12, 4}},    {"Skill/EarthQuake08.bmd", {-12, -70, 0, 12, 70, 4}},
    {"Skill/m_Piercing.bmd", {-8, -90, -8, 8, 90, 8}},       {"Skill/m_waves.bmd", {-50, -50, -2, 50, 50, 2}},
    {"Skill/RidingSpear01.bmd", {-3, -70, -3, 3, 70, 3}},    {"Skill/Magic02.bmd", {-25, -25, -25, 25, 25, 25}},
    {"Skill/Piercing.bmd", {-6, -60, -6, 6, 60, 6}},         {"Skill/GroundStone.bmd", {-20, -20, 0, 20, 20, 30}},
    {"Skill/Circle02.bmd", {-90, -90, 0, 90, 90, 2}},        {"Skill/seamanfx.bmd", {-60, -20, 0, 60, 20, 80}},
    {"Skill/Stone01.bmd", {-10, -10, -10, 10, 10, 10}},      {"Skill/Stone02.bmd", {-14, -8, -8, 14, 8, 8}},
    {"Effect/lightning_type01.bmd", {-6, -6, -60, 6, 6, 60}},
    // The models the model-driving kinds size, light and turn: the combo flash, the barrier
    // capsule round a body and the flying saw (the second ground stone is ground_fx.cpp's).
    {"Skill/combo.bmd", {-30, -30, 60, 30, 30, 64}},         {"Skill/Protect02.bmd", {-45, -45, 0, 45, 45, 180}},
    {"Skill/Saw01.bmd", {-30, -2, -30, 30, 2, 30}},
};

}  // namespace

void glow_kinds(Sink& out) {
    out.put("Data/Effect/Magic_Ground2.OZJ", tf::ozj(glyph({255, 200, 120})));
    for (std::uint32_t i = 0; i < 5; ++i)
        out.put("Data/Effect/eff_lightinga0" + std::to_string(i + 1) + ".OZJ", tf::ozj(zigzag(i)));
    out.put("Data/Effect/waterFall5.OZJ", tf::ozj(blot(32, {120, 180, 255})));
    out.put("Data/Effect/Flame01.OZJ", tf::ozj(blot(32, {255, 150, 50})));
    tf::Pic fire = tf::Pic::solid(4 * 32, 32, 0, 0, 0);
    for (std::uint32_t f = 0; f < 4; ++f) {
        const tf::Pic frame = blot(32 - 6 * f, {255, 120, 30});
        for (std::uint32_t y = 0; y < frame.h; ++y)
            for (std::uint32_t x = 0; x < frame.w; ++x) {
                std::uint8_t* to = fire.at(f * 32 + 3 * f + x, 3 * f + y);
                const std::uint8_t* from = frame.at(x, y);
                to[0] = from[0], to[1] = from[1], to[2] = from[2];
            }
    }
    out.put("Data/Effect/Fire05.OZJ", tf::ozj(fire));
    for (const BlockModel& m : MODELS) {
        const std::string path = m.path, dir = path.substr(0, path.find('/'));
        const std::string name = path.substr(dir.size() + 1, path.size() - dir.size() - 5);
        out.put("Data/" + path, tf::bmd10(rigged(name, {boxes({&m.box, 1}, "sample_glow.jpg")}, 1, 1, 0.0f)));
    }
    // The bone glow's arrow: nine bones that open from its root over the action, each the foot
    // of one of the glow's ribbons.
    const Box shaft[] = {{-3, -3, 0, 3, 3, 60}};
    tf::Model arrow = rigged("arrowsre01", {boxes(shaft, "sample_glow.jpg")}, 10, 1, 0.0f);
    for (std::size_t b = 1; b < arrow.bones.size(); ++b) {
        const float a = 0.6981317f * float(b);  // 40 degrees apart
        auto& keys = arrow.bones[b].keys[0];
        keys[0].position = {10 * std::cos(a), 10 * std::sin(a), 20};
        keys[1].position = {60 * std::cos(a), 60 * std::sin(a), 20 + 10 * float(b)};
    }
    out.put("Data/Skill/arrowsre01.bmd", tf::bmd10(arrow));
    for (const char* dir : {"Skill", "Effect"})
        out.put(std::string("Data/") + dir + "/sample_glow.OZJ", tf::ozj(speckled(16, {200, 220, 255}, 67)));
}

}  // namespace sample::internal
