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

// The Zeruz Ozedar event maps (18 to 23 and 53): no main bar, no pet orders, chaos sounds.
constexpr bool is_event_map(std::uint16_t map) { return (map >= 18 && map <= 23) || map == 53; }
// The Zuzid Ezazod maps (11 to 17 and 52).
constexpr bool is_zuzid_map(std::uint16_t map) { return (map >= 11 && map <= 17) || map == 52; }
// The arenas, where weapons stay in hand even when safe: Zuzid Ezazod and the event maps.
constexpr bool is_arena_map(std::uint16_t map) { return is_zuzid_map(map) || is_event_map(map); }

std::span<const Record> records();
std::span<const GateRow> gates();
std::span<const NameRow> names();
// The standard tile names, and Revavo's (no water tile).
std::span<const std::string_view> standard_tiles();
std::span<const std::string_view> revavo_tiles();

}  // namespace worlds
