// The world map's pictures and marks as plain data: the world folder a map's files are in, the
// picture drawn from the walk grid, the turn by 45 degrees into the 2048 x 2048 picture, the
// hunting range overlay, and the marks file (unscrambled, parsed, names never shown dropped).
// Pure functions over bytes, tested without the engine; the systems are in systems.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "mapview/mapview.hpp"

namespace world {
struct Map;
}

namespace mapview {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint32_t TURNED = 2048;            // side of a turned picture, pixels
inline constexpr std::uint32_t GRID_PICTURE = 512;       // side of the walk-grid and range pictures
inline constexpr std::size_t MARK_RECORD = 116;          // bytes of one marks-file record
inline constexpr std::size_t MARK_RECORDS = 100;         // records looked at
inline constexpr std::uint64_t MARKS_FILE_LIMIT = 1u << 20;  // a marks file is a few kilobytes

// Names of NPCs and gates the map never shows, in the marks file and in the web list alike.
inline constexpr std::array<std::string_view, 8> DROPPED_NAMES{
    "Chaos Card Master",
    "Gens Vanert Steward",
    "Entrance to Karutan",
    "Gens Duprian Steward",
    "Jerint the Assistant",
    "Entrance to Elveland",
    "Entrance to La Cleon",
    "Mercenary Guild Manager Tercia",
};
bool dropped(std::string_view name);

// Colours of the pictures drawn from grids, RGBA.
using Rgba = std::array<std::uint8_t, 4>;
inline constexpr Rgba WALK_EDGE{208, 240, 240, 224};  // open tile beside a closed one or the border
inline constexpr Rgba WALK_EVEN{102, 116, 117, 234};  // open tile inside, even pixel column
inline constexpr Rgba WALK_ODD{0, 0, 0, 234};         // open tile inside, odd pixel column
inline constexpr Rgba ROAM_EDGE{255, 160, 70, 235};   // range tile beside one out of range
inline constexpr Rgba ROAM_FILL{240, 150, 70, 56};    // range tile inside

// The folder number n of "World{n}" the map's picture and marks are of: the map number on maps
// 82 and 83, else the map's world folder.
std::uint32_t world_folder(const world::Map& map);

// The 512 x 512 RGBA picture of a walk grid (attribute of tile (x, y) at y * 256 + x; 0 and 1
// open, 1 a safe zone): pixel (row r, column c) shows tile (r / 2, c / 2).
Bytes walk_picture(std::span<const std::uint8_t> walk);
// The 512 x 512 RGBA picture of a range grid (entry of tile (x, y) at y * 256 + x), laid out
// like the walk-grid picture.
Bytes roam_picture(const std::vector<bool>& in_range);

// The 2048 x 2048 RGBA picture (16 MiB) of a w x h RGBA picture whose rows run along the first
// tile coordinate, turned so that the 256 x 256 tiles stand as a diamond: tile (0, 0) at the
// middle of the left edge, (256, 0) at the bottom, (0, 256) at the top. The source is taken as
// w wide per 256 tiles both ways; rows past its last are transparent. `rgba` holds w * h * 4
// bytes (fewer: the missing pixels are transparent).
Bytes rotate(std::span<const std::uint8_t> rgba, std::uint32_t w, std::uint32_t h);

// The marks of a marks file's bytes (each 116-byte record XOR-scrambled from its first byte
// with the data files' three-byte key), in file order: at most the first 100 records, up to one
// of kind 0; records of kinds other than 1 and 2 skipped; stray bytes after the last whole
// record ignored. Names are not filtered here.
std::vector<Mark> parse_marks(std::span<const std::uint8_t> file);
// The marks file of world folder n read from the data folder and parsed; none readable: empty.
std::vector<Mark> read_marks(std::uint32_t n);

}  // namespace mapview
