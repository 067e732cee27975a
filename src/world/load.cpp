// Map loading (load_world) and its pieces: light maps, the normal sum and the slope shading,
// raised cells, the map root and the map build that wraps the loaded terrain into world::Map.
#include "world/load.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "maps_dir/maps_dir.hpp"
#include "vorn/files.hpp"
#include "vorn/texture.hpp"
#include "startup/startup.hpp"
#include "world/clouds.hpp"
#include "world/emitters.hpp"
#include "world/grass.hpp"
#include "world/ground.hpp"
#include "world/light.hpp"
#include "world/objects.hpp"
#include "world/systems.hpp"
#include "worlds/worlds.hpp"

namespace world {

namespace {

// The planes read here hold one entry per cell corner, 256 rows of 256, so entry i belongs to row
// i / 256 and column i % 256.
constexpr std::size_t CELLS = vorn::CELLS;
constexpr float RAISED = 1200.0f;

// The static text of a light map name (the map keeps it for the rest of the run).
std::string_view canonical_light(std::string_view name) {
    // Returning the constant instead of the argument keeps the result valid after the caller's
    // string is gone; a name that matches neither variant is recorded as LIGHT.
    if (name == LIGHT_1) return LIGHT_1;
    if (name == LIGHT_2) return LIGHT_2;
    return LIGHT;
}

}  // namespace

// Siege state counts on the castle map alone and occupation state on the fortress alone. An
// occupation value other than 1 or 2 falls through to the last return and gets the default.
std::string_view light_map_for(std::uint16_t map, const WarLight& war) {
    if (map == worlds::MAP_VALLEY_OF_LOREN) return war.siege ? LIGHT_2 : LIGHT;
    if (map == worlds::MAP_VOVEVED_FORTRESS) {
        if (war.voveved == 1) return LIGHT_1;
        if (war.voveved == 2) return LIGHT_2;
    }
    return LIGHT;
}

std::filesystem::path world_folder(const worlds::WorldInfo& info) {
    return vorn::data_dir() / fmt::format("World{}", worlds::folder_of(info));
}

std::optional<std::vector<glm::vec3>> light_map(const std::filesystem::path& folder, std::string_view name) {
    const auto pic = vorn::load_texture(folder / fmt::format("{}.OZJ", name));
    // The product is taken in 64 bits so that large sizes cannot wrap round to 65,536. Shape is
    // not compared: a 128 x 512 picture passes and is still read as rows of 256 pixels. The rgba
    // size test covers the byte reads in the loop.
    if (!pic || std::uint64_t{pic->width} * pic->height != CELLS || pic->rgba.size() < CELLS * 4) return std::nullopt;
    std::vector<glm::vec3> plane(CELLS);
    // The source offset flips the rows: k = 0 reads byte 255 * 256 * 4 = 261120, the first pixel
    // of the last row, and k = 65535 reads byte 1020, the last pixel of the first row.
    for (std::size_t k = 0; k < CELLS; ++k) {
        // Entry k: pixel k mod 256 of the (k div 256)-th row of 256 counted from the bottom.
        const std::size_t src = ((255 - k / 256) * 256 + k % 256) * 4;
        plane[k] = {pic->rgba[src] / 255.0f, pic->rgba[src + 1] / 255.0f, pic->rgba[src + 2] / 255.0f};
    }
    return plane;
}

void add_terrain_normals(std::vector<glm::vec3>& sum, std::span<const float> heights) {
    // Only missing entries are filled with zero; a sum that already has its full length keeps its
    // values, which is how the maps accumulate. The resize comes before the length check, so even
    // short heights leave a sum of full length.
    sum.resize(CELLS, glm::vec3(0.0f));
    if (heights.size() < CELLS) return;
    // The mask wraps indices, so row 256 reads row 0 and the last row and column take their
    // neighbours from the opposite edge.
    const auto h = [&](std::size_t r, std::size_t c) { return heights[(r & 255) * 256 + (c & 255)]; };
    // Corners stand 100 units apart, so the cross product of two triangle edges has z = 100 * 100
    // = 10000, and 1e8 is its square. A NaN height fails the comparison, and an infinite one gives
    // inv = 0, so neither can spoil the running sum.
    const auto unit = [](float a, float b) -> std::optional<glm::vec3> {
        const float inv = 1.0f / std::sqrt(a * a + b * b + 1e8f);
        if (!(inv > 0.0f) || !std::isfinite(inv)) return std::nullopt;
        return glm::vec3(a, b, 10000.0f) * inv;
    };
    for (std::size_t i = 0; i < 256; ++i) {
        for (std::size_t j = 0; j < 256; ++j) {
            const float h00 = h(i, j), h01 = h(i, j + 1), h10 = h(i + 1, j), h11 = h(i + 1, j + 1);
            glm::vec3& s = sum[i * 256 + j];
            // A cell is split into two triangles: n1 comes from corners h01, h10 and h11, n2 from
            // h00, h01 and h10. Flat ground adds (0, 0, 1) twice; a slope rising 100 units per
            // column adds about (-0.71, 0, 0.71) twice.
            if (auto n1 = unit(100.0f * (h10 - h11), 100.0f * (h01 - h11))) s += *n1;
            if (auto n2 = unit(100.0f * (h00 - h01), 100.0f * (h00 - h10))) s += *n2;
        }
    }
}

std::size_t shade_light(std::span<glm::vec3> light, std::span<const glm::vec3> sum) {
    const std::size_t n = std::min(light.size(), sum.size());
    std::size_t dark = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 s = sum[i];
        // Flat ground on a single map sums to (0, 0, 2), which gives 1.5 and clamps to 1. A slope
        // rising 100 units per column sums to about (-1.41, 0, 1.41) and gives 0.5. Each further
        // flat map in the sum adds 1 before the clamp, so slopes then darken less.
        const float f = std::clamp(0.5f * s.x - 0.5f * s.y + 0.5f * s.z + 0.5f, 0.0f, 1.0f);
        light[i] *= f;
        dark += f < 0.8f;
    }
    return dark;
}

