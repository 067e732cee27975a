// The sample's Zeruz Ozedar (map 18): its four floors, each a set of stone slabs round the tile
// where the entry puts the hero (the whole square, then ever smaller ones as the stages fall)
// and four pillars for the lightning; the Dizizi maps' warded Illusion and gate; the invasion
// sky's dragon, the wards' chrome and chips and the floor's smoke.
#include <fmt/format.h>

#include "monsters/look.hpp"
#include "support/sample/internal.hpp"
#include "worlds/objects.hpp"

namespace sample::internal {

namespace {

constexpr std::uint16_t ZERUZ = 18;
constexpr int SLAB = 2;  // cells a slab covers each way

// The floor of each stage as its first cell and size (x, y, w, h), and its object types.
struct Floor {
    int x, y, w, h;
    std::vector<std::int16_t> types;
};
std::vector<Floor> floors() {
    return {{23, 75, 22, 34, {0, 1, 2, 4, 5, 11, 12, 13, 14, 15, 16, 17}},
            {25, 77, 18, 30, {30, 31, 32, 33, 34, 35}},
            {27, 79, 14, 26, {24, 25, 26, 27, 28, 29}},
            {29, 81, 10, 22, {18, 19, 20, 21}}};
}

bool floor_type(std::int16_t t) { return (t >= 0 && t <= 5) || (t >= 11 && t <= 21) || (t >= 24 && t <= 35); }

tf::Model slab(const std::string& name, const std::string& texture) {
    const float half = 50.0f * SLAB;
    const Box b[] = {{-half + 2, -half + 2, -60, half - 2, half - 2, 3}};
    return rigged(name, {boxes(b, texture)}, 1, 1, 0.0f);
}

}  // namespace

std::vector<ExtraObject> extra_objects(std::uint16_t map) {
    std::vector<ExtraObject> out = floor_objects(map);
    if (map != ZERUZ) return out;
    for (const Floor& f : floors()) {
        std::size_t i = 0;
        for (int y = f.y; y + SLAB <= f.y + f.h; y += SLAB)
            for (int x = f.x; x + SLAB <= f.x + f.w; x += SLAB)
                out.push_back({f.types[i++ % f.types.size()], x + SLAB / 2, y + SLAB / 2, 0, 1});
    }
    // The pillars stand on the first floor (type 3) and go with it.
    for (auto [x, y] : {std::pair{27, 86}, {41, 86}, {27, 98}, {41, 98}}) out.push_back({3, x, y, 0, 1});
    return out;
}

bool flat_map(std::uint16_t map) { return map == ZERUZ; }

std::optional<tf::Model> event_object_model(const std::string& file) {
    if (auto m = floor_model(file)) return m;
    const auto info = worlds::record_of(ZERUZ);
    if (!info) return std::nullopt;
    const std::uint32_t folder = worlds::folder_of(*info);
    for (std::int16_t t = 0; t <= 35; ++t) {
        const auto path = worlds::object_file(folder, t);
        if (!path || *path != file) continue;
        if (t == 3) {
            const Box shaft[] = {{-30, -30, 0, 30, 30, 600}, {-50, -50, 600, 50, 50, 640}};
            // Bone 1 is the top the lightning strikes.
            tf::Model m = rigged(file, {boxes(shaft, "sample_stone.jpg")}, 2, 1, 0.0f);
            stand_bone(m, 1, {0, 0, 640});
            return m;
        }
        if (floor_type(t)) return slab(file, t >= 18 && t <= 21 ? "sample_wall.jpg" : t >= 24 ? "sample_roof.jpg" : "sample_stone.jpg");
    }
    return std::nullopt;
}

void zeruz_models(Sink& out) {
    // The warded Illusion (group 7) with seven meshes, the seventh the one its chips come from.
    if (const auto look = monsters::look(WARDED_MONSTER)) {
        std::vector<tf::Mesh> parts;
        for (int i = 0; i < 7; ++i) {
            const float z = float(i) * 30;
            const Box b[] = {{-40 + float(i) * 3, -30, z, 40 - float(i) * 3, 30, z + 30}};
            parts.push_back(boxes(b, "sample_monster.jpg"));
        }
        out.put("Data/" + std::string(look->model), tf::bmd10(rigged(std::string(look->model), std::move(parts), 2, 8)));
    }
    // A Dizizi gate: a stone arch whose rise is its first action.
    if (const auto look = monsters::look(SAMPLE_GATE)) {
        const Box arch[] = {{-90, -20, 0, -60, 20, 260}, {60, -20, 0, 90, 20, 260}, {-90, -20, 260, 90, 20, 300}};
        tf::Model m = rigged(std::string(look->model), {boxes(arch, "sample_monster.jpg")}, 2, 2);
        for (auto& a : m.actions) a.keys = 10;
        for (auto& bone : m.bones)
            for (auto& keys : bone.keys) {
                keys.clear();
                for (int k = 0; k < 10; ++k) keys.push_back({{0, 0, bone.parent < 0 ? -300.0f + 30.0f * float(k) : 0.0f}, {0, 0, 0}});
            }
        out.put("Data/" + std::string(look->model), tf::bmd10(m));
    }
    // The invasion's dragon (action 7 flies) and the wards' chips.
    const Box body[] = {{-60, -160, 0, 60, 160, 70}, {-260, -40, 40, 260, 40, 55}, {-25, -220, 30, 25, -160, 80}};
    out.put("Data/Monster/Monster32.bmd", tf::bmd10(rigged("Monster32", {boxes(body, "sample_dragon.jpg")}, 2, 8, 20.0f)));
    out.put("Data/Monster/sample_dragon.OZJ", tf::ozj(speckled(16, {170, 40, 30}, 61)));
    const Box chip[] = {{-6, -6, 0, 6, 6, 8}};
    out.put("Data/Object12/StoneCoffin02.bmd", tf::bmd10(rigged("StoneCoffin02", {boxes(chip, "sample_chip.jpg")}, 1, 1, 0.0f)));
    out.put("Data/Object12/sample_chip.OZJ", tf::ozj(speckled(8, {150, 150, 160}, 62)));
    // The shells' chrome: bright streaks that the scrolling shows moving.
    tf::Pic chrome = tf::Pic::solid(64, 64, 60, 60, 70);
    for (std::uint32_t y = 0; y < 64; ++y)
        for (std::uint32_t x = 0; x < 64; ++x)
            if ((x + 2 * y) % 16 < 5) chrome.at(x, y)[0] = chrome.at(x, y)[1] = chrome.at(x, y)[2] = 255;
    out.put("Data/Effect/Chrome01.OZJ", tf::ozj(chrome));
    // Dizizi's sea over its ground: sparse crests the alpha test keeps (the rest lets the
    // ground through) and faint glints added on top.
    tf::Pic crests = tf::Pic::solid(64, 64, 120, 190, 210);
    tf::Pic glints = tf::Pic::solid(64, 64, 0, 0, 0);
    for (std::uint32_t y = 0; y < 64; ++y)
        for (std::uint32_t x = 0; x < 64; ++x) {
            const bool crest = (x * 3 + y * 7) % 29 < 2;
            crests.at(x, y)[3] = crest ? 140 : 0;
            if ((x + y * 5) % 23 == 0) glints.at(x, y)[0] = glints.at(x, y)[1] = glints.at(x, y)[2] = 60;
        }
    out.put("Data/Object25/water1.OZT", tf::ozt(crests));
    out.put("Data/Object25/water2.OZJ", tf::ozj(glints));
    // The floor's smoke.
    tf::Pic smoke = spot(32);
    for (std::uint32_t y = 0; y < 32; ++y)
        for (std::uint32_t x = 0; x < 32; ++x) smoke.at(x, y)[0] = smoke.at(x, y)[1] = smoke.at(x, y)[2] = 150;
    out.put("Data/Effect/smoke05.OZT", tf::ozt(smoke));
}

}  // namespace sample::internal
