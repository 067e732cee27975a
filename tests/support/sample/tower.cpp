// The sample's tower event of Daredor: the boss map's small world folder (map 39, folder 40)
// with the tower's open walk attributes beside its own, the Gateway Machine's model (its turn
// plays long enough for the entry request), the tower windows' pictures and the sample's own
// wording of the tower's numbered texts.
#include <fmt/format.h>

#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

void put(Sink& out, std::string_view name, const tf::Pic& p) {
    const bool jpeg = name.ends_with(".OZJ");
    out.put(fmt::format("Data/Interface/{}", name), jpeg ? tf::ozj(p) : tf::ozt(p));
}

// A column on a base; action 1 (the turn) holds 60 keys and spins the column once round.
tf::Model gateway() {
    const Box parts[] = {{-60, -60, 0, 60, 60, 30}, {-25, -25, 30, 25, 25, 220}, {-45, -45, 220, 45, 45, 250}};
    tf::Model m = rigged("to3gate", {boxes(parts, "sample_npc.jpg")}, 2, 2, 2.0f);
    constexpr std::int16_t TURN_KEYS = 60;
    m.actions[1].keys = TURN_KEYS;
    for (tf::Bone& b : m.bones) {
        b.keys[1].clear();
        for (std::int16_t k = 0; k < TURN_KEYS; ++k)
            b.keys[1].push_back({{0, 0, 0}, {0, 0, b.parent < 0 ? 6.2831853f * float(k) / TURN_KEYS : 0.0f}});
    }
    return m;
}

}  // namespace

void tower_world(Sink& out) {
    const auto made = small_world(out, 39, 196, 85);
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
