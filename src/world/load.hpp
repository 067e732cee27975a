// Map loading: from a world record to a finished world::Map (load_world): the world folder,
// the sky colour, the terrain planes, the server's walk map, the light map, the slope shading
// of the light plane over the normal sum of every map loaded, the raised cells, then the map
// build. The start-up system that loads the first map is declared in systems.hpp.
#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "assets/loader.hpp"
#include "engine/ecs/commands.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/world.hpp"

namespace world {

// The three light maps a map can be built with.
inline constexpr std::string_view LIGHT = "TerrainLight";
inline constexpr std::string_view LIGHT_1 = "TerrainLight1";
inline constexpr std::string_view LIGHT_2 = "TerrainLight2";

// The light map a map is built with: the castle map (30) darkens in a siege, the fortress
// (34) follows its occupation state, every other map keeps "TerrainLight".
std::string_view light_map_for(std::uint16_t map, const WarLight& war);

// The data folder "World{n}" of a record, n its folder number (worlds::folder_of).
std::filesystem::path world_folder(const worlds::WorldInfo& info);

// A light map picture "{name}.OZJ" of the folder as a light plane: 65,536 pixels read in rows
// of 256, the bottom row first; none when missing, undecodable or of another pixel count.
std::optional<std::vector<glm::vec3>> light_map(const std::filesystem::path& folder, std::string_view name);

// Adds the two unit normals of the triangles at each corner of a 256 x 256 height plane to
// the sum (made exactly 65,536 long first; edges wrap). Triangles that are not finite add
// nothing. Precondition: heights holds 65,536 entries.
void add_terrain_normals(std::vector<glm::vec3>& sum, std::span<const float> heights);

// Multiplies each light entry by the slope factor of its normal sum, clamp(0.5 sx - 0.5 sy
// + 0.5 sz + 0.5, 0, 1), over the shorter of the two lists; the count of entries whose factor
// is below 0.8. A flat loop without allocation.
std::size_t shade_light(std::span<glm::vec3> light, std::span<const glm::vec3> sum);

// Raises every corner whose kept attribute has bit 0x40 to 1200; the count raised.
std::size_t raise_cells(vorn::Terrain& terrain);

// Resource: the sum of corner normals over every map loaded in this run; never cleared, so
// each map's slope shading also carries the maps before it.
struct NormalSum {
    std::vector<glm::vec3> sum;
};

// Why a map could not be loaded: the log line and the folder it names.
struct LoadError {
    std::string message;  // "no terrain files in {folder} (is VORN_DATA right?)"
    std::filesystem::path folder;
};

// Loads the map of `info` with light map `light` and builds it under `root`, adding its
// normals to `normals`; queues the sky colour. On error nothing is queued and the caller
// stops the client.
[[nodiscard]] std::expected<Map, LoadError> load_world(engine::ecs::Commands& commands, assets::Loader& loader,
                                                       NormalSum& normals, engine::ecs::Entity root,
                                                       const worlds::WorldInfo& info, std::string_view light);

// The map build: spawns the map's entities under `root` (so far its ground) and makes the map
// value around the terrain, which moves into it.
Map build_world(engine::ecs::Commands& commands, assets::Loader& loader, engine::ecs::Entity root,
                const worlds::WorldInfo& info, std::string_view light, vorn::Terrain terrain);

// The map root: turns the map's z-up frame into the engine's y-up one (-90 degrees about X).
engine::ecs::Entity spawn_root(engine::ecs::Commands& commands);

}  // namespace world
