// The ground: the tile textures of a map's world folder (tile_textures), the grid of terrain
// cells cut into one batch per tile texture and layer and each batch into square pieces of the
// map (terrain_meshes), and spawn_ground, which puts those meshes under the map root and fills
// the water resources. The per-frame ground
// systems (redraw_ground, hide_ground, bare_ground) are declared in systems.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "assets/loader.hpp"
#include "engine/ecs/commands.hpp"
#include "vorn/terrain.hpp"
#include "worlds/worlds.hpp"

namespace world {

// Tile texture by the tile index stored in the layers; none draws nothing.
using TileTextures = std::array<std::optional<assets::Tex>, 256>;

// The 256 tile textures: the record's names (an empty name: the engine's white image at
// 64 x 64), "ExtTile01" to "ExtTile16" at 14 to 29 where no name covers them, none beyond.
// Named tiles come from the map folder when it differs from the world folder and holds the
// file, else from the world folder; extra tiles always from the map folder. Loaded raw.
TileTextures tile_textures(std::span<const std::string_view> names, const std::filesystem::path& map_folder,
                           const std::filesystem::path& world_folder, assets::Loader& loader);

namespace terrain_meshes {

// The vertices of one (tile index, layer) batch, three lists in step.
struct Batch {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
};

struct Key {
    std::uint8_t tile = 0;
    bool layer2 = false;
    friend constexpr bool operator==(const Key&, const Key&) = default;
};

// A piece of a batch ready to draw: its mesh and its batch's material in the stores.
struct Drawn {
    Key key;
    engine::asset::Handle<engine::render::Mesh> mesh;
    assets::MaterialHandle material;
    bool revavo_overlay = false;  // the water overlay of map 7, drawn twice
};

// Texture widths by tile index, 0 for a tile without texture.
using Widths = std::array<std::uint32_t, 256>;

// Side of a piece in tiles. The renderer leaves out a piece that no camera sees, so a camera
// near the ground sends the few pieces round it instead of the whole map's vertices.
inline constexpr std::size_t PIECE_TILES = 16;

// One (tile, layer) batch as its pieces: its tiles by square of PIECE_TILES x PIECE_TILES
// tiles, squares in map order (rows of squares, then columns), each square's tiles in rows
// then columns and their six vertices each; a blended layer's far-off triangle ends the
// last piece.
struct Cut {
    Key key;
    std::vector<Batch> pieces;
};

// Cuts rows and columns 0 to 251 of the terrain into batches, in (tile, layer) order, each
// written straight into its pieces; nothing when the record draws no ground or a plane is
// shorter than 65,536 cells (the attribute plane may be shorter: a cell without attribute
// counts as drawable).
std::vector<Cut> cut(const vorn::Terrain& terrain, const worlds::WorldInfo& info, const Widths& widths);

// cut, then each batch's pieces as meshes sharing one material per batch in the loader's
// stores, batch by batch in cut's order.
std::vector<Drawn> build(const vorn::Terrain& terrain, const worlds::WorldInfo& info, const TileTextures& tiles,
                         assets::Loader& loader);

}  // namespace terrain_meshes

// Builds the ground of `terrain` under `root` (entities with world::Ground and world::MapPart)
// and inserts world::Water and world::Caustics.
void spawn_ground(engine::ecs::Commands& commands, assets::Loader& loader, const vorn::Terrain& terrain,
                  const worlds::WorldInfo& info, engine::ecs::Entity root);

}  // namespace world
