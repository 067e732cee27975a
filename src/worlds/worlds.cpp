// The world records, the server's map names and the gate rectangles as constant tables, and
// the lookups over them. Only by_map touches the file system.
#include "worlds/worlds.hpp"

#include <fmt/format.h>

#include "vorn/files.hpp"

namespace worlds {

namespace {

// [SECTION] Tables

constexpr std::string_view STANDARD_TILES[] = {
    "TileGrass01", "TileGrass02", "TileGround01", "TileGround02", "TileGround03", "TileWater01", "TileWood01",
    "TileRock01",  "TileRock02",  "TileRock03",   "TileRock04",   "TileRock05",   "TileRock06",  "TileRock07",
};
// The count guards against a lost comma: adjacent string literals join into one, so "TileRock01"
// "TileRock02" would leave 13 entries and shift each tile after them by one.
static_assert(std::size(STANDARD_TILES) == 14);

// Revavo has no water tile: its sea is drawn by the map build.
constexpr std::string_view REVAVO_TILES[] = {
    "TileGrass01", "TileGrass02", "TileGround01", "TileGround02", "TileGround03", "",           "TileWood01",
    "TileRock01",  "TileRock02",  "TileRock03",   "TileRock04",   "TileRock05",   "TileRock06", "TileRock07",
};
// Same length as STANDARD_TILES, so a tile index means the same slot in both tables; index 6, for
// instance, is TileWood01 in each.
static_assert(std::size(REVAVO_TILES) == 14);

// clang-format off
constexpr Record RECORDS[] = {
    {"Dodiduze", {{{0, 0}}}, 1, 1, true, {10, 20, 14}, std::nullopt},  // 0
    {"Dungeon", {{{1, 1}}}, 1, 2, true, {0, 0, 0}, std::nullopt},  // 1
    {"Devias", {{{2, 2}}}, 1, 3, true, {0, 0, 10}, std::nullopt},  // 2
    {"Noria", {{{3, 3}}}, 1, 4, true, {0, 0, 0}, std::nullopt},  // 3
    {"Lost Tower", {{{4, 4}}}, 1, 5, true, {0, 0, 0}, std::nullopt},  // 4
    {"Arena", {{{6, 6}}}, 1, 7, true, {0, 0, 0}, std::nullopt},  // 6
    {"Revavo", {{{7, 7}}}, 1, 8, true, {0, 0, 0}, std::nullopt},  // 7
    {"Derori", {{{8, 8}}}, 1, 9, true, {0, 0, 0}, std::nullopt},  // 8
    {"Vadur Uvuror", {{{9, 9}, {32, 32}}}, 2, 10, true, {0, 0, 0}, std::nullopt},  // 9
    {"Vazeri", {{{10, 10}}}, 1, 11, false, {3, 25, 44}, std::nullopt},  // 10
    {"Zuzid Ezazod", {{{11, 17}}}, 1, 12, true, {0, 0, 0}, std::nullopt},  // 11
    {"Zeruz Ozedar", {{{18, 23}}}, 1, 19, true, {0, 0, 0}, std::nullopt},  // 18
    {"Dizizi", {{{24, 29}, {36, 36}}}, 2, 25, false, {30, 40, 40}, Fog{150.0f, 1150.0f, {30, 40, 40}}},  // 24
    {"Valley of Loren", {{{30, 30}}}, 1, 31, true, {0, 0, 0}, std::nullopt},  // 30
    {"Vido ve Zuzeze", {{{31, 31}}}, 1, 32, true, {0, 0, 0}, std::nullopt},  // 31
    {"Aida", {{{33, 33}}}, 1, 34, true, {0, 0, 0}, std::nullopt},  // 33
    {"Voveved Fortress", {{{34, 34}}}, 1, 35, true, {0, 0, 0}, std::nullopt},  // 34
    {"Daredor Ruins", {{{37, 37}}}, 1, 38, true, {0, 0, 0}, std::nullopt},  // 37
    {"Daredor Relics", {{{38, 38}}}, 1, 39, true, {0, 0, 0}, std::nullopt},  // 38
    {"Refinery Tower", {{{39, 39}}}, 1, 40, true, {0, 0, 0}, std::nullopt},  // 39
    {"Barracks of Vidazoz", {{{41, 41}}}, 1, 42, true, {0, 0, 0}, std::nullopt},  // 41
    {"Vidazoz Refuge", {{{42, 42}}}, 1, 43, true, {0, 0, 0}, std::nullopt},  // 42
    {"Illusion Temple", {{{45, 50}}}, 1, 47, true, {0, 0, 0}, std::nullopt},  // 45
    {"Colosseum", {{{64, 64}}}, 1, 65, true, {0, 0, 0}, std::nullopt},  // 64
    {"Character select", {{{74, 74}}}, 1, 75, true, {0, 0, 0}, std::nullopt},  // 74
    {"Devias Wasteland", {{{82, 82}}}, 1, 3, true, {0, 0, 10}, std::nullopt},  // 82
    {"Dideredorev", {{{83, 83}}}, 1, 1, true, {12, 28, 32}, std::nullopt},  // 83
};
// The number after the map ranges says how many of them count. Vadur Uvuror needs its 2: with 1,
// map 32 would have no record. No map falls in two rows, so row order does not affect a lookup.
static_assert(std::size(RECORDS) == 27, "27 built-in world records");

// Map, inclusive cell rectangle x1, y1, x2, y2, gate, the number kept with it.
constexpr GateRow GATES[] = {
    {0, 121, 232, 123, 233, 1, 20},  // 1
    {0, 5, 38, 6, 41, 18, 15},  // 2
    {0, 213, 246, 217, 247, 23, 10},  // 3
    {1, 107, 248, 110, 248, 3, 0},  // 4
    {1, 239, 149, 239, 150, 5, 40},  // 5
    {1, 232, 127, 233, 128, 7, 40},  // 6
    {1, 2, 17, 2, 18, 9, 50},  // 7
    {1, 2, 84, 2, 85, 11, 50},  // 8
    {1, 5, 34, 6, 34, 13, 50},  // 9
    {1, 29, 127, 30, 127, 15, 50},  // 10
    {2, 244, 34, 245, 37, 20, 0},  // 11
    {2, 2, 248, 3, 249, 28, 80},  // 12
    {3, 148, 3, 155, 4, 25, 10},  // 13
    {3, 242, 240, 245, 243, 45, 60},  // 14
    {4, 190, 6, 191, 8, 30, 80},  // 15
    {4, 166, 163, 167, 166, 32, 80},  // 16
    {4, 132, 245, 135, 246, 34, 80},  // 17
    {4, 132, 135, 135, 136, 36, 80},  // 18
    {4, 131, 15, 132, 18, 38, 80},  // 19
    {4, 6, 5, 7, 8, 40, 80},  // 20
    {4, 162, 0, 166, 1, 43, 15},  // 21
    {7, 9, 9, 11, 12, 47, 60},  // 22
    {0, 239, 14, 240, 15, 102, 10},  // 23
    {3, 220, 30, 226, 30, 120, 130},  // 24
    {4, 17, 250, 19, 250, 62, 160},  // 25
    {7, 14, 225, 15, 230, 53, 130},  // 26
    {8, 246, 40, 247, 44, 55, 130},  // 27
    {8, 6, 199, 6, 201, 125, 150},  // 28
    {10, 14, 12, 16, 12, 64, 80},  // 29
    {30, 93, 242, 95, 243, 96, 0},  // 30
    {30, 160, 203, 161, 205, 98, 0},  // 31
    {30, 28, 40, 28, 41, 107, 0},  // 32
    {30, 161, 37, 165, 45, 117, 10},  // 33
    {31, 59, 7, 63, 8, 109, 0},  // 34
    {33, 74, 9, 74, 13, 121, 10},  // 35
    {34, 239, 40, 240, 44, 123, 10},  // 36
    {37, 17, 220, 19, 222, 127, 130},  // 37
    {37, 89, 89, 89, 92, 129, 220},  // 38
    {38, 61, 104, 69, 107, 131, 150},  // 39
    {2, 244, 9, 245, 12, 290, 30},  // 40
    {82, 211, 98, 214, 101, 291, 0},  // 41
    {0, 236, 239, 237, 240, 294, 60},  // 42
    {83, 69, 11, 71, 12, 295, 0},  // 43
};
// Corners must be ordered, x1 <= x2 and y1 <= y2, or the row can never match. Rectangles on the
// same map do not overlap at present, so their order is free.
static_assert(std::size(GATES) == 43, "43 gate rectangles");

// The server's names of maps, whether or not this client can draw them.
constexpr NameRow NAMES[] = {
    {{{{5, 5}}}, 1, "Exile"},
    {{{{8, 8}}}, 1, "Derori"},
    {{{{9, 9}, {32, 32}}}, 2, "Vadur Uvuror"},
    {{{{10, 10}}}, 1, "Vazeri"},
    {{{{11, 17}, {52, 52}}}, 2, "Zuzid Ezazod"},
    {{{{18, 23}, {53, 53}}}, 2, "Zeruz Ozedar"},
    {{{{24, 29}, {36, 36}}}, 2, "Dizizi"},
    {{{{30, 30}}}, 1, "Valley of Loren"},
    {{{{31, 31}}}, 1, "Vido ve Zuzeze"},
    {{{{33, 33}}}, 1, "Aida"},
    {{{{34, 34}}}, 1, "Voveved Fortress"},
    {{{{37, 39}}}, 1, "Daredor"},
    {{{{40, 40}}}, 1, "Silent Map"},
    {{{{41, 41}}}, 1, "Barracks of Vidazoz"},
    {{{{42, 42}}}, 1, "Vidazoz Refuge"},
    {{{{45, 50}}}, 1, "Illusion Temple"},
    {{{{51, 51}}}, 1, "Elveland"},
    {{{{56, 56}}}, 1, "Swamp of Peace"},
    {{{{57, 57}, {58, 58}}}, 2, "Raklion"},
    {{{{62, 62}}}, 1, "Santa's Village"},
    {{{{63, 63}}}, 1, "Vulcanus"},
    {{{{64, 64}}}, 1, "Colosseum"},
    {{{{79, 79}}}, 1, "Loren Market"},
    {{{{80, 80}, {81, 81}}}, 2, "Karutan"},
};
// These names take precedence over those in RECORDS: map 38 is "Daredor" here, though its record
// says "Daredor Relics". Some maps, such as 5 and 40, have a name here and no record.
static_assert(std::size(NAMES) == 24, "24 fixed server map names");
// clang-format on

// [SECTION] Helpers

template <class Row>
bool holds(const Row& row, std::uint16_t m) {
    // The count stops the scan before unused array slots, since a zero-filled range would match
    // map 0; the size check keeps a count that is too large from reading past the array.
    for (std::size_t i = 0; i < row.spans && i < row.maps.size(); ++i)
        if (row.maps[i].first <= m && m <= row.maps[i].last) return true;
    // For the Dizizi row, 36 fails 24..29 but matches the second range, while 30 fails both and
    // ends here. A row with a count of zero matches nothing.
    return false;
}

}  // namespace

// [SECTION] Lookups

std::optional<WorldInfo> record_of(std::uint16_t m) {
    // The first matching row wins, so a new row that overlaps an earlier one would be ignored for
    // the shared maps.
    for (const Record& r : RECORDS) {
        if (!holds(r, m)) continue;
        WorldInfo info;
        info.fog = r.fog;
        info.name = r.name;
        // The choice looks only at the first map of the row's first range, so all maps of one row
        // share a tile set. The span points into a constant table and stays valid after the
        // return.
        info.tiles = r.maps[0].first == MAP_REVAVO ? std::span<const std::string_view>(REVAVO_TILES)
                                                   : std::span<const std::string_view>(STANDARD_TILES);
        info.world = r.world;
        // Keeps the map asked for, not the row's first: 32 gives map 32 with world 10. folder_of
        // depends on this to tell maps of the same world apart.
        info.map = m;
        info.ground = r.ground;
        info.sky = r.sky;
        return info;
    }
    return std::nullopt;
}

// Picks the number used in data folder and file names. Map 82 shares world 3 with map 2, and map
// 83 shares world 1 with map 0, so for these two the map number itself is used. No record has
// world 82 or 83, so the numbers do not collide.
std::uint32_t folder_of(const WorldInfo& info) {
    return (info.map == MAP_DEVIAS_WASTELAND || info.map == MAP_DIDEREDOREV) ? info.map : info.world;
}

// Narrows record_of to maps whose terrain file is present. Empty means either no record or no
// file, and the caller cannot tell which.
std::optional<WorldInfo> by_map(std::uint16_t m) {
    auto info = record_of(m);
    if (!info) return std::nullopt;
    const std::uint32_t n = folder_of(*info);
    // Map 9 has world 10 and gives World10/EncTerrain10.map; map 82 gives
    // World82/EncTerrain82.map.
    const auto file = std::filesystem::path(fmt::format("World{}", n)) / fmt::format("EncTerrain{}.map", n);
    // A copy in either directory is enough. Only existence is tested, on each call, and the file
    // is not opened here.
    if (vorn::exists(vorn::data_dir() / file) || vorn::exists(vorn::originals_dir() / file)) return info;
    return std::nullopt;
}

// Tries the fixed names first, so a map listed there is named without a file check.
std::string_view server_map_name(std::uint16_t m) {
    for (const NameRow& row : NAMES)
        if (holds(row, m)) return row.name;
    // Reached by maps such as 0 that have a record but no row in NAMES. Their answer depends on
    // the installed data: "Dodiduze" with the terrain file present, the fallback below without it.
    if (auto info = by_map(m)) return info->name;
    return "Unknown map";
}

// Coordinates are cells and both edges belong to the rectangle: on map 0, (123, 233) gives gate 1
// with level 20, while (124, 233) gives nothing. Negative coordinates simply match no row.
std::optional<Gate> gate_at(std::uint16_t map, std::int32_t x, std::int32_t y) {
    for (const GateRow& g : GATES)
        if (g.map == map && g.x1 <= x && x <= g.x2 && g.y1 <= y && y <= g.y2) return Gate{g.gate, g.level};
    return std::nullopt;
}

// [SECTION] Tables for tests

std::span<const Record> records() { return RECORDS; }
// Like the other accessors here, returns a view of the constant table in its written order,
// without copying.
std::span<const GateRow> gates() { return GATES; }
std::span<const NameRow> names() { return NAMES; }
std::span<const std::string_view> standard_tiles() { return STANDARD_TILES; }
std::span<const std::string_view> revavo_tiles() { return REVAVO_TILES; }

}  // namespace worlds