std::size_t raise_cells(vorn::Terrain& terrain) {
    const std::size_t n = std::min(terrain.attr_kept.size(), terrain.height.size());
    std::size_t raised = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (terrain.attr_kept[i] & 0x40) {
            terrain.height[i] = RAISED;
            ++raised;
        }
    }
    return raised;
}

engine::ecs::Entity spawn_root(engine::ecs::Commands& commands) {
    engine::render::Transform t;
    t.rotation = glm::quat(0.70710677f, -0.70710677f, 0.0f, 0.0f);  // w first: -90 degrees about X
    return commands.spawn(t, engine::render::Visibility::Inherited).id();
}

std::expected<Map, LoadError> load_world(engine::ecs::Commands& commands, assets::Loader& loader,
                                         NormalSum& ns, engine::ecs::Entity root, const worlds::WorldInfo& info,
                                         std::string_view light) {
    const std::uint32_t n = worlds::folder_of(info);
    const std::filesystem::path folder = world_folder(info);

    auto terrain = vorn::Terrain::load(folder, n);
    if (!terrain) return std::unexpected(LoadError{fmt::format("no terrain files in {} (is VORN_DATA right?)",
                                                               folder.string()), folder});
    // Queued only once the terrain is in: a map that fails leaves the old sky alone.
    const auto& sky = info.sky;
    commands.insert_resource(engine::render::ClearColor{engine::render::Color::srgb8(sky[0], sky[1], sky[2])});

    const auto walk = maps_dir() / fmt::format("Terrain{}.att", n);
    // A missing walk map is no load error: the map is still built, with the attributes that came
    // with the terrain files.
    if (!terrain->use_server_walk_map(walk))
        engine::log::warn("world: {} missing (run server/fetch-maps.sh); walls may not match the server", walk.string());

    // The picture replaces the plane before the slope shading below, so a siege or occupation map
    // is shaded like the default one. If it cannot be read, the plane from the terrain files
    // stays.
    if (light != LIGHT) {
        if (auto plane = light_map(folder, light)) {
            terrain->light = std::move(*plane);
            engine::log::info("world: {} light map {}", info.name, light);
        } else {
            engine::log::warn("world: no {} in {}; TerrainLight stays", light, folder.string());
        }
    }

    // This holds for the first load alone, since add_terrain_normals leaves the sum filled.
    // Without a readable seed the sum starts from zero.
    if (ns.sum.empty()) {
        // A seed from the character-select world evens out the first map's shading.
        if (auto seed = vorn::Terrain::load(vorn::data_dir() / "World74", 74)) add_terrain_normals(ns.sum, seed->height);
    }
    add_terrain_normals(ns.sum, terrain->height);
    const std::size_t dark = shade_light(terrain->light, ns.sum);
    engine::log::info("world: terrain normals summed over the maps loaded, {} vertices below 0.8 light", dark);

    // The corners are raised after the normals are summed; done earlier, the jump to 1200 would
    // count as steep slopes, darken the ground around it and stay in the sum for later maps.
    if (const std::size_t raised = raise_cells(*terrain))
        engine::log::info("world: {} corners raised to 1200 on {}", raised, info.name);

    return build_world(commands, loader, root, info, light, std::move(*terrain));
}

