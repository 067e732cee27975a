// voveved::walk_map: on map 34 the walk attributes of the fortress's occupation (peace,
// occupied, war) come from a prepared walk map in the maps folder, loaded once per occupation.
#include <algorithm>

#include "engine/log/log.hpp"
#include "maps_dir/maps_dir.hpp"
#include "voveved/systems.hpp"

namespace voveved {

using namespace engine::ecs;

std::string_view walk_file(std::uint8_t occupation) {
    switch (occupation) {
        case 1: return "Terrain35_OCCUPIED.att";
        case 2: return "Terrain35_WAR.att";
        default: return "Terrain35.att";
    }
}

std::size_t blocked(const std::vector<std::uint8_t>& attr) {
    const std::size_t n = std::min(attr.size(), vorn::CELLS);
    const auto walls = std::size_t(std::count_if(attr.begin(), attr.begin() + std::ptrdiff_t(n), [](std::uint8_t a) { return a >= 2; }));
    return walls + (vorn::CELLS - n);
}

void apply_walk(Voveved& v, std::uint16_t map, vorn::Terrain& terrain, const std::filesystem::path& folder) {
    if (map != MAP) return;
    if (v.walk_applied && v.walk_occupation == v.occupation) return;
    v.walk_applied = true;  // before trying: a missing file is not looked for every frame
    v.walk_occupation = v.occupation;
    const std::string_view name = walk_file(v.occupation);
    const std::filesystem::path path = folder / name;
    const std::size_t before = blocked(terrain.attr);
    if (!terrain.use_server_walk_map(path)) {
        engine::log::warn("voveved: {} missing (tools/voveved-walk-maps.py); the walk map stays", path.string());
        return;
    }
    engine::log::info("voveved: walk map {} for occupation {}: {} -> {} tiles blocked", name, v.occupation, before,
                      blocked(terrain.attr));
}

void walk_map(ResMut<Voveved> v, std::optional<ResMut<world::Map>> map) {
    if (!map || (*map).read().number != MAP) return;
    if (v.read().walk_applied && v.read().walk_occupation == v.read().occupation) return;
    apply_walk(*v, MAP, (*map)->terrain, maps_dir());
}

}  // namespace voveved
