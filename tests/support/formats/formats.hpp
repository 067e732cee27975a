// Writers of synthetic game-data files for tests: textures (OZJ, OZT raw and run-length,
// PNG), models (BMD 10 and 12), terrain heights, light, tile maps, attribute files, object
// files and the server walk map, plus a throw-away data folder to put them in.
#pragma once

#include "support/sandbox/temp_dir.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace test_formats {

using Bytes = std::vector<std::uint8_t>;

// [SECTION] Pictures

// A plain RGBA picture, rows top to bottom.
struct Pic {
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    Bytes rgba;

    static Pic solid(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t g,
                     std::uint8_t b, std::uint8_t a = 255);
    // Each pixel differs: (x * 7 + y, y * 13 + x, x ^ y, 255 - x) mod 256.
    static Pic pattern(std::uint32_t w, std::uint32_t h);
    std::uint8_t* at(std::uint32_t x, std::uint32_t y) { return &rgba[(std::size_t{y} * w + x) * 4]; }
    const std::uint8_t* at(std::uint32_t x, std::uint32_t y) const {
        return &rgba[(std::size_t{y} * w + x) * 4];
    }
};

Bytes png(const Pic& p);
Bytes jpeg(const Pic& p, int quality = 100);

// OZJ: 24-byte prefix, then the picture file (JPEG by default; PNG keeps pixels exact).
// The decoder flips rows when byte 17 is zero, so `flip_byte` 0 expects bottom-up storage:
// the writer stores the rows reversed then, and the picture decodes as given either way.
enum class Payload { Jpeg, Png };
Bytes ozj(const Pic& p, Payload payload = Payload::Png, std::uint8_t flip_byte = 0);

// OZT: 4-byte prefix and a 32-bit TGA, stored bottom-up (the decoder reverses the rows).
Bytes ozt(const Pic& p, std::uint8_t bits = 32);
// The same with run-length pixel data (runs of equal pixels, raw packets otherwise).
Bytes ozt_rle(const Pic& p);
// OZT head (type 10) for w x h followed by the given packet bytes as they are.
Bytes ozt_rle_raw(std::uint16_t w, std::uint16_t h, std::span<const std::uint8_t> packets);
// Run-length packets of BGRA pixel bytes.
Bytes tga_rle(std::span<const std::uint8_t> bgra);

// [SECTION] Models

struct Tri {
    std::uint8_t kind = 3;  // 4: a quad record
    std::int16_t v[4]{0, 1, 2, 0};
    std::int16_t n[4]{0, 1, 2, 0};
    std::int16_t uv[4]{0, 1, 2, 0};
};

struct Mesh {
    std::vector<std::pair<std::int16_t, glm::vec3>> vertices;
    std::vector<std::pair<std::int16_t, glm::vec3>> normals;
    std::vector<glm::vec2> uvs;
    std::vector<Tri> tris;
    std::uint16_t texture_id = 0;
    std::string texture = "skin.jpg";
};

struct Key {
    glm::vec3 position{};
    glm::vec3 angles{};  // radians
};

struct Bone {
    bool dummy = false;
    std::int16_t parent = -1;
    std::vector<std::vector<Key>> keys;  // per action; count must match the action's
};

struct Action {
    std::int16_t keys = 0;
    bool lock = false;
};

struct Model {
    std::string name = "model";
    std::vector<Mesh> meshes;
    std::vector<Action> actions;
    std::vector<Bone> bones;
};

// A mesh of n separate triangles plus a fan piece of `big` triangles: for card tests.
Mesh pieces_mesh(std::size_t big, std::size_t quads);
// A model with one bone, one action of `keys` keys and one mesh of one triangle.
Model tiny_model(std::int16_t keys = 1);

// Version-10 body from offset 4 (name, counts, meshes, actions, bones).
Bytes bmd_body(const Model& m);
Bytes bmd10(const Model& m);
// Version 12: "BMD", 12, body length, scrambled body. `length` overrides the length field.
Bytes bmd12(const Model& m, std::optional<std::uint32_t> length = std::nullopt);

// [SECTION] Scrambling (inverse of vorn::decrypt and vorn::xor3)

Bytes scramble_a(std::span<const std::uint8_t> plain);
Bytes scramble_b(std::span<const std::uint8_t> plain);

// [SECTION] Terrain

// 8-bit heights: `lead` bytes of anything, then the 65,536 cells.
Bytes height8(std::span<const std::uint8_t> cells, std::size_t lead = 0);
// 24-bit heights: 58-byte head, then 3 bytes per cell of (height + 500).
Bytes height24(std::span<const std::int32_t> heights);
// 256 x 256 light picture as OZJ (PNG payload, exact).
Bytes light(const Pic& p);
// Tile file, unscrambled (2 lead bytes, layer1, layer2, alpha); `cut` drops trailing bytes.
Bytes map_plain(std::span<const std::uint8_t> layer1, std::span<const std::uint8_t> layer2,
                std::span<const std::uint8_t> alpha, std::size_t cut = 0);
Bytes map_file(std::span<const std::uint8_t> layer1, std::span<const std::uint8_t> layer2,
               std::span<const std::uint8_t> alpha, std::size_t cut = 0);
// Attribute files, unscrambled: wide (131,076 bytes) and narrow (4 + cells).
Bytes att_wide_plain(std::span<const std::uint8_t> cells, std::uint8_t high = 0xEE);
Bytes att_narrow_plain(std::span<const std::uint8_t> cells);
// The same scrambled (stage B, then the inverse of stage A), as stored.
Bytes att_file(std::span<const std::uint8_t> plain);
// Server walk map: 3 head bytes, then the cells, then `tail` extra bytes.
Bytes walk_map(std::span<const std::uint8_t> cells, std::size_t tail = 1);

struct Obj {
    std::int16_t kind = 0;
    glm::vec3 position{};
    glm::vec3 angles{};
    float scale = 1.0f;
};
Bytes objects_plain(std::uint8_t version, std::span<const Obj> records,
                    std::optional<std::int16_t> count = std::nullopt);
Bytes objects_file(std::uint8_t version, std::span<const Obj> records,
                   std::optional<std::int16_t> count = std::nullopt);

// A full terrain folder for `world` with simple patterns; returns nothing, throws nothing.
void write_terrain(const std::filesystem::path& folder, std::uint32_t world, bool wide_height = false);

// [SECTION] World map marks

// One record of a world's map marks file ("Local/Eng/Minimap/Minimap_World{n}_eng.bmd").
struct MapMark {
    std::uint8_t kind = 1;  // 0 ends the list, 1 NPC, 2 gate
    std::int32_t x = 0, y = 0;
    std::int32_t angle = 0;
    std::string name;       // up to 100 bytes; longer names are cut
};
// The file: one 116-byte record per mark, each scrambled (stage B) from its first byte.
Bytes marks_file(std::span<const MapMark> marks);

// [SECTION] Files

void write(const std::filesystem::path& path, std::span<const std::uint8_t> data);
// Points the data, overlay and user folders at root/Data, root/Overlay and root/user, and
// forgets any bundled data folder, so a test reads only what it wrote under `root`.
void use_folders(const std::filesystem::path& root);

using support::TempDir;  // temporary data folders for tests

}  // namespace test_formats
