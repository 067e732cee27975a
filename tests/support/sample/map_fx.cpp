// The sample's map effects: the break-up models (bones, boulders), the medal's cracks, the
// raven's swoop and wind models, the mist, ring and bubble sprites, and the small world folders
// of the places with their own weather: Lost Tower (map 4, with burning spots by its start),
// Revavo (7, with bubble springs by its start) and Vazeri (10, with a spark source), the lamp
// by Dizizi's start (24) and Noria's warp models.
#include <algorithm>
#include <cmath>
#include <string>

#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

void model(Sink& out, const std::string& path, std::span<const Box> parts, const std::string& texture) {
    out.put("Data/" + path, tf::bmd10(rigged(path, {boxes(parts, texture)}, 1, 1, 0.0f)));
}

// A soft disc of `c` on black (additive sprites draw black as nothing); alpha falls off with it.
tf::Pic disc(std::uint32_t size, Rgb c) {
    tf::Pic p = tf::Pic::solid(size, size, 0, 0, 0);
    const float h = float(size) / 2;
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - h, float(y) + 0.5f - h) / h;
            const float k = std::clamp(1 - d, 0.0f, 1.0f);
            std::uint8_t* px = p.at(x, y);
            px[0] = std::uint8_t(k * c.r), px[1] = std::uint8_t(k * c.g), px[2] = std::uint8_t(k * c.b);
            px[3] = std::uint8_t(255 * k);
        }
    return p;
}

// Noria's warp to Aida: two glowing rings and a dark disc, upright (in x and z) and thin along
// y, the axis they spin about.
void warp_models(Sink& out) {
    out.put("Data/NPC/sample_warp.OZJ", tf::ozj(disc(32, {120, 200, 255})));
    out.put("Data/NPC/sample_warp_dark.OZJ", tf::ozj(speckled(16, {90, 60, 140}, 75)));
    auto ring = [](float r, float t) {
        std::vector<Box> parts;
        for (int i = 0; i < 8; ++i) {
            const float a = float(i) * 0.785398f, x = r * std::cos(a), z = r * std::sin(a);
            parts.push_back({x - t, -3, z - t, x + t, 3, z + t});
        }
        return parts;
    };
    model(out, "NPC/warp01.bmd", ring(110, 22), "sample_warp.jpg");
    model(out, "NPC/warp02.bmd", ring(70, 16), "sample_warp.jpg");
    const Box dark[] = {{-90, -2, -90, 90, 2, 90}};
    model(out, "NPC/warp03.bmd", dark, "sample_warp_dark.jpg");
}

}  // namespace

std::vector<MapFxObject> map_fx_objects(std::uint32_t world, int x, int y) {
    const auto at = [](int v) { return std::clamp(v, 3, 252); };
    std::vector<MapFxObject> out;
    if (world == 1) {
        // Two vents (a small world written for map 0 only): a glowing one (131) north-east of
        // the start and a dark one (132) north-west of it.
        out.push_back({131, at(x + 2), at(y + 2), 0});
        out.push_back({132, at(x - 2), at(y + 2), 0});
        return out;
    }
    if (world == 8) {
        // Revavo's bubble springs (type 22): two by the start, one 30 tiles east, out of reach.
        for (const int dx : {-2, 2, 30}) out.push_back({22, at(x + dx), at(y + 2), 0});
        return out;
    }
    if (world == 11) {
        // Vazeri's spark source (type 10) three tiles south-west of the start.
        out.push_back({10, at(x - 3), at(y - 3), 0});
        return out;
    }
    if (world == 25) {
        // A Dizizi lamp (type 12), whose glint pulses over it, three tiles south-east.
        out.push_back({12, at(x + 3), at(y - 3), 0});
        return out;
    }
    if (world != 5) return out;
    // Burning spots (type 24) in a row north of the start, each flaring up now and then.
    for (int i = 0; i < 4; ++i) out.push_back({24, at(x - 3 + 2 * i), at(y + 3), float(90 * i)});
    return out;
}

std::optional<tf::Model> map_fx_model(const std::string& file) {
    // A post whose top bone (3 for the spark source, 5 for the lamp) carries its sprites.
    const bool spark = file == "Object11/Object11.bmd", lamp = file == "Object25/Object13.bmd";
    if (!spark && !lamp) return std::nullopt;
    const Box post[] = {{-10, -10, 0, 10, 10, 110}, {-18, -18, 110, 18, 18, 120}};
    const std::size_t top = spark ? 3 : 5;
    tf::Model m = rigged(file, {boxes(post, "sample_stone.jpg")}, std::int16_t(top + 1), 1, 0.0f);
    stand_bone(m, top, {0, 0, lamp ? 150.0f : 120.0f});
    return m;
}

