// Reading game-data files through vorn::read (overlay first) and unscrambling them before
// the span decoders of texture.cpp and terrain.cpp see them. Kept apart so the decoders
// build without the file layer (the fuzz target compiles them alone).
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
    return decode_texture(*file, ext);
}

std::optional<Terrain> Terrain::load(const std::filesystem::path& folder, std::uint32_t world) {
    const auto heights = read(folder / "TerrainHeight.OZB");
    if (!heights) return std::nullopt;
    if (heights->size() == HEIGHT24_FILE)
        engine::log::info("vorn: 24-bit height map in {}", folder.string());
    const auto light = load_texture(folder / "TerrainLight.OZJ");
    const std::string name = "EncTerrain" + std::to_string(world);
    const auto map = read(folder / (name + ".map"));
    if (!map) return std::nullopt;
    auto attr = read_att(folder / (name + ".att"));
    if (!attr) return std::nullopt;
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
    return decode_att(plain);
}

std::optional<std::vector<MapObj>> load_objects(const std::filesystem::path& path) {
    const auto file = read(path);
    if (!file) return std::nullopt;
    return decode_objects(decrypt(*file));
}

}  // namespace vorn
