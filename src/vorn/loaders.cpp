// Reading game-data files through vorn::read (overlay first) and unscrambling them before
// the span decoders of texture.cpp and terrain.cpp see them. Kept apart so the decoders
// build without the file layer (the fuzz target compiles them alone). A file that reads but
// does not decode gets a warn line; a missing one is the caller's concern.
#include <string>

#include "engine/log/log.hpp"
#include "vorn/files.hpp"
#include "vorn/scramble.hpp"
#include "vorn/terrain.hpp"
#include "vorn/texture.hpp"

namespace vorn {

std::optional<Texture> load_texture(const std::filesystem::path& path) {
    auto file = read(path);
    if (!file) return std::nullopt;
    std::string ext = path.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    auto t = decode_texture(*file, ext);
    if (!t) engine::log::warn("vorn: {} is not a usable texture ({} bytes)", path.string(), file->size());
    return t;
}

std::optional<Terrain> Terrain::load(const std::filesystem::path& folder, std::uint32_t world) {
    const auto heights = read(folder / "TerrainHeight.OZB");
    if (!heights) return std::nullopt;
    if (heights->size() < CELLS)
        engine::log::warn("vorn: {} is too short for heights ({} bytes)", (folder / "TerrainHeight.OZB").string(),
                          heights->size());
    if (heights->size() == HEIGHT24_FILE)
        engine::log::info("vorn: 24-bit height map in {}", folder.string());
    const auto light = load_texture(folder / "TerrainLight.OZJ");
    const std::string name = "EncTerrain" + std::to_string(world);
    const auto map = read(folder / (name + ".map"));
    if (!map) return std::nullopt;
    auto attr = read_att(folder / (name + ".att"));
    if (!attr) return std::nullopt;
    if (map->size() < 2 + 3 * CELLS)
        engine::log::warn("vorn: {} is too short for the tile planes ({} bytes)", (folder / (name + ".map")).string(),
                          map->size());
    return assemble(*heights, light, decrypt(*map), std::move(*attr));
}

bool Terrain::use_server_walk_map(const std::filesystem::path& path) {
    const auto file = read(path);
    return file && use_server_walk_bytes(*file);
}

std::optional<std::vector<std::uint8_t>> read_att(const std::filesystem::path& path) {
    const auto file = read(path);
    if (!file) return std::nullopt;
    auto plain = decrypt(*file);
    xor3_in_place(plain);
    auto cells = decode_att(plain);
    if (!cells) engine::log::warn("vorn: {} is too short for attributes ({} bytes)", path.string(), file->size());
    return cells;
}

std::optional<std::vector<MapObj>> load_objects(const std::filesystem::path& path) {
    const auto file = read(path);
    if (!file) return std::nullopt;
    auto objects = decode_objects(decrypt(*file));
    if (!objects) engine::log::warn("vorn: {} is not a readable object file ({} bytes)", path.string(), file->size());
    return objects;
}

}  // namespace vorn
