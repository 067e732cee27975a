// The built-in world records: for every map the client can draw, its data folder, display
// name, sky colour, ground flag, fog and ground tile names (worlds::by_map); the display name
// of any map number the server uses (worlds::server_map_name); and the gate rectangles that
// the hero's path finder steps around (worlds::gate_at). Constant tables; by_map looks at files.
// No plug-in.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace worlds {

// [SECTION] Types

// A distance fog: nothing before `start`, full colour from `end` (world units).
struct Fog {
    float start = 0;
    float end = 0;
    std::array<std::uint8_t, 3> colour{};  // red, green, blue
    friend constexpr bool operator==(const Fog&, const Fog&) = default;
};

// The record of one drawable map.
struct WorldInfo {
    std::optional<Fog> fog;
    std::string_view name;                     // display name; a static text
    std::span<const std::string_view> tiles;   // tile-texture names by tile number; static
    std::uint32_t world = 0;                   // the data folder "World{world}"
    std::uint16_t map = 0;                     // by_map sets it to the number asked for
    bool ground = true;                        // the map draws its ground
    std::array<std::uint8_t, 3> sky{};         // clear colour, red, green, blue
};

// What a seat or lean spot makes the hero do.
enum class Pose : std::uint8_t { Sit = 0, Lean = 1, Heal = 2, Throne = 3 };

// A gate cell's numbers.
struct Gate {
    std::uint16_t gate = 0;
    std::uint16_t level = 0;  // the number kept with the gate; the hero reads it as the minimum level
    friend constexpr bool operator==(const Gate&, const Gate&) = default;
};

// [SECTION] Lookups

// The record of map `m` with its map number set to m; none for a map without a record or
// whose "World{n}/EncTerrain{n}.map" is in neither the data nor the overlay folder (n: the
// folder number, see folder_of). Touches the file system on every call.
std::optional<WorldInfo> by_map(std::uint16_t m);
// The same without looking at files.
std::optional<WorldInfo> record_of(std::uint16_t m);
// The number of the data folder a map's files are in: the map number on maps 82 and 83,
// which keep their own folders, else the record's world number.
std::uint32_t folder_of(const WorldInfo& info);
// The display name of a server map number: a fixed name for the numbers of the name table,
// else by_map's record name, else "Unknown map".
std::string_view server_map_name(std::uint16_t m);
// The first gate rectangle of map `map` holding cell (x, y); none outside every gate.
std::optional<Gate> gate_at(std::uint16_t map, std::int32_t x, std::int32_t y);

// [SECTION] The tables as written, for tests

struct MapSpan {
    std::uint16_t first = 0, last = 0;  // inclusive
};

struct Record {
    std::string_view name;
    std::array<MapSpan, 2> maps;  // the first span's first number is the record's own map
    std::uint8_t spans = 1;       // spans used
    std::uint32_t world = 0;
    bool ground = true;
    std::array<std::uint8_t, 3> sky{};
    std::optional<Fog> fog;
};

struct GateRow {
    std::uint16_t map = 0;
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // inclusive cell rectangle
    std::uint16_t gate = 0;
    std::uint16_t level = 0;
};

struct NameRow {
    std::array<MapSpan, 2> maps;
    std::uint8_t spans = 1;
    std::string_view name;
};

// [SECTION] Map kinds

// Single maps by the name their record or the server's name table gives them.
inline constexpr std::uint16_t MAP_DODIDUZE = 0;
inline constexpr std::uint16_t MAP_DUNGEON = 1;
inline constexpr std::uint16_t MAP_DEVIAS = 2;
inline constexpr std::uint16_t MAP_NORIA = 3;
inline constexpr std::uint16_t MAP_LOST_TOWER = 4;
inline constexpr std::uint16_t MAP_EXILE = 5;
inline constexpr std::uint16_t MAP_ARENA = 6;
inline constexpr std::uint16_t MAP_REVAVO = 7;
inline constexpr std::uint16_t MAP_DERORI = 8;
inline constexpr std::uint16_t MAP_VADUR_UVUROR = 9;     // its first map; the record also spans 32
inline constexpr std::uint16_t MAP_VAZERI = 10;
inline constexpr std::uint16_t MAP_VALLEY_OF_LOREN = 30;
inline constexpr std::uint16_t MAP_VIDO_VE_ZUZEZE = 31;
inline constexpr std::uint16_t MAP_AIDA = 33;
inline constexpr std::uint16_t MAP_VOVEVED_FORTRESS = 34;
inline constexpr std::uint16_t MAP_DAREDOR_RUINS = 37;
inline constexpr std::uint16_t MAP_DAREDOR_RELICS = 38;
inline constexpr std::uint16_t MAP_REFINERY_TOWER = 39;
inline constexpr std::uint16_t MAP_BARRACKS_OF_VIDAZOZ = 41;
inline constexpr std::uint16_t MAP_VIDAZOZ_REFUGE = 42;
inline constexpr std::uint16_t MAP_COLOSSEUM = 64;
inline constexpr std::uint16_t MAP_CHARACTER_SELECT = 74;
inline constexpr std::uint16_t MAP_DEVIAS_WASTELAND = 82;  // keeps its own data folder
inline constexpr std::uint16_t MAP_DIDEREDOREV = 83;       // keeps its own data folder

// Vadur Uvuror's two maps, 9 and 32.
constexpr bool is_vadur_uvuror_map(std::uint16_t map) { return map == MAP_VADUR_UVUROR || map == 32; }
// Dizizi's maps, 24 to 29 and 36.
constexpr bool is_dizizi_map(std::uint16_t map) { return (map >= 24 && map <= 29) || map == 36; }
// The maps whose sea the hero swims in off safe ground: Revavo and Dizizi.
constexpr bool is_water_map(std::uint16_t map) { return map == MAP_REVAVO || is_dizizi_map(map); }
// Derori and Vazeri, where the horned mount flies high (90 up rather than 30) and keeps still.
constexpr bool is_horn_flight_map(std::uint16_t map) { return map == MAP_DERORI || map == MAP_VAZERI; }
// The Illusion Temple maps, 45 to 50.
constexpr bool is_illusion_temple_map(std::uint16_t map) { return map >= 45 && map <= 50; }
// The Zeruz Ozedar event maps (18 to 23 and 53): no main bar, no pet orders, chaos sounds.
constexpr bool is_event_map(std::uint16_t map) { return (map >= 18 && map <= 23) || map == 53; }
// The Zuzid Ezazod maps (11 to 17 and 52).
constexpr bool is_zuzid_map(std::uint16_t map) { return (map >= 11 && map <= 17) || map == 52; }
// The arenas, where weapons stay in hand even when safe: Zuzid Ezazod and the event maps.
constexpr bool is_arena_map(std::uint16_t map) { return is_zuzid_map(map) || is_event_map(map); }
// The arena maps with a world record of their own (11 to 23; 52 and 53 have none).
constexpr bool is_arena_record_map(std::uint16_t map) { return map >= 11 && map <= 23; }

std::span<const Record> records();
std::span<const GateRow> gates();
std::span<const NameRow> names();
// The standard tile names, and Revavo's (no water tile).
std::span<const std::string_view> standard_tiles();
std::span<const std::string_view> revavo_tiles();

}  // namespace worlds
