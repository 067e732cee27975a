// The sample's tower event of Daredor: the boss map's small world folder (map 39, folder 40)
// with the tower's open walk attributes beside its own, the Gateway Machine's model (its turn
// plays long enough for the entry request), the tower windows' pictures and the sample's own
// wording of the tower's numbered texts.
#include <fmt/format.h>

#include "monsters/look.hpp"
#include "support/sample/internal.hpp"
#include "worlds/objects.hpp"
#include "worlds/worlds.hpp"

namespace sample::internal {

namespace {

void put(Sink& out, std::string_view name, const tf::Pic& p) {
    const bool jpeg = name.ends_with(".OZJ");
    out.put(fmt::format("Data/Interface/{}", name), jpeg ? tf::ozj(p) : tf::ozt(p));
}

// A machine on a base, twice the hero's height once the client has scaled it; action 1 (the
// turn) holds 60 keys and spins it once round.
tf::Model gateway() {
    constexpr std::uint16_t GATEWAY = 367;
    constexpr float TALL = 360;
    const auto look = monsters::look(GATEWAY);
    const float scale = look && look->scale > 0 ? look->scale : 1.0f;
    tf::Model m = rigged("to3gate", shaped({.shape = Outline::Machine}, TALL / scale, Side::Npc), 2, 2, 2.0f);
    constexpr std::int16_t TURN_KEYS = 60;
    m.actions[1].keys = TURN_KEYS;
    for (tf::Bone& b : m.bones) {
        b.keys[1].clear();
        for (std::int16_t k = 0; k < TURN_KEYS; ++k)
            b.keys[1].push_back({{0, 0, 0}, {0, 0, b.parent < 0 ? 6.2831853f * float(k) / TURN_KEYS : 0.0f}});
    }
    return m;
}

constexpr std::uint8_t TOWER_X = 196, TOWER_Y = 85;  // where the entry puts the hero
constexpr int SLAB = 2, FLOOR_HALF = 13;              // cells a slab covers each way; a floor's half width

// The maps whose worlds draw no ground of their own stand on a floor of slabs round the tile
// where the hero comes: the tower over its void, Dizizi's sea bed under its water.
struct Floor {
    std::uint16_t map;
    int x, y;
    std::int16_t slabs[2], pillar;
    const char* textures[2];
};
constexpr Floor FLOORS[] = {
    {TOWER_MAP, TOWER_X, TOWER_Y, {30, 31}, 32, {"sample_stone.jpg", "sample_wall.jpg"}},
    {DIZIZI_MAP, 128, 128, {41, 41}, 42, {"sample_stone.jpg", "sample_stone.jpg"}},
};

const Floor* floor_of(std::uint16_t map) {
    for (const Floor& f : FLOORS)
        if (f.map == map) return &f;
    return nullptr;
}

}  // namespace

std::vector<ExtraObject> floor_objects(std::uint16_t map) {
    std::vector<ExtraObject> out;
    const Floor* f = floor_of(map);
    if (!f) return out;
    std::size_t i = 0;
    for (int y = f->y - FLOOR_HALF; y + SLAB <= f->y + FLOOR_HALF + 1; y += SLAB, ++i)
        for (int x = f->x - FLOOR_HALF; x + SLAB <= f->x + FLOOR_HALF + 1; x += SLAB, ++i)
            out.push_back({f->slabs[i % 2], x + SLAB / 2, y + SLAB / 2, 0, 1});
    for (const int dx : {-FLOOR_HALF + 1, FLOOR_HALF - 1})
        for (const int dy : {-FLOOR_HALF + 1, FLOOR_HALF - 1}) out.push_back({f->pillar, f->x + dx, f->y + dy, 0, 1});
    return out;
}

std::optional<tf::Model> floor_model(const std::string& file) {
    for (const Floor& f : FLOORS) {
        const auto info = worlds::record_of(f.map);
        if (!info) continue;
        const std::uint32_t folder = worlds::folder_of(*info);
        const auto is = [&](std::int16_t t) { return worlds::object_file(folder, t) == file; };
        for (int k = 0; k < 2; ++k)
            if (is(f.slabs[k])) {
                const float half = 50.0f * SLAB;
                const Box b[] = {{-half + 3, -half + 3, -80, half - 3, half - 3, 2}};
                return rigged(file, {boxes(b, f.textures[k])}, 1, 1, 0.0f);
            }
        if (is(f.pillar)) {
            const Box shaft[] = {{-40, -40, 0, 40, 40, 420}, {-60, -60, 0, 60, 60, 30}, {-60, -60, 420, 60, 60, 460}};
            const Box crystal[] = {{-20, -20, 460, 20, 20, 540}};
            return rigged(file, {boxes(shaft, "sample_stone.jpg"), boxes(crystal, "sample_wall.jpg")}, 1, 1, 0.0f);
        }
    }
    return std::nullopt;
}

void tower_world(Sink& out) {
    const auto made = small_world(out, TOWER_MAP, TOWER_X, TOWER_Y);
    if (!made) return;
    // The open tower's walk attributes: everything walkable, so whatever the closed tower
    // blocks opens up.
    const tf::Bytes open(256 * 256, 0);
    out.put(fmt::format("Data/World{0}/EncTerrain{0}1.att", *made), tf::att_file(tf::att_wide_plain(open)));
    out.put("Data/NPC/to3gate.bmd", tf::bmd10(gateway()));
    put(out, "newui_Figure_kantru.OZT", panel(99, 78, {40, 40, 90}, 220));
    put(out, "Success_kantru.OZT", panel(372, 99, {200, 170, 40}, 230));
    put(out, "Failure_kantru.OZT", panel(372, 99, {120, 30, 30}, 230));
}

std::vector<test_texts::Record> tower_texts() {
    return {
        {388, "Close"},
        {2147, "Enter"},
        {2148, "Refresh"},
        {2149, "The Tower of Refinement"},
        {2150, "The tower stands open."},
        {2151, "It closes in %d hours."},
        {2152, "The battle is under way."},
        {2153, "%d heroes fight inside."},
        {2154, "%d heroes face Zodo."},
        {2155, "%d heroes face her guard."},
        {2156, "%d heroes stand at her end."},
        {2157, "%d heroes face the Nightmare."},
        {2158, "The gateway rests."},
        {2159, "It opens in %d minutes."},
        {2160, "Come back when"},
        {2161, "the gateway wakes."},
        {2162, "It opens soon."},
        {2163, "Zodo's battle is open for entry."},
        {2164, "Step in and turn the machine."},
        {2165, "%d heroes wait for Zodo."},
        {2166, "%d heroes wait for the Nightmare."},
        {2167, "%d more may enter."},
        {2168, "The battle is full."},
        {2174, "The gateway is closed."},
        {2180, "Heroes: %d"},
        {2182, "Zodo stands"},
        {2183, "Monsters: %d"},
    };
}

}  // namespace sample::internal
