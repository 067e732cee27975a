// Grass blades of the map build: one quad per grassy cell, grouped into blocks of 16 x 16
// cells, each block one mesh entity with world::Sway; and the sway system that bends the
// blade tops near the hero and relights every blade from the ground light each frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "assets/loader.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/player/player.hpp"
#include "vorn/terrain.hpp"
#include "vocab/world/map.hpp"
#include "worlds/worlds.hpp"

namespace world {

// How one grass vertex moves: the two upper corners of a blade sway, in phase with its column.
struct SwayVertex {
    std::uint16_t top = 0;  // 1 for the upper corners
    float column = 0;       // the blade's cell column
};

// On every grass block mesh: what the sway system needs to rewrite it in place.
struct Sway {
    std::vector<glm::vec3> base;        // positions as built (world units)
    std::vector<SwayVertex> sway;       // one per vertex
    std::vector<std::size_t> cells;     // one per vertex: index into the light plane
    glm::vec2 centre{0.0f};             // block centre x, y
};

// One block of blades as built: the mesh streams and its sway data.
struct GrassBlock {
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    Sway sway;  // sway.base holds the positions
};

// Whether the map grows grass at all: it draws ground and is none of 7, 11 to 23 and 30.
bool grows_grass(const worlds::WorldInfo& info);

// The non-empty blocks of tile `tile` (0 or 1) with blades `height` units tall, row by row
// of blocks. Planes shorter than 65,536 cells give nothing (the attribute plane may be
// shorter: a cell without attribute counts as grassy).
std::vector<GrassBlock> grass_blocks(const vorn::Terrain& terrain, std::uint8_t tile, float height);

// The grass step of the map build: TileGrass01 and TileGrass02 of `folder` (the second not in
// World38) as block meshes under `root`. The number of blades made.
std::size_t grow_grass(engine::ecs::Commands& commands, assets::Loader& loader, const vorn::Terrain& terrain,
                       const worlds::WorldInfo& info, const std::filesystem::path& folder, engine::ecs::Entity root);

// [SECTION] The sway, pure parts

// Blocks whose centre is less than this far from the hero (x, y) are rewritten each frame.
inline constexpr float SWAY_REACH = 3536.0f;

// A light addition above 0.3 eased towards 0.6, as the ground takes it.
float ease_light(float a);

// Rewrites a block's positions and colours for time `phase` (2 x elapsed seconds) into the
// given streams (resized to fit; no allocation once they are that long).
void pose_block(const Sway& sway, float phase, const Map& map, bool raw, std::vector<glm::vec3>& positions,
                std::vector<glm::vec4>& colors);

// [SECTION] The sway system (Update)

// Near the hero, sways the blade tops and relights the blades from the light plane and the
// frame's additions; logs when the grass starts or stops taking frame light (`lit`).
void sway_grass(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<Map> map,
                engine::ecs::ResMut<assets::Meshes> meshes,
                engine::ecs::Query<const engine::render::Mesh3d, const Sway> blocks,
                engine::ecs::Query<const engine::render::Transform, engine::ecs::With<player::Player>> hero,
                engine::ecs::Local<bool> lit);

// A block's mesh belongs to it alone: freed with the block (observer of OnRemove<Sway>), so a
// map switch leaves no grass vertices in the store.
void free_grass_mesh(engine::ecs::Trigger<engine::ecs::OnRemove<Sway>> removed,
                     engine::ecs::Query<const engine::render::Mesh3d> meshes,
                     engine::ecs::ResMut<assets::Meshes> store);

}  // namespace world
