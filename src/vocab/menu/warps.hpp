// The Move list: the built-in warp places (menu::WARPS, menu::SEASON3_WARPS), the road that
// opens the lands stage by stage (menu::Road), the stage the list uses now (menu::world_step),
// the sorted list of a stage (menu::list_at, cached per stage by the resource menu::Moves), the
// look-up of a typed map name (menu::find) and the web front's stages (menu::set_worlds).
// Pure data and rules; the Move list window is the menu module's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace login {
struct FrontWorlds;
}

namespace menu {

// [SECTION] Entries

// One Move-list entry.
struct Warp {
    std::uint16_t id = 0;        // the entry the server knows, sent with the warp request
    std::string_view name;       // the map name as shown and as typed
    std::uint32_t cost = 0;      // zen
    std::uint16_t level = 0;     // the hero's level needed
    std::uint16_t map = 0;       // the map the entry leads to
    friend constexpr bool operator==(const Warp&, const Warp&) = default;
};

// The entries that are always listed, in the design's order.
inline constexpr std::array<Warp, 31> WARPS = {{
    {1, "Arena", 2000, 50, 6},
    {2, "Dodiduze", 2000, 10, 0},
    {3, "Noria", 2000, 10, 3},
    {4, "Devias", 2000, 20, 2},
    {5, "Devias2", 2500, 20, 2},
    {6, "Devias3", 3000, 20, 2},
    {7, "Devias4", 3500, 20, 2},
    {8, "Dungeon", 3000, 20, 1},
    {9, "Dungeon2", 3500, 40, 1},
    {10, "Dungeon3", 4000, 50, 1},
    {11, "Revavo", 4000, 70, 7},
    {12, "Revavo2", 4500, 80, 7},
    {13, "Revavo3", 5000, 90, 7},
    {14, "LostTower", 5000, 50, 4},
    {15, "LostTower2", 5500, 50, 4},
    {16, "LostTower3", 6000, 50, 4},
    {17, "LostTower4", 6500, 60, 4},
    {18, "LostTower5", 7000, 60, 4},
    {19, "LostTower6", 7500, 70, 4},
    {20, "LostTower7", 8000, 70, 4},
    {21, "Derori", 8000, 140, 8},
    {22, "Derori2", 8500, 140, 8},
    {23, "Vazeri", 10000, 170, 10},
    {24, "LorenDeep", 10000, 150, 30},
    {25, "Aida1", 8500, 150, 33},
    {27, "Aida2", 8500, 150, 33},
    {28, "DaredorRuins1", 300000, 200, 37},
    {29, "DaredorRuins2", 350000, 220, 37},
    {30, "DaredorRelics", 500000, 300, 38},
    {52, "DeviasW", 4000, 40, 82},
    {53, "Dideredorev", 1000000, 80, 83},
}};
static_assert(WARPS.size() == 31, "31 entries are always listed");

// The entries listed only while content switch 3 is on (seasons::on(3)).
inline constexpr std::array<Warp, 8> SEASON3_WARPS = {{
    {31, "Elveland", 2000, 10, 51},
    {32, "Elveland2", 2500, 10, 51},
    {33, "PeaceSwamp", 15000, 400, 56},
    {34, "Raklion", 15000, 280, 57},
    {37, "Vulcanus", 15000, 30, 63},
    {43, "Elveland3", 3000, 10, 51},
    {44, "LorenMarket", 18000, 200, 79},
    {48, "LaCleon", 15000, 280, 57},
}};
static_assert(SEASON3_WARPS.size() == 8, "8 entries come with the third season");

// The sort position of an entry id: the table's, else id + 100.
std::uint32_t order(std::uint16_t id);

// [SECTION] The road

// The road the lands open along, one line per stage: its tag, then the names that open at it,
// tab-separated.
inline constexpr std::string_view ROAD_TEXT =
    "S0\tDodiduze\tNoria\tDevias\tDevias2\tDevias3\tDevias4\tDungeon\tDungeon2\tDungeon3\tLostTower\tLostTower2\t"
    "LostTower3\tLostTower4\tLostTower5\tLostTower6\tLostTower7\n"
    "U1\n"
    "U2\tRevavo\tRevavo2\tRevavo3\n"
    "U3\tDerori\tDerori2\n"
    "U4\tVazeri\n"
    "S1\tArena\n"
    "U5\n"
    "U6\tLorenDeep\n"
    "U7\n"
    "U8\tAida1\tAida2\n"
    "S2\tDaredorRuins1\tDaredorRuins2\tDaredorRelics\n"
    "U9\n"
    "U10\tDeviasW\n"
    "U11\tDideredorev\n"
    "ENH\n";
static_assert(ROAD_TEXT.size() == 331, "the road's text is 331 bytes");

// The road's stages: the tags in order (the index is the stage) and every name with its stage.
struct Road {
    std::vector<std::string_view> tags;
    std::vector<std::pair<std::string_view, std::size_t>> names;

    // Parses lines of a tag and tab-separated names; a carriage return before a line's end
    // is dropped. The views point into `text`.
    static Road parse(std::string_view text);
    std::optional<std::size_t> stage(std::string_view tag) const;
    std::optional<std::size_t> stage_of_name(std::string_view name) const;
};

// [SECTION] Lists

// A stage (the road's index) or none for every stage.
using StageKey = std::optional<std::size_t>;

// The stage the Move list uses: VORN_STAGE's tag when it is set (none when no tag matches);
// else the open world's stage for the world "500x" (offset 0) or "1x" (offset 1000); none
// (every land) for other worlds, a world without a pair, or a tag the road lacks.
StageKey world_step(const Road& road, const std::optional<std::string>& stage_env, std::uint16_t world_offset,
                    std::span<const std::pair<std::string, std::string>> worlds);

// The entries of a stage in sort order: the permanent ones and, with `season3`, the season's;
// an entry is kept for every stage (none), when the road opens its name at or before the
// stage, or, for a name the road lacks, at the last stage.
std::vector<Warp> list_at(const Road& road, StageKey key, bool season3);

// A name without spaces and underscores, in lower case.
std::string norm(std::string_view name);

// The entry a typed name stands for in `list`: the same normalised name; else an alias of the
// old map names when `list` holds its entry; else, for 3 characters or more, the first name
// that begins with it.
std::optional<Warp> find(std::span<const Warp> list, std::string_view name);

// Resource: the Move list of this run. The road, the stage override and the season switch are
// fixed at its construction; `step` is the stage in use (the menu's drawing system refreshes
// it every frame); each stage's list is built once and kept.
struct Moves {
    Road road;
    std::optional<std::string> stage_env;  // VORN_STAGE
    bool season3 = false;                  // content switch 3
    StageKey step;
    std::map<StageKey, std::vector<Warp>> cache;

    // Reads VORN_STAGE and the season switch.
    Moves();
    Moves(std::optional<std::string> stage, bool season);
    // The list of a stage, built (and logged) on first use.
    const std::vector<Warp>& at(StageKey key);
    const std::vector<Warp>& list() { return at(step); }
};

// Stores the web front's (world name, stage tag) pairs unless they equal the stored ones,
// logging them; whether they changed.
bool set_worlds(login::FrontWorlds& stored, std::vector<std::pair<std::string, std::string>> worlds);

}  // namespace menu