void map_fx(Sink& out) {
    out.put("Data/Skill/sample_bone.OZJ", tf::ozj(speckled(16, {235, 228, 205}, 71)));
    out.put("Data/Skill/sample_boulder.OZJ", tf::ozj(speckled(16, {140, 130, 115}, 72)));
    out.put("Data/Skill/sample_crack.OZJ", tf::ozj(speckled(16, {60, 40, 30}, 73)));
    out.put("Data/Skill/sample_raven.OZJ", tf::ozj(speckled(16, {255, 190, 120}, 74)));
    const Box skull[] = {{-14, -14, -10, 14, 14, 14}, {-8, -16, -14, 8, -4, -10}};
    model(out, "Skill/Bone01.bmd", skull, "sample_bone.jpg");
    const Box bone[] = {{-22, -4, -4, 22, 4, 4}, {-26, -7, -7, -20, 7, 7}, {20, -7, -7, 26, 7, 7}};
    model(out, "Skill/Bone02.bmd", bone, "sample_bone.jpg");
    const Box big[] = {{-26, -22, 0, 26, 22, 30}, {-14, -12, 30, 14, 12, 42}};
    model(out, "Skill/BigStone01.bmd", big, "sample_boulder.jpg");
    const Box small[] = {{-16, -14, 0, 16, 14, 20}};
    model(out, "Skill/BigStone02.bmd", small, "sample_boulder.jpg");
    // The medal's cracks: a low star of slabs on the ground.
    const Box star[] = {{-120, -10, 0, 120, 10, 4}, {-10, -120, 0, 10, 120, 4}, {-80, -80, 0, -60, -60, 4}, {60, 60, 0, 80, 80, 4}};
    model(out, "Skill/EarthQuake06.bmd", star, "sample_crack.jpg");
    const Box ring[] = {{-70, -70, 0, 70, -55, 6}, {-70, 55, 0, 70, 70, 6}, {-70, -55, 0, -55, 55, 6}, {55, -55, 0, 70, 55, 6}};
    model(out, "Skill/EarthQuake04.bmd", ring, "sample_crack.jpg");
    // The raven's swoop (a wide wedge) and its wind (a long thin sheet, drawn blended: a soft
    // streak that is nothing at its edges, not a solid slab of light).
    const Box swoop[] = {{-200, -60, -10, 200, 60, 10}, {-60, -200, -10, 60, -60, 10}};
    model(out, "Skill/DarkLordSkill.bmd", swoop, "sample_raven.jpg");
    const Box wind[] = {{-30, -160, -6, 30, 160, 6}};
    model(out, "Skill/AirForce.bmd", wind, "sample_wind.jpg");
    out.put("Data/Skill/sample_wind.OZJ", tf::ozj(disc(64, {150, 125, 100})));
    // The raven pet (two meshes: its burst leaves from the corners of the second), and the stone
    // golem (32) that breaks into boulders.
    const Box raven_body[] = {{-12, -30, -8, 12, 20, 8}};
    const Box raven_wings[] = {{-90, -10, -2, -12, 10, 2}, {12, -10, -2, 90, 10, 2}};
    out.put("Data/Skill/darkspirit.bmd", tf::bmd10(rigged("Skill/darkspirit.bmd",
                                                          {boxes(raven_body, "sample_raven.jpg"), boxes(raven_wings, "sample_raven.jpg")},
                                                          8, 3)));
    const Box golem[] = {{-45, -35, 0, 45, 35, 110}, {-25, -25, 110, 25, 25, 150}, {-70, -15, 60, -45, 15, 110}, {45, -15, 60, 70, 15, 110}};
    out.put("Data/Monster/Monster26.bmd", tf::bmd10(rigged("Monster/Monster26.bmd", {boxes(golem, "sample_boulder.jpg")}, 2, 8)));
    out.put("Data/Monster/sample_boulder.OZJ", tf::ozj(speckled(16, {140, 130, 115}, 72)));
    out.put("Data/Effect/clouds.OZJ", tf::ozj(disc(64, {200, 200, 210})));
    out.put("Data/World10/rain03.OZT", tf::ozt(disc(32, {170, 200, 255})));
    for (const MapFxPlace& p : MAP_FX_PLACES) (void)small_world(out, p.map, p.x, p.y);
    warp_models(out);
}

}  // namespace sample::internal