Map build_world(engine::ecs::Commands& commands, assets::Loader& loader, engine::ecs::Entity root,
                const worlds::WorldInfo& info, std::string_view light, vorn::Terrain terrain) {
    const std::vector<vorn::MapObj> objects = object_list(info, terrain, loader);
    std::vector<FireSpot> fires;
    // The lamps are baked into terrain.light here, so this has to come before the ground is
    // spawned from the terrain and before the terrain moves into the map.
    std::vector<Lamp> lamps = place_lamps(objects, info.world, terrain.light, fires);
    spawn_ground(commands, loader, terrain, info, root);
    (void)grow_grass(commands, loader, terrain, info, world_folder(info), root);
    (void)place_clouds(commands, loader, info.world, objects, root);
    // The map must be filled before walk_objects runs, which reads its lamps, info and root, and
    // lights the objects from its terrain.
    Map map;
    map.terrain = std::move(terrain);
    map.lamps = std::move(lamps);
    map.operates = place_seats(objects, info);
    map.info = info;
    map.root = root;
    map.light_map = canonical_light(light);
    map.number = info.map;
    for (const FireSpot& f : fires) {
        engine::render::Transform t;
        t.translation = f.position;
        commands.spawn(t, engine::render::Visibility::Inherited, fire::Torch{f.angles}, engine::ecs::ChildOf{root},
                       MapPart{});
    }
    (void)walk_objects(commands, loader, map, objects);
    place_emitters(commands, loader, plan_emitters(loader, info.world, objects), root);
    commands.insert_resource(LightPass{});  // the new map's first frame lights count as changed
    return map;
}

}  // namespace world

namespace world {

// Each failure logs, asks the app to exit with code 1 and returns, so the Map resource is inserted
// only after a complete load.
void setup_world(Commands commands, assets::Loader loader, ResMut<NormalSum> normals) {
    if (auto missing = startup::missing_data()) {
        engine::log::error("world: {}", *missing);
        commands.write_message(engine::app::AppExit{1});
        return;
    }
    const Entity root = spawn_root(commands);
    const auto info = worlds::by_map(0);
    if (!info) {
        engine::log::error("world: Dodiduze: no World1/EncTerrain1.map in {} or {}", vorn::data_dir().string(),
                           vorn::originals_dir().string());
        commands.write_message(engine::app::AppExit{1});
        return;
    }
    auto map = load_world(commands, loader, *normals, root, *info, LIGHT);
    if (!map) {
        engine::log::error("world: {}", map.error().message);
        commands.write_message(engine::app::AppExit{1});
        return;
    }
    commands.insert_resource(std::move(*map));
}

}  // namespace world
