// A world's ground: heights, light, the two tile layers and their blend, the attribute
// flags per cell; plus attribute files, the server walk map and object placement files.
// Decoders take byte spans (already unscrambled); the loaders read and unscramble.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "vorn/texture.hpp"

namespace vorn {

inline constexpr std::size_t CELLS = 256 * 256;  // cells of a world, index x + 256 y
inline constexpr std::size_t HEIGHT24_FILE = 196'666;
inline constexpr std::size_t ATT_WIDE_FILE = 131'076;
inline constexpr std::size_t WALK_MAP_MIN = 65'539;  // "longer than 65,538 bytes"

struct Terrain {
    std::vector<float> height;      // CELLS, ground height at each cell's lower corner
    std::vector<glm::vec3> light;   // CELLS, light colour 0..1
    std::vector<std::uint8_t> layer1;
    std::vector<std::uint8_t> layer2;
    std::vector<std::uint8_t> alpha;      // blend between the layers
    std::vector<std::uint8_t> attr;       // flags used at run time (any length from the file)
    std::vector<std::uint8_t> attr_kept;  // as loaded; later only set_attr with 0x08 changes it
    bool changed = false;                 // set_attr changed attr_kept

    // Reads "TerrainHeight.OZB", "TerrainLight.OZJ", "EncTerrain{world}.map" and
    // "EncTerrain{world}.att" from the world's folder; none when any required file fails.
    static std::optional<Terrain> load(const std::filesystem::path& folder, std::uint32_t world);
    // The same from the files' contents: `map` and `att` already unscrambled; a missing or
    // unfit light picture gives white light.
    static std::optional<Terrain> assemble(std::span<const std::uint8_t> height_file,
                                           const std::optional<Texture>& light,
                                           std::span<const std::uint8_t> map,
                                           std::vector<std::uint8_t> attr);

    // Bilinear ground height at world position (x, y); outside the world (or NaN) the
    // position is clamped to the nearest edge.
    float height_at(float x, float y) const;
    // Sets (on) or clears the bits in the inclusive cell rectangle; bit 0x08 also changes
    // attr_kept and marks `changed`.
    void set_attr(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  std::uint8_t bits, bool on);
    // Replaces attr from a server walk file; false (nothing changed) when unreadable or short.
    bool use_server_walk_map(const std::filesystem::path& path);
    bool use_server_walk_bytes(std::span<const std::uint8_t> file);
};

// Heights from a "TerrainHeight.OZB" of either form; none below 65,536 bytes.
std::optional<std::vector<float>> decode_heights(std::span<const std::uint8_t> file);
// One 24-bit height cell: (b0 << 16 | b1 << 8 | b2) - 500.
float height24(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2);
// Light per cell from the light picture; white when absent or not 65,536 pixels.
std::vector<glm::vec3> decode_light(const std::optional<Texture>& picture);

// Attribute cells from an unscrambled attribute file (wide or narrow form).
std::optional<std::vector<std::uint8_t>> decode_att(std::span<const std::uint8_t> plain);
// Reads and unscrambles (stage A, then stage B) an attribute file.
std::optional<std::vector<std::uint8_t>> read_att(const std::filesystem::path& path);

struct MapObj {
    std::int16_t kind = 0;  // object type
    glm::vec3 position{};
    glm::vec3 angles{};  // degrees, as stored
    float scale = 1.0f;
};

// Extra bytes after each 30-byte record, by file version 0..5.
inline constexpr std::size_t OBJ_EXTRA[] = {0, 2, 3, 15, 16, 24};
static_assert(std::size(OBJ_EXTRA) == 6);

// Records of an unscrambled object file; none when short, of an unknown version or with a
// negative count.
std::optional<std::vector<MapObj>> decode_objects(std::span<const std::uint8_t> plain);
// Reads and unscrambles (stage A) an object file.
std::optional<std::vector<MapObj>> load_objects(const std::filesystem::path& path);

}  // namespace vorn
